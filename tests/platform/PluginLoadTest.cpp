// Modules and system libraries loaded at first use: where a module is looked for, and what is
// said when a library, a module or a function is not there.
#include "platform/PluginLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(PluginLoad, AModuleIsLookedForBesideTheProgramThenInLibFareboard)
{
    const QString folder = QCoreApplication::applicationDirPath();
    // The name goes in without its ending; candidates adds ".so" and keeps the order in which the
    // places are tried.
    const QStringList files = pluginload::candidates(QStringLiteral("fareboard-recorder"));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], QDir(folder).filePath(QStringLiteral("fareboard-recorder.so")));
    // cleanPath resolves ".." in the text alone: a program in /opt/app/bin gives
    // /opt/app/lib/fareboard/fareboard-recorder.so.
    EXPECT_EQ(files[1], QDir::cleanPath(folder + QStringLiteral("/../lib/fareboard/fareboard-recorder.so")));
}

TEST(PluginLoad, WhatIsMissingIsSaidAndWhatIsThereIsFound)
{
    struct Case {
        const char* what;
        // Chooses resolveSystem, which uses the version, or resolve, which takes none; module
        // cases therefore carry 0.
        bool system;
        const char* name;
        int version;
        const char* symbol;
        const char* says; // nullptr: found
    };
    // fluidsynth appears with a missing and with an existing function, which tells "wrong version"
    // apart from "library not there". The cases that must be found need the libraries installed
    // and the modules built where candidates looks.
    const Case cases[] = {
        {"a module that is not there", false, "fareboard-no-such-module", 0, "f",
            "fareboard-no-such-module.so が見つかりません（探した場所: "},
        {"a system library that is not there", true, "fareboard-no-such-library", 7, "f",
            "ライブラリ fareboard-no-such-library（版 7）を読み込めません: "},
        {"a function the library lacks", true, "fluidsynth", 3, "fluid_no_such_function",
            "fluid_no_such_function がありません（版が合いません）"},
        {"a function the library has", true, "fluidsynth", 3, "new_fluid_settings", nullptr},
        {"MeCab's C function", true, "mecab", 2, "mecab_model_new2", nullptr},
        {"libsndfile's function", true, "sndfile", 1, "sf_open_fd", nullptr},
        {"the recorder module's function", false, "fareboard-recorder", 0, "fareboard_recorder_new_writer",
            nullptr},
        {"the audio module's function", false, "fareboard-audio", 0, "fareboard_audio_new_output", nullptr},
        {"the speech module's function", false, "fareboard-speech", 0, "fareboard_speech_system_engines",
            nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice: the second call finds the library already loaded (or looks again).
        for (int round = 0; round < 2; ++round) {
            // New in each round, so a message left by the first call cannot satisfy the check on
            // the second.
            QString error;
            const QString name = QString::fromLatin1(c.name);
            // The address is compared with null and never called, so the plain function pointer
            // type is enough for all cases.
            const QFunctionPointer f = c.system ? pluginload::resolveSystem(name, c.version, c.symbol, &error)
                                                : pluginload::resolve(name, c.symbol, &error);
            if (c.says) {
                EXPECT_EQ(f, nullptr);
                // Only the fixed beginning is compared, because what follows, such as the places
                // searched, differs between machines.
                EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
            } else {
                EXPECT_NE(f, nullptr) << error.toStdString();
                // Success must leave no message behind, so a caller may show the error text
                // without a stale one appearing.
                EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            }
        }
    }
}

// A library whose file name carries its minor version too (libzint.so.2.11).
TEST(PluginLoad, ASystemLibraryIsFoundByItsFullVersion)
{
    QString error;
    // The version is passed as text here, since a number could carry the 2 but not the ".11" of
    // the file name.
    EXPECT_NE(
        pluginload::resolveSystem(QStringLiteral("zint"), QStringLiteral("2.11"), "ZBarcode_Create", &error),
        nullptr)
        << error.toStdString();
    EXPECT_EQ(pluginload::resolveSystem(QStringLiteral("fareboard-no-such-library"), QStringLiteral("2.11"),
                  "ZBarcode_Create", &error),
        nullptr);
    // The message has to name the full version, 2.11 and not just 2, so that an operator knows
    // which library to install.
    EXPECT_TRUE(
        error.contains(QStringLiteral("ライブラリ fareboard-no-such-library（版 2.11）を読み込めません: ")))
        << error.toStdString();
}

} // namespace

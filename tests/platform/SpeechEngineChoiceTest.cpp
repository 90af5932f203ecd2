// The choice between the built-in voice and the system's engines, the voice settings file it
// keeps beside the settings file, and how speech-dispatcher's kanji readers are recognised.
#include "speech/SpeechEngineChoice.h"
#include "speech/EspeakEngine.h"
#include "speech/QtSpeechEngine.h"
#include "speech/SpeechDispatcherModules.h"
#include "speech/VoiceSettingsFile.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SpeechChoiceFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the engine choice against a fake audio output and fake system engines, which keep in made
// each engine they hand out. A test writes a voice file, or lets the choice write one, builds a
// choice on it and compares the engine in use and its settings with what the file said. The
// built-in voice has no fake here, so tests that need it up run the event loop until it answers,
// while a fake system engine comes up or fails when the test calls finishCreate. The last two
// tests need no choice: they check which engines count as kanji readers and how
// speech-dispatcher's files show one.
const QString kBuiltIn = QString::fromUtf16(EspeakEngine::kName);
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

// Makes the folder first, so a path may lie in one that does not exist yet, and gives the path
// back so that a caller can build on it. The check is an EXPECT because gtest's ASSERT macros need
// a function that returns void.
QString writeText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

class SpeechEngineChoiceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir has to stand above voiceFile,
    // and clock above audio.
    QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
    ManualTime clock;
    FakeAudioOutput audio {clock};
    FakeSystemEngines system;
};

TEST_F(SpeechEngineChoiceTest, TheVoiceFileIsNamedAfterTheSettingsFileBesideIt)
{
    // The settings file's base name is kept and its extension replaced, so mimosa.in4 gives
    // mimosa.voice.json and each settings file name has a voice file of its own.
    const struct {
        QString settings;
        QString voice;
    } cases[] = {
        {QStringLiteral("/opt/bus/fareboard.in4"), QStringLiteral("/opt/bus/fareboard.voice.json")},
        {QStringLiteral("/opt/bus/route 3/mimosa.in4"), QStringLiteral("/opt/bus/route 3/mimosa.voice.json")},
        {QStringLiteral("/home/a/.config/fareboard/fareboard.in4"),
            QStringLiteral("/home/a/.config/fareboard/fareboard.voice.json")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(voicesettings::pathBeside(c.settings), c.voice);
}

TEST_F(SpeechEngineChoiceTest, WithNothingStoredTheSystemsEngineIsTakenOnlyWhereItReadsKanji)
{
    // platform is the engine the system itself would take. For speechd the answer turns on the
    // kanji flag; sapi is taken with the flag off, while flite and an empty name fall back to the
    // built-in voice.
    const struct {
        QString platform;
        bool speechdReadsKanji;
        QString expected;
    } cases[] = {
        {QStringLiteral("speechd"), false, kBuiltIn}, // Debian: espeak-ng behind speech-dispatcher
        {QStringLiteral("speechd"), true, QStringLiteral("speechd")}, // with a kanji reader added
        {QStringLiteral("sapi"), false, QStringLiteral("sapi")}, // Windows
        {QStringLiteral("flite"), false, kBuiltIn}, {QString(), false, kBuiltIn}, // no system engine at all
    };
    for (const auto& c : cases) {
        // Set before engines() is called, so that the offer is made up with this row's flag.
        system.speechdReadsKanji = c.speechdReadsKanji;
        EXPECT_EQ(SpeechEngineChoice::defaultEngine(system.engines(c.platform)), c.expected)
            << c.platform.toStdString() << " " << c.speechdReadsKanji;
    }
    // The loop's last row left speechdReadsKanji false, so this choice finds no kanji reader and
    // settles on the built-in voice, though system engines are on offer.
    SpeechEngineChoice choice(audio, voiceFile, system.engines());
    EXPECT_EQ(choice.engineInUse(), kBuiltIn);
    EXPECT_TRUE(system.made.empty()) << "only the engine in use is made";
    EXPECT_EQ(
        choice.engineNames(), (QStringList {kBuiltIn, QStringLiteral("flite"), QStringLiteral("speechd")}));
    EXPECT_FALSE(QFile::exists(voiceFile)) << "nothing is written until something is chosen";
}

TEST_F(SpeechEngineChoiceTest, TheChosenEnginesAndTheirSettingsSurviveARestart)
{
    SpeechSettings builtIn;
    SpeechSettings speechd;
    {
        // The inner block ends this choice before the next one is built, so the next has nothing
        // but the file to learn from, as after a restart.
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        bool up = false;
        choice.create([&](bool ok) { up = ok; });
        // The answer to create arrives through the event loop; without running it, up would stay
        // false.
        ASSERT_TRUE(runEventsUntil([&] { return up; }, 5000));
        // Starting from the settings in use keeps the engine name, so the first setSettings
        // changes values without changing engines.
        builtIn = choice.settings();
        EXPECT_EQ(builtIn.engine, kBuiltIn);
        EXPECT_EQ(builtIn.voice, QStringLiteral("ja"));
        builtIn.voice = QStringLiteral("ja+f2");
        builtIn.rate = 0.3;
        builtIn.pitch = -0.2;
        builtIn.volume = 0.55;
        choice.setSettings(builtIn);
        EXPECT_EQ(choice.settings(), builtIn);
        EXPECT_TRUE(QFile::exists(voiceFile));

        // The order is engine, voice, rate, pitch, volume: here rate -0.4, pitch 0.1 and volume
        // 0.9.
        speechd = {QStringLiteral("speechd"), QStringLiteral("japanese"), -0.4, 0.1, 0.9};
        choice.setSettings(speechd);
        EXPECT_EQ(choice.engineInUse(), QStringLiteral("speechd"));
        ASSERT_EQ(system.made.size(), 1U);
        EXPECT_EQ(system.made.back()->current, speechd);
        EXPECT_EQ(system.made.back()->creates, 1) << "the engine chosen comes up at once";
        choice.release();
    }
    // The settings file itself is never created here, only its name is used, so the voice file
    // must be the folder's single entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("fareboard.voice.json")})
        << "no temporary file is left beside it";

    // No create is called on this choice: the constructor alone reads the file and makes the
    // stored engine. made counts across choices, so it goes from 1 to 2.
    SpeechEngineChoice again(audio, voiceFile, system.engines());
    EXPECT_EQ(again.engineInUse(), QStringLiteral("speechd"));
    ASSERT_EQ(system.made.size(), 2U);
    EXPECT_EQ(again.settings(), speechd);
    again.setSettings(SpeechSettings {kBuiltIn, {}, 0, 0, 0.8});
    EXPECT_EQ(again.engineInUse(), kBuiltIn);
    EXPECT_EQ(system.made.size(), 2U) << "the built-in voice is no system engine";

    // The choice before this one is still alive, so the change must have reached the file in
    // setSettings itself and not when a choice ends.
    SpeechEngineChoice third(audio, voiceFile, system.engines());
    EXPECT_EQ(third.engineInUse(), kBuiltIn);
    // The first run stored rate 0.3 for the built-in voice; the later 0 has replaced it.
    EXPECT_EQ(third.settings().rate, 0.0);
    // The system engine's settings are kept for when it is chosen again.
    EXPECT_EQ(voicesettings::read(voiceFile).byEngine.at(QStringLiteral("speechd")), speechd);
}

TEST_F(SpeechEngineChoiceTest, AnEngineThatIsNotThereOrADamagedFileGivesTheDefault)
{
    // The first row is well formed but names an engine the fakes do not offer, since they have
    // flite and speechd. The others are no JSON, JSON with wrong types, and an empty file. Each
    // must end at the default engine with rate 0.
    const QByteArray files[] = {
        R"({"engine":"sapi","engines":[]})", // stored on Windows, read on Linux
        "not json at all",
        R"({"engine":42,"engines":"x"})",
        "",
    };
    for (const QByteArray& bytes : files) {
        writeText(voiceFile, bytes);
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        EXPECT_EQ(choice.engineInUse(), kBuiltIn) << bytes.toStdString();
        EXPECT_EQ(choice.settings().rate, 0.0);
    }
    // The file left by the loop has to go first, as mkpath cannot make a folder where a file has
    // that name.
    QFile::remove(voiceFile);
    QDir().mkpath(voiceFile); // a folder where the file should be
    SpeechEngineChoice choice(audio, voiceFile, system.engines());
    EXPECT_EQ(choice.engineInUse(), kBuiltIn);
}

TEST_F(SpeechEngineChoiceTest, ValuesReadBackAreBroughtIntoRange)
{
    // Rate 7 is cut to 1.0 and pitch -3 to -1.0, the ends of the range, while a volume that is no
    // number takes the default. Of the three entries, the one with an empty name and the one with
    // no name are dropped, which leaves one.
    writeText(voiceFile, R"({"engine":"speechd","engines":[
        {"name":"speechd","voice":"v","rate":7,"pitch":-3,"volume":"loud"},
        {"name":"","rate":0.5},
        {"voice":"nameless"}]})");
    const VoiceSettings read = voicesettings::read(voiceFile);
    EXPECT_EQ(read.engine, QStringLiteral("speechd"));
    ASSERT_EQ(read.byEngine.size(), 1U) << "entries without a name are skipped";
    const SpeechSettings& s = read.byEngine.at(QStringLiteral("speechd"));
    EXPECT_EQ(s.voice, QStringLiteral("v"));
    EXPECT_EQ(s.rate, 1.0);
    EXPECT_EQ(s.pitch, -1.0);
    EXPECT_EQ(s.volume, SpeechSettings {}.volume);
}

TEST_F(SpeechEngineChoiceTest, AWriteReadsBackAndAFailedOneIsReported)
{
    VoiceSettings settings;
    settings.engine = kBuiltIn;
    settings.byEngine[kBuiltIn] = SpeechSettings {kBuiltIn, QStringLiteral("ja"), 0.1, 0.2, 0.3};
    ASSERT_TRUE(voicesettings::write(voiceFile, settings));
    EXPECT_EQ(voicesettings::read(voiceFile), settings);
    // The path runs through a plain file as if it were a folder, so the write fails whatever
    // rights the user running the test has.
    const QString blocked
        = writeText(dir.filePath(QStringLiteral("plain-file")), "x") + QStringLiteral("/a.voice.json");
    EXPECT_FALSE(voicesettings::write(blocked, settings));
}

TEST_F(SpeechEngineChoiceTest, ASystemEngineThatDoesNotComeUpGivesWayToTheBuiltInVoice)
{
    // The engine is named but has no entry of its own in the list; that is enough for it to be
    // chosen.
    writeText(voiceFile, R"({"engine":"speechd","engines":[]})");
    SpeechEngineChoice choice(audio, voiceFile, system.engines());
    ASSERT_EQ(choice.engineInUse(), QStringLiteral("speechd"));
    // Counted, not just noted, because a failure followed by a fallback could easily answer twice:
    // once for the engine that failed and once for the built-in voice.
    int readyCalls = 0;
    bool up = false;
    choice.create([&](bool ok) {
        ++readyCalls;
        up = ok;
    });
    ASSERT_EQ(system.made.size(), 1U);
    // The choice keeps this failure to itself, brings up the built-in voice and then answers the
    // caller once, with true.
    system.made.front()->finishCreate(false); // a speech service that timed out
    ASSERT_TRUE(runEventsUntil([&] { return readyCalls > 0; }, 5000));
    EXPECT_EQ(readyCalls, 1);
    EXPECT_TRUE(up);
    EXPECT_EQ(choice.engineInUse(), kBuiltIn);
    choice.speak(QStringLiteral("つぎは、しおみ です。"));
    // The alias belongs to the built-in voice, so a sound playing under it shows which engine
    // spoke.
    EXPECT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    // The fallback lasts for this run; since the file still names speechd, the next start tries it
    // again.
    EXPECT_EQ(voicesettings::read(voiceFile).engine, QStringLiteral("speechd")) << "the stored choice stays";

    // Chosen in the dialog, the same.
    choice.setSettings(SpeechSettings {QStringLiteral("flite"), {}, 0, 0, 0.8});
    // Changing engines after create makes the new one and starts it, with no second create from
    // the caller.
    ASSERT_EQ(system.made.size(), 2U);
    EXPECT_EQ(choice.engineInUse(), QStringLiteral("flite"));
    system.made.back()->finishCreate(false);
    // No callback reports this fallback, so the test watches engineInUse for the change.
    EXPECT_TRUE(runEventsUntil([&] { return choice.engineInUse() == kBuiltIn; }, 1000));
    EXPECT_EQ(voicesettings::read(voiceFile).engine, QStringLiteral("flite"));
}

TEST_F(SpeechEngineChoiceTest, SpeechGoesToTheEngineInUse)
{
    writeText(voiceFile, R"({"engine":"flite","engines":[]})");
    SpeechEngineChoice choice(audio, voiceFile, system.engines());
    // An empty callback is allowed: the engine comes up below with nobody to tell.
    choice.create({});
    ASSERT_EQ(system.made.size(), 1U);
    FakeSpeech& flite = *system.made.front();
    flite.finishCreate(true);
    // The flag is turned after the engine is up, so readsKanji must ask the engine each time and
    // not keep an earlier answer.
    flite.kanji = false;
    EXPECT_FALSE(choice.readsKanji());
    flite.kanji = true;
    EXPECT_TRUE(choice.readsKanji());
    choice.speak(QStringLiteral("つぎは"));
    choice.stop();
    flite.statusValue = ISpeechEngine::kStatusSpeaking;
    EXPECT_EQ(choice.status(), ISpeechEngine::kStatusSpeaking);
    EXPECT_EQ(choice.voiceNames(), flite.voiceNames());
    choice.release();
    // A second release must not reach the engine: the log below holds the word once.
    choice.release();
    EXPECT_EQ(flite.log,
        (QStringList {QStringLiteral("speak つぎは"), QStringLiteral("stop"), QStringLiteral("release")}));
}

TEST(SpeechDispatcherModulesTest, OnlyTheWindowsAndAppleEnginesAndASpeechDispatcherWithAKanjiReaderReadKanji)
{
    // The flag counts for speechd alone: flite stays false with it on, and sapi, winrt and darwin
    // are true with it off.
    const struct {
        const char16_t* engine;
        bool speechdHasKanjiReader;
        bool reads;
    } cases[] = {
        {u"speechd", false, false},
        {u"speechd", true, true},
        {u"sapi", false, true},
        {u"winrt", false, true},
        {u"darwin", false, true},
        {u"flite", true, false},
        {u"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            QtSpeechEngine::engineReadsKanji(QString::fromUtf16(c.engine), c.speechdHasKanjiReader), c.reads)
            << QString::fromUtf16(c.engine).toStdString() << " " << c.speechdHasKanjiReader;
}

TEST(SpeechDispatcherModulesTest, AKanjiReaderIsRecognisedInAnActiveAddModuleLineOrAModuleProgram)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("speechd.conf"));
    const QString modules = dir.filePath(QStringLiteral("modules"));
    QDir().mkpath(modules);
    // Two configuration files and one module folder are searched. The second file is never made,
    // so each row also shows that a missing one is passed over.
    const speechdmodules::Places places {{conf, dir.filePath(QStringLiteral("missing.conf"))}, {modules}};
    // Either source is enough: an active AddModule line, even indented or ended by CR LF, or a
    // program in the module folder, as in the last row, where the configuration is empty.
    const struct {
        QByteArray conf;
        QString program;
        bool expected;
    } cases[] = {
        {"", {}, false},
        {"AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n", QStringLiteral("sd_espeak-ng"),
            false},
        {"#AddModule \"openjtalk\" \"sd_generic\" \"openjtalk.conf\"\n", {}, false}, // commented out
        {"  AddModule \"openjtalk\" \"sd_generic\" \"openjtalk-generic.conf\"\n", {}, true},
        {"AddModule \"voicevox\" \"sd_generic\" \"voicevox.conf\"\r\n", {}, true},
        {"DefaultModule openjtalk\n", {}, false}, // named, never added
        {"", QStringLiteral("sd_openjtalk"), true},
    };
    for (const auto& c : cases) {
        writeText(conf, c.conf);
        // Clears the program of the row before; otherwise sd_espeak-ng from the second row would
        // still lie there in the later ones. The configuration needs no clearing, as opening it
        // for writing empties it.
        for (const QString& f : QDir(modules).entryList(QDir::Files))
            QFile::remove(QDir(modules).filePath(f));
        // The file gets no execute permission and no real content, so it is recognised by its
        // name.
        if (!c.program.isEmpty()) writeText(QDir(modules).filePath(c.program), "#!");
        EXPECT_EQ(speechdmodules::hasKanjiReader(places), c.expected)
            << c.conf.toStdString() << c.program.toStdString();
    }
}

} // namespace

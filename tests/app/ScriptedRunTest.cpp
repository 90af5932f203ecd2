// The real program run from a script under the virtual display: a run asked for on the command
// line shows no message box (nobody would answer it); what it would have said is on standard
// error and the exit status is not 0. Each run is a copy of the program (and its recorder module) in a folder
// of its own, so its settings file is its own. Without a display the tests are skipped.
#include "settings/DemoSettings.h"
#include "settings/SettingsCodec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Long enough for a slow machine's start and close; a run that waits for a click never ends.
constexpr int kRunBoundMs = 60000;

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("fareboard"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FB_PROGRAM), program));
        QFile::setPermissions(program, QFile::permissions(QStringLiteral(FB_PROGRAM)));
        // The recorder module beside it, where the program looks first.
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(FB_RECORDER_MODULE), dir.filePath(QStringLiteral("fareboard-recorder.so"))));
    }

    // The demo's settings beside the program (else it starts from a first run's).
    void writeDemoSettings() const
    {
        QFile file(dir.filePath(QStringLiteral("fareboard.in4")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settingsfile::write(
            demosettings::demoSettings(QStringLiteral(FB_SAMPLES_DIR), QDate::currentDate())));
    }

    Outcome run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        Outcome outcome;
        outcome.finished = process.waitForFinished(kRunBoundMs);
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return outcome;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QTemporaryDir runtime;
    QString program;
};

struct FailingRun {
    const char* what;
    QStringList arguments;
    // What standard error says.
    QString says;
    // A recording that must not be left behind ("" for none).
    QString recording;
};

TEST_F(ScriptedRun, ARunThatMeetsAMessageEndsWithoutABoxAndNotWithZero)
{
    const QString video = path(QStringLiteral("ride.mp4"));
    const QString notFound = QStringLiteral("指定した系統のデータがありません");
    const FailingRun runs[] = {
        {"a route with no data, ridden to the end",
            {QStringLiteral("--route"), QStringLiteral("99"), QStringLiteral("--auto"),
                QStringLiteral("--quit-at-end")},
            notFound, {}},
        {"a route with no data, ridden and recorded",
            {QStringLiteral("--route"), QStringLiteral("99"), QStringLiteral("--auto"),
                QStringLiteral("--record"), video, QStringLiteral("--quit-at-end")},
            notFound, video},
        {"a route with no data, recorded for ten minutes",
            {QStringLiteral("--route"), QStringLiteral("99-2"), QStringLiteral("--record"), video,
                QStringLiteral("--record-seconds"), QStringLiteral("600"), QStringLiteral("--quit-at-end")},
            notFound, video},
        {"a recording into a folder that is not there",
            {QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("--record"),
                path(QStringLiteral("missing/ride.mp4")), QStringLiteral("--quit-at-end")},
            QStringLiteral("録画を始められません"), {}},
    };
    writeDemoSettings();
    for (const FailingRun& r : runs) {
        SCOPED_TRACE(r.what);
        const Outcome outcome = run(r.arguments);
        ASSERT_TRUE(outcome.finished) << "the run waited (for a click on a message box?)";
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.errors.contains(r.says)) << outcome.errors.toStdString();
        if (!r.recording.isEmpty()) {
            EXPECT_FALSE(QFile::exists(r.recording)) << "a recording of a board that never showed the route";
        }
    }
}

TEST_F(ScriptedRun, TheSettingsFileThatCannotBeReadIsSaidOnStandardError)
{
    // A folder where the settings file should be: read and written, it fails both times.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fareboard.in4")));
    const Outcome outcome = run({QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("--record"),
        path(QStringLiteral("short.webm")), QStringLiteral("--record-seconds"), QStringLiteral("1"),
        QStringLiteral("--quit-at-end")});
    ASSERT_TRUE(outcome.finished) << "the run waited (for a click on a message box?)";
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("設定ファイルを読み込めません")))
        << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("設定ファイルを書き込めません")))
        << outcome.errors.toStdString();
}

TEST_F(ScriptedRun, ARunThatMeetsNoMessageEndsWithZero)
{
    writeDemoSettings();
    const QString video = path(QStringLiteral("short.webm"));
    const Outcome outcome = run({QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("--record"),
        video, QStringLiteral("--record-seconds"), QStringLiteral("1"), QStringLiteral("--quit-at-end")});
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(QFile::exists(video));
}

} // namespace

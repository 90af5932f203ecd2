// A recording that the program does not live to finish, and one that fills the disk: the whole
// program records in a process of its own (this executable started again with --record-child),
// which is killed with SIGKILL after some seconds of recorded pictures, or records a scripted run
// onto a small tmpfs mount. What is on disk is checked with ffprobe, then the next start of the
// program gives the leftover its own name and says so once.
#include "app/FareboardApp.h"
#include "app/ScriptedReport.h"
#include "app/StartRequestRun.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingJournal.h"
#include "settings/DemoSettings.h"
#include "settings/SettingsCodec.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/MediaProbe.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Plays nothing: the recording hears the program's own mix.
class SilentOutput final : public IAudioOutput {
public:
    void open(const QString&, Pcm) override { }
    void play(const QString&) override { }
    void stop(const QString&) override { }
    void close(const QString&) override { }
    qint64 remainingMs(const QString&) const override { return 0; }
};

void writeDemoSettings(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settingsfile::write(
        demosettings::demoSettings(QStringLiteral(FB_SAMPLES_DIR), QDate::currentDate())));
}

// The child: the program on the given settings file, route 1 set and recorded as from the
// command line (--route 1 --record FILE [--record-seconds N --quit-at-end]); every 100 ms it
// says how long the recording has run on its own time line ("recorded_ms N").
int runChild(const QStringList& args)
{
    if (args.size() < 4) return 2;
    FareboardApp::registerFonts();
    SilentOutput output;
    AppConfig config;
    config.settingsPath = args[2];
    config.audioOutput = &output;
    config.speech = false;
    config.endProgram = [] { QCoreApplication::exit(0); };
    // Reports as the program's own scripted run does: messages on standard error, a non-zero exit.
    ScriptedReport report;
    config.messages = report.messages();
    FareboardApp program(config);
    program.start();
    StartRequest request;
    request.routeNumber = QStringLiteral("1");
    request.sectionNumber = QStringLiteral("1");
    request.recordPath = args[3];
    if (args.size() > 4) {
        request.recordSeconds = args[4].toInt();
        request.quitAtEnd = true;
    }
    QString error;
    if (!startrequest::run(program, request, report, &error)) {
        std::fprintf(stderr, "fareboard: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        if (!program.recording().isRecording()) return;
        std::printf("recorded_ms %lld\n", static_cast<long long>(program.recording().session().elapsedMs()));
        std::fflush(stdout);
    });
    beat.start(100);
    return report.exitCode(QApplication::exec());
}

struct Child {
    QProcess process;
    qint64 recordedMs = -1; // the last "recorded_ms" it said
    QStringList said; // its other lines on standard output
    QByteArray errors;

    void start(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
            QStringList {QStringLiteral("--record-child")} + arguments);
    }
    void read()
    {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2 && words[0] == "recorded_ms")
                recordedMs = words[1].toLongLong();
            else
                said << QString::fromLocal8Bit(line);
        }
        errors += process.readAllStandardError();
    }
};

// The temporary file a recording is being written to in folder, or empty.
QString partFile(const QString& folder)
{
    const QStringList parts = QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
    return parts.isEmpty() ? QString() : QDir(folder).filePath(parts.first());
}

// How far a file plays: its last picture's time and length.
double playsTo(const QString& path)
{
    const QByteArray out = mediaprobe::run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("v"), QStringLiteral("-show_entries"),
            QStringLiteral("packet=pts_time,duration_time"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
            path});
    double end = -1;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() >= 2) end = std::max(end, fields[0].toDouble() + fields[1].toDouble());
    }
    return end;
}

// The mode a new file of this user gets (0666 less the umask).
QFileDevice::Permissions usualMode(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("mode-probe")));
    if (!probe.open(QIODevice::WriteOnly)) return {};
    const QFileDevice::Permissions mode = probe.permissions();
    probe.remove();
    return mode;
}

// The program started on settingsPath; the messages its recording controls said.
struct NextStart {
    explicit NextStart(const QString& settingsPath)
    {
        FareboardApp::registerFonts();
        AppConfig config;
        config.settingsPath = settingsPath;
        config.audioOutput = &output;
        config.speech = false;
        config.endProgram = [] {};
        program = std::make_unique<FareboardApp>(config);
        program->recording().setDialogs(dialogs);
        program->start();
        QTest::qWait(100);
    }
    SilentOutput output;
    FakeDialogs dialogs;
    QStringList& messages = dialogs.texts;
    std::unique_ptr<FareboardApp> program;
};

class KilledRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mediaprobe::toolsPresent()) GTEST_SKIP() << "ffprobe/ffmpeg missing (scripts/install-deps.sh)";
        ASSERT_TRUE(dir.isValid());
        writeDemoSettings(settingsPath());
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("fareboard.in4")); }
    QTemporaryDir dir;
};

TEST_F(KilledRecording, PlaysToWithinASecondOfTheKillAndTheNextStartGivesItItsName)
{
    struct Case {
        const char* name;
        bool nameTaken; // a file of the chosen name is there already
        const char* keptAs;
    };
    const Case cases[] = {
        {"ride.mp4", false, "ride.mp4"},
        {"ride.webm", true, "ride (中断).webm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath(QString::fromUtf8(c.name));
        if (c.nameTaken) {
            QFile taken(target);
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
            taken.write("an earlier file");
        }
        Child child;
        child.start({settingsPath(), target});
        ASSERT_TRUE(child.process.waitForStarted(10000));
        // Four seconds recorded, and what is on disk already plays (bounded: 90 s).
        QString part;
        for (int i = 0; i < 900 && child.process.state() == QProcess::Running; ++i) {
            child.process.waitForReadyRead(100);
            child.read();
            part = partFile(dir.path());
            if (child.recordedMs >= 4000 && !part.isEmpty() && playsTo(part) >= 2.0) break;
        }
        ASSERT_GE(child.recordedMs, 4000) << child.errors.toStdString();
        ASSERT_FALSE(part.isEmpty());
        child.process.kill(); // SIGKILL
        ASSERT_TRUE(child.process.waitForFinished(10000));
        child.read();
        const double killedAt = child.recordedMs / 1000.0;
        const double plays = playsTo(part);
        std::printf("[ FIGURE ] %s: killed at %.2f s recorded, the file plays to %.2f s (%lld bytes)\n",
            c.name, killedAt, plays, static_cast<long long>(QFileInfo(part).size()));
        // A fragment or cluster every half second, the encoder's look-ahead and the queue: about a
        // second at most.
        EXPECT_GT(plays, killedAt - 1.5);
        EXPECT_LT(plays, killedAt + 0.5);
        EXPECT_EQ(QFileInfo(part).permissions(), usualMode(dir.path())) << "the user's usual mode";

        const QString keptAs = dir.filePath(QString::fromUtf8(c.keptAs));
        {
            NextStart next(settingsPath());
            ASSERT_EQ(next.messages.size(), 1) << next.messages.join(u'|').toStdString();
            EXPECT_TRUE(next.messages[0].contains(QStringLiteral("止まりました")))
                << next.messages[0].toStdString();
            EXPECT_TRUE(next.messages[0].contains(keptAs)) << next.messages[0].toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(part));
        EXPECT_NEAR(playsTo(keptAs), plays, 0.001) << "kept whole under its name";
        if (c.nameTaken) {
            QFile taken(target);
            ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
            EXPECT_EQ(taken.readAll(), QByteArray("an earlier file")) << "the file that was there stays";
        }
        // Said once: the start after that has nothing to say.
        NextStart again(settingsPath());
        EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(u'|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(RecordingJournal::pathBeside(settingsPath())));
    }
}

TEST_F(KilledRecording, ARecordingThatEndsNormallyLeavesNothingToRecover)
{
    Child child;
    const QString target = dir.filePath(QStringLiteral("short.mp4"));
    child.start({settingsPath(), target, QStringLiteral("1")});
    ASSERT_TRUE(child.process.waitForFinished(60000));
    child.read();
    EXPECT_EQ(child.process.exitCode(), 0) << child.errors.toStdString();
    EXPECT_TRUE(partFile(dir.path()).isEmpty());
    EXPECT_EQ(QFileInfo(target).permissions(), usualMode(dir.path()));
    EXPECT_GT(playsTo(target), 0.9);
    NextStart next(settingsPath());
    EXPECT_TRUE(next.messages.isEmpty()) << next.messages.join(u'|').toStdString();
}

// A small tmpfs mount stands for a full disk (root only).
class FullDisk : public KilledRecording {
protected:
    void SetUp() override
    {
        KilledRecording::SetUp();
        if (IsSkipped()) return;
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        mountPoint = dir.filePath(QStringLiteral("small"));
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=192k") != 0)
            GTEST_SKIP() << "tmpfs mount failed";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted) umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }
    QString mountPoint;
    bool mounted = false;
};

TEST_F(FullDisk, AScriptedRecordingThatFillsTheDiskSaysSoAndKeepsWhatWasWritten)
{
    Child child;
    const QString target = QDir(mountPoint).filePath(QStringLiteral("full.mp4"));
    child.start({settingsPath(), target, QStringLiteral("120")});
    ASSERT_TRUE(child.process.waitForFinished(150000));
    child.read();
    const QString errors = QString::fromLocal8Bit(child.errors);
    std::printf("[ FIGURE ] full disk: exit %d, after %.1f s recorded; standard error: %s\n",
        child.process.exitCode(), child.recordedMs / 1000.0, qPrintable(errors.trimmed()));
    EXPECT_LT(child.recordedMs, 100000) << "ended by the full disk, not by its seconds";
    EXPECT_NE(child.process.exitCode(), 0) << "a scripted recording that could not be written has failed";
    EXPECT_TRUE(errors.contains(QStringLiteral("ディスクの空き容量がありません"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(target)) << "where what was written is";
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(partFile(mountPoint).isEmpty());
    EXPECT_GT(playsTo(target), 0.5) << "what was written plays";
    EXPECT_TRUE(child.said.filter(QStringLiteral("録画 ") + target).size() == 1)
        << child.said.join(u'|').toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--record-child") {
        QApplication app(argc, argv);
        return runChild(QApplication::arguments());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A ride of the demo's route 1 recorded by the whole program, with no sound server: the file
// checked with ffprobe (streams, length, pictures), pictures decoded from it against the
// program's own drawing of the same stops, and each stop's chime heard with its picture.
#include "app/FareboardApp.h"
#include "app/ScriptedReport.h"
#include "app/StartRequestRun.h"
#include "board/DisplayBoardWindow.h"
#include "fare/FareOperation.h"
#include "fare/RouteState.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingMark.h"
#include "ride/AutoRide.h"
#include "settings/DemoSettings.h"
#include "settings/SettingsCodec.h"
#include "sound/Announcer.h"
#include "speech/EspeakEngine.h"
#include "speech/VoiceSettingsFile.h"
#include "tests/support/MediaProbe.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A sound output that plays nothing: the recording must hear the program's sound anyway. With
// keepsTime it says a sound is playing for as long as it lasts, as a device does (the voice
// waits for that before it lets its channel go).
class SilentOutput final : public IAudioOutput {
public:
    void open(const QString& alias, Pcm pcm) override { m_lengthMs[alias] = pcm.durationMs(); }
    void play(const QString& alias) override
    {
        m_started[alias].start();
        if (onPlay) onPlay(alias);
    }
    void stop(const QString& alias) override { m_started.erase(alias); }
    void close(const QString& alias) override
    {
        m_started.erase(alias);
        m_lengthMs.erase(alias);
    }
    qint64 remainingMs(const QString& alias) const override
    {
        const auto started = m_started.find(alias);
        const auto length = m_lengthMs.find(alias);
        if (!keepsTime || started == m_started.end() || length == m_lengthMs.end()) return 0;
        return std::max<qint64>(0, length->second - started->second.elapsed());
    }
    std::function<void(const QString&)> onPlay;
    bool keepsTime = false;

private:
    std::map<QString, qint64> m_lengthMs;
    std::map<QString, QElapsedTimer> m_started;
};

// The board as the program draws it for a picture of the given size.
QImage boardDrawn(const DisplayBoardWindow& board, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    board.renderBoard(painter, QRect(QPoint(), size));
    return picture;
}

struct Stop {
    qint64 chimeMs = -1; // the stepping chime's start, on the recording's time line
    qint64 stepMs = 0;
    QImage drawn; // the program's own drawing just after the step
    QImage drawnLast; // and just before the next
};

// The whole program on the demo's settings, with a silent sound output and no speech.
class DemoProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mediaprobe::toolsPresent()) GTEST_SKIP() << "ffprobe/ffmpeg missing (scripts/install-deps.sh)";
        ASSERT_TRUE(dir.isValid());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settingsfile::write(
            demosettings::demoSettings(QStringLiteral(FB_SAMPLES_DIR), QDate::currentDate())));
        file.close();
        FareboardApp::registerFonts();
        AppConfig config;
        config.settingsPath = settingsPath();
        config.audioOutput = &output;
        config.speech = withVoice();
        output.keepsTime = withVoice();
        if (config.speech) {
            // The built-in voice chosen, whatever this system's default would be.
            const QString builtIn = QString::fromUtf16(EspeakEngine::kName);
            VoiceSettings chosen;
            chosen.engine = builtIn;
            chosen.byEngine[builtIn] = SpeechSettings {builtIn, QStringLiteral("ja"), 0.0, 0.0, 0.8};
            ASSERT_TRUE(voicesettings::write(voicesettings::pathBeside(settingsPath()), chosen));
        }
        config.endProgram = [this] { ended = true; };
        program = std::make_unique<FareboardApp>(config);
        program->start();
    }
    virtual bool withVoice() const { return false; }
    QString settingsPath() const { return dir.filePath(QStringLiteral("fareboard.in4")); }

    QTemporaryDir dir;
    SilentOutput output;
    ScriptedReport report;
    bool ended = false;
    std::unique_ptr<FareboardApp> program;
};

TEST_F(DemoProgram, TheCommandLinesRecordingEndsAfterItsSecondsAndEndsTheProgram)
{
    StartRequest request;
    request.routeNumber = QStringLiteral("1");
    request.sectionNumber = QStringLiteral("1");
    request.recordPath = dir.filePath(QStringLiteral("scripted.webm"));
    request.recordSize = QStringLiteral("720p");
    request.recordFps = 60;
    request.recordSeconds = 2;
    request.quitAtEnd = true;
    RecordingSummary summary;
    QObject::connect(&program->recording(), &RecordingControls::recordingStopped,
        [&](const RecordingSummary& s) { summary = s; });
    QFile::remove(settingsPath());
    QString error;
    ASSERT_TRUE(startrequest::run(*program, request, report, &error)) << error.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return ended; }, 15000));
    EXPECT_GT(program->route().rowCount, 4) << "route 1 was set";
    EXPECT_TRUE(QFile::exists(settingsPath())) << "the end saves as a confirmed close does";
    EXPECT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
    const mediaprobe::Streams s = mediaprobe::probe(request.recordPath);
    EXPECT_EQ(s.videoCodec, QStringLiteral("vp9"));
    EXPECT_EQ(s.audioCodec, QStringLiteral("opus"));
    EXPECT_EQ(QSize(s.width, s.height), QSize(1280, 720));
    EXPECT_EQ(s.pictures, summary.picturesWritten);
    // The seconds run on a timer of the event loop, which the route setting's lamp test keeps
    // running: the file is as long as asked.
    EXPECT_NEAR(s.duration, 2.0, 0.1);
}

TEST_F(DemoProgram, TheAutomaticRideOfRouteOneRecordedFromTheCommandLineToItsLastStop)
{
    StartRequest request;
    request.routeNumber = QStringLiteral("1");
    request.sectionNumber = QStringLiteral("1");
    request.autoRide = true;
    request.recordPath = dir.filePath(QStringLiteral("auto.mp4"));
    request.quitAtEnd = true;
    program->autoRide().setDwellMs(600);
    RecordingSession& session = program->recording().session();
    // The program's own drawing right after each step the ride asks for.
    struct Shot {
        qint64 atMs;
        QImage drawn;
    };
    std::vector<Shot> shots;
    QObject::connect(&program->autoRide(), &AutoRide::stepRequested, [&](StepDirection) {
        shots.push_back({session.elapsedMs(), boardDrawn(program->displayWindow(), session.pictureSize())});
    });
    RecordingSummary summary;
    QObject::connect(&program->recording(), &RecordingControls::recordingStopped,
        [&](const RecordingSummary& s) { summary = s; });
    QString error;
    ASSERT_TRUE(startrequest::run(*program, request, report, &error)) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended; }, 60000));
    EXPECT_EQ(program->route().rowIndex + 1, program->route().rowCount) << "the ride ended at the last stop";
    ASSERT_EQ(shots.size(), std::size_t(program->route().rowCount - 1));
    ASSERT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();

    const mediaprobe::Streams s = mediaprobe::probe(request.recordPath);
    EXPECT_EQ(s.videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(s.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(s.pictures, summary.picturesWritten);
    EXPECT_NEAR(s.duration, double(summary.picturesWritten) / 30, 0.1);
    // Each stop's first pictures show it as the program drew it (brightness: the files keep the
    // colour of every 2 x 2 pixels only).
    for (std::size_t k = 0; k < shots.size(); k += 4) {
        const int index = int(shots[k].atMs * 30 / 1000) + 2;
        const QImage decoded = mediaprobe::picture(request.recordPath, index, session.pictureSize());
        EXPECT_LT(mediaprobe::lumaDifference(decoded, shots[k].drawn), 3.0) << "step " << k + 1;
    }
}

// The texts of the board's right-click menu as it opens (saved as a picture when
// FAREBOARD_SCREENSHOTS names a folder).
QStringList boardMenu(DisplayBoardWindow& board, const QString& shot)
{
    QStringList texts;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (qEnvironmentVariableIsSet("FAREBOARD_SCREENSHOTS"))
            menu->grab().save(qEnvironmentVariable("FAREBOARD_SCREENSHOTS") + QLatin1Char('/') + shot);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 40), board.mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(&board, &event);
    return texts;
}

TEST_F(DemoProgram, TheBoardsMenuOffersRecordingAfterTheRideAndWhileRecordingItsTimeAndStop)
{
    DisplayBoardWindow& board = program->displayWindow();
    const QStringList idle = boardMenu(board, QStringLiteral("board-menu.png"));
    ASSERT_FALSE(idle.isEmpty());
    const qsizetype record = idle.indexOf(QStringLiteral("録画..."));
    ASSERT_GT(record, 0) << idle.join(u'|').toStdString();
    EXPECT_EQ(idle[record - 1], QStringLiteral("-"));
    EXPECT_GT(record, idle.indexOf(QStringLiteral("自動運行 開始")));
    EXPECT_GT(record, idle.indexOf(QStringLiteral("全画面表示")));

    QString error;
    ASSERT_TRUE(program->recording().startRecording(
        {recording::Container::Mp4, recording::PictureSize::Board, 30, dir.filePath(QStringLiteral("m.mp4"))},
        &error));
    const QStringList busy = boardMenu(board, QStringLiteral("board-menu-recording.png"));
    const qsizetype stop = busy.indexOf(QStringLiteral("録画停止"));
    ASSERT_GT(stop, 0) << busy.join(u'|').toStdString();
    EXPECT_TRUE(busy[stop - 1].startsWith(QStringLiteral("録画中 00:00"))) << busy.join(u'|').toStdString();
    EXPECT_FALSE(busy.contains(QStringLiteral("録画...")));
    program->recording().stopRecording();
}

TEST_F(DemoProgram, EndingTheProgramWhileRecordingLeavesAPlayableFile)
{
    const QString path = dir.filePath(QStringLiteral("quit.mp4"));
    QString error;
    ASSERT_TRUE(program->recording().startRecording(
        {recording::Container::Mp4, recording::PictureSize::Hd720, 30, path}, &error))
        << error.toStdString();
    QTest::qWait(700);
    program->quit();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(program->recording().isRecording());
    const mediaprobe::Streams s = mediaprobe::probe(path);
    EXPECT_EQ(s.videoCodec, QStringLiteral("h264"));
    EXPECT_GE(s.pictures, 20);
    EXPECT_NEAR(s.duration, double(s.pictures) / 30, 0.05);
}

TEST_F(DemoProgram, ARecordingThatCannotStartSaysWhyAndNothingElseIsDone)
{
    StartRequest request;
    request.routeNumber = QStringLiteral("1");
    request.sectionNumber = QStringLiteral("1");
    request.recordPath = dir.filePath(QStringLiteral("missing/ride.mp4"));
    QString error;
    EXPECT_FALSE(startrequest::run(*program, request, report, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("見つかりません"))) << error.toStdString();
    QTest::qWait(50);
    EXPECT_EQ(program->route().rowCount, 0);
    EXPECT_FALSE(program->recording().isRecording());
}

TEST_F(DemoProgram, TheDemosRouteOneRecordedWithItsChimesInStepWithItsPictures)
{
    FareboardApp& app = *program;
    app.fareOperation().routeSetting(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_GT(app.route().rowCount, 4) << "route 1 of the demo is set";
    QTest::qWait(1000); // the route setting's sound has ended

    RecordingControls& recording = app.recording();
    const QString path = qEnvironmentVariableIsSet("FB_RIDE_PICTURES")
        ? QStringLiteral("/tmp/ride.mp4")
        : dir.filePath(QStringLiteral("ride.mp4"));
    QString error;
    ASSERT_TRUE(recording.startRecording(
        {recording::Container::Mp4, recording::PictureSize::Board, 30, path}, &error))
        << error.toStdString();
    RecordingSession& session = recording.session();
    const QSize size = session.pictureSize();
    EXPECT_TRUE(recording.mark()->isVisible());
    const QPoint markCentre = recording.mark()->geometry().center();
    const QColor markOnScreen = app.displayWindow().grab().toImage().pixelColor(markCentre);
    EXPECT_GT(markOnScreen.red(), 150) << "the mark is red on the board";
    EXPECT_LT(markOnScreen.green(), 80);

    std::vector<Stop> stops(4);
    QTest::qWait(400);
    stops[0].drawn = boardDrawn(app.displayWindow(), size);
    for (std::size_t k = 1; k < stops.size(); ++k) {
        // Far enough apart that each chime (1.65 s) has ended before the next.
        QTest::qWait(1900);
        // The chime is decoded on the worker thread and starts when it comes back.
        output.onPlay = [&, k](const QString&) {
            if (stops[k].chimeMs < 0) stops[k].chimeMs = session.elapsedMs();
        };
        stops[k].stepMs = session.elapsedMs();
        stops[k - 1].drawnLast = boardDrawn(app.displayWindow(), size);
        ASSERT_TRUE(app.fareOperation().step(StepDirection::Forward));
        stops[k].drawn = boardDrawn(app.displayWindow(), size);
    }
    QTest::qWait(600);
    output.onPlay = nullptr;
    const qint64 rideMs = session.elapsedMs();
    const qint64 taken = session.picturesTaken();
    const RecordingSummary summary = recording.stopRecording();
    EXPECT_FALSE(recording.mark()->isVisible());
    ASSERT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();

    const mediaprobe::Streams s = mediaprobe::probe(path);
    EXPECT_EQ(s.videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(s.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(QSize(s.width, s.height), size);
    // The stop takes the last picture whose moment has come.
    EXPECT_GE(summary.picturesWritten, taken);
    EXPECT_EQ(s.pictures, summary.picturesWritten);
    EXPECT_EQ(summary.picturesDropped, 0);
    EXPECT_NEAR(s.duration, rideMs / 1000.0, 0.1);
    // Both tracks start at 0: a picture's time in the file is its number / 30, which the
    // checks of the chimes below rely on.
    EXPECT_NEAR(s.videoStart, 0.0, 0.001);
    EXPECT_NEAR(s.audioStart, 0.0, 0.001);
    std::printf("[ FIGURE ] ride %.3f s, file %.3f s, %lld pictures, %lld repeated, %lld dropped\n",
        rideMs / 1000.0, s.duration, static_cast<long long>(s.pictures),
        static_cast<long long>(session.picturesRepeated()), static_cast<long long>(summary.picturesDropped));

    // Each stop as the program draws it (the recording mark on the board is not in the
    // pictures): close overall, and where two stops differ (the sign, the fares) the picture
    // after a step shows the new stop, the one before it the old.
    const std::vector<float> sound = mediaprobe::soundMono(path);
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const int index = k == 0 ? 3 : int(stops[k].stepMs * 30 / 1000) + 2;
        const QImage decoded = mediaprobe::picture(path, index, size);
        ASSERT_FALSE(decoded.isNull()) << index;
        EXPECT_LT(mediaprobe::lumaDifference(decoded, stops[k].drawn), 3.0)
            << "stop " << k << " picture " << index;
        // Where the red mark is on the board (the picture is the board's own size), the picture
        // shows the board.
        const QColor underMark = decoded.pixelColor(markCentre);
        EXPECT_FALSE(underMark.red() > 150 && underMark.green() < 80) << "picture " << index;
        if (k > 0) {
            const QRect changed = mediaprobe::differingRect(stops[k - 1].drawnLast, stops[k].drawn);
            ASSERT_FALSE(changed.isEmpty()) << "stops " << k - 1 << " and " << k << " look alike";
            const QImage before = mediaprobe::picture(path, index - 3, size);
            const auto in = [&](const QImage& image) { return image.copy(changed); };
            if (qEnvironmentVariableIsSet("FB_RIDE_PICTURES")) {
                decoded.save(QStringLiteral("/tmp/ride-decoded-%1.png").arg(k));
                stops[k].drawn.save(QStringLiteral("/tmp/ride-drawn-%1.png").arg(k));
            }
            const double newStop = mediaprobe::lumaDifference(in(decoded), in(stops[k].drawn));
            const double oldStop = mediaprobe::lumaDifference(in(decoded), in(stops[k - 1].drawnLast));
            EXPECT_LT(newStop * 3, oldStop) << "stop " << k << " picture " << index;
            EXPECT_LT(mediaprobe::lumaDifference(in(before), in(stops[k - 1].drawnLast)) * 3,
                mediaprobe::lumaDifference(in(before), in(stops[k].drawn)))
                << "the picture before stop " << k;
            // The chime: silence before it, its start within one picture of its moment.
            ASSERT_GE(stops[k].chimeMs, 0) << k;
            const qint64 from = (stops[k].chimeMs - 300) * 48;
            const std::vector<float> rest(sound.begin() + from, sound.end());
            const qint64 heard = mediaprobe::firstLoud(rest, 0.05F);
            ASSERT_GE(heard, 0) << k;
            const double offsetMs = double(from + heard) / 48.0 - double(stops[k].chimeMs);
            std::printf("[ FIGURE ] stop %zu chime against its moment: %+.2f ms\n", k, offsetMs);
            EXPECT_LT(std::abs(offsetMs), 1000.0 / 30) << k;
        }
    }
}

} // namespace

// The demo with the built-in voice: what it says is in the recording, from the program's own mix,
// though the sound output plays nothing.
class DemoProgramWithVoice : public DemoProgram {
protected:
    bool withVoice() const override { return true; }
};

TEST_F(DemoProgramWithVoice, TheBuiltInVoiceIsInTheRecording)
{
    FareboardApp& app = *program;
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.announcer().speechReady(); }, 5000));
    app.fareOperation().routeSetting(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_GT(app.announcer().lineCount(), 0) << "route 1's announcements are loaded";
    QTest::qWait(1500); // the route setting's sound has ended

    RecordingControls& recording = app.recording();
    const QString path = dir.filePath(QStringLiteral("voice.mp4"));
    QString error;
    ASSERT_TRUE(recording.startRecording(
        {recording::Container::Mp4, recording::PictureSize::Board, 30, path}, &error))
        << error.toStdString();
    RecordingSession& session = recording.session();
    qint64 voiceMs = -1;
    const QString voiceChannel = QString::fromUtf16(EspeakEngine::kAlias);
    output.onPlay = [&](const QString& alias) {
        if (alias == voiceChannel && voiceMs < 0) voiceMs = session.elapsedMs();
    };
    QTest::qWait(700);
    app.announcer().speakRow(1); // the text alone, without a sound before it
    QTest::qWait(3000);
    output.onPlay = nullptr;
    const RecordingSummary summary = recording.stopRecording();
    ASSERT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
    ASSERT_GE(voiceMs, 700) << "the voice played on its own channel";

    const std::vector<float> sound = mediaprobe::soundMono(path);
    const qint64 first = mediaprobe::firstLoud(sound, 0.02f);
    ASSERT_GE(first, 0) << "the recording holds sound";
    // Nothing else sounds in the ride: the first loud sample is the voice's start.
    EXPECT_NEAR(double(first) * 1000.0 / 48000.0, double(voiceMs), 100.0);
    // And it goes on as speech does, not as a click.
    const qint64 half = first + 48000 / 2;
    ASSERT_LT(half, qint64(sound.size()));
    EXPECT_GE(mediaprobe::firstLoud(std::vector<float>(sound.begin() + half, sound.end()), 0.02f), 0);
}

// A ride of the demo's route 1 recorded by the whole program for a given time, stepping at a
// fixed interval (back to the first stop after the last), for measuring the recording:
//   xvfb-run -a /usr/bin/time -v build/bin/record_ride_driver SAMPLESDIR OUT.mp4 60 1080p 30 5000
// prints the pictures taken, repeated and dropped, the ride's length, each chime's moment on the
// recording's time line, and the time one picture of that size takes to draw.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "fare/FareOperation.h"
#include "fare/RouteState.h"
#include "recording/BoardPicture.h"
#include "recording/RecordingControls.h"
#include "settings/DemoSettings.h"
#include "settings/SettingsCodec.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Plays nothing: the measure is of the recording, with or without a sound server.
class SilentOutput final : public IAudioOutput {
public:
    void open(const QString&, Pcm) override { }
    void play(const QString&) override
    {
        if (onPlay) onPlay();
    }
    void stop(const QString&) override { }
    void close(const QString&) override { }
    qint64 remainingMs(const QString&) const override { return 0; }
    std::function<void()> onPlay;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 7) {
        std::fprintf(
            stderr, "usage: record_ride_driver SAMPLESDIR OUT SECONDS board|720p|1080p 30|60 STEP_MS\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("fareboard.in4"));
    {
        QFile file(settingsPath);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(settingsfile::write(demosettings::demoSettings(args[1], QDate::currentDate())));
    }
    FareboardApp::registerFonts();
    SilentOutput output;
    AppConfig config;
    config.settingsPath = settingsPath;
    config.audioOutput = &output;
    config.speech = false;
    config.endProgram = [] { QCoreApplication::exit(0); };
    FareboardApp program(config);
    program.start();
    program.fareOperation().routeSetting(QStringLiteral("1"), QStringLiteral("1"));

    recording::RecordingSettings settings;
    recording::containerForPath(args[2], &settings.container);
    settings.size = args[4] == QLatin1String("1080p") ? recording::PictureSize::Hd1080
        : args[4] == QLatin1String("720p")            ? recording::PictureSize::Hd720
                                                      : recording::PictureSize::Board;
    settings.fps = args[5].toInt();
    settings.path = args[2];
    RecordingControls& recording = program.recording();
    QString error;
    if (!recording.startRecording(settings, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    RecordingSession& session = recording.session();
    bool chimeNoted = true;
    output.onPlay = [&] {
        if (chimeNoted) return;
        chimeNoted = true;
        std::printf("chime_ms %lld\n", static_cast<long long>(session.elapsedMs()));
    };
    QTimer steps;
    steps.setTimerType(Qt::PreciseTimer);
    QObject::connect(&steps, &QTimer::timeout, [&] {
        chimeNoted = false;
        std::printf("step_ms %lld\n", static_cast<long long>(session.elapsedMs()));
        if (!program.fareOperation().step(StepDirection::Forward)) {
            chimeNoted = true;
            program.fareOperation().routeSetting(QStringLiteral("1"), QStringLiteral("1"));
        }
    });
    steps.start(args[6].toInt());
    const int seconds = args[3].toInt();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, [&] {
        steps.stop();
        const qint64 rideMs = session.elapsedMs();
        const qint64 repeated = session.picturesRepeated();
        const RecordingSummary summary = recording.stopRecording();
        std::printf("ride_ms %lld\npictures %lld\nrepeated %lld\ndropped %lld\nbytes %lld\nerror %s\n",
            static_cast<long long>(rideMs), static_cast<long long>(summary.picturesWritten),
            static_cast<long long>(repeated), static_cast<long long>(summary.picturesDropped),
            static_cast<long long>(summary.bytes), summary.error.toLocal8Bit().constData());
        // One picture of this size, drawn on its own.
        const QSize size = recording::pictureSize(settings.size, program.displayWindow().size());
        QElapsedTimer timer;
        timer.start();
        constexpr int kDraws = 60;
        for (int i = 0; i < kDraws; ++i)
            boardpicture::render(program.displayWindow(), size, recording.mark());
        std::printf("draw_ms %.2f\n", double(timer.nsecsElapsed()) / 1e6 / kDraws);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

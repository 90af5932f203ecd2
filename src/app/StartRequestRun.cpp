/*
 * Carries out a start request in one pass: the recording starts at once, then connections and
 * timers fix what ends it, and last the route is queued for the event loop. The ride's end stops
 * the recording and the stopped recording quits the program, so with a recording the quit hangs on
 * recordingStopped and without one on the ride's finished signal. The connections are made before
 * the queued route can start a ride.
 */
#include "StartRequestRun.h"

#include "AutoRide.h"
#include "ConsoleWindow.h"
#include "FareOperation.h"
#include "FareboardApp.h"
#include "RecordingControls.h"
#include "RecordingFormat.h"

#include <QTimer>
#include <cstdio>

namespace startrequest {

bool run(FareboardApp& app, const StartRequest& request, QString* error)
{
    if (!request.recordPath.isEmpty()) {
        recording::RecordingSettings settings;
        recording::containerForPath(request.recordPath, &settings.container);
        // Text other than 1080p or 720p, empty text included, gives PictureSize::Board.
        settings.size = request.recordSize == QLatin1String("1080p") ? recording::PictureSize::Hd1080
            : request.recordSize == QLatin1String("720p")            ? recording::PictureSize::Hd720
                                                                     : recording::PictureSize::Board;
        settings.fps = request.recordFps;
        settings.path = request.recordPath;
        RecordingControls& controls = app.recording();
        if (!controls.startRecording(settings, error)) return false;
        // A scripted run says how the recording went on its standard streams; one that ends by
        // itself has nobody to answer a message box.
        QObject::connect(
            &controls, &RecordingControls::recordingStopped, &controls, [](const RecordingSummary& s) {
                const QString line = QStringLiteral("fareboard: 録画 %1: %2 コマ (落としたコマ %3), %4 MB\n")
                                         .arg(s.path)
                                         .arg(s.picturesWritten)
                                         .arg(s.picturesDropped)
                                         .arg(double(s.bytes) / (1024.0 * 1024.0), 0, 'f', 1);
                std::fputs(line.toLocal8Bit().constData(), stdout);
                std::fflush(stdout);
            });
        if (request.quitAtEnd)
            controls.setMessageBox([](const QString&, const QString& text) {
                std::fputs(QStringLiteral("fareboard: %1\n").arg(text).toLocal8Bit().constData(), stderr);
            });
        if (request.autoRide)
            QObject::connect(
                &app.autoRide(), &AutoRide::finished, &controls, [&controls] { controls.stopRecording(); });
        // Queued, so the quit comes after the emitting call has returned and the summary line is
        // printed.
        if (request.quitAtEnd)
            QObject::connect(
                &controls, &RecordingControls::recordingStopped, &controls, [&app] { app.quit(); },
                Qt::QueuedConnection);
        // Zero or less sets no timer, and the recording then runs until something else stops it;
        // 90 gives 90000 ms.
        if (request.recordSeconds > 0)
            QTimer::singleShot(request.recordSeconds * 1000, Qt::PreciseTimer, &controls,
                [&controls] { controls.stopRecording(); });
    }
    // Left out when there is a recording: quitting straight from the ride's end would bypass the
    // wait for recordingStopped.
    if (request.autoRide && request.quitAtEnd && request.recordPath.isEmpty())
        QObject::connect(
            &app.autoRide(), &AutoRide::finished, &app.console(), [&app] { app.quit(); },
            Qt::QueuedConnection);
    // The ride is started only inside this block, so a request without a route number starts none.
    if (!request.routeNumber.isEmpty()) {
        // Copied because request is only a reference and may be gone when the timer fires; app is
        // captured by reference and must still be there.
        const QString routeText = request.routeNumber;
        const QString sectionText = request.sectionNumber;
        const bool ride = request.autoRide;
        const bool quitAtEnd = request.quitAtEnd;
        QTimer::singleShot(0, &app.console(), [&app, routeText, sectionText, ride, quitAtEnd] {
            // As if keyed in: the console's displays show it, then the route is set.
            app.console().showKeypadEntry(routeText, sectionText);
            app.fareOperation().routeSetting(routeText, sectionText);
            // A route that could not be set (the console said why) has no ride: what was to end
            // with the ride ends now.
            if (!ride || app.autoRide().start()) return;
            // With a recording under way the stop leads to the quit through recordingStopped, so
            // quit() is called directly only when there is none.
            if (app.recording().isRecording())
                app.recording().stopRecording();
            else if (quitAtEnd)
                app.quit();
        });
    }
    return true;
}

} // namespace startrequest

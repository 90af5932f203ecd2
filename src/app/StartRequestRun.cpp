#include "app/StartRequestRun.h"

#include "app/FareboardApp.h"
#include "app/ScriptedReport.h"
#include "console/ConsoleWindow.h"
#include "fare/FareOperation.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingFormat.h"
#include "ride/AutoRide.h"
#include "ride/RideActions.h"

#include <QFile>
#include <QTimer>
#include <cstdio>

namespace startrequest {

bool run(FareboardApp& app, const StartRequest& request, ScriptedReport& report, QString* error)
{
    if (!request.recordPath.isEmpty()) {
        recording::RecordingSettings settings;
        recording::containerForPath(request.recordPath, &settings.container);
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
        if (request.autoRide)
            QObject::connect(
                &app.autoRide(), &AutoRide::finished, &controls, [&controls] { controls.stopRecording(); });
        if (request.quitAtEnd)
            QObject::connect(
                &controls, &RecordingControls::recordingStopped, &controls, [&app] { app.quit(); },
                Qt::QueuedConnection);
        if (request.recordSeconds > 0)
            QTimer::singleShot(request.recordSeconds * 1000, Qt::PreciseTimer, &controls,
                [&controls] { controls.stopRecording(); });
    }
    if (request.autoRide && request.quitAtEnd && request.recordPath.isEmpty())
        QObject::connect(
            &app.autoRide(), &AutoRide::finished, &app.console(), [&app] { app.quit(); },
            Qt::QueuedConnection);
    if (!request.routeNumber.isEmpty()) {
        const QString routeText = request.routeNumber;
        const QString sectionText = request.sectionNumber;
        const bool ride = request.autoRide;
        const bool quitAtEnd = request.quitAtEnd;
        QTimer::singleShot(0, &app.console(), [&app, &report, routeText, sectionText, ride, quitAtEnd] {
            // As if keyed in: the console's displays show it, then the route is set.
            app.console().showKeypadEntry(routeText, sectionText);
            const bool set = app.fareOperation().routeSetting(routeText, sectionText);
            if (set && (!ride || app.autoRide().start())) return;
            // A route that could not be set (its message has been given) has no ride, and a
            // ride refused records nothing of what was asked: what was to go on ends now, and
            // the recording of a board that never showed the route is not left as if it had.
            if (set) report.fail(RideActions::refusalText());
            if (app.recording().isRecording()) {
                const RecordingSummary summary = app.recording().stopRecording();
                if (QFile::remove(summary.path))
                    report.fail(QStringLiteral("録画は残していません: %1").arg(summary.path));
            } else if (quitAtEnd) {
                app.quit();
            }
        });
    }
    return true;
}

} // namespace startrequest

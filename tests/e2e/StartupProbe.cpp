// Starts fareboard exactly as main() does, waits until both windows have been painted on the
// screen and prints the time from process start; then leaves without the close question.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "platform/DisplayCheck.h"
#include "sound/Announcer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// Notes the first paint a window receives.
class PaintSpy final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(o, e);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QString advice;
    if (!displaycheck::displayAvailable(&advice)) {
        std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
        return 77;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FareboardApp::registerFonts();
    QTemporaryDir dir;
    AppConfig config;
    config.settingsPath = QDir(dir.path()).filePath(QStringLiteral("probe.in4"));
    const QStringList args = QCoreApplication::arguments();
    config.speech = !args.contains(QStringLiteral("--no-speech"));
    // --close: after the paint, close the console as an operator would (answering Yes) and
    // report how long the orderly shutdown took.
    const bool closeAfter = args.contains(QStringLiteral("--close"));
    // --settle: wait 5 s before that close (the speech engine is up by then).
    const int closeDelayMs = args.contains(QStringLiteral("--settle")) ? 5000 : 200;
    // --announce DIR: once speech is up, route 3's first announcement from DIR/3tp.csv is
    // spoken (a kanji text loads the reading stage), so the figures include it.
    const qsizetype announceAt = args.indexOf(QStringLiteral("--announce"));
    const QString announceDir
        = announceAt > 0 && announceAt + 1 < args.size() ? args[announceAt + 1] : QString();
    QElapsedTimer closing;
    config.endProgram = [&] {
        std::printf("orderly close took %lld ms\n", static_cast<long long>(closing.elapsed()));
        QCoreApplication::exit(0);
    };
    FareboardApp fareboard(config);
    PaintSpy form1Spy, consoleSpy;
    fareboard.displayWindow().installEventFilter(&form1Spy);
    fareboard.console().installEventFilter(&consoleSpy);
    fareboard.start();
    qint64 paintedAt = -1;
    qint64 speechAt = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (speechAt < 0 && fareboard.announcer().speechReady()) {
            speechAt = sinceStart.elapsed();
            std::printf("speech ready after %lld ms\n", static_cast<long long>(speechAt));
            if (!announceDir.isEmpty()) {
                fareboard.announcer().loadAnnouncements(announceDir + QDir::separator(), QStringLiteral("3"));
                fareboard.announcer().announceNext();
            }
        }
        if (form1Spy.painted && consoleSpy.painted && paintedAt < 0) {
            paintedAt = sinceStart.elapsed();
            if (!closeAfter) {
                QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
                return;
            }
            QTimer::singleShot(closeDelayMs, &app, [&] {
                QTimer::singleShot(50, &app, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::Yes)->click();
                });
                closing.start();
                fareboard.console().close();
            });
        }
    });
    poll.start(1);
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    const int rc = app.exec();
    std::printf("both windows painted after %lld ms\n", static_cast<long long>(paintedAt));
    std::fflush(stdout);
    return rc;
}

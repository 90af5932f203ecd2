// Starts fareboard exactly as main() does, waits until both windows have been painted on the
// screen and prints the time from process start; then leaves without the close question.
#include "DisplayCheck.h"
#include "FareboardApp.h"
#include "Form1.h"
#include "frmCtl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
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
    config.speech = argc < 2 || QString::fromLocal8Bit(argv[1]) != QStringLiteral("--no-speech");
    FareboardApp fareboard(config);
    PaintSpy form1Spy, consoleSpy;
    fareboard.displayWindow().installEventFilter(&form1Spy);
    fareboard.console().installEventFilter(&consoleSpy);
    fareboard.start();
    qint64 paintedAt = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form1Spy.painted && consoleSpy.painted && paintedAt < 0) {
            paintedAt = sinceStart.elapsed();
            QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
        }
    });
    poll.start(1);
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    const int rc = app.exec();
    std::printf("both windows painted after %lld ms\n", static_cast<long long>(paintedAt));
    std::fflush(stdout);
    return rc;
}

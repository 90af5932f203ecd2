// The program as main() starts it (FareboardApp, speech on) on the settings file given, reporting
// the moment both of its windows have been painted; it then waits kSettleMs and ends without the
// close question. Usage: bench_startup_fareboard SETTINGS.in4
#include "app/FareboardApp.h"
#include "bench/startup/PaintReport.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_startup_fareboard SETTINGS.in4\n");
        return 2;
    }
    FareboardApp::registerFonts();
    AppConfig config;
    config.settingsPath = args[1];
    config.speech = true;
    config.endProgram = [] { QCoreApplication::exit(0); };
    FareboardApp fareboard(config);
    startupbench::endOncePainted(app, fareboard.displayWindow(), fareboard.console());
    fareboard.start();
    return app.exec();
}

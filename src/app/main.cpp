// fareboard: a simulator of a Japanese route bus's fare display board and its driver's console.
#include "DisplayCheck.h"
#include "FareboardApp.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QString advice;
    if (!displaycheck::displayAvailable(&advice)) {
        std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fareboard"));
    // No application display name: on X11 it would be appended to every caption, and the
    // captions are the program's own ("集中操作盤"); message boxes name "ミモザ" themselves.
    // The program ends from the console's close, after its questions and saving, not when a
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    FareboardApp::registerFonts();

    FareboardApp fareboard;
    fareboard.start();
    return app.exec();
}

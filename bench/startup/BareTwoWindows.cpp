// The yardstick for the program's start-up: a bare Qt Widgets program with two windows (a
// 「運賃表示器」-sized one and a smaller one), nothing else, reporting its first paints as the
// program's probe does.
#include "bench/startup/PaintReport.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget board;
    board.resize(800, 300);
    QLabel console(QStringLiteral("集中操作盤"));
    console.resize(400, 300);
    startupbench::PaintSpy boardSpy, consoleSpy;
    board.installEventFilter(&boardSpy);
    console.installEventFilter(&consoleSpy);
    board.show();
    console.show();
    bool reported = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (reported || !boardSpy.painted || !consoleSpy.painted) return;
        reported = true;
        startupbench::reportPainted();
        QTimer::singleShot(startupbench::kSettleMs, &app, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    });
    poll.start(1);
    QTimer::singleShot(60000, &app, [] { std::_Exit(1); });
    return app.exec();
}

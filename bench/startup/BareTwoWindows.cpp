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
    startupbench::endOncePainted(app, board, console);
    board.show();
    console.show();
    return app.exec();
}

// Shows the display window mid-route (fares, labels, a long stop name) at a scale or full screen
// on the real display, for a screenshot of the screen (under Xvfb with ImageMagick's import):
//
//     board_view_shot SCALE|full HOLD_MS [render.png]
//
// With a third argument it also writes renderBoard's picture at the window's board size, to
// set beside the screenshot.
#include "BoardSetup.h"
#include "DisplayBoardWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerPanelFonts();
    const QString how = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1");
    const int holdMs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3000;

    DisplayBoardWindow form;
    form.numberTicketLabels(0, 0);
    form.setLabelColour(0x0080FF80);
    const int fares[12] = {160, 180, 200, 220, 240, 260, 280, 300, 330, 360, 390, 1420};
    for (int k = 1; k <= 12; ++k)
        form.setFareValue(k, fares[k - 1]);
    form.setPrefixMode(2);
    form.setStopName(QStringLiteral("市役所前"));
    form.move(0, 0);
    form.show();
    if (how == QLatin1String("full"))
        form.setBoardFullScreen(true);
    else
        form.setBoardScale(how.toDouble());
    app.processEvents();

    if (argc > 3) {
        QImage picture(form.boardRect().size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter p(&picture);
        form.renderBoard(p, picture.rect());
        p.end();
        if (!picture.save(QString::fromLocal8Bit(argv[3]))) return 1;
    }
    QTimer::singleShot(holdMs, &app, &QApplication::quit);
    return app.exec();
}

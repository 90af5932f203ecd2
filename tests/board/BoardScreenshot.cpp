// Renders the display window as the operator sees it mid-route (fares in all twelve windows,
// labels in the default numbering, a stop name on the sign) into a PNG: board_screenshot out.png
// With a second argument (ms) the window also stays on screen that long at the top-left corner,
// for a screenshot of the real, rounded window (e.g. under Xvfb with ImageMagick's import); a
// third argument picks the label numbering scheme (default 0).
#include "board/BoardSetup.h"
#include "board/DisplayBoardWindow.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("panel.png");

    DisplayBoardWindow form;
    form.numberTicketLabels(argc > 3 ? qint16(QString::fromLocal8Bit(argv[3]).toShort()) : qint16(0), 0);
    form.setLabelColour(0x0080FF80);
    const int fares[12] = {160, 180, 200, 220, 240, 260, 280, 300, 330, 360, 390, 420};
    for (int k = 1; k <= 12; ++k)
        form.setFareValue(k, fares[k - 1]);
    form.setPrefixMode(2);
    form.setStopName(QStringLiteral("市役所前"));
    form.move(0, 0);
    form.show();
    form.applyRoundedRegion();
    app.processEvents();

    // The offscreen platform does not cut windows: cut the grab by the window's mask.
    const QImage grab = form.grab().toImage();
    QImage shot(grab.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    p.setClipRegion(form.mask());
    p.drawImage(0, 0, grab);
    p.end();
    if (!shot.save(out)) return 1;
    if (argc > 2) {
        QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt(), &app, &QApplication::quit);
        return app.exec();
    }
    return 0;
}

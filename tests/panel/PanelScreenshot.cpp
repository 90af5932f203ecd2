// Renders the display window as the operator sees it mid-route (fares in all twelve windows,
// labels in the default numbering, a stop name on the sign) into a PNG: panel_screenshot out.png
#include "Form1.h"
#include "mdlPanel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("panel.png");

    Form1 form;
    form.SeirikenNumSet(0, 0);
    form.setLabelColour(0x0080FF80);
    const int fares[12] = {160, 180, 200, 220, 240, 260, 280, 300, 330, 360, 390, 420};
    for (int k = 1; k <= 12; ++k)
        form.setDegitValue(k, fares[k - 1]);
    form.setTsugiwaMode(2);
    form.setChimei(QStringLiteral("市役所前"));
    form.applyRoundedRegion();
    form.show();
    app.processEvents();

    // The offscreen platform does not cut windows: cut the grab by the window's mask.
    const QImage grab = form.grab().toImage();
    QImage shot(grab.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    p.setClipRegion(form.mask());
    p.drawImage(0, 0, grab);
    p.end();
    return shot.save(out) ? 0 : 1;
}

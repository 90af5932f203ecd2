// Shows the display window mid-route (fares, labels, a long stop name) at a scale or full screen
// on the real display, for a screenshot of the screen (under Xvfb with ImageMagick's import):
//
//     board_view_shot SCALE|full HOLD_MS [render.png|-] [menu]
//
// With a third argument other than "-" it also writes renderBoard's picture at the window's board
// size, to set beside the screenshot; "menu" opens the right-click menu (with the automatic
// ride's entries) in the middle of the board.
#include "board/BoardSetup.h"
#include "board/DisplayBoardWindow.h"
#include "ride/AutoRide.h"
#include "ride/QtRideTimer.h"
#include "ride/RideActions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace {

// A route that is set and never ends, for the menu's entries.
class EndlessRoute final : public IRidePort {
public:
    bool routeSet() const override { return true; }
    bool faresAtLastStop() const override { return false; }
    bool announcementsOn() const override { return false; }
    bool announcementsLeft() const override { return false; }
    bool soundBusy() const override { return false; }
    bool operatorBusy() const override { return false; }
};

} // namespace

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

    EndlessRoute route;
    AutoRide* ridePointer = nullptr;
    QtRideTimer timer([&ridePointer] { ridePointer->timeout(); });
    AutoRide ride(route, timer);
    ridePointer = &ride;
    RideActions rideActions(ride, form);

    if (argc > 3 && QString::fromLocal8Bit(argv[3]) != QLatin1String("-")) {
        QImage picture(form.boardRect().size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter p(&picture);
        form.renderBoard(p, picture.rect());
        p.end();
        if (!picture.save(QString::fromLocal8Bit(argv[3]))) return 1;
    }
    if (argc > 4 && QString::fromLocal8Bit(argv[4]) == QLatin1String("menu")) {
        QTimer::singleShot(100, &form, [&form] {
            const QPoint at = form.boardRect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
            QApplication::sendEvent(&form, &event);
        });
    }
    QTimer::singleShot(holdMs, &app, &QApplication::quit);
    return app.exec();
}

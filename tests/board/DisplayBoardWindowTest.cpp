#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "stopname/StopNameSign.h"
#include "tests/support/FixedClock.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sends one event straight to the widget, at a point in that widget's own coordinates. A double
// click goes out alone, without the press and release that come before it on a real desktop.
void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Records the console's enabled state as the program switches it around the digit dialog.
void followWithConsole(DisplayBoardWindow& f, std::vector<bool>& console)
{
    // Opened adds false and closed adds true, so one complete dialog leaves {false, true} and the
    // order can be checked as well as the number.
    QObject::connect(&f, &DisplayBoardWindow::digitDialogOpened, [&console] { console.push_back(false); });
    QObject::connect(&f, &DisplayBoardWindow::digitDialogClosed, [&console] { console.push_back(true); });
}

} // namespace

TEST(DisplayBoardWindow, borderlessWindowOfTheDesignSize)
{
    DisplayBoardWindow f;
    EXPECT_EQ(f.size(), QSize(497, 260));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.isWindow());
}

TEST(DisplayBoardWindow, controlsStandAtTheirDesignPlaces)
{
    DisplayBoardWindow f;
    // Six columns serve both rows through (k - 1) % 6: window 8 takes x[1] = 106 and, being past
    // 6, stands at y 191.
    const int x[6] = {32, 106, 180, 255, 329, 403};
    // The label places are listed one by one because the rows are not quite regular: label 7 is a
    // pixel higher than the rest of its row, and label 12 stands at 409 where label 6 above it
    // stands at 412.
    const int lx[12] = {40, 114, 189, 263, 338, 412, 40, 114, 189, 263, 338, 409};
    const int ly[12] = {112, 112, 112, 112, 112, 112, 170, 171, 171, 171, 171, 171};
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.fareDigit(k)->geometry(), QRect(x[(k - 1) % 6], k <= 6 ? 133 : 191, 65, 34));
        EXPECT_EQ(f.ticketLabel(k)->geometry(), QRect(lx[k - 1], ly[k - 1], 52, 22));
        // The window is not shown in this test, so isVisible() would be false for each control;
        // isHidden() tells whether the control itself was hidden.
        EXPECT_FALSE(f.fareDigit(k)->isHidden());
        EXPECT_EQ(f.fareDigit(k)->digitCount(), 3);
        EXPECT_EQ(f.fareDigit(k)->digitStyle(), 2);
        EXPECT_EQ(f.fareDigit(k)->objectName(), QStringLiteral("Degit(%1)").arg(k));
        EXPECT_EQ(f.ticketLabel(k)->objectName(), QStringLiteral("lblSeiriNum(%1)").arg(k));
        EXPECT_EQ(f.fareDigit(k)->accessibleName(), QStringLiteral("整理券番号 %1 の運賃").arg(k));
        EXPECT_EQ(f.ticketLabel(k)->accessibleName(), QStringLiteral("窓 %1 の整理券番号").arg(k));
    }
    EXPECT_EQ(f.stopNameSign()->geometry(), QRect(53, 32, 390, 39));
    EXPECT_EQ(f.stopNameSign()->accessibleName(), QStringLiteral("停留所名"));
    // Member 0 of the fare windows and of the labels exists but is hidden and not part of the
    // twelve, so code that walks the row starts at 1.
    EXPECT_TRUE(f.fareDigit(0)->isHidden());
    EXPECT_EQ(f.fareDigit(0)->geometry(), QRect(19, -12, 65, 34));
    EXPECT_TRUE(f.ticketLabel(0)->isHidden());
    EXPECT_EQ(f.ticketLabel(0)->geometry(), QRect(79, 3, 52, 16));
    EXPECT_EQ(f.clockDigit(0)->geometry(), QRect(373, 2, 23, 22));
    EXPECT_EQ(f.clockDigit(1)->geometry(), QRect(399, 2, 23, 22));
    EXPECT_TRUE(f.clockDigit(0)->isHidden());
    EXPECT_TRUE(f.clockDigit(1)->isHidden());
    EXPECT_EQ(f.clockDigit(1)->digitCount(), 2);
    // An index outside the array gives a null pointer, on either side, so callers with an
    // unchecked index have to test for it.
    EXPECT_EQ(f.fareDigit(13), nullptr);
    EXPECT_EQ(f.fareDigit(-1), nullptr);
    EXPECT_EQ(f.clockDigit(2), nullptr);
    EXPECT_EQ(f.ticketLabel(13), nullptr);
}

TEST(DisplayBoardWindow, ClockTimerStaysStoppedAndATickSetsHoursAndMinutes)
{
    DisplayBoardWindow f;
    EXPECT_EQ(f.clockTimer()->interval(), 1000);
    // The timer does not run by itself in this layout, so the test calls onClockTick directly.
    EXPECT_FALSE(f.clockTimer()->isActive());
    FixedClock clock;
    f.setClock(&clock);
    const struct {
        // The seconds vary but must not matter: 23:59:59 still shows 23 and 59, with no rounding
        // up to the next minute. Midnight has to give 0 and 0.
        int h, m, s;
    } cases[] = {{9, 5, 30}, {0, 0, 0}, {23, 59, 59}, {12, 30, 1}};
    for (const auto& c : cases) {
        clock.at = QDateTime(QDate(2024, 4, 1), QTime(c.h, c.m, c.s));
        f.onClockTick();
        EXPECT_EQ(f.clockDigit(0)->value().toInt(), c.h);
        EXPECT_EQ(f.clockDigit(1)->value().toInt(), c.m);
    }
}

TEST(DisplayBoardWindow, displayClearDarkensSignAndFaresAndStopsTheClock)
{
    DisplayBoardWindow f;
    // Counts the pixels of the sign's picture that have exactly its lit colour; zero means a dark
    // sign.
    auto signDots = [&f] {
        const QImage frame = f.stopNameSign()->frameImage().convertToFormat(QImage::Format_RGB32);
        const qint32 fore = f.stopNameSign()->foreColour();
        // The colour is stored with red in the lowest byte, then green, then blue, the reverse of
        // QRgb: 0x000000FF is pure red and becomes qRgb(255, 0, 0).
        const QRgb dot = qRgb(fore & 0xFF, (fore >> 8) & 0xFF, (fore >> 16) & 0xFF);
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                n += frame.pixel(x, y) == dot;
        return n;
    };
    for (int k = 1; k <= 12; ++k)
        f.fareDigit(k)->setValue(k * 10);
    f.setStopName(QStringLiteral("駅前"));
    // Makes sure the name lit some dots first; otherwise the zero after clearing would prove
    // nothing.
    ASSERT_GT(signDots(), 0);
    f.clockDigit(0)->setValue(9);
    f.clockDigit(1)->setValue(5);
    // Started by hand, since it stands still in a new window and the stop could not be seen.
    f.clockTimer()->start();

    f.clearDisplay();
    EXPECT_EQ(signDots(), 0);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(f.fareDigit(k)->value(), QVariant(QString())) << k; // every segment dark
    EXPECT_FALSE(f.clockTimer()->isActive());
    // An empty string leaves the digits dark, where the number 0 would be a value to show.
    EXPECT_EQ(f.clockDigit(0)->value(), QVariant(QString()));
    EXPECT_EQ(f.clockDigit(1)->value(), QVariant(QString()));
    // The labels keep their numbers.
    EXPECT_EQ(f.ticketLabel(3)->text(), QStringLiteral("３"));
}

TEST(DisplayBoardWindow, theClockRestartsOnlyWhileItIsShown)
{
    DisplayBoardWindow f;
    f.restartClockIfShown(); // hidden in this layout
    EXPECT_FALSE(f.clockTimer()->isActive());
    // The board itself stays unshown, so show() does no more than clear the digit's own hidden
    // flag. That has to be enough for the timer to start.
    f.clockDigit(0)->show();
    f.restartClockIfShown();
    EXPECT_TRUE(f.clockTimer()->isActive());
    f.stopClock();
    EXPECT_FALSE(f.clockTimer()->isActive());
}

TEST(DisplayBoardWindow, roundedRegionOverTheActualClientSize)
{
    DisplayBoardWindow f;
    // The second size is not in the board's proportions, so a region built from the design size
    // instead of the current one would fail here.
    for (const QSize size : {QSize(497, 260), QSize(300, 120)}) {
        SCOPED_TRACE(size.width());
        f.resize(size);
        f.applyRoundedRegion();
        // The points outside the region lie right at the corners and one column past the right
        // edge. Those inside begin six pixels along an edge: for a width of 497 that is x = 6 on
        // the left and 490 on the right.
        const QRegion m = f.mask();
        const int w = size.width(), h = size.height();
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(w - 1, 0), QPoint(0, h - 1),
                 QPoint(w - 1, h - 1), QPoint(w - 2, h - 2), QPoint(w, h / 2)})
            EXPECT_FALSE(m.contains(p)) << p.x() << "," << p.y();
        for (const QPoint p :
            {QPoint(6, 0), QPoint(0, 6), QPoint(w - 7, 0), QPoint(w - 1, h - 7), QPoint(3, 3),
                QPoint(w - 4, h - 4), QPoint(w / 2, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
            EXPECT_TRUE(m.contains(p)) << p.x() << "," << p.y();
        // The region has to reach the last row and column; one that ended a pixel short would cut
        // a line off the board.
        EXPECT_EQ(m.boundingRect(), QRect(0, 0, w, h));
    }
}

TEST(DisplayBoardWindow, leftPressOnTheSurfaceStartsASystemMove)
{
    DisplayBoardWindow f;
    int moves = 0;
    // Takes the place of the window system's move, so that a press is counted and no drag begins.
    f.setSystemMove([&] { ++moves; });
    // Bare surface: right of the last fare window, which ends at 403 + 65 = 468, and below the
    // second row, which ends at 191 + 34 = 225.
    send(&f, QEvent::MouseButtonPress, Qt::RightButton, QPoint(480, 250));
    send(&f, QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(480, 250));
    EXPECT_EQ(moves, 0);
    send(&f, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(480, 250));
    EXPECT_EQ(moves, 1);
    // Presses on the controls belong to them, even when they pass them on.
    send(f.ticketLabel(3), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    // Qt hands a mouse press that a control ignores on to its parent, so the board may get to see
    // these presses. It must still not start a move.
    send(f.fareDigit(4), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    send(f.stopNameSign(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(moves, 1);
}

TEST(DisplayBoardWindow, doubleClickWithoutUserSetDoesNothing)
{
    DisplayBoardWindow f;
    std::vector<bool> console;
    int dialogs = 0;
    followWithConsole(f, console);
    // The comma counts the call and then answers 1, the result of a confirmed dialog.
    f.setDigitDialog([&](FareDigit&) { return ++dialogs, 1; });
    f.fareDigit(5)->setUserSet(false);
    send(f.fareDigit(5), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(dialogs, 0);
    // The console must not be switched either: a closed signal without a dialog could enable it at
    // the wrong moment.
    EXPECT_TRUE(console.empty());
}

TEST(DisplayBoardWindow, confirmedDigitDialogSetsTheModesOfAllTwelveAndKeepsTheirValues)
{
    DisplayBoardWindow f;
    for (int k = 1; k <= 12; ++k) {
        f.fareDigit(k)->setUserSet(true);
        f.fareDigit(k)->setValue(k * 10);
    }
    // Member 0 gets a mode different from the dialog's, so a copy that reached beyond the twelve
    // would be noticed.
    f.fareDigit(0)->setZeroMode(0);
    std::vector<bool> console;
    followWithConsole(f, console);
    int result = 1;
    // Stands in for the dialog: it changes the one digit it is given, as a user would, and returns
    // result, which is captured by reference so that the cancelled case below can alter it.
    f.setDigitDialog([&](FareDigit& d) {
        EXPECT_EQ(console, std::vector<bool> {false}); // the console is off while it is open
        EXPECT_EQ(&d, f.fareDigit(5));
        d.setZeroMode(2);
        d.setShift(1);
        d.setFillZero(3);
        return result;
    });
    send(f.fareDigit(5), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(console, (std::vector<bool> {false, true}));
    // The dialog touched window 5 alone, so the other eleven can have these modes only from the
    // window copying them after the result 1. The fares differ from window to window and must not
    // be copied along.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.fareDigit(k)->zeroMode(), 2);
        EXPECT_EQ(f.fareDigit(k)->shift(), 1);
        EXPECT_EQ(f.fareDigit(k)->fillZero(), 3);
        EXPECT_EQ(f.fareDigit(k)->value().toInt(), k * 10);
    }
    EXPECT_EQ(f.fareDigit(0)->zeroMode(), 0);
    // The clock's digits are the same kind of control but don't take part in the copying.
    EXPECT_EQ(f.clockDigit(0)->shift(), 0);

    // Cancelled: only the digit itself (its dialog stored what it stored) changes.
    result = 0;
    console.clear();
    f.setDigitDialog([&](FareDigit& d) {
        d.setZeroMode(1);
        return result;
    });
    // Calls the handler directly with the number of the window, without a mouse event. The closed
    // signal is due after a cancelled dialog as well, or the console would stay off.
    f.onFareDigitDoubleClicked(7);
    EXPECT_EQ(console, (std::vector<bool> {false, true}));
    EXPECT_EQ(f.fareDigit(7)->zeroMode(), 1);
    // Still 2 from the confirmed dialog, so the 1 set in window 7 was not passed on.
    EXPECT_EQ(f.fareDigit(8)->zeroMode(), 2);
}

TEST(DisplayBoardWindow, positionInTwipsAndPanelForwarding)
{
    DisplayBoardWindow f;
    // There are 15 twips to a pixel: 1500 / 15 = 100 and 300 / 15 = 20. Saving multiplies again
    // and gives back the same numbers.
    f.restoreBoardPosition(BoardPosition {1500, 300});
    EXPECT_EQ(f.pos(), QPoint(100, 20));
    BoardPosition info;
    f.saveBoardPosition(info);
    EXPECT_EQ(info.left, 1500);
    EXPECT_EQ(info.top, 300);

    // From here the calls go through the interface, the way a caller that knows no window would
    // make them, and the results are read from the controls.
    IFareBoard& panel = f;
    panel.setFareValue(3, 210);
    EXPECT_EQ(f.fareDigit(3)->value().toInt(), 210);
    // Neither 0 nor 13 is a fare window of the row. Both are ignored, although member 0 does exist
    // as a hidden control.
    panel.setFareValue(0, 5);
    panel.setFareValue(13, 5);
    EXPECT_FALSE(f.fareDigit(0)->value().toInt() == 5);
    panel.setPrefixMode(2);
    EXPECT_EQ(f.stopNameSign()->prefixMode(), 2);
    EXPECT_EQ(panel.prefixMode(), 2);
    panel.setStopName(QStringLiteral("市役所前"));
    EXPECT_GT(f.stopNameSign()->stripWidth(), 0);

    f.setLabelsVisible(false);
    for (int k = 1; k <= 12; ++k)
        EXPECT_TRUE(f.ticketLabel(k)->isHidden());
    f.setLabelsVisible(true);
    for (int k = 1; k <= 12; ++k)
        EXPECT_FALSE(f.ticketLabel(k)->isHidden());
    // Showing the labels again must leave out member 0, which is hidden by design and not by
    // setLabelsVisible.
    EXPECT_TRUE(f.ticketLabel(0)->isHidden());
}

// Assistive technology hears each fare window's fare and the sign's stop name as their values,
// under the names test robots use.
TEST(DisplayBoardWindow, fareWindowsAndTheSignTellWhatTheyShow)
{
    DisplayBoardWindow f;
    IFareBoard& panel = f;
    panel.setFareValue(3, 210);
    panel.setFareValue(12, 1450);
    panel.setStopName(QStringLiteral("市役所前"));
    // Asks the way a screen reader does, through the accessible interface. Qt keeps that object,
    // so it is not deleted here.
    auto value
        = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); };
    EXPECT_EQ(value(f.fareDigit(3)), QStringLiteral("210"));
    // A fare wider than the window's three digits: what it shows, not what it was given.
    EXPECT_EQ(value(f.fareDigit(12)), QStringLiteral("450"));
    EXPECT_EQ(value(f.stopNameSign()), QStringLiteral("市役所前"));
    for (int k : {3, 12}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.fareDigit(k));
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("整理券番号 %1 の運賃").arg(k));
        EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
    }
    QAccessibleInterface* sign = QAccessible::queryAccessibleInterface(f.stopNameSign());
    EXPECT_EQ(sign->text(QAccessible::Name), QStringLiteral("停留所名"));
    // Screen readers read static text through its text.
    ASSERT_NE(sign->textInterface(), nullptr);
    EXPECT_EQ(
        sign->textInterface()->text(0, sign->textInterface()->characterCount()), QStringLiteral("市役所前"));

    f.clearDisplay();
    // Cleared windows report an empty value and not 0, so a listener doesn't hear a fare that
    // isn't there.
    EXPECT_EQ(value(f.fareDigit(3)), QString());
    EXPECT_EQ(value(f.stopNameSign()), QString());
}

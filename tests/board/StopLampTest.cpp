// The stop button's lamp on the board's frame: the board without it exactly as before, with it a
// strip below the board at every scale and full screen, its colours, its accessible state and
// its place in the board's frames for the recording.
#include "board/StopLamp.h"
#include "board/BoardGeometry.h"
#include "board/DisplayBoardWindow.h"
#include "platform/AccessibleValue.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Board windows are built off a fixed ride, grabbed or rendered to images, and checked against the
// rectangles and scales that boardgeometry computes. Pixels are counted by exact colour inside the
// lamp's rectangle, so the checks need the lamp's place to be right as well as its paint. The
// window is looked at two ways: as the widget itself through grab(), and as a frame of a chosen
// size through renderBoard(), which the recording uses. The last test sends mouse presses straight
// to the lamp and counts what the window makes of them.
void showRide(DisplayBoardWindow& f)
{
    for (int k = 1; k <= 12; ++k)
        f.setFareValue(k, 150 + 10 * k);
    f.setStopName(QStringLiteral("市役所前"));
}

QImage frameOf(const DisplayBoardWindow& f, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The black fill gives whatever renderBoard leaves
    // unpainted a fixed value, so two frames can be compared for equality.
    picture.fill(Qt::black);
    QPainter p(&picture);
    f.renderBoard(p, QRect(QPoint(), size));
    return picture;
}

// The pixels of image inside r that are the colour c.
int countColour(const QImage& image, const QRect& r, QRgb c)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The rectangle
    // must lie within the image, as pixel() has no valid answer outside it.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == c;
    return n;
}

TEST(StopLamp, TheBoardWithoutTheButtonIsExactlyAsBeforeAndTurnedOffAgainToo)
{
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        DisplayBoardWindow f;
        showRide(f);
        f.setBoardScale(scale);
        const QRect board = f.boardRect();
        const QSize window = f.size();
        const QImage before = f.grab().toImage();
        const QImage frameBefore = frameOf(f, QSize(640, 360));
        EXPECT_FALSE(f.isStopLampShown());
        EXPECT_FALSE(f.stopLamp()->isVisible());
        EXPECT_EQ(window, boardgeometry::scaledSize(scale));
        f.setStopLampShown(true);
        // The size has to change here, or the equalities after turning the lamp off would also
        // hold for a setter that does nothing.
        EXPECT_NE(f.size(), window);
        f.setStopLampShown(false);
        EXPECT_EQ(f.size(), window);
        EXPECT_EQ(f.boardRect(), board);
        EXPECT_EQ(f.grab().toImage(), before);
        EXPECT_EQ(frameOf(f, QSize(640, 360)), frameBefore);
    }
}

TEST(StopLamp, OnTheLampLiesInTheWindowBelowTheBoardAtEveryScaleAndFullScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 0.0 is no scale but the mark for the full-screen case.
    for (const qreal scale : {0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 0.0}) {
        const bool fullScreen = scale == 0.0;
        SCOPED_TRACE(fullScreen ? QStringLiteral("full screen").toStdString() : std::to_string(scale));
        DisplayBoardWindow f;
        f.resize(1, 1); // no earlier size kept
        f.setStopLampShown(true);
        if (fullScreen)
            f.setBoardFullScreen(true);
        else
            f.setBoardScale(scale);
        // Read back from the window, because in full screen the scale follows from the screen and
        // not from the loop's value.
        const qreal s = f.shownScale();
        const QRect board = f.boardRect();
        const QRect lamp = f.stopLamp()->geometry();
        EXPECT_EQ(board.size(), boardgeometry::scaledSize(s)); // the board's own layout unchanged
        EXPECT_TRUE(f.rect().contains(lamp));
        EXPECT_FALSE(lamp.intersects(board));
        // bottom() is the board's last row, so bottom() + 1 is the first row below it; the lamp
        // may start right there.
        EXPECT_GE(lamp.top(), board.bottom() + 1);
        EXPECT_TRUE(f.stripRect().contains(lamp));
        EXPECT_EQ(
            lamp, boardgeometry::scaledRect(boardgeometry::lampDesignRect(), s).translated(board.topLeft()));
        if (fullScreen) {
            EXPECT_EQ(f.geometry(), screen);
            EXPECT_DOUBLE_EQ(s, boardgeometry::fitScale(screen.size(), boardgeometry::kLampStripHeight));
            // The board and its strip centred together.
            const QRect frame = board.united(f.stripRect());
            // Rows left above against rows left below. An odd remainder cannot be split evenly: 5
            // spare rows give 2 and 3, so a difference of 1 is allowed.
            EXPECT_LE(std::abs(frame.top() - (f.height() - frame.bottom() - 1)), 1);
            EXPECT_LE(frame.bottom(), f.height() - 1);
        } else {
            EXPECT_EQ(f.size(), boardgeometry::scaledSize(scale, boardgeometry::kLampStripHeight));
            EXPECT_EQ(f.stripRect().bottom(), f.height() - 1);
        }
    }
}

TEST(StopLamp, UnlitItIsDarkLitItIsRedWithWhiteLettersAndItSaysWhich)
{
    DisplayBoardWindow f;
    f.setStopLampShown(true);
    StopLamp* lamp = f.stopLamp();
    EXPECT_EQ(lamp->accessibleName(), QStringLiteral("降車ボタンのランプ"));
    EXPECT_FALSE(lamp->accessibleDescription().isEmpty());
    const QRect inLamp = lamp->geometry();
    const QRgb lit = StopLamp::litColour().rgb();
    const QRgb unlit = StopLamp::unlitColour().rgb();

    // In RGB32 pixel() returns opaque values, which is the form rgb() and qRgb() give, so colours
    // can be compared as whole numbers.
    QImage shot = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(accessiblevalue::of(lamp), QStringLiteral("消灯"));
    // A third of the area is enough, since the letters and the lamp's edge take their share of the
    // pixels.
    EXPECT_GT(countColour(shot, inLamp, unlit), inLamp.width() * inLamp.height() / 3);
    EXPECT_EQ(countColour(shot, inLamp, lit), 0);

    f.setStopLampLit(true);
    shot = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(accessiblevalue::of(lamp), QStringLiteral("点灯"));
    EXPECT_GT(countColour(shot, inLamp, lit), inLamp.width() * inLamp.height() / 3);
    EXPECT_GT(countColour(shot, inLamp, qRgb(255, 255, 255)), 20); // the letters
    EXPECT_EQ(countColour(shot, inLamp, unlit), 0);

    // In the board's frames (the recording's), at another size too.
    for (const QSize size : {f.size(), f.size() * 2, QSize(1280, 720)}) {
        SCOPED_TRACE(size.width());
        const QImage frame = frameOf(f, size);
        const qreal s = boardgeometry::fitScale(size, boardgeometry::kLampStripHeight);
        const QSize whole = boardgeometry::scaledSize(s, boardgeometry::kLampStripHeight);
        // The scaled board and strip are centred in the frame: a whole 1200 wide in a frame of
        // 1280 starts at x = 40. The lamp's rectangle is then shifted by this corner.
        const QPoint at((size.width() - whole.width()) / 2, (size.height() - whole.height()) / 2);
        const QRect r = boardgeometry::scaledRect(boardgeometry::lampDesignRect(), s).translated(at);
        EXPECT_GT(countColour(frame, r, lit), r.width() * r.height() / 3);
    }
}

TEST(StopLamp, ALeftClickOnTheLampIsAPressAndDoesNotMoveTheWindow)
{
    DisplayBoardWindow f;
    f.setStopLampShown(true);
    int moves = 0;
    f.setSystemMove([&] { ++moves; });
    int clicks = 0;
    QObject::connect(&f, &DisplayBoardWindow::stopLampClicked, [&] { ++clicks; });
    StopLamp* lamp = f.stopLamp();
    const QPoint centre = lamp->rect().center();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // No release follows, so the click has to be reported on the press itself.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), lamp->mapToGlobal(QPointF(centre)),
            button, button, Qt::NoModifier);
        QApplication::sendEvent(lamp, &press);
    }
    // The left press gives the one click and the right press none; neither may reach the window's
    // move.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moves, 0);
}

} // namespace

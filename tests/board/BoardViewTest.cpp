// The board at other sizes: every control scaled together, renderBoard's picture of it, full
// screen, the menu's sizes, a drag on the edge and the pointer hidden full screen.
#include "board/BoardArtwork.h"
#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "stopname/StopNameSign.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Puts one fixed ride on a board: fares 160, 170 and so on up to 270 in windows 1 to 12, prefix
// mode 2 and a stop name. Two boards given it hold equal state, so their pictures can be compared
// pixel by pixel.
void showRide(DisplayBoardWindow& f)
{
    for (int k = 1; k <= 12; ++k)
        f.setFareValue(k, 150 + 10 * k);
    f.setPrefixMode(2);
    f.setStopName(QStringLiteral("市役所前"));
}

// The whole primary screen rather than availableGeometry(), which leaves out task bars and panels;
// a full-screen board has to cover those too.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Pixels that differ between two pictures of one size.
int differing(const QImage& a, const QImage& b)
{
    // The loops walk a's size, so b must be at least as large. pixel() gives a 32-bit colour
    // whatever the format, and a comparison adds 0 or 1.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// How often viewChanged was emitted.
struct ChangeCount {
    int count = 0;
    explicit ChangeCount(DisplayBoardWindow& f)
    {
        // The lambda holds the address of this object, so a copy of a ChangeCount would stay at
        // the count it was copied with.
        QObject::connect(&f, &DisplayBoardWindow::viewChanged, [this] { ++count; });
    }
};

// Runs the event loop until the condition holds or the time is up. Timers of the board fire in
// processEvents, which a plain sleep would hold back. The condition is asked once more at the end,
// so one that came true in the last pass still counts.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Delivers one mouse event straight to the widget, without the window system. The argument buttons
// is the state after the event: the left button for a press and for a move while dragging, none
// for a release.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Qt's convention: a move is caused by no button, even when one is held down; the held one
    // shows in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Compares each size with the rectangles taken at scale 1, not with the size before it, so
// rounding that piled up from one change to the next would show.
TEST(BoardView, EveryControlScalesWithTheWindow)
{
    DisplayBoardWindow f;
    std::vector<std::pair<QWidget*, QRect>> design;
    for (int k = 1; k <= 12; ++k) {
        design.emplace_back(f.fareDigit(k), f.fareDigit(k)->geometry());
        design.emplace_back(f.ticketLabel(k), f.ticketLabel(k)->geometry());
    }
    design.emplace_back(f.stopNameSign(), f.stopNameSign()->geometry());
    // Label 5 stands for the labels whose font no numbering scheme touches; label 1 has a test of
    // its own below.
    const qreal labelPoints = f.ticketLabel(5)->font().pointSizeF();

    // Goes up and down, takes in scales that don't give whole pixels, and ends at 1 to see the
    // design come back.
    for (const qreal s : {2.0, 3.0, 1.5, 2.75, 1.0}) {
        SCOPED_TRACE(s);
        f.setBoardScale(s);
        EXPECT_EQ(f.boardScale(), s);
        EXPECT_EQ(f.shownScale(), s);
        // At 1.5 the width is 745.5, rounded to 746, and the height 390; at 2.75 they are 1366.75,
        // so 1367, and 715.
        EXPECT_EQ(f.size(), QSize(qRound(497 * s), qRound(260 * s)));
        EXPECT_EQ(f.boardRect(), f.rect());
        EXPECT_EQ(f.mask().boundingRect(), f.rect());
        // The bounding rectangle alone would also fit a square-cornered mask; the missing corner
        // pixel shows that the rounding is still there.
        EXPECT_FALSE(f.mask().contains(QPoint(0, 0)));
        for (const auto& [widget, rect] : design) {
            const QRect now = widget->geometry();
            // Each edge at its design place times the scale, to the nearest pixel.
            EXPECT_LE(std::abs(now.left() - rect.left() * s), 0.5) << widget->objectName().toStdString();
            EXPECT_LE(std::abs(now.top() - rect.top() * s), 0.5) << widget->objectName().toStdString();
            // QRect::right() is the last column inside, so the edge itself is right() + 1. The far
            // edges may be a whole pixel off, as left and width may be rounded each on its own:
            // window 4 at 1.5 has left 382.5 and width 97.5, and 383 + 98 = 481 where 480 is
            // exact.
            EXPECT_LE(std::abs(now.right() + 1 - (rect.right() + 1) * s), 1.0)
                << widget->objectName().toStdString();
            EXPECT_LE(std::abs(now.bottom() + 1 - (rect.bottom() + 1) * s), 1.0)
                << widget->objectName().toStdString();
        }
        EXPECT_EQ(f.stopNameSign()->scale(), s);
        EXPECT_DOUBLE_EQ(f.ticketLabel(5)->font().pointSizeF(), labelPoints * s);
    }
}

TEST(BoardView, LabelOneKeepsItsSchemesSizeAtEveryScale)
{
    DisplayBoardWindow f;
    f.setBoardScale(2);
    // Set while the board is already at 2, so the scheme's 13 pt has to be enlarged at once and
    // yet remembered unscaled: 13 * 2 = 26 here, 13 * 3 = 39 next, and 13 again at 1.
    f.numberTicketLabels(4, 0); // "無 券" at 13 pt
    EXPECT_DOUBLE_EQ(f.ticketLabel(1)->font().pointSizeF(), 26);
    f.setBoardScale(3);
    EXPECT_DOUBLE_EQ(f.ticketLabel(1)->font().pointSizeF(), 39);
    f.setBoardScale(1);
    EXPECT_DOUBLE_EQ(f.ticketLabel(1)->font().pointSizeF(), 13);
}

TEST(BoardView, RenderBoardGivesWhatTheWindowShows)
{
    for (const qreal s : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(s);
        DisplayBoardWindow f;
        showRide(f);
        f.setBoardScale(s);
        f.show();
        QApplication::processEvents();
        // Both pictures are brought to RGB32, so a difference in pixel() is a difference in colour
        // and not in alpha.
        const QImage shown = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage rendered(f.size(), QImage::Format_RGB32);
        rendered.fill(shown.pixel(0, 0)); // outside the rounded corners as the grab has it
        QPainter p(&rendered);
        f.renderBoard(p, rendered.rect());
        // The painter has to let go of the image before the image is copied and read.
        p.end();
        ASSERT_EQ(rendered.size(), shown.size());
        // The corners are cut by the window's mask on screen and by a rounded path here; inside
        // them every pixel is the same.
        QImage a = shown, b = rendered;
        // The squares covered at the corners grow with the scale, as the corners themselves do.
        const int e = qRound(DisplayBoardWindow::kCornerEllipse * s);
        for (const QPoint c : {QPoint(0, 0), QPoint(f.width() - e, 0), QPoint(0, f.height() - e),
                 QPoint(f.width() - e, f.height() - e)}) {
            QPainter pa(&a), pb(&b);
            pa.fillRect(QRect(c, QSize(e, e)), Qt::black);
            pb.fillRect(QRect(c, QSize(e, e)), Qt::black);
        }
        EXPECT_EQ(differing(a, b), 0);
    }
}

// The pictures renderBoard keeps between frames follow every change: a board at 1 drawn at twice
// its size after changes shows what a board at 2 with the same state shows.
TEST(BoardView, RenderBoardAtAnotherSizeFollowsEveryChange)
{
    DisplayBoardWindow small;
    showRide(small);
    // Twice the design size, 2 * 497 by 2 * 260, while the small board itself stays at scale 1.
    QImage frame(994, 520, QImage::Format_RGB32);
    const auto render = [&] {
        // Black again before each drawing, so nothing of an earlier frame can show through where
        // the board paints nothing.
        frame.fill(Qt::black);
        QPainter p(&frame);
        small.renderBoard(p, frame.rect());
    };
    // Drawn once before any change, so that renderBoard already keeps pictures of the old state;
    // without this a stale picture could not come up in the comparison.
    render();
    const std::function<void(DisplayBoardWindow&)> changes[] = {
        [](DisplayBoardWindow& f) { f.setFareValue(4, 990); },
        [](DisplayBoardWindow& f) { f.fareDigit(5)->setUnlitColour(0x00404040); },
        [](DisplayBoardWindow& f) { f.fareDigit(6)->setBackColour(0x00300000); },
        [](DisplayBoardWindow& f) { f.setLabelColour(0x000000FF); },
        [](DisplayBoardWindow& f) { f.numberTicketLabels(5, 1); },
        [](DisplayBoardWindow& f) { f.setStopName(QStringLiteral("大学病院")); },
        [](DisplayBoardWindow& f) { f.setLabelsVisible(false); },
    };
    DisplayBoardWindow large;
    showRide(large);
    large.setBoardScale(2);
    // Both boards take the same changes in the same order. The small one is drawn after each, so a
    // kept picture has to be renewed step by step and not just once at the end.
    for (const auto& change : changes) {
        change(small);
        change(large);
        render();
    }
    large.show();
    QApplication::processEvents();
    QImage shown = large.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), frame.size());
    // The large window is at scale 2, so its rounded corners are covered at twice their design
    // size.
    const int e = 2 * DisplayBoardWindow::kCornerEllipse;
    for (const QPoint c : {QPoint(0, 0), QPoint(994 - e, 0), QPoint(0, 520 - e), QPoint(994 - e, 520 - e)}) {
        QPainter pa(&shown), pb(&frame);
        pa.fillRect(QRect(c, QSize(e, e)), Qt::black);
        pb.fillRect(QRect(c, QSize(e, e)), Qt::black);
    }
    EXPECT_EQ(differing(shown, frame), 0);
}

TEST(BoardView, RenderBoardFitsTheTargetCentredWithItsShapeKept)
{
    DisplayBoardWindow f;
    showRide(f);
    // These shapes are all narrower than the board's 497 : 260, which is 1.91 (1920 x 1080 is
    // 1.78), so the width decides. At 1920 the scale is 1920 / 497 = 3.863, the board is 1004 high
    // and 38 rows stay free above and below it.
    for (const QSize target : {QSize(1920, 1080), QSize(1280, 720), QSize(600, 600), QSize(3840, 2160)}) {
        SCOPED_TRACE(target.width());
        QImage image(target, QImage::Format_RGB32);
        // Magenta marks what renderBoard left alone, so the board's extent can be read back from
        // the image.
        image.fill(Qt::magenta);
        QPainter p(&image);
        f.renderBoard(p, image.rect());
        p.end();
        // The board's extent: the rows and columns with anything painted.
        int left = target.width(), right = -1, top = target.height(), bottom = -1;
        // The bounds start inside out, so the first painted pixel sets all four. If nothing were
        // painted, w and h would come out as minus the target's sides and the ratio check would
        // fail.
        for (int y = 0; y < target.height(); y += 1)
            for (int x = 0; x < target.width(); x += 1)
                if (image.pixel(x, y) != QColor(Qt::magenta).rgb()) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int w = right - left + 1, h = bottom - top + 1;
        EXPECT_NEAR(qreal(w) / h, 497.0 / 260.0, 0.01);
        EXPECT_TRUE(w == target.width() || h == target.height());
        // The free space on the two sides may differ by one pixel, since an odd remainder can't be
        // halved.
        EXPECT_LE(std::abs(left - (target.width() - 1 - right)), 1);
        EXPECT_LE(std::abs(top - (target.height() - 1 - bottom)), 1);
    }
}

TEST(BoardView, TheBuiltInArtworkIsDrawnAtTheBoardsSizeNotEnlarged)
{
    DisplayBoardWindow f;
    constexpr int k = 3;
    // Exactly three times the design, so the board fills the image without bars and a design place
    // is found at three times its coordinates.
    QImage image(497 * k, 260 * k, QImage::Format_RGB32);
    QPainter p(&image);
    f.renderBoard(p, image.rect());
    p.end();
    // The child-fare note and the caption: artwork only, no control over them.
    const QImage sharp = builtInBoardPicture(PanelLight::Off, k);
    const QImage enlarged = builtInBoardPicture(PanelLight::Off)
                                .scaled(497 * k, 260 * k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    for (const QRect design : {QRect(27, 233, 445, 15), QRect(31, 84, 80, 19)}) {
        // Corner and size are multiplied separately: the note at (27, 233), 445 x 15, becomes (81,
        // 699), 1335 x 45. Multiplying right() and bottom() would miss the far edge, as they lie
        // one pixel inside it.
        const QRect r(design.topLeft() * k, design.size() * k);
        EXPECT_EQ(differing(image.copy(r), sharp.copy(r)), 0);
        // Shows that the check above can tell the two ways of drawing apart: more than a twentieth
        // of the pixels must differ from the enlarged picture, for the note more than 3003 of
        // 60075.
        EXPECT_GT(differing(image.copy(r), enlarged.copy(r)), r.width() * r.height() / 20);
    }
}

TEST(BoardView, TheDemosLitPanelsReadFromTheirFilesAreDrawnAtTheSizeAndOtherPicturesEnlarged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("on1.bmp"));
    // As the demo writes its lit panels.
    ASSERT_TRUE(
        builtInBoardPicture(PanelLight::On1).convertToFormat(QImage::Format_RGB888).save(file, "BMP"));
    QImage other = builtInBoardPicture(PanelLight::On1);
    other.setPixel(0, 0, qRgb(1, 2, 3)); // a picture of one's own, one pixel off the lit panel

    constexpr int k = 3;
    const QRect note(QPoint(27, 233) * k, QSize(445, 15) * k);
    // The window is handed nothing but a picture. The one read from the file has the lit panel's
    // pixels and is drawn at the target size; the one with a changed pixel is enlarged as it is.
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own picture" : "lit panel");
        DisplayBoardWindow f;
        f.setPicture(own ? other : QImage(file));
        QImage image(497 * k, 260 * k, QImage::Format_RGB32);
        QPainter p(&image);
        f.renderBoard(p, image.rect());
        p.end();
        // The changed pixel lies at (0, 0), far from the note, so within the note the two cases
        // differ just by how they are drawn.
        const QImage sharp = builtInBoardPicture(PanelLight::On1, k).copy(note);
        const QImage enlarged
            = other.scaled(497 * k, 260 * k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32)
                  .copy(note);
        EXPECT_EQ(differing(image.copy(note), own ? enlarged : sharp), 0);
    }
}

TEST(BoardView, FullScreenCentresTheBoardOnBlackAndLeavingPutsItBack)
{
    DisplayBoardWindow f;
    showRide(f);
    f.show();
    f.move(30, 40);
    QApplication::processEvents();
    f.setBoardFullScreen(true);
    QApplication::processEvents();
    EXPECT_TRUE(f.isBoardFullScreen());
    EXPECT_TRUE(f.viewAction(4)->isChecked());
    EXPECT_EQ(f.geometry(), screenArea());
    // In Qt an empty mask means no mask at all, so the window covers the screen with square
    // corners.
    EXPECT_TRUE(f.mask().isEmpty());
    EXPECT_DOUBLE_EQ(f.shownScale(), DisplayBoardWindow::fitScale(screenArea().size()));
    // boardScale() stays the size that was chosen for the window, while shownScale() is the one
    // fitted to the screen. Leaving full screen relies on the first.
    EXPECT_EQ(f.boardScale(), 1.0);
    const QRect board = f.boardRect();
    EXPECT_EQ(board.size(), DisplayBoardWindow::scaledSize(f.shownScale()));
    EXPECT_LE(std::abs(board.left() - (f.width() - board.right() - 1)), 1);
    EXPECT_LE(std::abs(board.top() - (f.height() - board.bottom() - 1)), 1);
    EXPECT_EQ(f.stopNameSign()->scale(), f.shownScale());
    const QImage shot = f.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(f.width() - 1, f.height() - 1), qRgb(0, 0, 0));
    // The settings file keeps the window's own place, not the screen's corner.
    BoardPosition saved;
    f.saveBoardPosition(saved);
    // Positions are kept in twips, 15 to a pixel, so 30 and 40 pixels are saved as 450 and 600.
    EXPECT_EQ(saved.left, 30 * 15);
    EXPECT_EQ(saved.top, 40 * 15);

    // A place restored meanwhile is where it goes back to.
    f.restoreBoardPosition({50 * 15, 60 * 15});
    // The restored place must not move the window while it fills the screen; it takes effect on
    // leaving, as 750 / 15 = 50 and 900 / 15 = 60.
    EXPECT_EQ(f.geometry(), screenArea());

    f.setBoardFullScreen(false);
    QApplication::processEvents();
    EXPECT_FALSE(f.isBoardFullScreen());
    EXPECT_EQ(f.geometry(), QRect(50, 60, 497, 260));
    EXPECT_EQ(f.shownScale(), 1.0);
    EXPECT_EQ(f.mask().boundingRect(), f.rect());
}

TEST(BoardView, TheMenusSizesAndFullScreenTellTheirChoice)
{
    DisplayBoardWindow f;
    f.show();
    ChangeCount changed(f);
    f.viewAction(1)->trigger();
    EXPECT_EQ(f.boardScale(), 2.0);
    EXPECT_TRUE(f.viewAction(1)->isChecked());
    f.viewAction(4)->trigger();
    EXPECT_TRUE(f.isBoardFullScreen());
    f.viewAction(0)->trigger(); // a size leaves full screen
    EXPECT_FALSE(f.isBoardFullScreen());
    EXPECT_EQ(f.size(), QSize(497, 260));
    // One signal for each trigger, the last included, although it both leaves full screen and sets
    // a size.
    EXPECT_EQ(changed.count, 3);
    EXPECT_TRUE(f.scaleFits(1));
    // At 40 the board would be 19880 x 10400 pixels, larger than the screen.
    EXPECT_FALSE(f.scaleFits(40));
}

TEST(BoardView, F11TogglesFullScreenAndEscapeOnlyLeavesIt)
{
    DisplayBoardWindow f;
    f.show();
    ChangeCount changed(f);
    QAction* full = f.viewAction(4);
    QAction* leave = f.viewAction(5);
    EXPECT_EQ(full->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(leave->shortcut(), QKeySequence(Qt::Key_Escape));
    // A shortcut of an action works for a window once the action has been added to it, so having
    // the key set is not enough.
    EXPECT_TRUE(f.actions().contains(full));
    EXPECT_TRUE(f.actions().contains(leave));
    leave->trigger(); // not full screen: nothing
    EXPECT_FALSE(f.isBoardFullScreen());
    EXPECT_EQ(changed.count, 0);
    full->trigger();
    EXPECT_TRUE(f.isBoardFullScreen());
    leave->trigger();
    EXPECT_FALSE(f.isBoardFullScreen());
    full->trigger();
    full->trigger();
    EXPECT_FALSE(f.isBoardFullScreen());
    // Enter, leave, enter, leave; the Escape action before them changed nothing and was not
    // counted.
    EXPECT_EQ(changed.count, 4);
    EXPECT_EQ(f.viewAction(6), nullptr);
}

TEST(BoardView, ADragOnTheEdgeResizesKeepingTheShape)
{
    // One drag from a point near an edge and the scale it should give. At a corner the direction
    // that asks for the larger board decides: 249 across gives 746 / 497 = 1.501, while 10 down
    // would give just 270 / 260 = 1.038. On a single edge the movement along that edge is ignored,
    // so 300 down on the right edge has no effect.
    struct Case {
        const char* what;
        QPoint from; // from the window's bottom-right corner
        QPoint by;
        qreal scale;
    };
    const Case cases[] = {
        {"corner, wider", {-2, -2}, {249, 10}, (497.0 + 249) / 497},
        {"corner, taller", {-2, -2}, {10, 130}, (260.0 + 130) / 260},
        {"right edge", {-2, -130}, {100, 300}, (497.0 + 100) / 497},
        {"bottom edge", {-250, -2}, {300, 52}, (260.0 + 52) / 260},
        {"shrunk below the least", {-2, -2}, {-400, -240}, DisplayBoardWindow::kMinScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayBoardWindow f;
        f.move(0, 0);
        f.show();
        ChangeCount changed(f);
        const QPoint at = QPoint(f.width(), f.height()) + c.from;
        mouse(&f, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(&f, QEvent::MouseMove, at + c.by, Qt::LeftButton);
        mouse(&f, QEvent::MouseButtonRelease, at + c.by, Qt::NoButton);
        // A drag can't make the board larger than the screen takes, so on a small screen the
        // fitted scale is what is expected.
        const qreal expected = std::min(c.scale, DisplayBoardWindow::fitScale(screenArea().size()));
        EXPECT_NEAR(f.boardScale(), expected, 1e-9);
        EXPECT_EQ(f.size(), DisplayBoardWindow::scaledSize(expected));
        // Press, move and release together count as one change of view.
        EXPECT_EQ(changed.count, 1);
    }
}

TEST(BoardView, FullScreenThePointerHidesAfterTwoSecondsAndMovingShowsIt)
{
    DisplayBoardWindow f;
    f.show();
    f.setBoardFullScreen(true);
    EXPECT_NE(f.cursor().shape(), Qt::BlankCursor);
    // The two seconds on top allow for a slow machine; waitFor returns as soon as the pointer is
    // hidden.
    EXPECT_TRUE(waitFor(
        [&] { return f.cursor().shape() == Qt::BlankCursor; }, DisplayBoardWindow::kPointerHideMs + 2000));
    // Sent to a fare window and not to the board, because the controls cover much of it and
    // movement over them has to bring the pointer back too.
    mouse(f.fareDigit(3), QEvent::MouseMove, QPoint(4, 4), Qt::NoButton);
    EXPECT_NE(f.cursor().shape(), Qt::BlankCursor);
    f.setBoardFullScreen(false);
    EXPECT_NE(f.cursor().shape(), Qt::BlankCursor);
}

} // namespace

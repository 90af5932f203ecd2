// Window placement: a frame kept wholly inside the screen's available area, its edges at the
// limits and one pixel past them.
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, AFrameIsKeptWhollyInsideTheArea)
{
    const QRect area(100, 50, 800, 600); // x 100..899, y 50..649
    const QSize frame(300, 200);
    struct Case {
        const char* what;
        QPoint wanted;
        QPoint placed;
    } cases[] = {
        {"inside", {200, 100}, {200, 100}},
        {"at the top left corner", {100, 50}, {100, 50}},
        {"one pixel left and above", {99, 49}, {100, 50}},
        {"at the bottom right corner", {600, 450}, {600, 450}},
        {"one pixel right and below", {601, 451}, {600, 450}},
        {"far beyond", {5000, 5000}, {600, 450}},
        {"far before", {-5000, -5000}, {100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowplacement::keptInside(c.wanted, frame, area), c.placed) << c.what;
    // A frame larger than the area: its left and top edges stay on the screen.
    EXPECT_EQ(windowplacement::keptInside({700, 500}, QSize(900, 700), area), QPoint(100, 50));
    // No area known: the place is taken as asked.
    EXPECT_EQ(windowplacement::keptInside({-7, 9}, frame, QRect()), QPoint(-7, 9));
}

TEST(WindowPlacement, AWindowBelowAnotherThatGrewOverItMovesJustClearOfIt)
{
    const QRect area(0, 0, 1280, 1024);
    const QRect before(0, 0, 480, 260); // y 0..259
    const QRect grown(0, 0, 480, 300); // y 0..299
    struct Case {
        const char* what;
        QRect window;
        QRect area;
        std::optional<QPoint> placed;
    } cases[] = {
        {"just below, now covered", {0, 280, 580, 580}, area, QPoint(0, 300)},
        {"touching the old edge", {100, 260, 580, 580}, area, QPoint(100, 300)},
        {"below the grown one already", {0, 300, 580, 580}, area, std::nullopt},
        {"beside it", {480, 100, 580, 580}, area, std::nullopt},
        {"over the board before (placed there)", {0, 200, 580, 580}, area, std::nullopt},
        {"above it", {0, -600, 580, 620}, area, std::nullopt},
        {"no room below: left where it is", {0, 280, 580, 580}, QRect(0, 0, 1280, 860), std::nullopt},
        {"room to the screen's bottom edge exactly", {0, 280, 580, 580}, QRect(0, 0, 1280, 880),
            QPoint(0, 300)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowplacement::clearedBelow(c.window, before, grown, c.area), c.placed) << c.what;
}

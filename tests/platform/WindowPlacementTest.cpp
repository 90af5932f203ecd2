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

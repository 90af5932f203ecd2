#include "stopname/SignScroll.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr qint32 kFrame = 390;
constexpr qint32 kStrip = 429; // an eleven-character name

TEST(SignScroll, PassPositionsBySpeed)
{
    // By hand: the first pass moves by scrollSpeed div 200 only, every later one by
    // (scrollSpeed div 200) + scrollSpeed / 200, and the strip stands on the nearest whole pixel.
    const struct {
        qint16 speed;
        std::map<int, qint32> lefts;
    } cases[] = {
        // 0.005 px per pass: 389.5 still shows 390, 389.495 shows 389; then one pixel per 200 passes.
        {1, {{1, 390}, {2, 390}, {101, 390}, {102, 389}, {301, 389}, {302, 388}}},
        // 0.025 px per pass: a pixel every 40 passes.
        {5, {{1, 390}, {21, 390}, {22, 389}, {61, 389}, {62, 388}}},
        // 0.995 px per pass: 389.005, 388.01, ... 291.495 at pass 100, 289.505 at pass 102.
        {199, {{1, 390}, {2, 389}, {3, 388}, {100, 291}, {102, 290}}},
        // 1 + 1: two pixels per pass after a first pass of one.
        {200, {{1, 389}, {2, 387}, {3, 385}, {100, 191}}},
        // 10 + 10.
        {2000, {{1, 380}, {2, 360}, {3, 340}, {20, 0}, {41, -420}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Speed " << c.speed);
        SignScroll s;
        s.start(kFrame, kStrip);
        int k = 0;
        for (const auto& [pass, left] : c.lefts) {
            while (k < pass) {
                s.pass(c.speed, 1500);
                ++k;
            }
            EXPECT_EQ(s.left(), left) << "after pass " << pass;
        }
    }
}

TEST(SignScroll, LeavingTheFrameReturnsToTheRightEdgeAndPauses)
{
    SignScroll s;
    s.start(kFrame, kStrip);
    // scrollSpeed 2000: pass k stands at 400 - 20k; pass 41 at -420 is still inside, pass 42 at -440 out.
    for (int k = 1; k <= 41; ++k)
        EXPECT_EQ(s.pass(2000, 1500), 1);
    EXPECT_FALSE(s.pausing());
    EXPECT_EQ(s.pass(2000, 1500), 1500);
    EXPECT_TRUE(s.pausing());
    EXPECT_EQ(s.left(), kFrame);
    EXPECT_DOUBLE_EQ(s.pos(), 380.0); // reset to 390, then the pass's second step

    // The pause holds the strip outside; the next pass falls 1500 ms after the one that left.
    EXPECT_EQ(s.advance(1499, 2000, 1500), 0);
    EXPECT_EQ(s.left(), kFrame);
    EXPECT_EQ(s.advance(1, 2000, 1500), 1);
    EXPECT_EQ(s.left(), 370); // both steps again: 390 - 10 - 10
    EXPECT_FALSE(s.pausing());
}

TEST(SignScroll, StripExactlyAtMinusWidthHasLeft)
{
    // scrollSpeed 200 over a 429-pixel strip: pass k at 391 - 2k, so pass 410 stands exactly at -429.
    SignScroll s;
    s.start(kFrame, kStrip);
    for (int k = 1; k <= 409; ++k)
        s.pass(200, 7);
    EXPECT_EQ(s.left(), -427);
    EXPECT_EQ(s.pass(200, 7), 7);
    EXPECT_EQ(s.left(), kFrame);
}

TEST(SignScroll, ZeroAndNegativePauses)
{
    for (qint32 wait : {0, -1, -100000}) {
        SCOPED_TRACE(wait);
        SignScroll s;
        s.start(kFrame, kStrip);
        s.pass(2000, wait); // pass 1 at t = 0
        EXPECT_EQ(s.advance(41, 2000, wait), 42); // passes 2..42 at t = 1..41, then 43 at once
        EXPECT_EQ(s.left(), 370);
        EXPECT_FALSE(s.pausing());
    }
}

TEST(SignScroll, AdvanceAppliesOnePassPerMillisecond)
{
    SignScroll s;
    s.start(kFrame, kStrip);
    s.pass(200, 1500);
    EXPECT_EQ(s.advance(16, 200, 1500), 16);
    EXPECT_EQ(s.left(), 391 - 2 * 17);
    EXPECT_EQ(s.advance(0, 200, 1500), 0);
    EXPECT_EQ(s.advance(-5, 200, 1500), 0);
    EXPECT_EQ(s.left(), 391 - 2 * 17);
}

TEST(SignScroll, SpeedChangesTakeEffectAtTheNextPass)
{
    SignScroll s;
    s.start(kFrame, kStrip);
    for (int k = 1; k <= 10; ++k)
        s.pass(200, 1500);
    EXPECT_EQ(s.left(), 371);
    // pos stands at 370 after pass 10; now 10 + 10 per pass.
    s.pass(2000, 1500);
    EXPECT_EQ(s.left(), 360);
    s.pass(2000, 1500);
    EXPECT_EQ(s.left(), 340);
    s.pass(5, 1500); // pos 330, then 0 + 0.025
    EXPECT_EQ(s.left(), 330);
}

TEST(SignScroll, TimeUntilTheStripNextMoves)
{
    SignScroll s;
    EXPECT_EQ(s.msUntilMove(200, 1500, 1000), 1000); // not running
    s.start(kFrame, kStrip);
    EXPECT_EQ(s.msUntilMove(200, 1500, 1000), 0); // the first pass is due now
    s.pass(5, 1500);
    EXPECT_EQ(s.msUntilMove(5, 1500, 1000), 21); // pass 22 at t = 21 is the first to move
    EXPECT_EQ(s.msUntilMove(200, 1500, 1000), 1);
    EXPECT_EQ(s.msUntilMove(0, 1500, 1000), 1000); // never moves
    EXPECT_EQ(s.msUntilMove(5, 1500, 10), 10);
    EXPECT_EQ(s.left(), 390); // looking ahead changes nothing
    EXPECT_EQ(s.owedMs(), 1);

    // In the pause: the next move comes with the pass after it.
    SignScroll p;
    p.start(kFrame, kStrip);
    for (int k = 1; k <= 42; ++k)
        p.pass(2000, 1500);
    ASSERT_TRUE(p.pausing());
    EXPECT_EQ(p.msUntilMove(2000, 1500, 5000), 1500);
    EXPECT_EQ(p.msUntilMove(2000, 1500, 1000), 1000);
}

TEST(SignScroll, StopEndsAtLeftEdgeZero)
{
    SignScroll s;
    s.start(kFrame, kStrip);
    s.advance(100, 200, 1500);
    s.stop();
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.left(), 0);
    EXPECT_EQ(s.advance(100, 200, 1500), 0);
    EXPECT_EQ(s.pass(200, 1500), 0);
    EXPECT_EQ(s.left(), 0);

    // A new start begins again from the right edge.
    s.start(kFrame, 500);
    s.pass(200, 1500);
    EXPECT_EQ(s.left(), 389);
}

} // namespace

// The live check of a stop name against the sign's own layout.
#include "editor/StopNameCheck.h"

#include "platform/ByteStrings.h"
#include "stopname/StopNameLayout.h"

#include <gtest/gtest.h>

TEST(StopNameCheck, CellsAndScrollingFollowTheSignsLayout)
{
    struct Case {
        QString name;
        bool prefixed;
        int cells;
        bool scrolls;
        QString summary;
    };
    // Two bytes make one cell and an odd byte rounds up, so the 3 bytes of "ABC" take 2 cells. Ten
    // cells stand still alone but scroll once the prefix is added, and 11 scroll even without it.
    const Case cases[] = {
        {QString(), false, 0, false, QStringLiteral("名前なし")},
        {QStringLiteral("駅前"), false, 2, false, QStringLiteral("2マス")},
        {QStringLiteral("ABC"), false, 2, false, QStringLiteral("2マス")}, // three bytes, two cells
        {QStringLiteral("一二三四五六七八九十"), false, 10, false, QStringLiteral("10マス")},
        {QStringLiteral("一二三四五六七八九十"), true, 10, true, QStringLiteral("10マス・スクロール")},
        {QStringLiteral("一二三四五六七八九十一"), false, 11, true, QStringLiteral("11マス・スクロール")},
    };
    for (const Case& c : cases) {
        const StopNameCheck check = checkStopName(c.name, c.prefixed);
        EXPECT_TRUE(check.encodable);
        EXPECT_EQ(check.cells, c.cells) << c.name.toStdString();
        EXPECT_EQ(check.scrolls, c.scrolls) << c.name.toStdString();
        // The expected value in the table is also held against the layout function itself, fed
        // with the CP932 byte length, so the check and the sign cannot drift apart.
        EXPECT_EQ(check.scrolls, stopname::layout(cp932ByteLength(c.name), c.prefixed, c.cells).scrolls);
        EXPECT_EQ(check.summary(), c.summary) << c.name.toStdString();
    }
}

TEST(StopNameCheck, ACharacterWithoutAShiftJisFormIsNamed)
{
    // In a QString the emoji is a surrogate pair, so both halves must come back together as one
    // character, without the encodable characters around it.
    const StopNameCheck check = checkStopName(QStringLiteral("東京\U0001F68F前"), false); // a bus-stop emoji
    EXPECT_FALSE(check.encodable);
    EXPECT_EQ(check.unencodable, QStringLiteral("\U0001F68F"));
    EXPECT_EQ(check.summary(), QStringLiteral("Shift_JIS にない文字「\U0001F68F」"));
}

TEST(StopNameCheck, ThePrefixIsShownFromTheSecondStopUnderModesOneAndTwo)
{
    // Rows count from 1. Modes 0, -1 and 3 show no prefix even on a later row.
    for (auto [row, mode, shown] :
        {std::tuple {1, 1, false}, {2, 1, true}, {2, 2, true}, {2, 0, false}, {5, -1, false}, {5, 3, false}})
        EXPECT_EQ(stopShowsPrefix(row, mode), shown) << row << " " << mode;
}

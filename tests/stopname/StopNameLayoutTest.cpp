#include "stopname/StopNameLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutRow {
    qint32 n;
    bool prefix;
    qint32 x0, pitch, width, left, m;
    bool scrolls;
};

// Every row of the placement table, both without and with the prefix, plus the long-name rows.
const LayoutRow kRows[] = {
    {0, false, 0, 0, 390, 0, 0, false},
    {0, true, 0, 0, 390, 0, 0, false},
    {1, false, 0, 0, 390, 0, 1, false},
    {1, true, 0, 0, 390, 0, 1, false}, // c = 0: no prefix bytes
    {2, false, 175, 0, 390, 0, 2, false},
    {2, true, 215, 0, 390, 0, 6, false},
    {4, false, 97, 156, 390, 0, 4, false},
    {4, true, 156, 117, 390, 0, 8, false},
    {6, false, 97, 78, 390, 0, 6, false},
    {6, true, 117, 97, 390, 0, 10, false},
    {8, false, 58, 77, 390, 0, 8, false},
    {8, true, 97, 78, 390, 0, 12, false},
    {10, false, 59, 58, 390, 0, 10, false},
    {10, true, 97, 58, 390, 0, 14, false},
    {12, false, 39, 54, 390, 0, 12, false},
    {12, true, 78, 54, 390, 0, 16, false},
    {14, false, 40, 45, 390, 0, 14, false},
    {14, true, 78, 45, 390, 0, 18, false},
    {16, false, 19, 45, 390, 0, 16, false},
    {16, true, 78, 39, 390, 0, 20, false},
    {18, false, 7, 42, 390, 0, 18, false},
    {18, true, 78, 39, 429, 0, 22, true}, // (22 div 2) * 39
    {20, false, 0, 39, 390, 0, 20, false},
    {20, true, 78, 39, 468, 0, 24, true},
    {22, false, 0, 39, 429, 390, 22, true},
    {22, true, 78, 39, 507, 390, 26, true},
    {40, false, 0, 39, 780, 390, 40, true},
    {40, true, 78, 39, 858, 390, 44, true},
};

TEST(StopNameLayout, PlacementTableRows)
{
    for (const LayoutRow& r : kRows) {
        SCOPED_TRACE(testing::Message() << "n=" << r.n << " prefix=" << r.prefix);
        const StopNameLayout l = stopname::layout(r.n, r.prefix);
        EXPECT_EQ(l.fullWidth, r.n / 2);
        EXPECT_EQ(l.cellCount, (r.n + 1) / 2);
        EXPECT_EQ(l.x0, r.x0);
        EXPECT_EQ(l.pitch, r.pitch);
        EXPECT_EQ(l.stripWidth, r.width);
        EXPECT_EQ(l.stripLeft, r.left);
        EXPECT_EQ(l.m, r.m);
        EXPECT_EQ(l.scrolls, r.scrolls);
    }
}

TEST(StopNameLayout, FiveCharacterNameCellPositions)
{
    const StopNameLayout l = stopname::layout(10, false);
    const qint32 expected[] = {59, 117, 175, 233, 291};
    for (qint32 i = 0; i < 5; ++i)
        EXPECT_EQ(l.cellX(i), expected[i]);
}

TEST(StopNameLayout, OddByteCountsAddAHalfCell)
{
    // Six cells for eleven bytes, the last one at x0 + c * p.
    const StopNameLayout shortName = stopname::layout(11, false);
    EXPECT_EQ(shortName.cellCount, 6);
    EXPECT_EQ(shortName.cellX(5), 59 + 5 * 58);
    EXPECT_EQ(shortName.stripWidth, 390);

    // Ten full-width characters and one byte more: the eleventh cell would stand at 390, off the
    // sign, so the name is laid out as eleven characters and scrolls.
    const StopNameLayout ten = stopname::layout(21, false);
    EXPECT_TRUE(ten.scrolls);
    EXPECT_EQ(ten.stripLeft, 390);
    EXPECT_EQ(ten.stripWidth, 11 * 39);
    EXPECT_EQ(ten.cellX(10), 390);
    EXPECT_EQ(ten.fullWidth, 10);

    // A scrolling strip is made wide enough for its last (half) cell instead of cutting it off.
    const StopNameLayout eleven = stopname::layout(23, false);
    EXPECT_TRUE(eleven.scrolls);
    EXPECT_EQ(eleven.cellCount, 12);
    EXPECT_EQ(eleven.stripWidth, 12 * 39);
    const StopNameLayout ninePrefixed = stopname::layout(19, true);
    EXPECT_TRUE(ninePrefixed.scrolls);
    EXPECT_EQ(ninePrefixed.stripWidth, 78 + 10 * 39);

    // More cells than ceil(n / 2) (half-width characters kept whole) widen it likewise.
    EXPECT_EQ(stopname::layout(22, false, 12).stripWidth, 12 * 39);
}

struct CellPlacement {
    qint32 n; // bytes
    qint32 cells; // cells drawn
    bool prefix;
    qint32 x0, pitch, width, left;
    bool scrolls;
};

// Names with more cells than full-width characters. Where the places for c characters show every
// cell whole they are kept; where they would stack two cells or push the last one off the sign, the
// name takes the places of as many characters as it has cells.
const CellPlacement kMoreCells[] = {
    {3, 2, false, 97, 156, 390, 0, false}, // "A駅": at c = 1 both cells would stand at 175
    {3, 2, true, 156, 117, 390, 0, false},
    {5, 3, false, 97, 78, 390, 0, false}, // "1丁目": the third cell would stand at 409
    {5, 3, true, 117, 97, 390, 0, false},
    {7, 4, false, 97, 78, 390, 0, false}, // "バス停A": last cell at 331, kept
    {7, 4, true, 97, 78, 390, 0, false}, // with the prefix it would stand at 408
    {9, 5, false, 59, 58, 390, 0, false}, // "本町1丁目": 366 would cut the last character
    {9, 5, true, 97, 58, 390, 0, false}, {11, 6, false, 59, 58, 390, 0, false}, // last cell at 349, kept
    {11, 6, true, 78, 54, 390, 0, false}, {13, 7, false, 40, 45, 390, 0, false},
    {15, 8, false, 19, 45, 390, 0, false}, {15, 8, true, 78, 39, 390, 0, false},
    {17, 9, false, 7, 42, 390, 0, false},
    {17, 9, true, 78, 39, 429, 0, true}, // nine cells after the prefix: (22 div 2) * 39, scrolls
    {19, 10, false, 0, 39, 390, 0, false}, {21, 11, false, 0, 39, 429, 390, true},
    {8, 5, false, 59, 58, 390, 0, false}, // "1丁目2丁": c = 4 would put the fifth cell at 366
    {6, 4, false, 97, 78, 390, 0, false}, // c = 3, last cell at 331, kept
};

TEST(StopNameLayout, MoreCellsThanCharactersAllShowWhole)
{
    for (const CellPlacement& r : kMoreCells) {
        SCOPED_TRACE(testing::Message() << "n=" << r.n << " cells=" << r.cells << " prefix=" << r.prefix);
        const StopNameLayout l = stopname::layout(r.n, r.prefix, r.cells);
        EXPECT_EQ(l.byteLength, r.n);
        EXPECT_EQ(l.fullWidth, r.n / 2);
        EXPECT_EQ(l.cellCount, r.cells);
        EXPECT_EQ(l.x0, r.x0);
        EXPECT_EQ(l.pitch, r.pitch);
        EXPECT_EQ(l.stripWidth, r.width);
        EXPECT_EQ(l.stripLeft, r.left);
        EXPECT_EQ(l.scrolls, r.scrolls);
        if (!l.scrolls) {
            EXPECT_LE(l.cellX(r.cells - 1), 351);
            EXPECT_GT(l.pitch, 0);
        } else {
            EXPECT_GE(l.stripWidth, l.cellX(r.cells - 1) + 39);
        }
    }
}

TEST(StopNameCells, CutsIntoTwoByteCellsWithoutSplittingCharacters)
{
    const struct {
        QString name;
        QStringList cells;
    } cases[] = {
        {QStringLiteral("系統選別中"),
            {QStringLiteral("系"), QStringLiteral("統"), QStringLiteral("選"), QStringLiteral("別"),
                QStringLiteral("中")}},
        {QStringLiteral("ABあ"), {QStringLiteral("AB"), QStringLiteral("あ")}},
        {QStringLiteral("駅A"), {QStringLiteral("駅"), QStringLiteral("A")}},
        {QStringLiteral("ｱｲｳ"), {QStringLiteral("ｱｲ"), QStringLiteral("ｳ")}},
        // A byte-wise cut would split 丁 into two halves here.
        {QStringLiteral("1丁目"), {QStringLiteral("1"), QStringLiteral("丁"), QStringLiteral("目")}},
        // Characters without a CP932 form become "?" as in the name's CP932 form.
        {QStringLiteral("A\U0001F68CB"), {QStringLiteral("A?"), QStringLiteral("B")}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(stopname::cells(c.name), c.cells);
    }
}

TEST(StopNameCells, FirstCodeAsSigned16Bit)
{
    const struct {
        QString cell;
        qint32 code;
    } cases[] = {
        {QStringLiteral("亜"), -30561}, // 0x889F, the first kanji
        {QStringLiteral("０"), -32177}, // 0x824F
        {QStringLiteral("ｚ"), -32102}, // 0x829A
        {QStringLiteral("ぁ"), -32097}, // 0x829F, just past the letters
        {QStringLiteral("A駅"), 65}, // only the first character counts
        {QStringLiteral("ｱ"), 0xB1}, // half-width kana: one byte
        {QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(stopname::firstCode(c.cell), c.code);
    }
}

} // namespace

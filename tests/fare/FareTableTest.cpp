/*
 * Checks a fare table's cell setter, row access and clearing. A newly built table serves as the
 * yardstick: after a clear, a refused cell or a write to a row outside the range, the table must
 * still equal one. Rows and columns are both counted from 1.
 */
#include "fare/FareTable.h"

#include <gtest/gtest.h>

TEST(FareTable, StartsEmptyAndClearEmptiesEveryRow)
{
    FareTable t;
    for (int n = 1; n <= FareTable::kRows; ++n)
        ASSERT_TRUE(t.row(n).isEmpty()) << n;
    ASSERT_EQ(t.setCell(1, 1, QStringLiteral("駅前")), CellError::None);
    ASSERT_EQ(t.setCell(301, 2, 7), CellError::None);
    ASSERT_EQ(t.setCell(150, 152, -1), CellError::None);
    t.clear();
    EXPECT_EQ(t, FareTable());
}

TEST(FareTable, SetFareCellColumnsAndSubscripts)
{
    // Numbers must fit a signed 16-bit value: 32767 and -32768 are stored, while 32768 and -32769
    // give Overflow.
    const struct {
        int row, col;
        QVariant value;
        CellError want;
    } cases[] = {
        {1, 1, QStringLiteral("駅前"), CellError::None},
        {1, 2, 12, CellError::None},
        {1, 3, -1, CellError::None},
        {1, 152, 32767, CellError::None},
        {301, 3, -32768, CellError::None},
        {1, 2, QStringLiteral("42"), CellError::None}, // a number as text
        {0, 1, QStringLiteral("x"), CellError::Subscript},
        {302, 3, 1, CellError::Subscript},
        {-1, 3, 1, CellError::Subscript},
        {1, 0, 1, CellError::Subscript},
        {1, 153, 1, CellError::Subscript},
        {1, 3, 32768, CellError::Overflow},
        {1, 2, -32769, CellError::Overflow},
        {1, 3, QStringLiteral("abc"), CellError::Type},
    };
    for (const auto& c : cases) {
        FareTable t;
        EXPECT_EQ(t.setCell(c.row, c.col, c.value), c.want) << c.row << "," << c.col;
        if (c.want != CellError::None) {
            EXPECT_EQ(t, FareTable()) << "nothing stored on an error";
            EXPECT_FALSE(cellErrorText(c.want).isEmpty());
            continue;
        }
        // Fares start at column 3, so column 152 reads back as fare(150).
        const FareRow& r = t.row(c.row);
        if (c.col == 1)
            EXPECT_EQ(r.stopName, c.value.toString());
        else if (c.col == 2)
            EXPECT_EQ(r.ticketNumber, c.value.toInt());
        else
            EXPECT_EQ(r.fare(c.col - 2), c.value.toInt());
    }
}

TEST(FareTable, RowOutsideRangeIsEmptyAndDetached)
{
    FareTable t;
    // The write must reach neither the table nor the row that the next row(0) returns.
    t.row(0).stopName = QStringLiteral("lost");
    EXPECT_TRUE(t.row(0).isEmpty());
    EXPECT_TRUE(t.row(302).isEmpty());
    EXPECT_EQ(t, FareTable());
    // Fares 0 and 151 lie just outside 1 to 150 and read as 0.
    EXPECT_EQ(t.row(1).fare(0), 0);
    EXPECT_EQ(t.row(1).fare(151), 0);
}

#include "gtfs/FareCsv.h"

#include <gtest/gtest.h>

using farecsv::InputError;

namespace {
// Positions run from 1 without gaps because the reader refuses any other order: header(2) gives
// "name,ticket,1,2" and a CRLF.
QByteArray header(int k)
{
    QByteArray h = "name,ticket";
    for (int p = 1; p <= k; ++p)
        h += ',' + QByteArray::number(p);
    return h + "\r\n";
}
} // namespace

TEST(FareCsv, QuotesOnlyWhereRfc4180Requires)
{
    EXPECT_EQ(farecsv::quoted(QStringLiteral("駅前")), QStringLiteral("駅前"));
    EXPECT_EQ(farecsv::quoted(QString()), QString());
    // Blanks at the ends need no quotes; a comma, a quote, a CR or an LF does, and a quote inside
    // is also doubled.
    EXPECT_EQ(farecsv::quoted(QStringLiteral(" a ")), QStringLiteral(" a "));
    EXPECT_EQ(farecsv::quoted(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    EXPECT_EQ(farecsv::quoted(QStringLiteral("5\"号")), QStringLiteral("\"5\"\"号\""));
    EXPECT_EQ(farecsv::quoted(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\""));
    EXPECT_EQ(farecsv::quoted(QStringLiteral("a\rb")), QStringLiteral("\"a\rb\""));
}

TEST(FareCsv, HeaderReachesTheLastUsedPositionAndAtLeast12)
{
    std::vector<FareRow> rows(2);
    EXPECT_EQ(farecsv::lastUsedPosition(rows), 12);
    // A fare of -1 counts as used, so position 13 widens the table past the minimum of 12.
    rows[1].setFare(13, -1);
    EXPECT_EQ(farecsv::lastUsedPosition(rows), 13);
    // The result is the maximum over the rows, whatever their order: row 0 reaches 150 while row 1
    // stops at 13.
    rows[0].setFare(150, 1);
    EXPECT_EQ(farecsv::lastUsedPosition(rows), 150);
    rows = std::vector<FareRow>(1);
    rows[0].stopName = QStringLiteral("a,b");
    rows[0].ticketNumber = 3;
    rows[0].setFare(1, 160);
    EXPECT_EQ(farecsv::toCsv(rows), header(12) + QByteArray("\"a,b\",3,160,0,0,0,0,0,0,0,0,0,0,0\r\n"));
}

TEST(FareCsv, ParsesQuotedFieldsAcrossLines)
{
    InputError e;
    // The four quotes are a quoted field holding one quote. The comma after d opens a second,
    // empty field, and the blank lines at the end add no records.
    const auto recs = farecsv::parseCsv("a,\"b\r\nc\",\"\"\"\"\nd,\r\n\r\n\r\n", e);
    ASSERT_TRUE(recs.has_value()) << e.message.toStdString();
    ASSERT_EQ(recs->size(), 2u);
    ASSERT_EQ((*recs)[0].size(), 3u);
    EXPECT_EQ((*recs)[0][1].text, QStringLiteral("b\r\nc"));
    EXPECT_EQ((*recs)[0][2].text, QStringLiteral("\""));
    EXPECT_EQ((*recs)[1][0].line, 3) << "the record after a two-line field starts on line 3";
    EXPECT_EQ((*recs)[1].size(), 2u);
    EXPECT_TRUE((*recs)[1][1].text.isEmpty());
}

TEST(FareCsv, ReadsBomAndEmptyCells)
{
    InputError e;
    // The byte order mark must not become part of the first header cell, which has to read "name".
    // Empty ticket and fare cells become 0, and CRLF and LF line ends may be mixed.
    const auto rows = farecsv::fromCsv("\xEF\xBB\xBF" + header(3) + "駅前,,1,,-1\n,7,,,\n", e);
    ASSERT_TRUE(rows.has_value()) << e.message.toStdString();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].stopName, QStringLiteral("駅前"));
    EXPECT_EQ((*rows)[0].ticketNumber, 0);
    EXPECT_EQ((*rows)[0].fare(1), 1);
    EXPECT_EQ((*rows)[0].fare(3), -1);
    // Position 4 lies past this header's three positions and still reads as 0.
    EXPECT_EQ((*rows)[0].fare(4), 0);
    EXPECT_EQ((*rows)[1].ticketNumber, 7);
    EXPECT_TRUE((*rows)[1].stopName.isEmpty());

    // No fare positions at all is a table of zeros.
    ASSERT_TRUE(farecsv::fromCsv("name,ticket\nA,1\n", e).has_value());
}

TEST(FareCsv, BadInputIsLocated)
{
    QByteArray many = header(1);
    for (int i = 0; i < 302; ++i)
        many += "S,1,1\n";
    // For a bad value the column counts fields, so 32768 in "A,1,1,32768" is column 4. For invalid
    // UTF-8 it counts within the line instead: the stray byte after B is column 2. The two fare
    // limits are tried one step outside the signed 16-bit range.
    const struct {
        const char* what;
        QByteArray csv;
        int line, column;
    } cases[] = {
        {"empty file", "", 1, 0},
        {"header only", header(2), 1, 0},
        {"wrong first header", "station,ticket,1\nA,1,1\n", 1, 1},
        {"positions out of order", "name,ticket,1,3\nA,1,1,1\n", 1, 4},
        {"position 0", "name,ticket,0\nA,1,1\n", 1, 3},
        {"151 positions", header(151) + "A,1\n", 1, 0},
        {"short record", header(3) + "A,1,1,1,1\nB,1,1\n", 3, 0},
        {"long record", header(1) + "A,1,1,1\n", 2, 0},
        {"blank line inside", header(1) + "A,1,1\n\nB,1,1\n", 3, 0},
        {"fare too large", header(2) + "A,1,1,32768\n", 2, 4},
        {"fare too small", header(2) + "A,1,-32769,1\n", 2, 3},
        {"ticket not a number", header(1) + "A,x,1\n", 2, 2},
        {"fare with blanks", header(1) + "A,1, 5\n", 2, 3},
        {"fare with decimals", header(1) + "A,1,1.5\n", 2, 3},
        {"lone minus", header(1) + "A,1,-\n", 2, 3},
        {"name without CP932 form", header(1) + "A,1,1\n波\xE3\x80\x9C,1,1\n", 3, 1},
        {"name of 65536 Shift_JIS bytes",
            header(1) + "A,1,1\n" + QByteArray(65534, 'A') + "\xE3\x81\x82,1,1\n", 3, 1},
        {"emoji name", header(1) + "\xF0\x9F\x9A\x8C,1,1\n", 2, 1},
        {"invalid UTF-8", header(1) + "A,1,1\nB\xFF,1,1\n", 3, 2},
        {"overlong UTF-8", header(1) + "\xC0\xAF,1,1\n", 2, 1},
        {"open quote", header(1) + "A,1,1\n\"B,1,1\n", 3, 1},
        {"text after quote", header(1) + "\"A\"x,1,1\n", 2, 1},
        {"quote inside a field", header(1) + "A\"B,1,1\n", 2, 1},
        {"302 records", many, 303, 0},
    };
    for (const auto& c : cases) {
        // A new InputError for each case keeps the place found by one case from satisfying the
        // next.
        InputError e;
        EXPECT_FALSE(farecsv::fromCsv(c.csv, e).has_value()) << c.what;
        EXPECT_EQ(e.line, c.line) << c.what << ": " << e.message.toStdString();
        EXPECT_EQ(e.column, c.column) << c.what << ": " << e.message.toStdString();
        EXPECT_FALSE(e.message.isEmpty()) << c.what;
    }
}

// A name the fare file cannot hold because its Shift_JIS form is over 65,535 bytes is "too
// long", not "without a CP932 form"; 65,535 bytes still fit.
TEST(FareCsv, ANameOverTheFileLimitIsTooLong)
{
    const QByteArray twoByte = "\xE3\x81\x82"; // あ, two bytes in Shift_JIS
    InputError e;
    EXPECT_FALSE(farecsv::fromCsv(header(1) + QByteArray(65534, 'A') + twoByte + ",1,1\n", e).has_value());
    EXPECT_EQ(e.message, QStringLiteral("the name is too long: 65536 bytes in Shift_JIS, at most 65535"));

    // The limit counts Shift_JIS bytes: 65533 + 2 = 65535 still fits. The name's size is 65534
    // because the last character takes two bytes but is one QChar.
    const auto rows = farecsv::fromCsv(header(1) + QByteArray(65533, 'A') + twoByte + ",1,1\n", e);
    ASSERT_TRUE(rows.has_value()) << e.message.toStdString();
    EXPECT_EQ(rows->at(0).stopName.size(), 65534);
}

TEST(FareCsv, ALoneCarriageReturnIsNoLineEnd)
{
    InputError e;
    // The CR stays in the text of both the plain and the quoted field and splits neither record.
    // The last record needs no line end.
    const auto recs = farecsv::parseCsv("駅\r前,1\r\n\"本\r町\",2\nc,3", e);
    ASSERT_TRUE(recs.has_value()) << e.message.toStdString();
    ASSERT_EQ(recs->size(), 3u);
    EXPECT_EQ((*recs)[0][0].text, QStringLiteral("駅\r前"));
    EXPECT_EQ((*recs)[1][0].text, QStringLiteral("本\r町"));
    EXPECT_EQ((*recs)[1][0].line, 2);
    EXPECT_EQ((*recs)[2][0].line, 3);
}

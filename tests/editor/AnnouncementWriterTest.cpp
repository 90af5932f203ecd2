// The announcement file's bytes, read back by the board's own reader.
#include "editor/AnnouncementWriter.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

TEST(AnnouncementWriter, WritesShiftJisLinesWithCrLfAndQuotesOnlyWhereNeeded)
{
    // The rows cover a plain text, a comma, edge spaces with the values -1 and 32767, an empty
    // text, and quotes inside a text. Only the comma and the edge spaces bring quotes round the
    // field; the inner quotes of the last row are written as they stand, not doubled.
    const QList<AnnouncementRow> rows {
        {QStringLiteral("次は、駅前です。"), 1, 2},
        {QStringLiteral("a,b"), 0, 0},
        {QStringLiteral("  前後に空白 "), -1, 32767},
        {QString(), 0, 3},
        {QStringLiteral("彼は\"はい\"と"), 0, 0},
    };
    const std::optional<QByteArray> bytes = announcementwriter::fileBytes(rows);
    ASSERT_TRUE(bytes);
    const QByteArray expected = *cp932::encode(QStringLiteral("次は、駅前です。,1,2\r\n"
                                                              "\"a,b\",0,0\r\n"
                                                              "\"  前後に空白 \",-1,32767\r\n"
                                                              ",0,3\r\n"
                                                              "彼は\"はい\"と,0,0\r\n"));
    EXPECT_EQ(*bytes, expected);
    const AnnouncementLoad load = parseAnnouncementFile(*bytes);
    EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    EXPECT_EQ(load.rows, rows);
}

TEST(AnnouncementWriter, RefusesTextsTheReaderCouldNotGiveBack)
{
    // Both kinds of line break, a text that opens with a quote, a quote together with a comma, and
    // a character CP932 has no code for.
    const QString cases[] = {QStringLiteral("改行\r\nあり"), QStringLiteral("改行\nあり"),
        QStringLiteral("\"引用\""), QStringLiteral("a,\"b\""), QStringLiteral("絵文字\U0001F68F")};
    for (const QString& text : cases) {
        EXPECT_FALSE(announcementwriter::problemOf(text).isEmpty()) << text.toStdString();
        int bad = -1;
        QString why;
        // The bad text is the second row, so the index reported must be 1, counted from zero.
        const QList<AnnouncementRow> rows {{QStringLiteral("ok"), 0, 0}, {text, 0, 0}};
        EXPECT_FALSE(announcementwriter::fileBytes(rows, &bad, &why));
        EXPECT_EQ(bad, 1);
        EXPECT_EQ(why, announcementwriter::problemOf(text));
    }
    // No rows give a file of no bytes. A refusal would be an empty optional, which never equals a
    // QByteArray, so this also checks for success.
    EXPECT_EQ(announcementwriter::fileBytes({}), QByteArray());
}

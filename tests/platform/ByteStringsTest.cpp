#include "platform/ByteStrings.h"

#include <gtest/gtest.h>

// The sign measures a name in CP932 bytes and cuts it into 2-byte cells: a full-width character
// is one cell, two half-width characters share one.
TEST(ByteStrings, AFullWidthCharacterCountsTwoBytesAndAHalfWidthOne)
{
    const struct {
        QString text;
        int len;
    } cases[] = {
        {QString(), 0}, {QStringLiteral("ABC"), 3}, {QStringLiteral("駅前"), 4}, {QStringLiteral("ｶﾅ駅"), 4},
        {QStringLiteral("①～㈱髙"), 8}, {QStringLiteral("A") + QChar(0x301c), 2}, // no form: counts as '?'
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932ByteLength(c.text), c.len) << c.text.toStdString();
}

TEST(ByteStrings, ACutByBytesTakesWholeCharactersAndMarksAHalfCutOne)
{
    const QChar r = QChar::ReplacementCharacter;
    const struct {
        QString text;
        int start, count;
        QString want;
    } cases[] = {
        {QStringLiteral("駅前通り"), 1, 2, QStringLiteral("駅")},
        {QStringLiteral("駅前通り"), 3, 2, QStringLiteral("前")},
        {QStringLiteral("駅前通り"), 7, 2, QStringLiteral("り")},
        {QStringLiteral("ｶﾅ駅"), 1, 2, QStringLiteral("ｶﾅ")},
        {QStringLiteral("ｶﾅ駅"), 3, 2, QStringLiteral("駅")},
        {QStringLiteral("A駅"), 1, 2, QStringLiteral("A") + r}, // the cell cuts 駅
        {QStringLiteral("A駅"), 2, 2, QStringLiteral("駅")},
        {QStringLiteral("AB"), 2, 2, QStringLiteral("B")}, // past the end: what is there
        {QStringLiteral("AB"), 3, 2, QString()},
        {QStringLiteral("AB"), 0, 2, QString()},
        {QStringLiteral("AB"), 1, 0, QString()},
        {QString(), 1, 2, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932Mid(c.text, c.start, c.count), c.want) << c.text.toStdString() << " " << c.start;
}

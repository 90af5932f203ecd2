#include "digits/DigitProperties.h"
#include "digits/DigitDesign.h"
#include "digits/DigitText.h"
#include "platform/PropertyBag.h"

#include <gtest/gtest.h>
#include <limits>

using namespace digits;

namespace {

TEST(DigitLimits, BoundaryTable)
{
    struct {
        qint16 given;
        qint16 digitCount;
        qint16 fillZero;
        qint16 shift;
    } cases[] = {
        // given, digitCount -> fillZero (min with digitCount, no lower limit), shift (<= digitCount-1, >= 0)
        {5, 3, 3, 2},
        {4, 3, 3, 2},
        {3, 3, 3, 2},
        {2, 3, 2, 2},
        {1, 3, 1, 1},
        {0, 3, 0, 0},
        {-1, 3, -1, 0},
        {-2, 3, -2, 0},
        {7, 3, 3, 2},
        {1, 0, 0, 0},
        {0, 0, 0, 0},
        {-1, 0, -1, 0},
        {3, -2, -2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(limitFillZero(c.given, c.digitCount), c.fillZero) << c.given << " on Keta " << c.digitCount;
        EXPECT_EQ(limitShift(c.given, c.digitCount), c.shift) << c.given << " on Keta " << c.digitCount;
    }
    const std::pair<qint16, qint16> zeroModes[] = {{-5, -5}, {-1, -1}, {0, 0}, {3, 3}, {4, 0}, {5, 0}};
    for (auto [given, stored] : zeroModes)
        EXPECT_EQ(limitZeroMode(given), stored) << given;
    const std::pair<qint16, qint16> digitCounts[] = {{-1, 4}, {0, 4}, {1, 1}, {15, 15}, {16, 4}, {17, 4}};
    for (auto [given, stored] : digitCounts)
        EXPECT_EQ(limitPreviewDigitCount(given), stored) << given;
    const std::pair<qint16, qint16> sizes[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}};
    for (auto [given, stored] : sizes)
        EXPECT_EQ(limitPreviewDigitSize(given), stored) << given;
}

TEST(DigitLimits, PreviewOwnSize)
{
    EXPECT_EQ(previewSizeTwips(4, 0), QSize(780, 300));
    EXPECT_EQ(previewSizeTwips(4, 1), QSize(1020, 390));
    EXPECT_EQ(previewSizeTwips(4, 2), QSize(1140, 435));
    EXPECT_EQ(previewSizeTwips(4, 3), QSize(660, 225));
    EXPECT_EQ(previewSizeTwips(3, 9), QSize(585, 300));
    EXPECT_EQ(previewSizeTwips(0, 0), QSize(0, 300));
    EXPECT_EQ(previewSizeTwips(-2, 0), QSize(0, 300));
}

TEST(DigitSaved, DefaultsAreOmittedAndMissingKeysReadAsDefaults)
{
    PropertyBag bag;
    writeSaved(Properties::defaults(), bag);
    EXPECT_EQ(bag.size(), 0);
    const Properties p = readSaved(bag);
    const Properties d = Properties::defaults();
    EXPECT_EQ(p.unlitColour, 9868950);
    EXPECT_EQ(p.litColour, 7525112);
    EXPECT_EQ(p.backColour, 8421504);
    EXPECT_EQ(p.digitCount, 4);
    EXPECT_EQ(p.fillZero, 0);
    EXPECT_EQ(p.zeroMode, 0);
    EXPECT_EQ(p.shift, 0);
    EXPECT_EQ(p.digitSize, 0);
    EXPECT_EQ(p.digitStyle, 0);
    EXPECT_TRUE(p.userSet);
    EXPECT_TRUE(isNumberValue(p.value));
    EXPECT_EQ(p.value.toInt(), 0);
    EXPECT_EQ(d.value.metaType().id(), QMetaType::Short);
}

TEST(DigitSaved, WritesOnlyChangedValuesInOrder)
{
    Properties p = Properties::defaults();
    p.digitCount = 3;
    p.digitStyle = 2;
    p.backColour = 0;
    p.value = QStringLiteral("0"); // a text differs from the number 0
    p.userSet = false;
    PropertyBag bag;
    bag.set(QStringLiteral("shift"), 2); // a stale entry equal to the default goes
    writeSaved(p, bag);
    EXPECT_EQ(bag.keys(),
        (QStringList {QStringLiteral("Keta"), QStringLiteral("DegitStyle"), QStringLiteral("Value"),
            QStringLiteral("UserSet"), QStringLiteral("BackColor")}));
    EXPECT_EQ(bag.read(QStringLiteral("value"), {}), QVariant(QStringLiteral("0")));

    p.value = 0.0; // a floating-point 0 is the default
    writeSaved(p, bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));
    p.value = QVariant(); // so is the unset value
    writeSaved(p, bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));
    p.value = -1;
    writeSaved(p, bag);
    EXPECT_EQ(bag.read(QStringLiteral("Value"), {}), QVariant(-1));
}

TEST(DigitSaved, ReadsMixedCaseKeysAsStoredWithoutLimits)
{
    PropertyBag bag;
    bag.set(QStringLiteral("keta"), 3);
    bag.set(QStringLiteral("DEGITSTYLE"), 2);
    bag.set(QStringLiteral("fIlLzErO"), 9); // more than digitCount: kept
    bag.set(QStringLiteral("shift"), 7); // more than digitCount - 1: kept
    bag.set(QStringLiteral("zeromode"), 6); // 4 or more: kept
    bag.set(QStringLiteral("degitsize"), 9);
    bag.set(QStringLiteral("value"), QStringLiteral(" "));
    bag.set(QStringLiteral("userset"), false);
    bag.set(QStringLiteral("backcolor"), 255);
    bag.set(QStringLiteral("BaseForeColor"), QVariant::fromValue<quint32>(0xFFFFFFFFu));
    const Properties p = readSaved(bag);
    EXPECT_EQ(p.digitCount, 3);
    EXPECT_EQ(p.digitStyle, 2);
    EXPECT_EQ(p.fillZero, 9);
    EXPECT_EQ(p.shift, 7);
    EXPECT_EQ(p.zeroMode, 6);
    EXPECT_EQ(p.digitSize, 9);
    EXPECT_EQ(p.value, QVariant(QStringLiteral(" ")));
    EXPECT_FALSE(p.userSet);
    EXPECT_EQ(p.backColour, 255);
    EXPECT_EQ(p.unlitColour, -1);
    EXPECT_EQ(p.litColour, 7525112);
}

TEST(DigitSaved, OddStoredValues)
{
    PropertyBag bag;
    bag.set(QStringLiteral("Keta"), -3);
    bag.set(QStringLiteral("FillZero"), 70000); // beyond 16 bits: saturated
    bag.set(QStringLiteral("Shift"), QStringLiteral("2"));
    bag.set(QStringLiteral("ZeroMode"), QStringLiteral("x")); // unreadable: default
    bag.set(QStringLiteral("UserSet"), QStringLiteral("False"));
    const Properties p = readSaved(bag);
    EXPECT_EQ(p.digitCount, -3);
    EXPECT_EQ(p.fillZero, std::numeric_limits<qint16>::max());
    EXPECT_EQ(p.shift, 2);
    EXPECT_EQ(p.zeroMode, 0);
    EXPECT_FALSE(p.userSet);
}

TEST(DigitDesignValues, EachInstance)
{
    const Properties fare = readSaved(fareWindowDesign());
    EXPECT_EQ(fare.digitCount, 3);
    EXPECT_EQ(fare.digitStyle, 2);
    EXPECT_EQ(fareWindowDesign().size(), 2);
    EXPECT_EQ(hiddenFareDigitDesign().size(), 0);
    EXPECT_EQ(clockDigitDesign(0).size(), 0);
    EXPECT_EQ(readSaved(clockDigitDesign(0)).digitCount, 4);
    EXPECT_EQ(readSaved(clockDigitDesign(1)).digitCount, 2);
    const Properties preview = readSaved(previewDigitDesign());
    EXPECT_EQ(preview.value, QVariant(QStringLiteral("123")));
    EXPECT_FALSE(preview.userSet);
    // Writing a design's values back gives the same entries.
    PropertyBag again;
    writeSaved(fare, again);
    EXPECT_EQ(again.size(), 2);
}

} // namespace

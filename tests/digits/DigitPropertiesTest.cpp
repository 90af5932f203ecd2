/*
 * Pins the numbers behind the digit controls: how a set value is limited, how large a preview
 * makes itself, and which values each ready-made design starts with. The limits are plain
 * functions checked against tables of input and stored result. The designs are compared with the
 * defaults through changedFields, so a test names just the fields a design may change and fails
 * when another one drifts.
 */
#include "digits/DigitProperties.h"
#include "digits/DigitDesign.h"
#include "digits/DigitText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace digits;

namespace {

// The two limits treat the same input differently. With 3 digits, 7 becomes fill 3 and shift 2.
// With -2 digits, 3 becomes fill -2, since fill has no floor, while the shift would be -3 and is
// raised to 0, so the floor must be applied after the upper limit.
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
    // Modes above 3 fall back to 0, but negative ones are stored as they are.
    const std::pair<qint16, qint16> zeroModes[] = {{-5, -5}, {-1, -1}, {0, 0}, {3, 3}, {4, 0}, {5, 0}};
    for (auto [given, stored] : zeroModes)
        EXPECT_EQ(limitZeroMode(given), stored) << given;
    // A preview takes 1 to 15 digits; anything outside that range becomes 4 instead of the nearest
    // limit.
    const std::pair<qint16, qint16> digitCounts[] = {{-1, 4}, {0, 4}, {1, 1}, {15, 15}, {16, 4}, {17, 4}};
    for (auto [given, stored] : digitCounts)
        EXPECT_EQ(limitPreviewDigitCount(given), stored) << given;
    // Sizes outside 0 to 3, negative ones included, become size 0.
    const std::pair<qint16, qint16> sizes[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}};
    for (auto [given, stored] : sizes)
        EXPECT_EQ(limitPreviewDigitSize(given), stored) << given;
}

// The width is the digit count times a width per digit that depends on the size: at size 0 it is
// 195 twips, so 4 digits give 780 and 3 give 585. An unknown size such as 9 is measured as size 0.
// A count of zero or less gives width 0 but keeps the height.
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

// The fields in which a design differs from a new instance's defaults.
QStringList changedFields(const Properties& p)
{
    const Properties d = Properties::defaults();
    QStringList out;
    // Adds the field's name when it differs, so the result follows the order of the calls below
    // and the expected lists must use that order too.
    const auto check = [&](bool same, const char* name) {
        if (!same) out.append(QString::fromLatin1(name));
    };
    check(p.unlitColour == d.unlitColour, "unlitColour");
    check(p.litColour == d.litColour, "litColour");
    check(p.fillZero == d.fillZero, "fillZero");
    check(p.zeroMode == d.zeroMode, "zeroMode");
    check(p.shift == d.shift, "shift");
    check(p.digitCount == d.digitCount, "digitCount");
    check(p.digitSize == d.digitSize, "digitSize");
    check(p.digitStyle == d.digitStyle, "digitStyle");
    // The type is compared as well, because QVariant finds a short 0 and an int 0 equal.
    check(p.value == d.value && p.value.metaType() == d.value.metaType(), "value");
    check(p.userSet == d.userSet, "userSet");
    check(p.backColour == d.backColour, "backColour");
    return out;
}

TEST(DigitDesignValues, EachInstance)
{
    const Properties d = Properties::defaults();
    EXPECT_EQ(d.unlitColour, 9868950);
    EXPECT_EQ(d.litColour, 7525112);
    EXPECT_EQ(d.backColour, 8421504);
    EXPECT_EQ(d.digitCount, 4);
    EXPECT_EQ(d.fillZero, 0);
    EXPECT_EQ(d.zeroMode, 0);
    EXPECT_EQ(d.shift, 0);
    EXPECT_EQ(d.digitSize, 0);
    EXPECT_EQ(d.digitStyle, 0);
    EXPECT_TRUE(d.userSet);
    EXPECT_TRUE(isNumberValue(d.value));
    EXPECT_EQ(d.value.toInt(), 0);
    EXPECT_EQ(d.value.metaType().id(), QMetaType::Short);

    const Properties fare = fareWindowDesign();
    EXPECT_EQ(fare.digitCount, 3);
    EXPECT_EQ(fare.digitStyle, 2);
    // Comparing the whole list also proves that the colours, limits and value of the fare window
    // are still the defaults.
    EXPECT_EQ(
        changedFields(fare), (QStringList {QStringLiteral("digitCount"), QStringLiteral("digitStyle")}));
    EXPECT_EQ(changedFields(hiddenFareDigitDesign()), QStringList());
    EXPECT_EQ(changedFields(clockDigitDesign(0)), QStringList());
    EXPECT_EQ(clockDigitDesign(1).digitCount, 2);
    // Clock digit 1 has two positions, while digit 0 above keeps the default four.
    EXPECT_EQ(changedFields(clockDigitDesign(1)), QStringList {QStringLiteral("digitCount")});
    const Properties preview = previewDigitDesign();
    EXPECT_EQ(preview.value, QVariant(QStringLiteral("123")));
    EXPECT_FALSE(preview.userSet);
    EXPECT_EQ(changedFields(preview), (QStringList {QStringLiteral("value"), QStringLiteral("userSet")}));
}

} // namespace

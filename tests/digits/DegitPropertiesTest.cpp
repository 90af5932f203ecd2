/*
 * Checks the rules for the display's property values and how they are stored. The limit functions
 * are tested alone, on plain numbers. Saving goes from Properties through writeSaved into a
 * PropertyBag, which holds just the values that differ from the defaults, and readSaved goes back,
 * filling in a default for a missing key. Loading does not apply the limits, so a stored value
 * outside them comes back as it was. The design functions supply ready-made bags that go through
 * the same reading. Each test builds its own values and shares no state with the others.
 */
#include "DegitProperties.h"
#include "DegitDesign.h"
#include "DegitText.h"
#include "PropertyBag.h"

#include <gtest/gtest.h>
#include <limits>

using namespace degit;

namespace {

// Each row passes one given value to both limits. For 5 on Keta 3, FillZero is min(5, 3) = 3 and
// Shift is min(5, 2) = 2. For 3 on Keta -2, Shift comes to -3 from the upper limit and is then
// raised to 0, so the lower limit has to be applied last; FillZero has no lower limit and stays
// -2.
TEST(DegitLimits, BoundaryTable)
{
    struct {
        qint16 given;
        qint16 keta;
        qint16 fillZero;
        qint16 shift;
    } cases[] = {
        // given, Keta -> FillZero (min with Keta, no lower limit), Shift (<= Keta-1, >= 0)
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
        EXPECT_EQ(limitFillZero(c.given, c.keta), c.fillZero) << c.given << " on Keta " << c.keta;
        EXPECT_EQ(limitShift(c.given, c.keta), c.shift) << c.given << " on Keta " << c.keta;
    }
    // Values of 4 or more fall back to 0, while negative ones pass unchanged.
    const std::pair<qint16, qint16> zeroModes[] = {{-5, -5}, {-1, -1}, {0, 0}, {3, 3}, {4, 0}, {5, 0}};
    for (auto [given, stored] : zeroModes)
        EXPECT_EQ(limitZeroMode(given), stored) << given;
    // Outside 1 to 15 the result is 4, the default Keta, not the nearest limit: 16 gives 4 rather
    // than 15.
    const std::pair<qint16, qint16> ketas[] = {{-1, 4}, {0, 4}, {1, 1}, {15, 15}, {16, 4}, {17, 4}};
    for (auto [given, stored] : ketas)
        EXPECT_EQ(limitPreviewKeta(given), stored) << given;
    const std::pair<qint16, qint16> sizes[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}};
    for (auto [given, stored] : sizes)
        EXPECT_EQ(limitPreviewDegitSize(given), stored) << given;
}

// The width is Keta times a digit width that depends on the size: 195 for size 0, so 4 digits give
// 780 and 3 give 585. The height depends on the size alone. An unknown size such as 9 is measured
// as size 0, and a negative Keta gives width 0, not a negative one.
TEST(DegitLimits, PreviewOwnSize)
{
    EXPECT_EQ(previewSizeTwips(4, 0), QSize(780, 300));
    EXPECT_EQ(previewSizeTwips(4, 1), QSize(1020, 390));
    EXPECT_EQ(previewSizeTwips(4, 2), QSize(1140, 435));
    EXPECT_EQ(previewSizeTwips(4, 3), QSize(660, 225));
    EXPECT_EQ(previewSizeTwips(3, 9), QSize(585, 300));
    EXPECT_EQ(previewSizeTwips(0, 0), QSize(0, 300));
    EXPECT_EQ(previewSizeTwips(-2, 0), QSize(0, 300));
}

// Both arguments count: (2, 4) and (1, 5) still get the extra pixel of spacing, and of the pairs
// here just (2, 10) gets bold text without it.
TEST(DegitLimits, PreviewTextStyleBySystem)
{
    const auto old95 = previewTextStyleFor(1, 4);
    EXPECT_EQ(old95.extraSpacingPx, 1);
    EXPECT_FALSE(old95.bold);
    const auto nt4 = previewTextStyleFor(2, 4);
    EXPECT_EQ(nt4.extraSpacingPx, 1);
    EXPECT_FALSE(nt4.bold);
    const auto me = previewTextStyleFor(1, 5);
    EXPECT_EQ(me.extraSpacingPx, 1);
    const auto nt = previewTextStyleFor(2, 10);
    EXPECT_EQ(nt.extraSpacingPx, 0);
    EXPECT_TRUE(nt.bold);
}

TEST(DegitSaved, DefaultsAreOmittedAndMissingKeysReadAsDefaults)
{
    PropertyBag bag;
    writeSaved(Properties::defaults(), bag);
    EXPECT_EQ(bag.size(), 0);
    const Properties p = readSaved(bag);
    const Properties d = Properties::defaults();
    EXPECT_EQ(p.BaseForeColor, 9868950);
    EXPECT_EQ(p.DegitForeColor, 7525112);
    EXPECT_EQ(p.BackColor, 8421504);
    EXPECT_EQ(p.Keta, 4);
    EXPECT_EQ(p.FillZero, 0);
    EXPECT_EQ(p.ZeroMode, 0);
    EXPECT_EQ(p.Shift, 0);
    EXPECT_EQ(p.DegitSize, 0);
    EXPECT_EQ(p.DegitStyle, 0);
    EXPECT_TRUE(p.UserSet);
    EXPECT_TRUE(isNumberValue(p.Value));
    EXPECT_EQ(p.Value.toInt(), 0);
    // The type is checked too, because toInt() would also give 0 for a text "0", which is not the
    // default.
    EXPECT_EQ(d.Value.metaType().id(), QMetaType::Short);
}

// The expected keys follow the order in which writeSaved stores them, not the order of the
// assignments here: BackColor is set before Value but comes last.
TEST(DegitSaved, WritesOnlyChangedValuesInOrder)
{
    Properties p = Properties::defaults();
    p.Keta = 3;
    p.DegitStyle = 2;
    // Zero is a real change here, since the default background is 8421504.
    p.BackColor = 0;
    p.Value = QStringLiteral("0"); // a text differs from the number 0
    p.UserSet = false;
    PropertyBag bag;
    // Shift is still 0 in p, so writing removes this 2, although its key is in lower case.
    bag.set(QStringLiteral("shift"), 2); // a stale entry equal to the default goes
    writeSaved(p, bag);
    EXPECT_EQ(bag.keys(),
        (QStringList {QStringLiteral("Keta"), QStringLiteral("DegitStyle"), QStringLiteral("Value"),
            QStringLiteral("UserSet"), QStringLiteral("BackColor")}));
    EXPECT_EQ(bag.read(QStringLiteral("value"), {}), QVariant(QStringLiteral("0")));

    p.Value = 0.0; // a floating-point 0 is the default
    writeSaved(p, bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));
    p.Value = QVariant(); // so is the unset value
    writeSaved(p, bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));
    // An entry dropped by the earlier writes comes back as soon as the value differs from 0 again.
    p.Value = -1;
    writeSaved(p, bag);
    EXPECT_EQ(bag.read(QStringLiteral("Value"), {}), QVariant(-1));
}

// The limits checked above are not applied on loading: FillZero 9 stays 9 with Keta 3, where
// limitFillZero would give 3.
TEST(DegitSaved, ReadsMixedCaseKeysAsStoredWithoutLimits)
{
    PropertyBag bag;
    bag.set(QStringLiteral("keta"), 3);
    bag.set(QStringLiteral("DEGITSTYLE"), 2);
    bag.set(QStringLiteral("fIlLzErO"), 9); // more than Keta: kept
    bag.set(QStringLiteral("shift"), 7); // more than Keta - 1: kept
    bag.set(QStringLiteral("zeromode"), 6); // 4 or more: kept
    bag.set(QStringLiteral("degitsize"), 9);
    bag.set(QStringLiteral("value"), QStringLiteral(" "));
    bag.set(QStringLiteral("userset"), false);
    bag.set(QStringLiteral("backcolor"), 255);
    // All 32 bits set read back as the signed value -1.
    bag.set(QStringLiteral("BaseForeColor"), QVariant::fromValue<quint32>(0xFFFFFFFFu));
    const Properties p = readSaved(bag);
    EXPECT_EQ(p.Keta, 3);
    EXPECT_EQ(p.DegitStyle, 2);
    EXPECT_EQ(p.FillZero, 9);
    EXPECT_EQ(p.Shift, 7);
    EXPECT_EQ(p.ZeroMode, 6);
    EXPECT_EQ(p.DegitSize, 9);
    EXPECT_EQ(p.Value, QVariant(QStringLiteral(" ")));
    EXPECT_FALSE(p.UserSet);
    EXPECT_EQ(p.BackColor, 255);
    EXPECT_EQ(p.BaseForeColor, -1);
    EXPECT_EQ(p.DegitForeColor, 7525112);
}

TEST(DegitSaved, OddStoredValues)
{
    PropertyBag bag;
    bag.set(QStringLiteral("Keta"), -3);
    bag.set(QStringLiteral("FillZero"), 70000); // beyond 16 bits: saturated
    bag.set(QStringLiteral("Shift"), QStringLiteral("2"));
    bag.set(QStringLiteral("ZeroMode"), QStringLiteral("x")); // unreadable: default
    bag.set(QStringLiteral("UserSet"), QStringLiteral("False"));
    const Properties p = readSaved(bag);
    EXPECT_EQ(p.Keta, -3);
    // The result is 32767; cutting 70000 down to its low 16 bits would give 4464 instead.
    EXPECT_EQ(p.FillZero, std::numeric_limits<qint16>::max());
    EXPECT_EQ(p.Shift, 2);
    EXPECT_EQ(p.ZeroMode, 0);
    EXPECT_FALSE(p.UserSet);
}

// A design holds only what differs from the defaults, so its size counts the changed properties.
// The fare window has two, Keta and DegitStyle, while an empty design such as timeDegitDesign(0)
// reads as the defaults, with Keta 4.
TEST(DegitDesignValues, EachInstance)
{
    const Properties fare = readSaved(fareWindowDesign());
    EXPECT_EQ(fare.Keta, 3);
    EXPECT_EQ(fare.DegitStyle, 2);
    EXPECT_EQ(fareWindowDesign().size(), 2);
    EXPECT_EQ(hiddenDegitDesign().size(), 0);
    EXPECT_EQ(timeDegitDesign(0).size(), 0);
    EXPECT_EQ(readSaved(timeDegitDesign(0)).Keta, 4);
    EXPECT_EQ(readSaved(timeDegitDesign(1)).Keta, 2);
    const Properties preview = readSaved(previewDegitDesign());
    // The preview's value is the text "123", not a number, and stays a text when read.
    EXPECT_EQ(preview.Value, QVariant(QStringLiteral("123")));
    EXPECT_FALSE(preview.UserSet);
    // Writing a design's values back gives the same entries.
    PropertyBag again;
    writeSaved(fare, again);
    EXPECT_EQ(again.size(), 2);
}

} // namespace

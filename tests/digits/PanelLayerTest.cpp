// A fare window keeps its unlit 8s between values: whatever changed before, its surface is what
// drawing its properties afresh gives.
#include "digits/DigitPainter.h"
#include "digits/DigitProperties.h"
#include "digits/FareDigit.h"
#include "platform/AccessibleValue.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Draws the control's current properties on an empty image, with no earlier state. Size and pixel
// ratio are copied from the surface, as a difference in either would spoil the comparison.
QImage fresh(const FareDigit& d)
{
    QImage image(d.surface().size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(d.surface().devicePixelRatio());
    digits::paintPanel(image, digits::panelPaintOf(d.properties()));
    return image;
}

TEST(PanelLayer, TheSurfaceIsAlwaysTheFreshDrawingOfTheProperties)
{
    FareDigit d;
    d.setDigitCount(4);
    d.resize(65, 34);
    d.setValue(120);
    // The steps build on each other, so their order matters. A value set right after a colour
    // change, for example, would reveal unlit 8s kept in the old colour.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"another value", [&] { d.setValue(1450); }},
        {"unlit colour", [&] { d.setUnlitColour(0x00303030); }},
        {"value after the colour", [&] { d.setValue(7); }},
        {"back colour", [&] { d.setBackColour(0x00102030); }},
        {"lit colour", [&] { d.setLitColour(0x0000FFFF); }},
        {"style", [&] { d.setDigitStyle(1); }},
        {"digit count", [&] { d.setDigitCount(3); }},
        {"larger", [&] { d.resize(260, 136); }},
        {"value at the larger size", [&] { d.setValue(QStringLiteral("-5")); }},
        {"lamp test", [&] { d.resetDigits(true); }},
        {"blank", [&] { d.resetDigits(false); }},
        {"smaller", [&] { d.resize(40, 20); }},
        {"value wider than the count", [&] { d.setValue(123456); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Comparing after every step names the first change that left something stale, before a
        // later full redraw could hide it.
        EXPECT_EQ(d.surface(), fresh(d)) << what;
    }
}

// A window draws when it is shown or its surface is read, not at each property set: what it
// draws is what was asked for at the last redraw, not a "no redraw" setting made after it, and
// the value it shows is told to assistive technology at once.
TEST(PanelLayer, ARedrawPutOffDrawsWhatWasAskedFor)
{
    FareDigit asked;
    FareDigit setAfter;
    for (FareDigit* d : {&asked, &setAfter}) {
        d->setDigitCount(4);
        d->resize(65, 34);
        d->setValue(120);
    }
    EXPECT_EQ(accessiblevalue::of(&setAfter), QStringLiteral("120"));
    setAfter.setFillZero(4); // no redraw: the picture stays "120", not "0120"
    EXPECT_EQ(setAfter.surface(), asked.surface());
    EXPECT_EQ(setAfter.surface(), fresh(asked));
    // The next redraw takes it.
    setAfter.setValue(120);
    EXPECT_EQ(accessiblevalue::of(&setAfter), QStringLiteral("0120"));
    EXPECT_NE(setAfter.surface(), asked.surface());
    EXPECT_EQ(setAfter.surface(), fresh(setAfter));
}

} // namespace

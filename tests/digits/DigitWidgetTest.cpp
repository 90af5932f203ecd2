/*
 * Checks the two digit widgets, FareDigit and PreviewDigit, by grabbing their pictures and reading
 * back which segments are lit in each position. Many sets only store their value, and the picture
 * changes at the next redraw, so the order of sets, setValue, resize and grab matters throughout.
 * Both share the SegmentDigit interface but differ in what redraws, what they limit and how they
 * are sized, and several tests run the same steps on both to pin this. The helpers give them
 * strong, distinct colours so that background, unlit and lit pixels can be told apart.
 */
#include "digits/DigitDesign.h"
#include "digits/DigitFonts.h"
#include "digits/DigitPainter.h"
#include "digits/FareDigit.h"
#include "digits/PreviewDigit.h"
#include "platform/ProgramInfo.h"
#include "tests/digits/SegmentProbe.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colours are numbers with blue in the high byte and red in the low one, so 0x00400000 is blue and
// 0x000000FF is red. Each of the three uses a channel of its own, which lets a test look for one
// colour by its channel.
constexpr qint32 kBack = 0x00400000; // dark blue
constexpr qint32 kUnlit = 0x00008000; // green
constexpr qint32 kLit = 0x000000FF; // red

QString str(const char* t)
{
    return QString::fromUtf8(t);
}

// The control as shown on screen. A hidden widget gets a resize event at every grab (which
// redraws the panel), so the control is shown first, as it is on the display window.
QImage shot(QWidget& w)
{
    if (!w.isVisible()) w.show();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void testColours(SegmentDigit& d)
{
    d.setBackColour(kBack);
    d.setUnlitColour(kUnlit);
    d.setLitColour(kLit);
}

// A panel set up like a fare window: three positions and the default limits. The default size in
// pixels is that of 975 by 510 twips.
std::unique_ptr<FareDigit> fareWindow(int w = 65, int h = 34)
{
    auto d = std::make_unique<FareDigit>();
    // The design comes before the test colours because it brings its own colours and would
    // overwrite them.
    d->setProperties(digits::fareWindowDesign());
    d->resize(w, h);
    testColours(*d);
    d->show();
    return d;
}

// No resize here: the preview works out its own size from the digit count and digit size.
std::unique_ptr<PreviewDigit> previewDigit(qint16 digitCount)
{
    auto d = std::make_unique<PreviewDigit>();
    d->setDigitCount(digitCount);
    d->setDigitSize(0);
    testColours(*d);
    d->show();
    return d;
}

// One row of settings and the picture they should give, one character for each position. The same
// rows serve both widgets.
struct ShownCase {
    const char* name;
    QVariant value;
    qint16 zeroMode;
    qint16 fillZero;
    qint16 shift;
    const char* shown; // '_' = unlit position
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

// The expected text has no mark for a decimal point, as it takes no position: 1.5 reads "_15".
// Otherwise the rows follow the text rules, for example 120 with shift 1 loses its leading digit
// and reads "20_".
const ShownCase kWorkedExamples[] = {
    {"zero", 0, 0, 0, 0, "___"},
    {"text_zero", str("0"), 0, 0, 0, "___"},
    {"zero_mode1", 0, 1, 0, 0, "__0"},
    {"zero_mode1_fill2", 0, 1, 2, 0, "_00"},
    {"minus1_mode2", -1, 2, 0, 0, "__0"},
    {"zero_mode2", 0, 2, 0, 0, "___"},
    {"empty_mode3", str(""), 3, 0, 0, "__0"},
    {"minus1", -1, 0, 0, 0, "_-1"},
    {"five_fill3", 5, 0, 3, 0, "005"},
    {"zero_fill3", 0, 0, 3, 0, "___"},
    {"twelve_shift1", 12, 0, 0, 1, "12_"},
    {"h120_shift1", 120, 0, 0, 1, "20_"},
    {"h1234", 1234, 0, 0, 0, "234"},
    {"space_mode1", str(" "), 1, 2, 0, "___"},
    {"space_mode3", str(" "), 3, 0, 0, "___"},
    {"lamp", str("888"), 0, 0, 0, "888"},
    // Further edge cases of the drawing.
    {"fraction", 1.5, 0, 0, 0, "_15"},
    {"letters", str("AB"), 3, 3, 0, "_AB"},
    {"text_space5_fill3", str(" 5"), 0, 3, 0, "005"},
};

class FareDigitWorkedExamples : public ::testing::TestWithParam<ShownCase> { };

TEST_P(FareDigitWorkedExamples, ShowsEachPosition)
{
    // The value is set last, as zero mode and fill do not redraw by themselves; set after the
    // value, they would not show in the picture. checkPositions gives an empty string when all
    // positions match, and a description otherwise.
    const ShownCase& c = GetParam();
    auto d = fareWindow();
    d->setZeroMode(c.zeroMode);
    d->setFillZero(c.fillZero);
    d->setShift(c.shift);
    d->setValue(c.value);
    EXPECT_EQ(checkPositions(*d, shot(*d), str(c.shown)), QString());
}

INSTANTIATE_TEST_SUITE_P(Table, FareDigitWorkedExamples, ::testing::ValuesIn(kWorkedExamples),
    [](const auto& info) { return std::string(info.param.name); });

class PreviewWorkedExamples : public ::testing::TestWithParam<ShownCase> { };

// Set to three digits, the preview must give the same picture as the panel for every row, although
// it fits its text in another way.
TEST_P(PreviewWorkedExamples, ShowsEachPosition)
{
    const ShownCase& c = GetParam();
    auto d = previewDigit(3);
    d->setZeroMode(c.zeroMode);
    d->setFillZero(c.fillZero);
    d->setShift(c.shift);
    d->setValue(c.value);
    EXPECT_EQ(checkPositions(*d, shot(*d), str(c.shown)), QString());
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewWorkedExamples, ::testing::ValuesIn(kWorkedExamples),
    [](const auto& info) { return std::string(info.param.name); });

// The default value is the number 0 and the default zero mode blanks it, so a new digit shows four
// dark positions and not a 0.
TEST(SegmentDigit, NewInstanceHasTheDefaultsAndShowsUnlitPositions)
{
    FareDigit d;
    EXPECT_EQ(d.digitCount(), 4);
    EXPECT_EQ(d.zeroMode(), 0);
    EXPECT_EQ(d.shift(), 0);
    EXPECT_EQ(d.fillZero(), 0);
    EXPECT_EQ(d.digitSize(), 0);
    EXPECT_EQ(d.digitStyle(), 0);
    EXPECT_EQ(d.unlitColour(), 9868950);
    EXPECT_EQ(d.litColour(), 7525112);
    EXPECT_EQ(d.backColour(), 8421504);
    EXPECT_TRUE(d.userSet());
    // The value is a 16-bit number from the start.
    EXPECT_EQ(d.value(), QVariant::fromValue<qint16>(0));
    EXPECT_EQ(d.dialogOwner(), &d);
    EXPECT_EQ(d.size(), QSize(52, 20)); // design size 780 x 300 twips
    EXPECT_EQ(checkPositions(d, shot(d), str("____")), QString());

    PreviewDigit q;
    EXPECT_EQ(q.digitCount(), 4);
    EXPECT_TRUE(q.userSet());
}

// Limits are applied at the moment of a set, against the digit count in force then, so the count
// has to be set before shift and fill. The loop runs over both widgets because these three sets
// behave the same in each.
TEST(SegmentDigit, LimitsOfTheSetsUseTheDigitCountAtTheMoment)
{
    FareDigit panel;
    PreviewDigit preview;
    for (SegmentDigit* d : {static_cast<SegmentDigit*>(&panel), static_cast<SegmentDigit*>(&preview)}) {
        d->setDigitCount(3);
        d->setFillZero(5);
        EXPECT_EQ(d->fillZero(), 3);
        d->setFillZero(-1);
        EXPECT_EQ(d->fillZero(), -1);
        d->setShift(7);
        EXPECT_EQ(d->shift(), 2);
        d->setShift(-2);
        EXPECT_EQ(d->shift(), 0);
        d->setZeroMode(4);
        EXPECT_EQ(d->zeroMode(), 0);
        d->setZeroMode(-1);
        EXPECT_EQ(d->zeroMode(), -1);
        d->setShift(2);
        d->setFillZero(3);
        // Shift 2 and fill 3 would both be too large for one digit, yet they stay: a smaller count
        // does not touch what is already stored.
        d->setDigitCount(1); // not limited again
        EXPECT_EQ(d->shift(), 2);
        EXPECT_EQ(d->fillZero(), 3);
    }
    // The panel stores digitCount and digitSize as given.
    panel.setDigitCount(20);
    EXPECT_EQ(panel.digitCount(), 20);
    panel.setDigitSize(7);
    EXPECT_EQ(panel.digitSize(), 7);
    // The preview replaces them and sizes itself in twips.
    preview.setDigitCount(16);
    EXPECT_EQ(preview.digitCount(), 4);
    // 4 digits at size 0 are 780 twips, which is 52 pixels at 15 twips each, so converting back
    // loses nothing.
    EXPECT_EQ(pxToTwips(preview.width()), 780);
    preview.setDigitSize(7);
    EXPECT_EQ(preview.digitSize(), 0);
    preview.setDigitSize(2);
    EXPECT_EQ(QSize(pxToTwips(preview.width()), pxToTwips(preview.height())), QSize(1140, 435));
    // A count of 0 becomes 4, like the 16 above, so the preview cannot be emptied through this
    // set.
    preview.setDigitCount(0);
    EXPECT_EQ(preview.digitCount(), 4);
}

// The text, number type and unset state must survive, because rewriting a digit with its own value
// is used to redraw it and must not change what it shows.
TEST(SegmentDigit, ValueReadsBackExactlyAsSet)
{
    FareDigit d;
    d.setValue(QStringLiteral(" 5"));
    EXPECT_EQ(d.value(), QVariant(QStringLiteral(" 5")));
    d.setValue(12.0);
    EXPECT_EQ(d.value().metaType().id(), QMetaType::Double);
    d.setValue(QVariant::fromValue<qint16>(-1));
    EXPECT_EQ(d.value().metaType().id(), QMetaType::Short);
    d.setValue(QVariant());
    EXPECT_FALSE(d.value().isValid());
}

TEST(SegmentDigit, SetsThatDoNotRedrawWaitForTheNextValue)
{
    auto d = fareWindow();
    d->setValue(5);
    ASSERT_EQ(checkPositions(*d, shot(*d), str("__5")), QString());
    // Neither this set nor the two after it redraws, so the picture still shows the 5 without
    // zeros.
    d->setFillZero(3);
    d->setZeroMode(1);
    d->setUserSet(false);
    EXPECT_EQ(checkPositions(*d, shot(*d), str("__5")), QString());
    // Setting a value redraws even when it is the same value, and that picks up the fill stored
    // before.
    d->setValue(d->value());
    EXPECT_EQ(checkPositions(*d, shot(*d), str("005")), QString());
    d->setShift(1); // redraws in the panel
    EXPECT_EQ(checkPositions(*d, shot(*d), str("05_")), QString());

    auto p = previewDigit(3);
    p->setValue(5);
    p->setShift(1); // does not redraw in the preview
    EXPECT_EQ(checkPositions(*p, shot(*p), str("__5")), QString());
    // The colour is the one it already had, yet the set redraws and so brings out the shift stored
    // two lines earlier.
    p->setLitColour(kLit); // a colour set redraws
    EXPECT_EQ(checkPositions(*p, shot(*p), str("_5_")), QString());
}

// A repaint copies the stored surface and does not draw the digits anew, so the two grabs and the
// surface itself must agree pixel for pixel.
TEST(SegmentDigit, RepaintShowsTheLastDrawing)
{
    auto d = fareWindow();
    d->setValue(250);
    const QImage first = shot(*d);
    d->update();
    EXPECT_TRUE(shot(*d) == first);
    EXPECT_TRUE(d->surface().convertToFormat(QImage::Format_RGB32) == first);
}

// The lamp test lights every position and the blank darkens them all, whatever the rules in force,
// and both leave the settings as they were. Only the value is replaced.
TEST(SegmentDigit, ResetDigitsLampTestAndBlank)
{
    for (qint16 shift : {0, 1}) {
        auto d = fareWindow();
        d->setZeroMode(2);
        d->setFillZero(2);
        d->setShift(shift);
        d->setValue(7);
        d->resetDigits(true);
        // With shift 1 the panel redraws when the shift is put back, so "888" moves one place left
        // and the last position goes dark.
        EXPECT_EQ(checkPositions(*d, shot(*d), shift == 0 ? str("888") : str("88_")), QString());
        EXPECT_EQ(d->value(), QVariant(QStringLiteral("888")));
        EXPECT_EQ(d->shift(), shift);
        EXPECT_EQ(d->zeroMode(), 2);
        EXPECT_EQ(d->fillZero(), 2);
    }
    // Modes 1 and 3 would turn 0 or an empty text into a lit 0, so staying dark in them shows that
    // the blank is drawn without the zero rule.
    for (qint16 mode : {0, 1, 2, 3}) {
        auto d = fareWindow();
        d->setZeroMode(mode);
        d->setValue(0);
        d->resetDigits(false);
        EXPECT_EQ(checkPositions(*d, shot(*d), str("___")), QString()) << "ZeroMode " << mode;
        // The value left behind is an empty text, not an unset value.
        EXPECT_EQ(d->value(), QVariant(QString()));
    }
    // The preview keeps the full lamp test until its next redraw.
    auto p = previewDigit(3);
    // The preview does not redraw on a shift, so putting it back to 1 leaves all three positions
    // lit, unlike the panel above.
    p->setShift(1);
    p->resetDigits(true);
    EXPECT_EQ(checkPositions(*p, shot(*p), str("888")), QString());
    EXPECT_EQ(p->shift(), 1);
}

// The settings go back in through the ordinary sets, so with 3 digits shift 5 becomes 2, fill 9
// becomes 3 and mode 6 becomes 0.
TEST(SegmentDigit, ResetDigitsSetsBackThroughTheLimits)
{
    // Values out of the sets' limits (taken as they are by setProperties) come back limited.
    FareDigit d;
    digits::Properties p = digits::Properties::defaults();
    p.digitCount = 3;
    p.shift = 5;
    p.fillZero = 9;
    p.zeroMode = 6;
    d.setProperties(p);
    d.resetDigits(true);
    EXPECT_EQ(d.shift(), 2);
    EXPECT_EQ(d.fillZero(), 3);
    EXPECT_EQ(d.zeroMode(), 0);
}

// What the dialog leaves in its reference arguments is stored directly, past the limits of the
// sets, and the digit is redrawn. The dialog is replaced by a function, so the test can hand back
// values the real one does not offer.
TEST(SegmentDigit, WhatTheSettingsDialogLeavesIsWhatTheDigitKeeps)
{
    auto d = fareWindow();
    d->setZeroMode(1);
    d->setFillZero(2);
    d->setValue(120);
    QWidget* seenOwner = nullptr;
    qint16 seen[4] = {};
    // The function receives the digit's current settings, which are noted before being
    // overwritten: 3 digits, mode 1, shift 0 and fill 2.
    d->setSetDialogFunction([&](QWidget* owner, qint16 digitCount, qint16& z, qint16& s, qint16& f) {
        seenOwner = owner;
        seen[0] = digitCount, seen[1] = z, seen[2] = s, seen[3] = f;
        s = 5; // beyond digitCount - 1: taken over unlimited
        z = 7;
        f = -4;
        return 1;
    });
    EXPECT_EQ(d->showSettingsDialog(), 1);
    EXPECT_EQ(seenOwner, d->dialogOwner());
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 0);
    EXPECT_EQ(seen[3], 2);
    EXPECT_EQ(d->shift(), 5);
    EXPECT_EQ(d->zeroMode(), 7);
    EXPECT_EQ(d->fillZero(), -4);
    // Five blanks after "120" push the number out of the three positions altogether.
    EXPECT_EQ(checkPositions(*d, shot(*d), str("___")), QString()); // shift >= digitCount: all dark

    // A cancelled dialog leaves the values as they came; the result is passed on.
    d->setSetDialogFunction([](QWidget*, qint16, qint16&, qint16&, qint16&) { return 0; });
    EXPECT_EQ(d->showSettingsDialog(), 0);
    EXPECT_EQ(d->shift(), 5);
    EXPECT_EQ(d->zeroMode(), 7);
}

// setProperties stores a whole design but leaves the picture alone, so the getters and the screen
// disagree until something redraws.
TEST(SegmentDigit, TakenPropertiesAreKeptWithoutARedraw)
{
    auto d = fareWindow();
    d->setValue(120);
    const QImage before = shot(*d);
    ASSERT_EQ(checkPositions(*d, before, str("120")), QString());
    digits::Properties given = digits::fareWindowDesign();
    given.value = 5;
    given.fillZero = 3;
    d->setProperties(given);
    // The old 120 in the test colours is still shown, although value, fill and colours have all
    // been replaced.
    EXPECT_TRUE(shot(*d) == before);
    EXPECT_EQ(d->backColour(), 8421504);
    EXPECT_EQ(d->fillZero(), 3);
    d->resize(66, 34); // the next resize redraws
    const digits::Properties& p = d->properties();
    EXPECT_EQ(p.value.toInt(), 5);
}

// A saved design can carry a digit count that the preview's own set would refuse, so it is put in
// through setProperties. Every way of drawing is then tried, and none may fail or leave a segment
// on the surface.
TEST(SegmentDigit, DigitCountZeroOrNegativeShowsAnEmptySurface)
{
    for (int digitCount : {0, -2}) {
        for (bool preview : {false, true}) {
            std::unique_ptr<SegmentDigit> d;
            if (preview)
                d = std::make_unique<PreviewDigit>();
            else
                d = std::make_unique<FareDigit>();
            d->resize(40, 20);
            digits::Properties p = digits::Properties::defaults();
            p.digitCount = qint16(digitCount);
            p.backColour = kBack;
            d->setProperties(p);
            EXPECT_EQ(d->digitCount(), digitCount);
            d->setValue(123);
            d->resetDigits(true);
            // The changed shift makes the digit take over new settings and redraw, which is one
            // more path with no positions to draw in.
            d->setSetDialogFunction([](QWidget*, qint16, qint16&, qint16& shift, qint16&) {
                shift = 3;
                return 1;
            });
            d->showSettingsDialog();
            const QImage img = shot(*d);
            bool allBack = true;
            // Every pixel must be the background colour; one stray pixel turns the result false
            // for good.
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    allBack = allBack && img.pixel(x, y) == colorFromBgr(kBack).rgb();
            EXPECT_TRUE(allBack) << "Keta " << digitCount << (preview ? " preview" : " panel");
        }
    }
}

// A negative fill counts as no fill, so 5 stays a single digit. The colours are part of the design
// here because setProperties replaces those set by fareWindow.
TEST(SegmentDigit, NegativeFillZeroFromSavedAddsNoZeros)
{
    auto d = fareWindow();
    digits::Properties p = digits::fareWindowDesign();
    p.fillZero = -3;
    p.backColour = kBack;
    p.unlitColour = kUnlit;
    p.litColour = kLit;
    d->setProperties(p);
    d->setValue(5);
    EXPECT_EQ(checkPositions(*d, shot(*d), str("__5")), QString());
}

// Leftmost and rightmost columns holding a segment pixel (lit or unlit).
std::pair<int, int> segmentColumns(const QImage& img, const QColor& back)
{
    // The start values lie outside the picture on either side, so a picture with background only
    // gives a left column greater than the right one.
    int left = img.width(), right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != back.rgb()) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// Goes from the usual size to a narrow one and back, so the digits have to be fitted anew each
// time and the return must not keep the narrow scale.
TEST(SegmentDigit, PanelFillsItsWidthAtEverySize)
{
    auto d = fareWindow(twipsToPx(975), twipsToPx(510));
    d->setValue(120);
    const QColor back = colorFromBgr(kBack);
    for (QSize twips : {QSize(975, 510), QSize(345, 330), QSize(975, 510)}) {
        d->resize(twipsToPx(twips.width()), twipsToPx(twips.height()));
        const QImage img = shot(*d);
        EXPECT_EQ(checkPositions(*d, img, str("120")), QString()) << twips.width();
        const auto [left, right] = segmentColumns(img, back);
        // DSEG leaves a small side bearing on each side of a digit.
        EXPECT_LE(left, img.width() / 8) << twips.width();
        // An eighth of the width is allowed on each side: at 65 pixels that is 8, so the last
        // segment column must be at 56 or beyond.
        EXPECT_GE(right, img.width() - 1 - img.width() / 8) << twips.width();
        // The digits reach the bottom edge (the overhang hides only the face's blank band).
        bool bottomRow = false;
        // One pixel of any segment in the last row is enough.
        for (int x = 0; x < img.width(); ++x)
            bottomRow = bottomRow || img.pixel(x, img.height() - 1) != back.rgb();
        EXPECT_TRUE(bottomRow) << twips.width();
    }
}

// With the unlit colour equal to the background, dark positions must vanish completely, which
// shows that nothing but the two given colours is drawn.
TEST(SegmentDigit, UnlitInTheBackColourLeavesOnlyLitSegments)
{
    auto d = fareWindow();
    d->setUnlitColour(kBack);
    d->setValue(1);
    const QImage img = shot(*d);
    EXPECT_EQ(checkPositions(*d, img, str("__1")), QString());
    // Only two colours (and their blends) remain: count pixels far from both.
    const QColor back = colorFromBgr(kBack), lit = colorFromBgr(kLit);
    int litPixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            EXPECT_EQ(qGreen(px), 0) << x << "," << y; // neither colour has green
            // The background stands in for the unlit colour as well, since they are the same here.
            // The comparison adds 1 for a lit pixel and 0 for any other.
            litPixels += classify(px, back, back, lit) == Shade::Lit;
        }
    EXPECT_GT(litPixels, 20);
    const auto [left, right] = segmentColumns(img, back);
    // In a 65-pixel window this asks for the first segment column beyond 43, which lies in the
    // third position.
    EXPECT_GT(left, img.width() * 2 / 3); // nothing drawn in the two dark positions
    Q_UNUSED(right);
}

// The digit reports the double click in both cases, so whoever connects to the signal has to look
// at userSet if it matters there.
TEST(SegmentDigit, ADoubleClickIsSignalledOnceWhetherOrNotTheOperatorSetTheDigit)
{
    for (bool userSet : {true, false}) {
        FareDigit d;
        d.setUserSet(userSet);
        int count = 0;
        QObject::connect(&d, &SegmentDigit::doubleClicked, [&] { ++count; });
        QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        // The event is sent straight to the widget, so neither a shown window nor a real mouse is
        // needed.
        QApplication::sendEvent(&d, &press);
        EXPECT_EQ(count, 1) << userSet;
    }
}

// The value "123" has one character less than the four positions, so it has to be set against the
// right edge while the row of unlit eights starts at the left.
TEST(SegmentDigit, PreviewShowsEightsFromTheLeftAndTheValueAtTheRight)
{
    PreviewDigit q;
    q.setProperties(digits::previewDigitDesign());
    q.setDigitSize(0); // as the options dialog does on loading
    EXPECT_EQ(q.size(), QSize(52, 20));
    EXPECT_FALSE(q.userSet());
    q.setBackColour(kBack);
    q.setUnlitColour(kUnlit);
    q.setLitColour(kLit);
    const QImage img = shot(q);
    EXPECT_EQ(checkPositions(q, img, str("_123")), QString());
    // The unlit 8 of the first position starts near the left edge, the lit 3 ends at the right.
    const QColor back = colorFromBgr(kBack);
    const auto [left, right] = segmentColumns(img, back);
    EXPECT_LE(left, 2);
    EXPECT_GE(right, img.width() - 3);
    // The larger and smaller sizes must keep lit and unlit digits lined up. Setting a size alone
    // is enough here, with no new value.
    for (qint16 size : {1, 2, 3}) {
        q.setDigitSize(size);
        EXPECT_EQ(checkPositions(q, shot(q), str("_123")), QString()) << size;
    }
}

// Checks five typical fare windows and also saves them side by side as a picture for a person to
// look at.
TEST(SegmentDigit, FareRowScreenshot)
{
    registerDigitFonts();
    const QVariant values[] = {0, 120, 250, -1};
    const char* shown[] = {"___", "120", "250", "_-1", "888"};
    const int w = twipsToPx(975), h = twipsToPx(510), gap = 8;
    // Five windows of 65 by 34 pixels with gaps of 8 between and around them make a row of 373 by
    // 50.
    QImage row(5 * (w + gap) + gap, h + 2 * gap, QImage::Format_RGB32);
    row.fill(QColor(40, 40, 40));
    QPainter painter(&row);
    for (int i = 0; i < 5; ++i) {
        FareDigit d;
        d.setProperties(digits::fareWindowDesign());
        d.resize(w, h);
        d.setValue(0); // as the display window starts
        // The last window has no entry in values and shows the lamp test instead, so shown is one
        // longer than values.
        if (i < 4)
            d.setValue(values[i]);
        else
            d.resetDigits(true);
        const QImage img = shot(d);
        EXPECT_EQ(checkPositions(d, img, str(shown[i])), QString()) << i;
        painter.drawImage(gap + i * (w + gap), gap, img);
    }
    // The painter is ended before the picture is scaled and saved, so that all drawing on it is
    // finished.
    painter.end();
    const QString dir = qEnvironmentVariable("FAREBOARD_ARTIFACTS", QDir::currentPath());
    // Fast scaling repeats pixels instead of blending them, so each one stays a sharp 4 by 4
    // block. The save is checked too, so a directory that cannot be written to fails the test.
    EXPECT_TRUE(row.scaled(row.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation)
                    .save(dir + QStringLiteral("/digits-fare-row.png")));
}

} // namespace

namespace {

// The digit code asks for fonts by the face names, and registering makes Qt substitute the DSEG
// families for them. Faces A and C lead to the same family.
TEST(DigitFonts, FaceNamesResolveToDseg)
{
    registerDigitFonts();
    registerDigitFonts(); // a second call changes nothing
    const std::pair<const char*, const char*> faces[]
        = {{"Q_DegitA", "DSEG7 Classic"}, {"Q_DegitB", "DSEG7 Modern"}, {"Q_DegitC", "DSEG7 Classic"}};
    for (auto [name, family] : faces) {
        QFont font(QString::fromUtf8(name));
        font.setWeight(QFont::Bold);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QString::fromUtf8(family)) << name;
        EXPECT_TRUE(info.bold()) << name; // a real bold face, not a synthetic one
        // More than one substitute would mean that the second registration added its entry again.
        EXPECT_EQ(QFont::substitutes(QString::fromUtf8(name)).size(), 1) << name;
    }
}

// Lit digits are drawn over unlit eights, so each face has to place both on the same positions.
// Style 5 is not a known style and must still draw, and the minus covers a glyph that is not a
// digit.
TEST(SegmentDigit, EveryStyleDrawsAlignedPositions)
{
    for (qint16 style : {0, 1, 2, 5}) {
        auto d = fareWindow();
        d->setDigitStyle(style);
        d->setValue(-7);
        EXPECT_EQ(checkPositions(*d, shot(*d), str("_-7")), QString()) << style;
    }
}

// Unlike the panel, the preview does not fit its digits to a new size: the old picture stays where
// it was, at the top left.
TEST(SegmentDigit, PreviewKeepsItsPictureWhenResized)
{
    auto p = previewDigit(3);
    p->setValue(5);
    const QImage before = shot(*p);
    // A resize is held within the widget's minimum and maximum size, so both are opened up first
    // to let the extra 13 pixels through.
    p->setMinimumSize(0, 0);
    p->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    p->resize(p->width() + 13, p->height());
    const QImage after = shot(*p);
    EXPECT_TRUE(after.copy(before.rect()) == before);
    // The new area is background.
    EXPECT_EQ(after.pixel(after.width() - 2, after.height() / 2), colorFromBgr(kBack).rgb());
}

} // namespace

/*
 * Checks the text side of the digits, with no widget involved. prepareText turns a value into text
 * by applying the zero rule, then leading zeros, then the shift as trailing blanks; fitPanel then
 * cuts or pads that text to the number of positions, keeping the right end. The table sends each
 * value through both in that order, as the second works on the result of the first. Smaller tests
 * cover number reading, the preview's own fitting, glyphs and fonts.
 */
#include "digits/DigitText.h"

#include <gtest/gtest.h>

using namespace digits;

namespace {

// Makes a value that holds text, so that "0" and the number 0 can be tested apart.
QVariant text(const char* t)
{
    return QString::fromUtf8(t);
}

// One row of the rule table. Both stages are recorded because the fitted text alone can hide what
// was cut: "1234" and "234" look the same in three positions.
struct PrepCase {
    const char* name;
    QVariant value;
    qint16 zeroMode;
    qint16 fillZero;
    qint16 shift;
    const char* prepared; // prepareText
    const char* fitted; // fitPanel to 3 positions
};

// GoogleTest finds this by the type's namespace and prints the row's name in a failure instead of
// its raw bytes.
void PrintTo(const PrepCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrepareText : public ::testing::TestWithParam<PrepCase> { };

TEST_P(PrepareText, GivesTheTextOfEachRule)
{
    const PrepCase& c = GetParam();
    const QString s = prepareText(c.value, c.zeroMode, c.fillZero, c.shift);
    EXPECT_EQ(s, QString::fromUtf8(c.prepared));
    EXPECT_EQ(fitPanel(s, 3), QString::fromUtf8(c.fitted));
}

// The order of the steps decides many rows. zero_fill3 is blanked by mode 0 before filling, so no
// zeros are added to it. hundred20_shift1 becomes "120 " and loses its 1 when cut to three.
// minus5_fill3 counts digits without the sign, giving "-005", and the cut then drops the minus.
// double_round_fill shows that filling rounds, 2.5 to "03", while double_fraction without a fill
// keeps "1.5". Row names become test names, so they must be unique and use letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Rules, PrepareText,
    ::testing::Values(
        // The worked examples of a three-digit window.
        PrepCase {"zero_mode0", 0, 0, 0, 0, "", "   "},
        PrepCase {"text0_mode0", text("0"), 0, 0, 0, "", "   "},
        PrepCase {"zero_mode1", 0, 1, 0, 0, "0", "  0"},
        PrepCase {"zero_mode1_fill2", 0, 1, 2, 0, "00", " 00"},
        PrepCase {"minus1_mode2", -1, 2, 0, 0, "0", "  0"}, PrepCase {"zero_mode2", 0, 2, 0, 0, "", "   "},
        PrepCase {"empty_mode3", text(""), 3, 0, 0, "0", "  0"},
        PrepCase {"minus1_mode0", -1, 0, 0, 0, "-1", " -1"},
        PrepCase {"five_fill3", 5, 0, 3, 0, "005", "005"}, PrepCase {"zero_fill3", 0, 0, 3, 0, "", "   "},
        PrepCase {"twelve_shift1", 12, 0, 0, 1, "12 ", "12 "},
        PrepCase {"hundred20_shift1", 120, 0, 0, 1, "120 ", "20 "},
        PrepCase {"long_number", 1234, 0, 0, 0, "1234", "234"},
        PrepCase {"space_mode1", text(" "), 1, 3, 0, " ", "   "},
        PrepCase {"space_mode3", text(" "), 3, 0, 0, " ", "   "},
        PrepCase {"lamp_text", text("888"), 0, 0, 0, "888", "888"},
        // Texts that read as numbers compare and pad as those numbers.
        PrepCase {"text00_mode0", text("00"), 0, 0, 0, "", "   "},
        PrepCase {"text_space5_fill3", text(" 5"), 0, 3, 0, "005", "005"},
        PrepCase {"text_minus1_mode2", text("-1"), 2, 0, 0, "0", "  0"},
        PrepCase {"text_space5_kept", text(" 5"), 0, 0, 0, " 5", "  5"},
        // Texts that do not read as numbers: no rule, no zeros, handed on unchanged.
        PrepCase {"letters", text("AB"), 3, 3, 0, "AB", " AB"},
        PrepCase {"empty_mode2", text(""), 2, 0, 0, "", "   "},
        // The unset value counts as 0 and as the empty text.
        PrepCase {"unset_mode0", QVariant(), 0, 0, 0, "", "   "},
        PrepCase {"unset_mode1", QVariant(), 1, 0, 0, "0", "  0"},
        PrepCase {"unset_mode2", QVariant(), 2, 0, 0, "", "   "},
        PrepCase {"unset_no_rule", QVariant(), -1, 0, 0, "", "   "},
        // Zero modes outside 0..3 apply no rule.
        PrepCase {"zero_mode_neg", 0, -1, 0, 0, "0", "  0"},
        PrepCase {"minus1_mode7", -1, 7, 0, 0, "-1", " -1"},
        PrepCase {"minus5_fill3", -5, 0, 3, 0, "-005", "005"},
        PrepCase {"negative_fill_ignored", 5, 0, -2, 0, "5", "  5"},
        PrepCase {"shift_neg_ignored", 5, 0, 0, -3, "5", "  5"},
        // Floating-point values: plain decimal form, '.' takes no position.
        PrepCase {"double_hour", 9.0, 0, 0, 0, "9", "  9"},
        PrepCase {"double_fraction", 1.5, 0, 0, 0, "1.5", " 1.5"},
        PrepCase {"double_fill2", 7.0, 0, 2, 0, "07", " 07"},
        PrepCase {"double_round_fill", 2.5, 0, 2, 0, "03", " 03"},
        PrepCase {"double_zero_mode0", 0.0, 0, 0, 0, "", "   "},
        PrepCase {"big_double", 1e20, 0, 0, 0, "100000000000000000000", "000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks around a number and a leading sign are accepted, as are a bare fraction and an exponent.
// Blanks alone, a lone sign, an unfinished exponent, inner blanks and thousands separators are
// not.
TEST(DigitText, TextReadsAsNumber)
{
    struct {
        const char* t;
        bool numeric;
        double value;
    } cases[] = {{"0", true, 0}, {"00", true, 0}, {" 5", true, 5}, {"5 ", true, 5}, {"-1", true, -1},
        {"+3", true, 3}, {"1.5", true, 1.5}, {".5", true, 0.5}, {"1e3", true, 1000}, {"", false, 0},
        {" ", false, 0}, {"-", false, 0}, {"AB", false, 0}, {"1e", false, 0}, {"12a", false, 0},
        {"1 2", false, 0}, {"1,000", false, 0}};
    for (const auto& c : cases) {
        // A start value that no row expects, so a call that reports a number without storing it
        // fails. The stored value is compared for numeric texts only.
        double d = -99;
        EXPECT_EQ(textReadsAsNumber(QString::fromUtf8(c.t), &d), c.numeric) << c.t;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.t;
        }
    }
}

// The two fits differ in padding: fitPanel fills up with blanks on the left, while fitPreview only
// cuts, so "123" in 4 positions stays "123". Both keep the right end and give nothing for zero
// positions. A point shares the position of the digit before it, so "12.5" cut to 2 is "2.5".
TEST(DigitText, FitPanelAndPreview)
{
    EXPECT_EQ(fitPanel(QStringLiteral("5"), 0), QString());
    EXPECT_EQ(fitPanel(QStringLiteral("5"), -3), QString());
    EXPECT_EQ(fitPanel(QString(), 2), QStringLiteral("  "));
    EXPECT_EQ(fitPanel(QStringLiteral("12.5"), 2), QStringLiteral("2.5"));
    EXPECT_EQ(fitPanel(QStringLiteral("1."), 1), QStringLiteral("1."));
    EXPECT_EQ(fitPreview(QStringLiteral("123"), 4), QStringLiteral("123"));
    EXPECT_EQ(fitPreview(QStringLiteral("12345"), 4), QStringLiteral("2345"));
    EXPECT_EQ(fitPreview(QStringLiteral("12 "), 4), QStringLiteral("12 "));
    EXPECT_EQ(fitPreview(QStringLiteral("1"), 0), QString());
}

TEST(DigitText, GlyphsAndFaces)
{
    // A blank is drawn with the glyph "!", while the minus and the digits stand for themselves.
    EXPECT_EQ(toGlyphs(QStringLiteral(" -1 ")), QStringLiteral("!-1!"));
    EXPECT_EQ(eights(3), QStringLiteral("888"));
    EXPECT_EQ(eights(-1), QString());
    EXPECT_EQ(fontFamilyForStyle(0), QStringLiteral("Q_DegitA"));
    EXPECT_EQ(fontFamilyForStyle(1), QStringLiteral("Q_DegitB"));
    EXPECT_EQ(fontFamilyForStyle(2), QStringLiteral("Q_DegitC"));
    // Styles outside 0 to 2 fall back to the face of style 0.
    EXPECT_EQ(fontFamilyForStyle(3), QStringLiteral("Q_DegitA"));
    EXPECT_EQ(fontFamilyForStyle(-1), QStringLiteral("Q_DegitA"));
}

// The kind of a value is decided by its stored type, not its content: the text "3" is no number
// here, although prepareText may still read it as one.
TEST(DigitText, NumberKinds)
{
    EXPECT_TRUE(isNumberValue(QVariant::fromValue<qint16>(3)));
    EXPECT_TRUE(isNumberValue(2.5));
    EXPECT_TRUE(isNumberValue(QVariant::fromValue<qint64>(-7)));
    EXPECT_FALSE(isNumberValue(QStringLiteral("3")));
    EXPECT_FALSE(isNumberValue(QVariant()));
    // A 16-bit number prepares like an int.
    EXPECT_EQ(prepareText(QVariant::fromValue<qint16>(-1), 0, 0, 0), QStringLiteral("-1"));
    EXPECT_EQ(prepareText(QVariant::fromValue<qint16>(-1), 3, 0, 0), QStringLiteral("0"));
}

} // namespace

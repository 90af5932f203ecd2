/*
 * Checks how the labels over the fare windows are numbered and how the board is set up at start.
 * The numbering is tested in two stages: ticketLabelPlan works out texts and font for a scheme
 * without a window, and numberTicketLabels then puts them on one. Expected texts are built with
 * toFullWidth, so its own test comes first. The later tests cover setting the fares to zero, the
 * defaults that must be in place before the options are applied, and where the console goes when
 * the board would cover it.
 */
#include "board/BoardSetup.h"
#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "settings/OptionStore.h"

#include <QFontInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

QString fw(const char* ascii)
{
    return toFullWidth(QString::fromLatin1(ascii));
}

// The texts of labels 1 to 12 in order; the hidden label 0 is left out.
QStringList labelTexts(DisplayBoardWindow& f)
{
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        out << f.ticketLabel(k)->text();
    return out;
}

// The full-width texts for a run of numbers, both ends included. With pad, numbers below 10 get a
// leading zero, so 0 to 11 runs from ００ and ０１ to １０ and １１.
QStringList numbers(int from, int to, bool pad)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << toFullWidth(pad && n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n));
    return out;
}

} // namespace

TEST(LabelRow, fullWidthDigits)
{
    EXPECT_EQ(toFullWidth(QStringLiteral("0123456789")), QStringLiteral("０１２３４５６７８９"));
    // The space widens to the ideographic space U+3000, while characters that are not ASCII stay
    // as they are.
    EXPECT_EQ(toFullWidth(QStringLiteral("な し")), QStringLiteral("な\u3000し"));
}

TEST(LabelRow, planForEveryScheme)
{
    struct Case {
        qint16 scheme;
        qint16 pad;
        const char16_t* label1; // nullptr: left as it was
        // The labels after it count on from here: with 1, label 2 shows 1 and label 12 shows 11;
        // with 2, each label shows its own number.
        int from; // number of label 2 (0: labels 2..12 untouched)
        const char16_t* family;
        qreal size;
    };
    const Case cases[] = {
        {0, 0, u"１", 2, u"Q_Num5", 14},
        {0, 1, u"０１", 2, u"Q_Num5", 14},
        {1, 0, u"０", 1, u"Q_Num5", 14},
        {1, 1, u"００", 1, u"Q_Num5", 14},
        {2, 0, u"な し", 1, u"ＭＳ Ｐゴシック", 13},
        {3, 0, u"な し", 2, u"ＭＳ Ｐゴシック", 13},
        {4, 0, u"無 券", 1, u"ＭＳ Ｐゴシック", 13},
        {5, 1, u"無 券", 2, u"ＭＳ Ｐゴシック", 13},
        {6, 0, u"券なし", 1, u"ＭＳ Ｐゴシック", 13},
        {7, 0, u"券なし", 2, u"ＭＳ Ｐゴシック", 13},
        {8, 0, u"券無し", 1, u"ＭＳ Ｐゴシック", 13},
        {9, 0, u"券無し", 2, u"ＭＳ Ｐゴシック", 13},
        {10, 0, u"", 1, u"ＭＳ Ｐゴシック", 14},
        {11, 1, u"", 2, u"ＭＳ Ｐゴシック", 14},
        {12, 0, u"", 0, u"ＭＳ Ｐゴシック", 14},
        {-1, 0, nullptr, 0, u"Q_Num5", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        const TicketLabelPlan plan = ticketLabelPlan(c.scheme, c.pad);
        // An absent text and an empty one are different things: absent leaves the label as it was,
        // empty blanks it. Scheme 12 blanks label 1 and leaves the others alone, while -1 touches
        // no text at all.
        if (c.label1)
            EXPECT_EQ(plan.text[1], QString::fromUtf16(c.label1));
        else
            EXPECT_FALSE(plan.text[1].has_value());
        for (int k = 2; k <= 12; ++k) {
            if (c.from == 0) {
                EXPECT_FALSE(plan.text[k].has_value()) << k;
            } else {
                // The label number shifted to the scheme's start: for scheme 1, label 5 shows 1 +
                // 5 - 2 = 4.
                const int n = c.from + k - 2;
                EXPECT_EQ(plan.text[k],
                    toFullWidth(c.pad && n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n)))
                    << k;
            }
        }
        EXPECT_EQ(plan.label1Family, QString::fromUtf16(c.family));
        EXPECT_EQ(plan.label1PointSize, c.size);
    }
}

TEST(LabelRow, designLabelsAreBoldNumeralsCentredAndTransparent)
{
    DisplayBoardWindow f;
    EXPECT_EQ(labelTexts(f), numbers(1, 12, false));
    for (int k = 1; k <= 12; ++k) {
        const QLabel* l = f.ticketLabel(k);
        EXPECT_EQ(l->font().family(), QStringLiteral("Q_Num5"));
        // The design size is 14.25 pt, but a numbering scheme gives label 1 14 pt, so after the
        // first numbering it is slightly smaller than its neighbours.
        EXPECT_EQ(l->font().pointSizeF(), 14.25);
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(l->autoFillBackground());
    }
}

TEST(LabelRow, schemesOnTheWindow)
{
    DisplayBoardWindow f;
    QLabel* first = f.ticketLabel(1);

    f.numberTicketLabels(0, 0);
    EXPECT_EQ(labelTexts(f), numbers(1, 12, false));
    EXPECT_EQ(first->font().family(), QStringLiteral("Q_Num5"));
    EXPECT_EQ(first->font().pointSizeF(), 14);

    f.numberTicketLabels(1, 1);
    // Scheme 1 starts the row at zero, and the padding reaches label 1 as well as the rest.
    EXPECT_EQ(labelTexts(f), numbers(0, 11, true));

    f.numberTicketLabels(3, 0);
    EXPECT_EQ(labelTexts(f), QStringList {QStringLiteral("な し")} + numbers(2, 12, false));
    EXPECT_EQ(first->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(first->font().pointSizeF(), 13);

    f.numberTicketLabels(10, 0);
    EXPECT_EQ(labelTexts(f), QStringList {QString()} + numbers(1, 11, false));
    EXPECT_EQ(first->font().pointSizeF(), 14);

    // Back from a word to numbers: label 1 gets its numeral face and size again.
    f.numberTicketLabels(2, 0);
    f.numberTicketLabels(0, 0);
    EXPECT_EQ(first->text(), fw("1"));
    EXPECT_EQ(first->font().family(), QStringLiteral("Q_Num5"));
    EXPECT_EQ(first->font().pointSizeF(), 14);
    // Only label 1 ever changes font.
    for (int k = 2; k <= 12; ++k) {
        EXPECT_EQ(f.ticketLabel(k)->font().family(), QStringLiteral("Q_Num5"));
        EXPECT_EQ(f.ticketLabel(k)->font().pointSizeF(), 14.25);
    }
}

TEST(LabelRow, faceNamesResolveToInstalledFaces)
{
    DisplayBoardWindow f; // registers the substitutions
    QFont num(QStringLiteral("Q_Num5"));
    // QFontInfo tells the face that is really used, where QFont would repeat the name asked for.
    // The test therefore needs IPAPGothic installed.
    EXPECT_EQ(QFontInfo(num).family(), QStringLiteral("IPAPGothic"));
    QFont word(QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(QFontInfo(word).family(), QStringLiteral("IPAPGothic"));
}

TEST(LabelRow, errorTextOfTheLabelRow)
{
    // Code and message stand in the text as given; the lines are parted by \r\n, and none follows
    // the module line.
    EXPECT_EQ(ticketLabelErrorText(7, QStringLiteral("メモリが不足しています。")),
        QStringLiteral("エラーです！\r\n\r\nコード：7\r\n\r\n内容：メモリが不足しています。\r\n\r\n"
                       "モジュール：IniIO-SeirikenNumSet( )"));
}

TEST(BoardStartUp, clearFareDigitsAndFirstRunDefaults)
{
    DisplayBoardWindow f;
    for (int k = 1; k <= 12; ++k)
        f.fareDigit(k)->setValue(100 + k);
    f.fareDigit(0)->setValue(7);
    // Sets the number 0 in windows 1 to 12. That differs from the window's clearDisplay, which
    // leaves them an empty string and so dark.
    clearFareWindows(f);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(f.fareDigit(k)->value(), QVariant(0)) << k;
    EXPECT_EQ(f.fareDigit(0)->value(), QVariant(7)); // the hidden member is not part of the row

    OptionStore store;
    // Switch, colours and pictures are first set to something other than the defaults, so each has
    // to be put back for the checks below to pass.
    store.ticketNumbers.shown = OptionValues::Check::Unchecked;
    store.ticketNumbers.colours = {1, 2, 3};
    f.artwork(1) = QImage(10, 10, QImage::Format_RGB32);
    f.setPicture(QImage(5, 5, QImage::Format_RGB32));
    int setPropCalls = 0;
    // The callback stands for applying the options. It has to run once, from inside
    // applyBoardDefaults and after the store is filled, or the options would be applied from the
    // old values.
    applyBoardDefaults(store, f, [&] {
        ++setPropCalls;
        EXPECT_EQ(store.ticketNumbers.shown,
            OptionValues::Check::Checked); // defaults are in place before the options are applied
    });
    EXPECT_EQ(setPropCalls, 1);
    EXPECT_EQ(store.ticketNumbers.shown, OptionValues::Check::Checked);
    for (qint32 c : store.ticketNumbers.colours)
        EXPECT_EQ(c, 0x0080FF80);
    EXPECT_EQ(f.picture(), f.artwork(0));
    // QImage compares by content, so the small picture put in slot 1 has to be gone and the three
    // slots have to look alike.
    EXPECT_EQ(f.artwork(1), f.artwork(0));
    EXPECT_EQ(f.artwork(2), f.artwork(0));
    EXPECT_EQ(f.artwork(0).size(), QSize(497, 260));
}

// The console kept out from under the display window at start-up: a 1280 x 1024 area, the board
// at its design size (497 x 260) and the console narrow (359 x 262) or wide (600 x 262).
TEST(ConsolePlacement, AConsoleUnderTheBoardGoesBesideIt)
{
    const QRect area(0, 0, 1280, 1024);
    const QSize narrow(359, 262);
    const QSize wide(600, 262);
    // The console is moved when its top edge lies wholly under the board. The right side is tried
    // first: from (120, 40) beside a board at 100 it goes to 100 + 497 = 597 and keeps its y.
    // Without room there it goes below, with x held inside the area: 1297 - 359 = 938 instead of
    // 950. If neither fits, it takes the area's bottom-right corner, 600 - 359 = 241 and 400 - 262
    // = 138.
    const struct {
        const char* what;
        // The wide console at (0, 0) reaches to 600, past the board's 497, so part of its top edge
        // can still be grabbed and it stays. At y 260 it begins on the first row below the board
        // and is not covered at all.
        QRect console, board, area;
        QPoint expected;
    } cases[] = {
        {"both at (0, 0): to the right of the board", {{0, 0}, narrow}, {0, 0, 497, 260}, area, {497, 0}},
        {"under a board that was moved", {{120, 40}, narrow}, {100, 30, 497, 260}, area, {597, 40}},
        {"no room on the right: below", {{900, 0}, narrow}, {800, 0, 497, 260}, QRect(0, 0, 1297, 1024),
            {900, 260}},
        {"no room on the right, x kept in the area", {{950, 0}, narrow}, {800, 0, 520, 260},
            QRect(0, 0, 1297, 1024), {938, 260}},
        {"no room right or below: the first-run corner", {{0, 0}, narrow}, {0, 0, 497, 260},
            QRect(0, 0, 600, 400), {241, 138}},
        {"top edge sticks out on the right: stays", {{0, 0}, wide}, {0, 0, 497, 260}, area, {0, 0}},
        {"top edge below the board: stays", {{0, 260}, narrow}, {0, 0, 497, 260}, area, {0, 260}},
        {"overlapping only in part: stays", {{300, 100}, narrow}, {0, 0, 497, 260}, area, {300, 100}},
        {"apart: stays", {{900, 700}, narrow}, {0, 0, 497, 260}, area, {900, 700}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(consoleBesideBoard(c.console, c.board, c.area), c.expected) << c.what;
}

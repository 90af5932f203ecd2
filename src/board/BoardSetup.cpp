/*
 * Works out what the ticket labels say, prepares the panel's fonts, sets first-run values and
 * finds a place for the console. ticketLabelPlan() and consoleBesideBoard() only compute results
 * and touch no widget, while the other helpers act on the board or store they are given. Label
 * texts pass through labelNumber() and toFullWidth() on their way into a plan.
 */
#include "board/BoardSetup.h"

#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "platform/Fonts.h"
#include "settings/OptionStore.h"

#include <QFont>
#include <algorithm>

namespace {

// Label 1's word for schemes 2..9; blank for 10, 11 and any other scheme of 2 and above.
QString label1Word(qint16 scheme)
{
    switch (scheme) {
    case 2:
    case 3:
        return QStringLiteral("な し");
    case 4:
    case 5:
        return QStringLiteral("無 券");
    case 6:
    case 7:
        return QStringLiteral("券なし");
    case 8:
    case 9:
        return QStringLiteral("券無し");
    default:
        return QString();
    }
}

// Padding comes before widening: 7 becomes "07" and then two full-width digits, while 10 has two
// digits already and is only widened.
QString labelNumber(int n, qint16 zeroPad)
{
    QString digits = QString::number(n);
    if (zeroPad != 0 && digits.size() < 2) digits.prepend(QLatin1Char('0'));
    return toFullWidth(digits);
}

} // namespace

QString toFullWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The space needs its own case, since its full-width form does not lie at the common
        // offset. The others shift by 0xFEE0: '0' goes from 0x30 to 0xFF10.
        if (u == u' ')
            c = QChar(u'\u3000');
        else if (u >= 0x21 && u <= 0x7E)
            c = QChar(char16_t(u + 0xFEE0));
    }
    return out;
}

TicketLabelPlan ticketLabelPlan(qint16 scheme, qint16 zeroPad)
{
    TicketLabelPlan plan;
    if (scheme < 2) {
        plan.label1Family = QString::fromUtf16(kLabelNumeralFace);
    } else {
        plan.label1Family = QString::fromUtf16(kLabelWordFace);
        // For scheme 10 and up this is an empty string and not nullopt, so label 1 is blanked
        // rather than left as it was.
        plan.text[1] = label1Word(scheme);
    }

    int first = 0; // first label numbered
    int offset = 0; // label k shows k - offset
    if (scheme == 0) {
        first = 1;
    } else if (scheme == 1) {
        first = 1;
        offset = 1;
    } else if (scheme >= 2 && scheme <= 11) {
        // Label 1 holds the word, so numbering starts at label 2. Even schemes shift by one:
        // scheme 4 writes 1 to 11 into labels 2 to 12, scheme 5 writes 2 to 12.
        first = 2;
        offset = (scheme % 2 == 0) ? 1 : 0;
    }
    // A negative scheme, or one above 11, leaves first at 0 and so sets no number.
    if (first != 0) {
        for (int k = first; k <= 12; ++k)
            plan.text[k] = labelNumber(k - offset, zeroPad);
    }

    plan.label1PointSize = (scheme >= 2 && scheme <= 9) ? 13 : 14;
    return plan;
}

QString ticketLabelErrorText(int number, const QString& description)
{
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("エラーです！") + crlf2 + QStringLiteral("コード：") + QString::number(number)
        + crlf2 + QStringLiteral("内容：") + description + crlf2
        + QStringLiteral("モジュール：IniIO-SeirikenNumSet( )");
}

void registerPanelFonts()
{
    registerFontSubstitutes();
    // "Q_Num5": the labels' numerals are full-width digits, which among our faces only the IPA
    // faces carry. The proportional face sets them narrow, so "１０" reads as one number, and
    // drawn bold they read as a numeral display face.
    const QString face = QString::fromUtf16(kLabelNumeralFace);
    // Order counts: substitutes are tried in turn, so the proportional face comes before the
    // fixed-width one.
    for (const QString& sub : {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}) {
        if (!QFont::substitutes(face).contains(sub)) QFont::insertSubstitution(face, sub);
    }
}

void numberTicketLabels(DisplayBoardWindow& board, qint16 scheme, qint16 zeroPad)
{
    board.numberTicketLabels(scheme, zeroPad);
}

void clearFareWindows(DisplayBoardWindow& board)
{
    for (int k = 1; k <= 12; ++k)
        board.fareDigit(k)->setValue(0);
}

void applyBoardDefaults(
    OptionStore& store, DisplayBoardWindow& board, const std::function<void()>& applyOptions)
{
    store.ticketNumbers.shown = OptionValues::Check::Checked;
    for (qint32& colour : store.ticketNumbers.colours)
        colour = 0x0080FF80;
    board.setPicture(board.artwork(0));
    // Holder 0 is the source for the window and both other holders, so it must have its picture
    // before this runs.
    board.artwork(1) = board.artwork(0);
    board.artwork(2) = board.artwork(0);
    // Called last so that it finds the values just stored; an empty function is skipped.
    if (applyOptions) applyOptions();
}

// With the board (497 x 260) and a 300 x 400 console both at (0, 0) in a 1920 x 1080 area, the
// console goes to (497, 0).
QPoint consoleBesideBoard(const QRect& console, const QRect& board, const QRect& area)
{
    const QRect topEdge(console.topLeft(), QSize(console.width(), 1));
    if (console.isEmpty() || !board.contains(topEdge)) return console.topLeft();
    // y (or x) kept as it was where the area allows, so the console moves only sideways (or down).
    const auto within = [](int at, int length, int low, int high) {
        // The last position that fits is high + 1 - length. If the length exceeds the area, low
        // wins and the contains() test afterwards turns the place down.
        return std::max(low, std::min(at, high + 1 - length));
    };
    const QRect right(
        QPoint(board.right() + 1, within(console.top(), console.height(), area.top(), area.bottom())),
        console.size());
    if (area.contains(right)) return right.topLeft();
    const QRect below(
        QPoint(within(console.left(), console.width(), area.left(), area.right()), board.bottom() + 1),
        console.size());
    if (area.contains(below)) return below.topLeft();
    return {area.right() + 1 - console.width(), area.bottom() + 1 - console.height()};
}

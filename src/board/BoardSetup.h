#pragma once
// The label row and the start-up helpers of the display window: the ticket-number numbering
// schemes, clearing the fare windows, the first-run panel defaults and keeping the console out
// from under the display window.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

class DisplayBoardWindow;
class OptionStore;

// The numeral face of the labels and the face of label 1's words.
inline constexpr char16_t kLabelNumeralFace[] = u"Q_Num5";
inline constexpr char16_t kLabelWordFace[] = u"ＭＳ Ｐゴシック";
// Design size of every label (bold).
inline constexpr qreal kLabelDesignPointSize = 14.25;

// What one numbering scheme writes into labels 1..12 (index 0 unused). A label whose text is
// nullopt keeps what it showed; only label 1 changes font.
struct TicketLabelPlan {
    std::array<std::optional<QString>, 13> text;
    QString label1Family;
    qreal label1PointSize = 14;
};

// Schemes 0..11 in the order the options list them; zeroPad non-zero pads one-digit numbers to
// two digits. Numbers come out in full-width digits. Any other scheme numbers no label.
TicketLabelPlan ticketLabelPlan(qint16 scheme, qint16 zeroPad);

// ASCII digits (and the rest of printable ASCII) to their full-width forms.
QString toFullWidth(const QString& text);

// Text of the label row's error message (title "エラー！").
QString ticketLabelErrorText(int number, const QString& description);

// Registers the face substitutions the panel needs: "Q_Num5" (a bold numeral face with
// full-width digits) and the Windows Japanese face names. Safe to call more than once.
void registerPanelFonts();

// Writes scheme's labels into board (its numberTicketLabels does the same).
void numberTicketLabels(DisplayBoardWindow& board, qint16 scheme, qint16 zeroPad);
// The twelve fare windows show 0.
void clearFareWindows(DisplayBoardWindow& board);
// First-run values: labels shown, the three label colours light green 0x0080FF80, the built-in
// picture for the window and all three holders; then applyOptions.
void applyBoardDefaults(
    OptionStore& store, DisplayBoardWindow& board, const std::function<void()>& applyOptions);

// Where the console goes at start-up so that the display window does not hide it. console and
// board are the windows' frames, area the screen's available area. The console is under the
// display window when the display window covers the whole of its top edge (where it is taken
// by the mouse), as a settings file cut short leaves both at (0, 0): then it goes beside the
// display window, to its right if it fits in the area there, else below it, else to the
// area's bottom-right corner (its first-run place). Otherwise it stays where it is
// (console.topLeft()).
QPoint consoleBesideBoard(const QRect& console, const QRect& board, const QRect& area);

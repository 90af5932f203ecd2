#pragma once
// The label row and the start-up helpers of the display window: the ticket-number numbering
// schemes, clearing the fare windows and the first-run panel defaults.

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

// Schemes 0..11 as listed in the options (ticketNumbers.scheme); zeroPad non-zero pads one-digit numbers to
// two digits. Numbers come out in full-width digits. Any other scheme numbers no label.
TicketLabelPlan ticketLabelPlan(qint16 scheme, qint16 zeroPad);

// ASCII digits (and the rest of printable ASCII) to their full-width forms.
QString toFullWidth(const QString& text);

// Text of the label row's error message (title "エラー！").
QString ticketLabelErrorText(int number, const QString& description);

// Registers the face substitutions the panel needs: "Q_Num5" (a bold numeral face with
// full-width digits) and the Windows Japanese face names. Safe to call more than once.
void registerPanelFonts();

// Writes scheme's labels into form (its numberTicketLabels does the same).
void numberTicketLabels(DisplayBoardWindow& form, qint16 scheme, qint16 zeroPad);
// The twelve fare windows show 0.
void clearFareWindows(DisplayBoardWindow& form);
// First-run values: labels shown, the three label colours light green 0x0080FF80, the built-in
// picture for the window and all three holders; then setProp (the applying of options).
void applyBoardDefaults(OptionStore& store, DisplayBoardWindow& form, const std::function<void()>& setProp);

#pragma once
// The display board's face: the simulated fare board's panel picture, twelve fare windows, the
// ticket-number label row above them, the hidden clock digits and the stop-name sign, and the
// board's behaviour (IFareBoard, display clear, the clock, the fare windows' double-click).
//
// Geometry is the board's design layout in twips converted to pixels (15 twips per pixel); the
// window's design size is 7455 x 3900 twips (497 x 260 px). DisplayBoardWindow owns its child
// controls; the window it lies in (its scale, full screen, the pointer, the drag on its edge and
// its menu) is BoardWindowFrame's, and its frames for the recording are BoardRenderer's.
//
// The board can be shown at any scale of its design size and full screen: every control is laid
// out again at the scale and paints itself at its new size (the digits' faces, the sign's dots,
// the labels' letters and the built-in artwork are drawn at that size, never enlarged from the
// small picture).

#include "board/BoardRenderer.h"
#include "board/BoardWindowFrame.h"
#include "fare/FarePorts.h"
#include "platform/SystemDialogs.h"
#include "settings/SettingsRecords.h"

#include <QImage>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QPainter;
class QTimer;
class IClock;
class FareDigit;
class StopNameSign;
class StopLamp;

class DisplayBoardWindow : public BoardWindowFrame, public IBoardRecordPort, public IFareBoard {
    Q_OBJECT
public:
    // Shows the digit's own settings dialog; returns 1 when the operator confirmed.
    using DigitDialog = std::function<int(FareDigit&)>;

    explicit DisplayBoardWindow(QWidget* parent = nullptr);
    ~DisplayBoardWindow() override;

    // --- controls -------------------------------------------------------------------------
    // fares windows 1..12; 0 is the hidden member of the array. nullptr outside 0..12.
    FareDigit* fareDigit(int i);
    // Clock digits 0 (hours) and 1 (minutes), hidden in this layout. nullptr outside 0..1.
    FareDigit* clockDigit(int j);
    StopNameSign* stopNameSign();
    // Ticket-number labels 1..12; 0 is hidden. nullptr outside 0..12.
    QLabel* ticketLabel(int i) const;
    // The clock timer: 1000 ms, stopped at start (nothing in this layout starts it).
    QTimer* clockTimer() const;
    // Stops the clock timer and blanks both clock digits.
    void stopClock();
    // Starts the clock timer again, but only while the clock digits are shown: hidden, as in
    // this layout, the clock stays stopped.
    void restartClockIfShown();
    // The stop button's lamp on a strip of the frame below the board, shown while the button is
    // in use (the board without it is exactly as it always was).
    StopLamp* stopLamp() const { return m_stopLamp; }
    void setStopLampShown(bool shown);
    bool isStopLampShown() const { return bottomStrip() > 0; }
    void setStopLampLit(bool lit);

    // Hidden picture holders: 0 the built-in panel, 1 and 2 the pictures of backlight ON1/ON2.
    QImage& artwork(int i);
    const QImage& artwork(int i) const;

    // The window's background picture, drawn unscaled from the top-left corner over the grey.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_renderer.picture(); }

    // Paints the board as it shows now (picture, fare windows, labels, sign) scaled to fit target
    // with its aspect kept, centred, cut to its rounded corners; what lies outside the board is
    // left as it is. Everything is drawn at the target size, so it is as sharp as the board on
    // the screen. Safe to call at any time, from paint events and timers of the UI thread.
    void renderBoard(QPainter& painter, const QRect& target) const;

    // --- behaviour ------------------------------------------------------------------------
    // Display clear: the stop name and every fare window go dark and the clock stops. The
    // ticket-number labels and the picture stay.
    void clearDisplay();
    // One clock tick: hours and minutes of the clock into clockDigit(0) and clockDigit(1).
    void onClockTick();
    // The fare windows' double-click rule: with userSet, digitDialogOpened() is emitted, the
    // digit's dialog shown and, when confirmed, its shift, fillZero and zeroMode copied to all
    // twelve fare windows (values kept); then digitDialogClosed().
    void onFareDigitDoubleClicked(int i);

    // --- replacements for tests (all optional) ----------------------------------------------
    // Replaces the digit dialog (default: the digit's showSettingsDialog()).
    void setDigitDialog(DigitDialog dialog) { m_digitDialog = std::move(dialog); }
    // The boxes the board shows (default: the system's, over the board). Not owned.
    void setDialogs(IDialogs& dialogs) { m_dialogs = &dialogs; }
    IDialogs& dialogs() const { return *m_dialogs; }
    // Clock read by the tick (default: the system clock). Not owned.
    void setClock(const IClock* clock);

    // --- the labels, as the board's options set them (BoardOptions) ------------------------
    // ticketLabel(1..12): visibility, text colour (0x00BBGGRR) and numbering scheme.
    void setLabelsVisible(bool visible);
    void setLabelColour(qint32 colour);
    void numberTicketLabels(qint16 scheme, qint16 zeroPad);

    // --- IBoardRecordPort --------------------------------------------------------------
    void saveBoardPosition(BoardPosition& info) override; // left/top in twips
    void restoreBoardPosition(const BoardPosition& info) override;
    DigitModes digitModes() const override;
    void restoreDigits(const DigitModes& modes, const OptionValues& asStored) override;

    // --- IFareBoard -----------------------------------------------------------------------
    void setFareValue(int slot, const QVariant& value) override;
    void resetFareWindow(int slot, bool allOn) override;
    qint16 prefixMode() const override;
    void setPrefixMode(qint16 mode) override;
    void setStopName(const QString& name) override;

signals:
    // A fare digit's settings dialog opens and closes: the console is not usable meanwhile.
    void digitDialogOpened();
    void digitDialogClosed();
    // A left click on the stop button's lamp.
    void stopLampClicked();

protected:
    void layoutControls(qreal scale, const QRect& board) override;
    void paintBoard(QPainter& painter, const QRect& board, bool cutCorners) override;
    void paintStrip(QPainter& painter, const QRect& strip) override;

private:
    // The controls, each with its design rectangle, in stacking order: the sign, the fare windows
    // 0..12, the clock digits, the ticket-number labels 0..12.
    void createSign();
    void createFareWindows();
    void createClockDigits();
    void createTicketLabels();
    // Each fare window's accessible name after the ticket-number label shown above it.
    void nameFareWindows();
    void showError(const QString& title, const QString& text);
    void applyLabelFonts(qreal scale);

    std::array<FareDigit*, 13> m_fareDigits {};
    std::array<FareDigit*, 2> m_clockDigits {};
    std::array<QLabel*, 13> m_ticketLabels {};
    StopNameSign* m_stopNameSign = nullptr;
    StopLamp* m_stopLamp = nullptr;
    QTimer* m_clockTimer = nullptr;
    std::array<QImage, 3> m_artwork;
    const IClock* m_clock = nullptr;
    DigitDialog m_digitDialog;
    SystemDialogs m_systemDialogs {this};
    IDialogs* m_dialogs = &m_systemDialogs;

    // Each control with its design rectangle (px at scale 1), in stacking order.
    BoardRenderer::Controls m_designRects;
    // The background picture and the board's frames for the recording.
    BoardRenderer m_renderer {m_designRects};
    // Design point sizes of the labels (label 1 follows its numbering scheme).
    std::array<qreal, 13> m_labelPointSize {};
};

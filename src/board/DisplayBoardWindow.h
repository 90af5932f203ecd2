#pragma once
// The display window: the simulated fare board. A borderless, rounded window showing its panel
// picture unscaled from the top-left corner, with twelve fare windows, the ticket-number label
// row above them, the hidden clock digits and the stop-name sign. Dragged by the left button
// anywhere on its own surface.
//
// Geometry is the board's design layout in twips converted to pixels (15 twips per pixel); the
// window's design size is 7455 x 3900 twips (497 x 260 px). DisplayBoardWindow owns its child controls.

#include "BoardTargets.h"
#include "FarePorts.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QTimer;
class IClock;
class FareDigit;
class StopNameSign;

class DisplayBoardWindow : public QWidget, public IBoardTargets, public IFareBoard {
    Q_OBJECT
public:
    static constexpr int kDesignWidthTwips = 7455;
    static constexpr int kDesignHeightTwips = 3900;
    static constexpr int kCornerEllipse = 12; // px, width and height of the corner ellipse

    // Shows the digit's own settings dialog; returns 1 when the operator confirmed.
    using DigitDialog = std::function<int(FareDigit&)>;
    // Message box with the error icon and an OK button: title, text.
    using ErrorBox = std::function<void(const QString& title, const QString& text)>;

    explicit DisplayBoardWindow(QWidget* parent = nullptr);
    ~DisplayBoardWindow() override;

    // --- controls -------------------------------------------------------------------------
    // fares windows 1..12; 0 is the hidden member of the array. nullptr outside 0..12.
    FareDigit* fareDigit(int i) override;
    // Clock digits 0 (hours) and 1 (minutes), hidden in this layout. nullptr outside 0..1.
    FareDigit* clockDigit(int j) override;
    StopNameSign* stopNameSign() override;
    // Ticket-number labels 1..12; 0 is hidden. nullptr outside 0..12.
    QLabel* ticketLabel(int i) const;
    // The clock timer: 1000 ms, stopped at start (nothing in this layout starts it).
    QTimer* clockTimer() const;
    // Stops the clock timer and blanks both clock digits.
    void stopClock();
    // Starts the clock timer again, but only while the clock digits are shown: hidden, as in
    // this layout, the clock stays stopped.
    void restartClockIfShown();
    // Hidden picture holders: 0 the built-in panel, 1 and 2 the pictures of backlight ON1/ON2.
    QImage& artwork(int i);
    const QImage& artwork(int i) const;

    // The window's background picture, drawn unscaled from the top-left corner over the grey.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    // Clean-up hook called while the program closes. The region belongs to the window and is
    // released with it, so nothing is released here.
    void releaseRegion();
    // Cuts the window to a rounded rectangle over its current client size, corner ellipse
    // 12 x 12 px.
    void applyRoundedRegion();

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
    // Replaces the window move started by a left press (default: the platform's system move).
    void setSystemMove(std::function<void()> move) { m_systemMove = std::move(move); }
    // Replaces the error message box (default: a modal QMessageBox::critical).
    void setErrorBox(ErrorBox box) { m_errorBox = std::move(box); }
    const ErrorBox& errorBox() const { return m_errorBox; }
    // Clock read by the tick (default: the system clock). Not owned.
    void setClock(const IClock* clock);

    // --- IBoardTargets --------------------------------------------------------------------
    void setLabelsVisible(bool visible) override;
    void setLabelColour(qint32 colour) override; // 0x00BBGGRR
    void numberTicketLabels(qint16 scheme, qint16 zeroPad) override;
    void saveBoardPosition(BoardPosition& info) override; // left/top in twips
    void restoreBoardPosition(const BoardPosition& info) override;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showError(const QString& title, const QString& text);

    std::array<FareDigit*, 13> m_fareDigits {};
    std::array<FareDigit*, 2> m_clockDigits {};
    std::array<QLabel*, 13> m_ticketLabels {};
    StopNameSign* m_stopNameSign = nullptr;
    QTimer* m_clockTimer = nullptr;
    std::array<QImage, 3> m_artwork;
    QImage m_picture;
    const IClock* m_clock = nullptr;
    DigitDialog m_digitDialog;
    std::function<void()> m_systemMove;
    ErrorBox m_errorBox;
};

#pragma once
// The display window: the simulated fare board. A borderless, rounded window showing its panel
// picture unscaled from the top-left corner, with twelve fare windows, the ticket-number label
// row above them, the hidden clock digits and the stop-name sign. Dragged by the left button
// anywhere on its own surface.
//
// Geometry is the board's design layout in twips converted to pixels (15 twips per pixel); the
// window's design size is 7455 x 3900 twips (497 x 260 px). DisplayBoardWindow owns its child controls.
//
// The board can be shown at any scale of its design size and full screen: every control is laid
// out again at the scale and paints itself at its new size (the digits' faces, the sign's dots,
// the labels' letters and the built-in artwork are drawn at that size, never enlarged from the
// small picture). Full screen, the board is centred on black at the largest scale that fits.
// The right-click menu offers 等倍 to 4倍 and 全画面表示 (F11; Esc leaves it), followed by the
// actions other parts add to the window with QWidget::addAction.

#include "board/BoardRenderer.h"
#include "fare/FarePorts.h"
#include "platform/SystemDialogs.h"
#include "settings/BoardTargets.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPainter;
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
    // The smallest scale a drag on the window's edge shrinks it to; the menu's whole scales.
    static constexpr qreal kMinScale = 0.5;
    static constexpr int kMenuScales[] = {1, 2, 3, 4};
    // Full screen, the pointer hides after this long without moving.
    static constexpr int kPointerHideMs = 2000;

    // Shows the digit's own settings dialog; returns 1 when the operator confirmed.
    using DigitDialog = std::function<int(FareDigit&)>;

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
    const QImage& picture() const { return m_renderer.picture(); }

    // Cuts the window to a rounded rectangle over its current client size, corner ellipse
    // 12 x 12 px.
    void applyRoundedRegion();

    // --- size and full screen --------------------------------------------------------------
    // The design size, 497 x 260 px.
    static QSize designSize();
    // The scale that fits the design size into area (aspect kept); at least kMinScale.
    static qreal fitScale(const QSize& area);
    // The board's size at scale, rounded to whole pixels.
    static QSize scaledSize(qreal scale);
    // The scale of the window when not full screen (1 at start). Setting it resizes the window to
    // the scaled design size, keeps it on its screen's available area and lays the controls out
    // again; full screen, the new scale applies when full screen is left.
    qreal boardScale() const { return m_scale; }
    void setBoardScale(qreal scale);
    // The scale the board is drawn at now: boardScale(), or full screen the one that fits.
    qreal shownScale() const { return m_shownScale; }
    // Where the board lies in the window: the whole window, or full screen centred on black.
    QRect boardRect() const { return m_boardRect; }
    bool isBoardFullScreen() const { return m_fullScreen; }
    // Full screen on the screen the window is on, or back to the window's size and place.
    void setBoardFullScreen(bool fullScreen);
    // Whether the menu's whole scale fits on the available area of the window's screen.
    bool scaleFits(qreal scale) const;
    // Paints the board as it shows now (picture, fare windows, labels, sign) scaled to fit target
    // with its aspect kept, centred, cut to its rounded corners; what lies outside the board is
    // left as it is. Everything is drawn at the target size, so it is as sharp as the board on
    // the screen. Safe to call at any time, from paint events and timers of the UI thread.
    void renderBoard(QPainter& painter, const QRect& target) const;
    // The board's own actions (tests, other menus): 等倍..4倍 (0..3), 全画面表示 (4, F11) and
    // leaving full screen (5, Esc; not in the menu). nullptr for any other index.
    QAction* viewAction(int index) const;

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
    // The boxes the board shows (default: the system's, over the board). Not owned.
    void setDialogs(IDialogs& dialogs) { m_dialogs = &dialogs; }
    IDialogs& dialogs() const { return *m_dialogs; }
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
    // The operator chose a scale or full screen (menu, key, a drag on the edge): the choice can be
    // stored.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each fare window's accessible name after the ticket-number label shown above it.
    void nameFareWindows();
    void showError(const QString& title, const QString& text);
    void createViewActions();
    void layoutBoard();
    void applyLabelFonts();
    void keepOnScreen();
    void showPointer();
    // Which edges a press at pos takes for a resize (Qt::Edges; 0 none).
    int resizeEdgesAt(const QPoint& pos) const;

    std::array<FareDigit*, 13> m_fareDigits {};
    std::array<FareDigit*, 2> m_clockDigits {};
    std::array<QLabel*, 13> m_ticketLabels {};
    StopNameSign* m_stopNameSign = nullptr;
    QTimer* m_clockTimer = nullptr;
    std::array<QImage, 3> m_artwork;
    const IClock* m_clock = nullptr;
    DigitDialog m_digitDialog;
    std::function<void()> m_systemMove;
    SystemDialogs m_systemDialogs {this};
    IDialogs* m_dialogs = &m_systemDialogs;

    // Each control with its design rectangle (px at scale 1), in stacking order.
    BoardRenderer::Controls m_designRects;
    // The background picture and the board's frames for the recording.
    BoardRenderer m_renderer {m_designRects};
    // Design point sizes of the labels (label 1 follows its numbering scheme).
    std::array<qreal, 13> m_labelPointSize {};
    qreal m_scale = 1.0;
    qreal m_shownScale = 1.0;
    QRect m_boardRect;
    bool m_fullScreen = false;
    QRect m_normalGeometry;
    std::array<QAction*, 6> m_viewActions {};
    QTimer* m_pointerTimer = nullptr;
    int m_resizeEdges = 0;
    QPoint m_resizeStart;
    qreal m_resizeStartScale = 1.0;
};

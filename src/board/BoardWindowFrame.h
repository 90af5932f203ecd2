#pragma once
// The display board's window: a borderless, rounded window of the board's design size at a
// scale, or full screen with the board centred on black. It knows nothing of what the board
// shows: the board lays its controls out in layoutControls and paints its background in
// paintBoard, both given where the board lies and at what scale.
//
// The right-click menu offers 等倍 to 4倍 and 全画面表示 (F11; Esc leaves it), followed by the
// actions other parts add to the window with QWidget::addAction. A left press on the window's
// own surface moves it; near the right or bottom edge it drags the scale. Full screen, the
// pointer hides after kPointerHideMs without moving.

#include "board/BoardGeometry.h"

#include <QWidget>
#include <array>
#include <functional>
#include <utility>

class QAction;
class QPainter;
class QTimer;

class BoardWindowFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidthTwips = boardgeometry::kDesignWidthTwips;
    static constexpr int kDesignHeightTwips = boardgeometry::kDesignHeightTwips;
    static constexpr int kCornerEllipse = boardgeometry::kCornerEllipse;
    // The smallest scale a drag on the window's edge shrinks it to; the menu's whole scales.
    static constexpr qreal kMinScale = boardgeometry::kMinScale;
    static constexpr int kMenuScales[] = {1, 2, 3, 4};
    // Full screen, the pointer hides after this long without moving.
    static constexpr int kPointerHideMs = 2000;

    explicit BoardWindowFrame(QWidget* parent = nullptr);
    ~BoardWindowFrame() override;

    // The design size, 497 x 260 px.
    static QSize designSize() { return boardgeometry::designSize(); }
    // The scale that fits the design size into area (aspect kept); at least kMinScale.
    static qreal fitScale(const QSize& area, int strip = 0) { return boardgeometry::fitScale(area, strip); }
    // The board's size at scale, rounded to whole pixels.
    static QSize scaledSize(qreal scale, int strip = 0) { return boardgeometry::scaledSize(scale, strip); }

    // Cuts the window to a rounded rectangle over its current client size, corner ellipse
    // 12 x 12 px at the scale; full screen, no cut (the board's corners are painted).
    void applyRoundedRegion();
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
    // The board's own actions (tests, other menus): 等倍..4倍 (0..3), 全画面表示 (4, F11) and
    // leaving full screen (5, Esc; not in the menu). nullptr for any other index.
    QAction* viewAction(int index) const;

    // The window's place, its outer frame's top-left corner; full screen, the place it goes
    // back to.
    QPoint windowPlace() const;
    void setWindowPlace(const QPoint& at);

    // A strip of stripPx px (at scale 1) added below the board, which the window grows by at
    // every scale and full screen (0: none, the window exactly the board). paintStrip paints it.
    void setBottomStrip(int stripPx);
    int bottomStrip() const { return m_strip; }
    // Where the strip lies in the window now (empty without one).
    QRect stripRect() const;

    // Replaces the window move started by a left press (default: the platform's system move).
    void setSystemMove(std::function<void()> move) { m_systemMove = std::move(move); }

signals:
    // The operator chose a scale or full screen (menu, key, a drag on the edge): the choice can be
    // stored.
    void viewChanged();

protected:
    // Lays the board's controls out at scale, the board lying at board in the window.
    virtual void layoutControls(qreal scale, const QRect& board);
    // Paints the board's background over board; with cutCorners cut to its rounded outline.
    virtual void paintBoard(QPainter& painter, const QRect& board, bool cutCorners);
    // Paints the strip below the board (see setBottomStrip).
    virtual void paintStrip(QPainter& painter, const QRect& strip);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createViewActions();
    void layoutBoard();
    void keepOnScreen();
    void showPointer();
    // Which edges a press at pos takes for a resize (Qt::Edges; 0 none).
    int resizeEdgesAt(const QPoint& pos) const;
    // The scale a drag on the edges reaches at the pointer's global position.
    qreal dragScale(const QPoint& global) const;

    std::function<void()> m_systemMove;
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
    int m_strip = 0;
};

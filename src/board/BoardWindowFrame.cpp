/*
 * Keeps the frameless board window at a fixed aspect while it is scaled, dragged, given a strip
 * below or shown full screen. m_scale is the windowed scale and survives full screen; m_shownScale
 * and m_boardRect describe what is laid out now. Size changes end in layoutBoard(), which derives
 * both, has the controls placed, renews the mask and ticks the menu. The setters are silent:
 * viewChanged() is emitted by the view actions and at the end of an edge drag.
 */
#include "board/BoardWindowFrame.h"

#include "platform/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

// How near the right or bottom edge a press starts a resize, px.
constexpr int kResizeGrip = 8;

} // namespace

BoardWindowFrame::BoardWindowFrame(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    resize(designSize());
    // A hidden widget gets its resize event only when shown, so the board rectangle is set by hand
    // until then.
    m_boardRect = rect();
    m_pointerTimer = new QTimer(this);
    m_pointerTimer->setSingleShot(true);
    m_pointerTimer->setTimerType(Qt::PreciseTimer);
    m_pointerTimer->setInterval(kPointerHideMs);
    connect(m_pointerTimer, &QTimer::timeout, this, [this] {
        if (m_fullScreen) setCursor(Qt::BlankCursor);
    });
    // Without tracking, moves arrive only with a button down, and the resize cursors would not
    // appear on hovering.
    setMouseTracking(true);
    // layoutBoard() uses these actions without a null check, so they must exist before the first
    // layout.
    createViewActions();
}

BoardWindowFrame::~BoardWindowFrame() = default;

// These empty bodies are the frame's defaults: layoutBoard() calls this one, paintEvent() the two
// below.
void BoardWindowFrame::layoutControls(qreal, const QRect&) { }

void BoardWindowFrame::paintBoard(QPainter&, const QRect&, bool) { }

void BoardWindowFrame::paintStrip(QPainter&, const QRect&) { }

void BoardWindowFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_fullScreen) p.fillRect(rect(), Qt::black);
    // Corners are cut in the painting only in full screen; in a window the mask cuts them.
    paintBoard(p, m_boardRect, m_fullScreen);
    if (m_strip > 0) paintStrip(p, stripRect());
}

void BoardWindowFrame::setBottomStrip(int stripPx)
{
    stripPx = std::max(0, stripPx);
    if (stripPx == m_strip) return;
    m_strip = stripPx;
    // Full screen the window's size is fixed, so a strip makes the board smaller instead of the
    // window taller.
    if (m_fullScreen) {
        layoutBoard();
        return;
    }
    resize(scaledSize(m_scale, m_strip));
    keepOnScreen();
    // Called even after resize(), which sends no event at once while the window is hidden.
    layoutBoard();
}

QRect BoardWindowFrame::stripRect() const
{
    if (m_strip <= 0) return {};
    // Taken as a difference of rounded heights so that board and strip fill the window exactly. At
    // scale 1.0055 with a 40 px strip, 302 - 261 gives 41, where rounding the strip alone would
    // give 40 and leave a row bare.
    const int height = scaledSize(m_shownScale, m_strip).height() - m_boardRect.height();
    return {m_boardRect.left(), m_boardRect.bottom() + 1, m_boardRect.width(), height};
}

void BoardWindowFrame::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press that a control passed on (it has no use for it) does not move the window.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
    if (const int edges = resizeEdgesAt(event->position().toPoint())) {
        m_resizeEdges = edges;
        // Position and scale at the press are kept, so each move is measured from the start and
        // rounding does not add up.
        m_resizeStart = event->globalPosition().toPoint();
        m_resizeStartScale = m_scale;
        return;
    }
    if (m_fullScreen) return;
    // A set m_systemMove replaces the window system's own move, which otherwise takes over the
    // drag from here.
    if (m_systemMove)
        m_systemMove();
    else if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void BoardWindowFrame::applyRoundedRegion()
{
    if (m_fullScreen) {
        // Full screen the window is the whole screen; the board's corners are painted.
        clearMask();
        update();
        return;
    }
    const int w = width();
    const int h = height();
    // The ellipse follows the scale, 24 px at scale 2; at least 2 keeps e / 2 from becoming 0.
    const int e = std::max(2, qRound(kCornerEllipse * m_scale));
    // Two crossing rectangles cover all but the corner squares, and four ellipses round those off.
    // The window's full size is used, so with a strip the lower corners are the strip's.
    QRegion region(e / 2, 0, w - e, h);
    region += QRegion(0, e / 2, w, h - e);
    region += QRegion(0, 0, e, e, QRegion::Ellipse);
    region += QRegion(w - e, 0, e, e, QRegion::Ellipse);
    region += QRegion(0, h - e, e, e, QRegion::Ellipse);
    region += QRegion(w - e, h - e, e, e, QRegion::Ellipse);
    setMask(region);
    update();
}

void BoardWindowFrame::setBoardScale(qreal scale)
{
    m_scale = std::max(kMinScale, scale);
    // In full screen the scale is only stored; it takes effect when the window returns to its
    // normal size.
    if (m_fullScreen) return;
    resize(scaledSize(m_scale, m_strip));
    keepOnScreen();
    layoutBoard();
}

bool BoardWindowFrame::scaleFits(qreal scale) const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen to measure, only scales up to the design size count as fitting.
    if (!s) return scale <= 1;
    const QSize area = s->availableGeometry().size();
    const QSize size = scaledSize(scale, m_strip);
    return size.width() <= area.width() && size.height() <= area.height();
}

void BoardWindowFrame::setBoardFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen) return;
    if (fullScreen) {
        // Saved before the geometry changes, as it is the only record of where the window goes
        // back to.
        m_normalGeometry = geometry();
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        // Set before setGeometry(), whose resize event may run layoutBoard() at once and must find
        // the full-screen state.
        m_fullScreen = true;
        clearMask();
        // Placed over the whole screen first, for systems without a window manager to do it.
        if (s) setGeometry(s->geometry());
        if (isVisible()) showFullScreen();
        // The filter sits on the application because moves over the controls go to them and not to
        // this window.
        qApp->installEventFilter(this);
        m_pointerTimer->start();
    } else {
        m_fullScreen = false;
        qApp->removeEventFilter(this);
        m_pointerTimer->stop();
        showPointer();
        if (isVisible()) showNormal();
        // Only the corner is restored. The size is computed anew, since scale or strip may have
        // changed during full screen.
        setGeometry(QRect(m_normalGeometry.topLeft(), scaledSize(m_scale, m_strip)));
        keepOnScreen();
    }
    layoutBoard();
    m_viewActions[4]->setChecked(m_fullScreen);
}

// In full screen this answers with the remembered windowed corner, and setWindowPlace() moves that
// corner without touching the screen.
QPoint BoardWindowFrame::windowPlace() const
{
    return m_fullScreen ? m_normalGeometry.topLeft() : windowplacement::frameCorner(*this);
}

void BoardWindowFrame::setWindowPlace(const QPoint& at)
{
    if (m_fullScreen)
        m_normalGeometry.moveTopLeft(at);
    else
        windowplacement::place(*this, at);
}

void BoardWindowFrame::keepOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || m_fullScreen) return;
    const QRect area = s->availableGeometry();
    // A window 994 px wide at x = 1500 on a 1920 px area moves to 926. If it is larger than the
    // area, the left and top edges win.
    const int x = std::max(area.left(), std::min(pos().x(), area.right() + 1 - width()));
    const int y = std::max(area.top(), std::min(pos().y(), area.bottom() + 1 - height()));
    if (QPoint(x, y) != pos()) move(x, y);
}

void BoardWindowFrame::layoutBoard()
{
    if (m_fullScreen) {
        // On a 1920 x 1080 screen with a 40 px strip the scale is min(1920 / 497, 1080 / 300) =
        // 3.6: the board is 1789 x 936 and starts at (65, 0), with 144 px below it for the strip.
        m_shownScale = fitScale(size(), m_strip);
        const QSize board = scaledSize(m_shownScale);
        // The board and its strip below it are centred together.
        const QSize frame = scaledSize(m_shownScale, m_strip);
        m_boardRect = QRect(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), board);
    } else {
        m_shownScale = m_scale;
        m_boardRect = QRect(QPoint(0, 0), scaledSize(m_scale));
    }
    layoutControls(m_shownScale, m_boardRect);
    applyRoundedRegion();
    for (int k = 0; k < 4; ++k) {
        // The comparison is exact, so a size reached by dragging ticks no entry unless it equals a
        // menu scale.
        m_viewActions[k]->setChecked(!m_fullScreen && m_scale == kMenuScales[k]);
    }
    update();
}

void BoardWindowFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBoard();
}

QAction* BoardWindowFrame::viewAction(int index) const
{
    return index >= 0 && index < int(m_viewActions.size()) ? m_viewActions[index] : nullptr;
}

void BoardWindowFrame::createViewActions()
{
    auto* group = new QActionGroup(this);
    const QString names[4]
        = {QStringLiteral("等倍"), QStringLiteral("2倍"), QStringLiteral("3倍"), QStringLiteral("4倍")};
    for (int k = 0; k < 4; ++k) {
        auto* a = new QAction(names[k], this);
        a->setCheckable(true);
        a->setChecked(k == 0);
        group->addAction(a);
        const int factor = kMenuScales[k];
        connect(a, &QAction::triggered, this, [this, factor] {
            // Full screen is left first, as setBoardScale() would otherwise only store the factor.
            setBoardFullScreen(false);
            setBoardScale(factor);
            emit viewChanged();
        });
        m_viewActions[k] = a;
    }
    auto* full = new QAction(QStringLiteral("全画面表示"), this);
    full->setCheckable(true);
    full->setShortcut(QKeySequence(Qt::Key_F11));
    full->setShortcutContext(Qt::WindowShortcut);
    connect(full, &QAction::triggered, this, [this](bool on) {
        setBoardFullScreen(on);
        emit viewChanged();
    });
    // Adding the action to the window makes its shortcut work without the menu being open.
    addAction(full);
    m_viewActions[4] = full;

    auto* leave = new QAction(this);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this, [this] {
        // Escape does nothing in a normal window, and no viewChanged() follows.
        if (!m_fullScreen) return;
        setBoardFullScreen(false);
        emit viewChanged();
    });
    addAction(leave);
    m_viewActions[5] = leave;
}

void BoardWindowFrame::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu menu(this);
    for (int k = 0; k < 4; ++k) {
        // Checked at each opening, because the screen or the strip may have changed since the last
        // one.
        m_viewActions[k]->setEnabled(scaleFits(kMenuScales[k]));
        menu.addAction(m_viewActions[k]);
    }
    menu.addAction(m_viewActions[4]);
    bool first = true;
    for (QAction* a : actions()) {
        // Actions added to the window from elsewhere follow after one separator; full screen is
        // already listed, and the Escape action has no text to show.
        if (a == m_viewActions[4] || a == m_viewActions[5]) continue;
        if (first) menu.addSeparator();
        first = false;
        menu.addAction(a);
    }
    // Full screen may have hidden the pointer, which the menu needs.
    showPointer();
    menu.exec(event->globalPos());
}

int BoardWindowFrame::resizeEdgesAt(const QPoint& pos) const
{
    if (m_fullScreen) return 0;
    int edges = 0;
    // Only the right and bottom edges grip, so the top-left corner stays put; on a 497 px width
    // the grip starts at x = 489.
    if (pos.x() >= width() - kResizeGrip) edges |= Qt::RightEdge;
    if (pos.y() >= height() - kResizeGrip) edges |= Qt::BottomEdge;
    return edges;
}

void BoardWindowFrame::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (m_resizeEdges == 0) {
        // With no drag under way only the cursor's shape changes. In full screen no edge is found
        // and the cursor is left to the hide timer.
        const int edges = resizeEdgesAt(pos);
        if (edges == int(Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges == Qt::RightEdge)
            setCursor(Qt::SizeHorCursor);
        else if (edges == Qt::BottomEdge)
            setCursor(Qt::SizeVerCursor);
        else if (!m_fullScreen)
            unsetCursor();
        return;
    }
    setBoardScale(dragScale(event->globalPosition().toPoint()));
}

qreal BoardWindowFrame::dragScale(const QPoint& global) const
{
    // The shape is kept: the edge dragged decides the scale, a corner the larger of both.
    const QPoint delta = global - m_resizeStart;
    // Pulling the right edge 100 px out from scale 1 gives 597 / 497 = 1.201. At a corner the
    // larger ratio counts, so the board shrinks only when both edges move inward.
    const QSize start = scaledSize(m_resizeStartScale, m_strip);
    const QSize d = boardgeometry::frameDesignSize(m_strip);
    qreal scale = 0;
    if (m_resizeEdges & Qt::RightEdge) scale = std::max(scale, qreal(start.width() + delta.x()) / d.width());
    if (m_resizeEdges & Qt::BottomEdge)
        scale = std::max(scale, qreal(start.height() + delta.y()) / d.height());
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect area = s->availableGeometry();
        // The limit is the room from the window's corner to the area's far edges, so growing does
        // not push the window off the screen.
        scale = std::min(scale, fitScale(QSize(area.right() + 1 - x(), area.bottom() + 1 - y()), m_strip));
    }
    return scale;
}

void BoardWindowFrame::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_resizeEdges != 0 && event->button() == Qt::LeftButton) {
        m_resizeEdges = 0;
        // Signalled once when the button is released, not for every step of the drag.
        emit viewChanged();
    }
}

void BoardWindowFrame::showPointer()
{
    // Only a blank cursor is reset, so a resize shape stays.
    if (cursor().shape() == Qt::BlankCursor) unsetCursor();
}

bool BoardWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Full screen: any movement over the board shows the pointer for another while.
    if (m_fullScreen && event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        showPointer();
        // Starting a running timer begins its interval again, so the pointer hides only after the
        // mouse has rested that long.
        m_pointerTimer->start();
    }
    return QWidget::eventFilter(watched, event);
}

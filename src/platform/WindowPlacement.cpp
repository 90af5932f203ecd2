/*
 * Places a window by its outer frame inside the free area of a screen. place() moves it at once
 * with the frame size known so far; if the window is visible but not yet exposed, a one-shot event
 * filter on its native window repeats the move at the first expose. Both moves go through
 * placeNow, which asks the corner function again with the current frame size.
 */
#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace windowplacement {

namespace {

// Waits on the window's native window for its first expose (the frame is known by then) and
// places the window again; it then removes itself.
class PlaceWhenExposed final : public QObject {
public:
    PlaceWhenExposed(QWidget& window, QWindow& handle)
        : QObject(&handle)
        , m_window(&window)
    {
        // Without Q_OBJECT the class shares QObject's meta-object, so findChild in place() tells
        // this object by its name alone: both strings must stay equal.
        setObjectName(QStringLiteral("placeWhenExposed"));
        handle.installEventFilter(this);
    }
    Corner corner;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* handle = static_cast<QWindow*>(watched);
            // Losing exposure sends an Expose event too; the filter keeps waiting until the window
            // really is exposed.
            if (handle->isExposed()) {
                handle->removeEventFilter(this);
                if (m_window) placeNow(*m_window, corner);
                // Deferred, because the object is still running its own eventFilter.
                deleteLater();
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;

public:
    static void placeNow(QWidget& window, const Corner& corner)
    {
        const QSize frame = window.frameGeometry().size();
        const QPoint wanted = corner(frame);
        const QPoint at = keptInside(wanted, frame, availableAreaFor(QRect(wanted, frame), window));
        // Moved even where it is: a window never moved is placed by the window manager.
        window.move(at);
    }
};

} // namespace

QPoint keptInside(const QPoint& wanted, const QSize& frame, const QRect& area)
{
    if (area.isEmpty()) return wanted;
    // right() is left + width - 1, hence the + 1. With an area from 0 to 1919, a frame 400 wide
    // wanted at 1800 goes to 1520; one 2000 wide gives -80, which max lifts to 0.
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

std::optional<QPoint> clearedBelow(
    const QRect& window, const QRect& otherBefore, const QRect& otherNow, const QRect& area)
{
    if (!window.intersects(otherNow) || window.intersects(otherBefore)) return std::nullopt;
    if (window.top() <= otherBefore.bottom()) return std::nullopt;
    const QPoint at = keptInside({window.left(), otherNow.bottom() + 1}, window.size(), area);
    // keptInside may have pushed the window back up: with the other's bottom at 999, the area's at
    // 1079 and a height of 200, 1000 becomes 880.
    if (QRect(at, window.size()).intersects(otherNow)) return std::nullopt;
    return at;
}

QRect availableAreaFor(const QRect& frame, const QWidget& window)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        // A screen without overlap has area 0 and is never chosen; on a tie the earlier screen
        // stays.
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (!best) best = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QPoint frameCorner(const QWidget& window)
{
    return window.frameGeometry().topLeft();
}

void place(QWidget& window, const Corner& corner)
{
    PlaceWhenExposed::placeNow(window, corner);
    QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible() || handle->isExposed()) return;
    auto* pending = handle->findChild<PlaceWhenExposed*>(
        QStringLiteral("placeWhenExposed"), Qt::FindDirectChildrenOnly);
    // One filter per native window, which owns it; a repeated place() only swaps the corner.
    if (!pending) pending = new PlaceWhenExposed(window, *handle);
    pending->corner = corner;
}

} // namespace windowplacement

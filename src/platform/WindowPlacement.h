#pragma once
// Placing a top-level window by its outer frame (the corner the settings file's Left/Top mean),
// kept wholly on the screen it is on, under a window manager as without one.
//
// Under a window manager a window's frame is known only once the manager has framed it: until
// then Qt takes the frame as nothing, so a move() right after show() puts the client area where
// the frame was meant to go: stored from its frame, the window came back one frame higher at
// every start.
// place() therefore places the window at once and, when the window is shown but not yet on the
// screen, once more when it first is, with the frame's real size.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace windowplacement {

// The frame corner that puts a frame of this size wholly inside area, as near to wanted as can
// be (the left and top edges win when the frame is larger than the area).
QPoint keptInside(const QPoint& wanted, const QSize& frame, const QRect& area);

// Where a window that lay below another goes once the other has grown down over it (from
// otherBefore to otherNow): just below the other's new bottom edge, kept inside area. nullopt
// when it need not or cannot move: it does not touch the other now, it overlapped it already
// before (the operator put it there), it did not lie below it, or the area has no room below.
std::optional<QPoint> clearedBelow(
    const QRect& window, const QRect& otherBefore, const QRect& otherNow, const QRect& area);

// The available area (without panels and docks) of the screen that holds most of the frame
// rect; none: the window's own screen's, or the primary screen's.
QRect availableAreaFor(const QRect& frame, const QWidget& window);

// The outer frame's corner in global pixels: what is stored as the window's place.
QPoint frameCorner(const QWidget& window);

// Where the frame's corner goes, from the frame's size.
using Corner = std::function<QPoint(const QSize& frame)>;

// Puts the window's frame corner where corner() says, kept inside the available area of its
// screen. A window that is shown but not yet on the screen is placed again when it gets there
// (a later place() replaces that pending one).
void place(QWidget& window, const Corner& corner);
inline void place(QWidget& window, const QPoint& at)
{
    place(window, [at](const QSize&) { return at; });
}

} // namespace windowplacement

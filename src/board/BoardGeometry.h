#pragma once
// The display board's design geometry and its scaling: the design size in twips (7455 x 3900,
// 497 x 260 px at 15 twips per pixel), the corner ellipse, the smallest scale, and the design
// rectangles of the controls at a scale. Shared by the window (its size, full screen and edge
// drag), the board's layout and the renderer of its frames.

#include "platform/ProgramInfo.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <algorithm>

namespace boardgeometry {

inline constexpr int kDesignWidthTwips = 7455;
inline constexpr int kDesignHeightTwips = 3900;
inline constexpr int kCornerEllipse = 12; // px at scale 1, width and height of the corner ellipse
// The smallest scale the board is shown at.
inline constexpr qreal kMinScale = 0.5;

// The design size, 497 x 260 px.
inline QSize designSize()
{
    return {twipsToPx(kDesignWidthTwips), twipsToPx(kDesignHeightTwips)};
}

// The strip the window adds below the design area for the stop button's lamp, while the button
// is in use (px at scale 1), and the lamp in it, in design pixels from the board's top-left
// corner: outside everything the board itself lays out.
inline constexpr int kLampStripHeight = 40;
inline QRect lampStripDesignRect()
{
    return {0, designSize().height(), designSize().width(), kLampStripHeight};
}
inline QRect lampDesignRect()
{
    constexpr int width = 170;
    constexpr int height = 28;
    const QRect strip = lampStripDesignRect();
    return {(strip.width() - width) / 2, strip.top() + (kLampStripHeight - height) / 2, width, height};
}

// The window's design size with a strip of strip px below the board.
inline QSize frameDesignSize(int strip)
{
    return designSize() + QSize(0, strip);
}

// The scale that fits the design size (with a strip of strip px below it) into area (aspect
// kept); at least kMinScale.
inline qreal fitScale(const QSize& area, int strip = 0)
{
    const QSize d = frameDesignSize(strip);
    return std::max(kMinScale, std::min(qreal(area.width()) / d.width(), qreal(area.height()) / d.height()));
}

// The board's size (with a strip of strip px below it) at scale, rounded to whole pixels.
inline QSize scaledSize(qreal scale, int strip = 0)
{
    const QSize d = frameDesignSize(strip);
    return {qRound(d.width() * scale), qRound(d.height() * scale)};
}

// A design rectangle at scale: each edge rounded on its own, so neighbours stay neighbours.
inline QRect scaledRect(const QRect& r, qreal s)
{
    const int left = qRound(r.left() * s);
    const int top = qRound(r.top() * s);
    return {left, top, qRound((r.left() + r.width()) * s) - left, qRound((r.top() + r.height()) * s) - top};
}

} // namespace boardgeometry

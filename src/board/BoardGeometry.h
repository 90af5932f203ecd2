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

// The scale that fits the design size into area (aspect kept); at least kMinScale.
inline qreal fitScale(const QSize& area)
{
    const QSize d = designSize();
    return std::max(kMinScale, std::min(qreal(area.width()) / d.width(), qreal(area.height()) / d.height()));
}

// The board's size at scale, rounded to whole pixels.
inline QSize scaledSize(qreal scale)
{
    const QSize d = designSize();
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

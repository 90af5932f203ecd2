/*
 * Paints the board at any size by stacking a cached static layer, the fare digits and the
 * stop-name sign. render() fits the board into the target, fetches the picture and labels from
 * staticLayer(), then draws the visible controls over them in stacking order. The caches are
 * mutable members filled by const methods, and each is checked against a size and a key before
 * reuse, so a new input to the drawing must also enter the matching key.
 */
#include "board/BoardRenderer.h"

#include "board/BoardArtwork.h"
#include "board/BoardGeometry.h"
#include "digits/FareDigit.h"
#include "stopname/StopNameSign.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using boardgeometry::designSize;
using boardgeometry::scaledRect;

namespace {

// The window's own grey, shown where its picture does not reach.
const QColor kBackGrey(0xD4, 0xD0, 0xC8);

// The ellipse constant is a full width, so the radius is half of it: 12 px at scale 2 gives a
// radius of 12, at scale 1 a radius of 6.
QPainterPath roundedBoard(const QRect& board, qreal s)
{
    QPainterPath path;
    const qreal radius = boardgeometry::kCornerEllipse * s / 2;
    path.addRoundedRect(QRectF(board), radius, radius);
    return path;
}

} // namespace

BoardRenderer::BoardRenderer(const Controls& controls)
    : m_controls(controls)
{
}

void BoardRenderer::setPicture(const QImage& picture, std::optional<int> builtInLight)
{
    m_picture = picture;
    m_builtInLight = builtInLight;
    // Dropped explicitly because scaledPicture() compares only size and cache key, and would miss
    // a change of the light alone.
    m_scaledPicture = QImage();
}

const QImage& BoardRenderer::scaledPicture(const QSize& size) const
{
    if (!m_scaledPicture.isNull() && m_scaledPicture.size() == size && m_scaledFrom == m_picture.cacheKey())
        return m_scaledPicture;
    // The scale comes from the width alone: a board 994 px wide is at 994 / 497 = 2.
    const qreal s = qreal(size.width()) / designSize().width();
    if (m_builtInLight)
        m_scaledPicture = builtInBoardPicture(PanelLight(*m_builtInLight), s);
    else if (!m_picture.isNull())
        // A picture of its own keeps its place from the top-left corner, enlarged with it.
        m_scaledPicture = m_picture.scaled(
            (QSizeF(m_picture.size()) * s).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        m_scaledPicture = QImage();
    m_scaledFrom = m_picture.cacheKey();
    return m_scaledPicture;
}

void BoardRenderer::paintBackground(QPainter& p, const QRect& board, bool cutCorners) const
{
    const qreal s = qreal(board.width()) / designSize().width();
    p.save();
    if (cutCorners) p.setClipPath(roundedBoard(board, s), Qt::IntersectClip);
    p.fillRect(board, kBackGrey);
    // At scale 1 the picture goes in pixel for pixel, with no scaled copy made. A null picture
    // also takes this branch and draws nothing, leaving the grey.
    if (s == 1.0 || m_picture.isNull())
        p.drawImage(board.topLeft(), m_picture);
    else
        p.drawImage(board.topLeft(), scaledPicture(board.size()));
    p.restore();
}

// A 1920 x 1080 target gives the scale min(1920 / 497, 1080 / 260) = 3.863, so the board is 1920 x
// 1004 and starts 38 px below the target's top. Since fitScale() stops at kMinScale, a very small
// target gets a board larger than itself, still centred on it.
void BoardRenderer::render(QPainter& painter, const QRect& target, qreal labelScale, int dpi) const
{
    const qreal s = boardgeometry::fitScale(target.size());
    const QSize size = boardgeometry::scaledSize(s);
    const QRect board(
        target.topLeft() + QPoint((target.width() - size.width()) / 2, (target.height() - size.height()) / 2),
        size);
    painter.save();
    // The static layer already has transparent corners, so it is drawn before the clip is set; the
    // clip is for the controls that follow.
    painter.drawImage(board.topLeft(), staticLayer(size, labelScale, dpi));
    painter.setClipPath(roundedBoard(board, s), Qt::IntersectClip);
    for (const auto& [widget, design] : m_controls) {
        // isHidden() is true only for a control hidden itself, so the board can still be drawn
        // while its window is not on the screen. Labels match neither cast below, being part of
        // the static layer already.
        if (widget->isHidden()) continue;
        const QRect r = scaledRect(design, s).translated(board.topLeft());
        if (const auto* sign = qobject_cast<const StopNameSign*>(widget)) {
            const QSize signSize(qRound(stopname::kFrameWidth * s), qRound(stopname::kControlHeight * s));
            sign->paintSign(painter, QRectF(r.topLeft(), signSize), s);
        } else if (const auto* digit = qobject_cast<const FareDigit*>(widget)) {
            if (!r.isEmpty()) painter.drawImage(r.topLeft(), digitPicture(*digit, r.size()));
        }
    }
    painter.restore();
}

const QImage& BoardRenderer::digitPicture(const FareDigit& digit, const QSize& size) const
{
    // The window's own digit at this size already shows its value.
    const QImage& own = digit.surface();
    // A surface with another device pixel ratio would be drawn at a different size, so only a
    // ratio of 1 is taken over directly.
    if (own.size() == size && own.devicePixelRatio() == 1.0) return own;
    const digits::PanelPaint paint = digits::panelPaintOf(digit.properties());
    // Each digit has its own entry, keyed by its address. Map entries do not move when others are
    // added, so the returned reference stays valid.
    DigitFrame& frame = m_digitFrames[&digit];
    if (frame.image.size() == size && frame.paint == paint) return frame.image;
    // As the window's digit does: the unlit 8s kept while size, face and colours stay.
    if (frame.unlit.size() != size || !(digits::panelUnlitKey(frame.unlit, paint) == frame.unlitKey)) {
        frame.unlit = QImage(size, QImage::Format_RGB32);
        digits::paintPanelUnlit(frame.unlit, paint);
        frame.unlitKey = digits::panelUnlitKey(frame.unlit, paint);
    }
    // This copy shares its pixels with unlit until the lit segments are painted, when it detaches;
    // the kept unlit layer stays unchanged for the next value.
    frame.image = frame.unlit;
    digits::paintPanelLit(frame.image, paint);
    frame.paint = paint;
    return frame.image;
}

const QImage& BoardRenderer::staticLayer(const QSize& size, qreal labelScale, int dpi) const
{
    // The picture and the labels change seldom: drawn again only when one of them did.
    QString key = QStringLiteral("%1x%2 %3 %4 %5")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(m_picture.cacheKey())
                      .arg(m_builtInLight.value_or(-1))
                      .arg(dpi);
    // Whatever changes a visible label's look goes into the key; a hidden label adds nothing, so
    // hiding or showing one also causes a redraw.
    for (const auto& [widget, design] : m_controls) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (!label || label->isHidden()) continue;
        key += QLatin1Char('|') + label->text() + label->font().toString()
            + QString::number(labelColour(*label).rgba()) + QString::number(label->width());
    }
    if (key == m_staticKey && m_static.size() == size) return m_static;
    const qreal s = qreal(size.width()) / designSize().width();
    // An alpha format filled with transparency lets the target show through outside the rounded
    // corners.
    m_static = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_static.fill(Qt::transparent);
    QPainter p(&m_static);
    paintBackground(p, QRect(QPoint(0, 0), size), true);
    for (const auto& [widget, design] : m_controls) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (!label || label->isHidden()) continue;
        // The font is taken back to scale 1, then to the target's scale and density. A 28.5 pt
        // label at labelScale 2, drawn at s = 1 from 96 to 72 dpi, becomes 28.5 / 2 x 96 / 72 = 19
        // pt.
        QFont font = label->font();
        // The label's points are at its screen's density; the target may have another.
        font.setPointSizeF(font.pointSizeF() * s / labelScale * label->logicalDpiY() / dpi);
        p.setFont(font);
        p.setPen(labelColour(*label));
        p.drawText(scaledRect(design, s), int(label->alignment()), label->text());
    }
    p.end();
    m_staticKey = key;
    return m_static;
}

// The colour group depends on the label being enabled and not on the window being active, so
// frames look the same when the window loses focus.
QColor BoardRenderer::labelColour(const QLabel& label)
{
    return label.palette().color(
        label.isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText);
}

/*
 * Paints digits as two text layers in one font: a row of 8s in the unlit colour, then the lit text
 * over it. The panel stretches its character cells to the widget, while the preview keeps the
 * font's own size and aligns the lit text to the right edge. Both clear the surface first, so a
 * digit count of zero or less leaves plain background.
 */
#include "DegitPainter.h"

#include "DegitText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace degit {

// Red is in the lowest byte: 0x0072D2F8 gives red 248, green 210, blue 114.
QColor colourFrom(qint32 bbggrr)
{
    const quint32 c = quint32(bbggrr);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

namespace {

constexpr qreal kCellHeight = 24.0;
constexpr qreal kOverhang = 1.15; // the box reaches below the bottom edge by this factor

QSizeF logicalSize(const QImage& image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

} // namespace

QFont panelFont(const QString& family, const QPaintDevice* device)
{
    QFont font(family);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setPixelSize(24);
    // A character cell of 24 px: ascent + descent, as the face's own proportions give it.
    const qreal cell = QFontMetricsF(font, device).height();
    // Height grows in proportion to size, so one correction is enough. If 24 px measures 28.8 px
    // high, then at 96 dpi the result is 18 * 24 / 28.8 = 15 points, which is 20 px. Points are
    // used because setPixelSize takes whole numbers only.
    if (cell > 0 && std::abs(cell - kCellHeight) > 0.01)
        font.setPointSizeF(24.0 * 72.0 / device->logicalDpiY() * kCellHeight / cell);
    return font;
}

void paintPanel(QImage& surface, const PanelPaint& paint)
{
    surface.fill(paint.back);
    if (paint.keta <= 0) return;
    const QSizeF client = logicalSize(surface);
    const QFont font = panelFont(paint.family, &surface);
    const QFontMetricsF fm(font, &surface);
    const QString unlitText = eights(paint.keta);
    const QString litGlyphs = toGlyphs(paint.litText);
    // The picture's frame encloses the cells drawn at (0, 0).
    const qreal frameW = std::max(fm.horizontalAdvance(unlitText), fm.horizontalAdvance(litGlyphs));
    const qreal frameH = fm.height();
    // Both values are divisors in the scale below, so an empty frame must stop here.
    if (frameW <= 0 || frameH <= 0) return;
    const qreal targetW = client.width() - 1;
    // A height of 20 gives 23, so the lowest 3 px of the stretched cell fall outside the surface.
    const qreal targetH = std::round(client.height() * kOverhang);
    if (targetW <= 0 || targetH <= 0) return;

    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Set before the scale, so the clip is in unscaled widget coordinates.
    p.setClipRect(QRectF(QPointF(0, 0), client));
    p.scale(targetW / frameW, targetH / frameH);
    p.setFont(font);
    // drawText positions the baseline; moving down by the ascent puts the top of the cell at y =
    // 0.
    const QPointF origin(0, fm.ascent());
    p.setPen(paint.unlit);
    p.drawText(origin, unlitText);
    p.setPen(paint.lit);
    p.drawText(origin, litGlyphs);
}

QFont previewFont(const PreviewPaint& paint)
{
    QFont font(paint.family);
    font.setWeight(paint.bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferOutline);
    // Points at 96 dpi, rounded as the system rounds a font height.
    font.setPixelSize(int(std::lround(paint.pointSize * 96.0 / 72.0)));
    // The spacing belongs to the font, so it moves both layers alike and is included in the
    // measured width.
    if (paint.extraSpacingPx != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, paint.extraSpacingPx);
    return font;
}

void paintPreview(QImage& surface, const PreviewPaint& paint)
{
    surface.fill(paint.back);
    if (paint.keta <= 0) return;
    const QSizeF client = logicalSize(surface);
    const QFont font = previewFont(paint);
    const QFontMetricsF fm(font, &surface);
    const QString litGlyphs = toGlyphs(paint.litText);
    const qreal w = std::round(fm.horizontalAdvance(litGlyphs));

    QPainter p(&surface);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const qreal baseline = -1 + fm.ascent();
    p.setPen(paint.unlit);
    p.drawText(QPointF(0, baseline), eights(paint.keta));
    p.setPen(paint.lit);
    // With a width of 52 and text 39 wide, drawing starts at x = 13; text wider than the surface
    // starts at a negative x and loses its left part.
    p.drawText(QPointF(client.width() - w, baseline), litGlyphs);
}

} // namespace degit

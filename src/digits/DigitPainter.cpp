#include "digits/DigitPainter.h"

#include "digits/DigitProperties.h"
#include "digits/DigitText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace digits {

namespace {

constexpr qreal kCellHeight = 24.0;
constexpr qreal kOverhang = 1.15; // the panel's box reaches below the bottom edge by this factor

// DSEG's digits fill their whole em square (ascent = em, no descent), while the faces these
// controls were laid out for have a blank band below the digits: the panel's 1.15 overhang
// exists to push that band out of sight. We give the DSEG faces that band, a cell of 1.15 em,
// so the overhang hides blank space and the digits exactly fill the control's height instead of
// losing their bottom segments.
constexpr qreal kCellPerEm = kOverhang;

QSizeF logicalSize(const QImage& image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

} // namespace

qreal panelCellHeight()
{
    return kCellHeight;
}

QFont panelFont(const QString& family)
{
    QFont font(family);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setPixelSize(qRound(kCellHeight / kCellPerEm)); // 21 px em in a 24 px cell
    return font;
}

PanelPaint panelPaintOf(const Properties& properties)
{
    PanelPaint paint;
    paint.family = fontFamilyForStyle(properties.digitStyle);
    paint.digitCount = properties.digitCount;
    const QString s
        = prepareText(properties.value, properties.zeroMode, properties.fillZero, properties.shift);
    paint.litText = fitPanel(s, properties.digitCount);
    paint.unlit = colorFromBgr(properties.unlitColour);
    paint.lit = colorFromBgr(properties.litColour);
    paint.back = colorFromBgr(properties.backColour);
    return paint;
}

namespace {

// Where the panel's layers go: the font, the scale of the cells' box onto the surface and the
// baseline; empty when there is nothing to draw.
struct PanelLayout {
    QFont font;
    qreal sx = 0;
    qreal sy = 0;
    qreal ascent = 0;
    QSizeF client;
    bool empty = true;
};

PanelLayout panelLayout(const QImage& surface, const PanelPaint& paint)
{
    PanelLayout l;
    if (paint.digitCount <= 0) return l;
    l.client = logicalSize(surface);
    l.font = panelFont(paint.family);
    const QFontMetricsF fm(l.font, &surface);
    // The picture's frame encloses the cells drawn at (0, 0).
    const qreal frameW = std::max(
        fm.horizontalAdvance(eights(paint.digitCount)), fm.horizontalAdvance(toGlyphs(paint.litText)));
    const qreal frameH = kCellHeight;
    const qreal targetW = l.client.width() - 1;
    const qreal targetH = std::round(l.client.height() * kOverhang);
    if (frameW <= 0 || targetW <= 0 || targetH <= 0) return l;
    l.sx = targetW / frameW;
    l.sy = targetH / frameH;
    l.ascent = fm.ascent();
    l.empty = false;
    return l;
}

void drawLayer(QImage& surface, const PanelLayout& l, const QColor& colour, const QString& text)
{
    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), l.client));
    p.scale(l.sx, l.sy);
    p.setFont(l.font);
    p.setPen(colour);
    p.drawText(QPointF(0, l.ascent), text);
}

} // namespace

PanelLayerKey panelUnlitKey(const QImage& surface, const PanelPaint& paint)
{
    const PanelLayout l = panelLayout(surface, paint);
    return {surface.size(), surface.devicePixelRatio(), paint.family, paint.digitCount, paint.unlit.rgba(),
        paint.back.rgba(), l.sx, l.sy};
}

void paintPanelUnlit(QImage& surface, const PanelPaint& paint)
{
    surface.fill(paint.back);
    const PanelLayout l = panelLayout(surface, paint);
    if (!l.empty) drawLayer(surface, l, paint.unlit, eights(paint.digitCount));
}

void paintPanelLit(QImage& surface, const PanelPaint& paint)
{
    const PanelLayout l = panelLayout(surface, paint);
    if (!l.empty) drawLayer(surface, l, paint.lit, toGlyphs(paint.litText));
}

void paintPanel(QImage& surface, const PanelPaint& paint)
{
    paintPanelUnlit(surface, paint);
    paintPanelLit(surface, paint);
}

QFont previewFont(const PreviewPaint& paint)
{
    QFont font(paint.family);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setPixelSize(qMax(1, paint.cell.height()));
    return font;
}

qreal previewScaleX(const QFont& font, const QPaintDevice* device, int digitWidth)
{
    const qreal advance = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('8'));
    return advance > 0 ? digitWidth / advance : 1.0;
}

void paintPreview(QImage& surface, const PreviewPaint& paint)
{
    surface.fill(paint.back);
    if (paint.digitCount <= 0) return;
    const QSizeF client = logicalSize(surface);
    const QFont font = previewFont(paint);
    const qreal sx = previewScaleX(font, &surface, paint.cell.width());
    const QFontMetricsF metrics(font, &surface);
    const QString litGlyphs = toGlyphs(paint.litText);
    const qreal w = std::round(metrics.horizontalAdvance(litGlyphs) * sx);

    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(sx, 1.0);
    p.setFont(font);
    // Both layers are drawn with the cell's top at y = -1; that first row is the cell's leading,
    // so the DSEG glyphs (which have none of their own) start at row 0.
    constexpr qreal kCellTop = -1;
    constexpr qreal kLeading = 1;
    const qreal baseline = kCellTop + kLeading + metrics.ascent();
    p.setPen(paint.unlit);
    p.drawText(QPointF(0, baseline), eights(paint.digitCount));
    p.setPen(paint.lit);
    p.drawText(QPointF((client.width() - w) / sx, baseline), litGlyphs);
}

} // namespace digits

/*
 * Each redraw runs one path: prepareText turns the value into characters, fitPreview keeps the
 * last digitCount positions, and paintPreview paints them into a freshly filled surface. Cell and
 * control sizes both come in twips and are turned into pixels here. When digitCount or digitSize
 * changes, ownSizeChanged resizes the control before the base asks for the redraw.
 */
#include "digits/PreviewDigit.h"

#include "digits/DigitPainter.h"
#include "digits/DigitText.h"
#include "platform/AccessibleValue.h"
#include "platform/ProgramInfo.h"

#include <QPainter>

PreviewDigit::PreviewDigit(QWidget* parent)
    : SegmentDigit(digits::Variant::Preview, parent)
{
    // Drawn while m_p is still all zero. The defaults stored next cause neither a redraw nor a
    // resize, so they show only once a later call redraws.
    drawText(QStringLiteral("0")); // digitCount 0: only clears the surface
    m_p = digits::Properties::defaults();
}

void PreviewDigit::drawDigits()
{
    drawText(m_p.value);
}

void PreviewDigit::drawText(const QVariant& value)
{
    resetSurface();
    digits::PreviewPaint paint;
    paint.family = digits::fontFamilyForStyle(m_p.digitStyle);
    const QSize cell = digits::previewCellTwips(m_p.digitSize);
    paint.cell = QSize(twipsToPx(cell.width()), twipsToPx(cell.height()));
    paint.digitCount = m_p.digitCount;
    const QString s = digits::prepareText(value, m_p.zeroMode, m_p.fillZero, m_p.shift);
    paint.litText = digits::fitPreview(s, m_p.digitCount);
    // What the preview shows is what assistive technology reads as its value.
    accessiblevalue::set(this, paint.litText.trimmed());
    paint.unlit = colorFromBgr(m_p.unlitColour);
    paint.lit = colorFromBgr(m_p.litColour);
    paint.back = colorFromBgr(m_p.backColour);
    digits::paintPreview(m_surface, paint);
    update();
}

void PreviewDigit::ownSizeChanged()
{
    const QSize twips = digits::previewSizeTwips(m_p.digitCount, m_p.digitSize);
    setFixedSize(twipsToPx(twips.width()), twipsToPx(twips.height()));
}

void PreviewDigit::resizeEvent(QResizeEvent* event)
{
    SegmentDigit::resizeEvent(event);
    // No redraw here: the surface keeps its picture, new area in the background colour.
    const qreal dpr = devicePixelRatioF();
    const QSize needed = (QSizeF(size()) * dpr).toSize();
    // A redraw that came before this event has already made the surface at the new size, and its
    // picture is kept.
    if (m_surface.size() == needed) return;
    QImage grown(needed, QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(colorFromBgr(m_p.backColour));
    QPainter p(&grown);
    p.drawImage(QPointF(0, 0), m_surface);
    // The painter must end before the assignment, as a QImage still being painted on is copied in
    // full instead of shared.
    p.end();
    m_surface = grown;
}

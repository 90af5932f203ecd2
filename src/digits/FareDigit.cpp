#include "digits/FareDigit.h"

#include "digits/DigitPainter.h"
#include "digits/DigitText.h"
#include "platform/AccessibleValue.h"

FareDigit::FareDigit(QWidget* parent)
    : SegmentDigit(digits::Variant::Panel, parent)
{
    drawDigits(); // digitCount 0: only clears the surface
    m_p = digits::Properties::defaults();
}

void FareDigit::drawDigits()
{
    m_pending = digits::panelPaintOf(m_p);
    // What the window shows is what assistive technology reads as its value, at once.
    accessiblevalue::set(this, m_pending.litText.trimmed());
    m_stale = true;
    update();
}

void FareDigit::drawPending()
{
    if (!m_stale) return;
    m_stale = false;
    const digits::PanelPaint& paint = m_pending;
    // The unlit layer of this size, face and colours is there already: only the lit text is new.
    const qreal dpr = devicePixelRatioF();
    if (!m_unlitLayer.isNull() && m_unlitLayer.size() == (QSizeF(size()) * dpr).toSize()
        && m_unlitLayer.devicePixelRatio() == dpr
        && digits::panelUnlitKey(m_unlitLayer, paint) == m_unlitKey) {
        m_surface = m_unlitLayer;
    } else {
        resetSurface(paint.back);
        digits::paintPanelUnlit(m_surface, paint);
        m_unlitLayer = m_surface;
        m_unlitKey = digits::panelUnlitKey(m_surface, paint);
    }
    digits::paintPanelLit(m_surface, paint);
}

void FareDigit::resizeEvent(QResizeEvent* event)
{
    SegmentDigit::resizeEvent(event);
    drawDigits();
}

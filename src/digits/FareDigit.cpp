#include "FareDigit.h"

#include "DigitPainter.h"
#include "DigitText.h"

FareDigit::FareDigit(QWidget* parent)
    : SegmentDigit(digits::Variant::Panel, parent)
{
    drawDigits(); // digitCount 0: only clears the surface
    m_p = digits::Properties::defaults();
}

void FareDigit::drawDigits()
{
    resetSurface();
    const digits::PanelPaint paint = digits::panelPaintOf(m_p);
    const digits::PanelLayerKey key = digits::panelUnlitKey(m_surface, paint);
    if (m_unlitLayer.isNull() || !(key == m_unlitKey)) {
        digits::paintPanelUnlit(m_surface, paint);
        m_unlitLayer = m_surface;
        m_unlitKey = key;
    } else {
        m_surface = m_unlitLayer;
    }
    digits::paintPanelLit(m_surface, paint);
    update();
}

void FareDigit::resizeEvent(QResizeEvent* event)
{
    SegmentDigit::resizeEvent(event);
    drawDigits();
}

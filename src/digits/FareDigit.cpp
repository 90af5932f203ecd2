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
    digits::paintPanel(m_surface, digits::panelPaintOf(m_p));
    update();
}

void FareDigit::resizeEvent(QResizeEvent* event)
{
    SegmentDigit::resizeEvent(event);
    drawDigits();
}

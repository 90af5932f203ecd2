#include "FareDigit.h"

#include "AccessibleValue.h"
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
    digits::PanelPaint paint;
    paint.family = digits::fontFamilyForStyle(m_p.digitStyle);
    paint.digitCount = m_p.digitCount;
    const QString s = digits::prepareText(m_p.value, m_p.zeroMode, m_p.fillZero, m_p.shift);
    paint.litText = digits::fitPanel(s, m_p.digitCount);
    // What the window shows is what assistive technology reads as its value.
    accessiblevalue::set(this, paint.litText.trimmed());
    paint.unlit = colorFromBgr(m_p.unlitColour);
    paint.lit = colorFromBgr(m_p.litColour);
    paint.back = colorFromBgr(m_p.backColour);
    digits::paintPanel(m_surface, paint);
    update();
}

void FareDigit::resizeEvent(QResizeEvent* event)
{
    SegmentDigit::resizeEvent(event);
    drawDigits();
}

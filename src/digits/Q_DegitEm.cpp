/*
 * Renders the stored properties into the surface, with the value prepared as text and fitted to
 * Keta positions, and does so again after each resize.
 */
#include "Q_DegitEm.h"

#include "DegitPainter.h"
#include "DegitText.h"

Q_DegitEm::Q_DegitEm(QWidget* parent)
    : DegitControl(degit::Variant::Panel, parent)
{
    drawDegit(); // Keta 0: only clears the surface
    // Assigned after the draw, so these defaults are not on the surface until the next drawDegit.
    m_p = degit::Properties::defaults();
}

void Q_DegitEm::drawDegit()
{
    resetSurface();
    degit::PanelPaint paint;
    paint.family = degit::fontFamilyForStyle(m_p.DegitStyle);
    paint.keta = m_p.Keta;
    const QString s = degit::prepareText(m_p.Value, m_p.ZeroMode, m_p.FillZero, m_p.Shift);
    paint.litText = degit::fitPanel(s, m_p.Keta);
    paint.unlit = colorFromBgr(m_p.BaseForeColor);
    paint.lit = colorFromBgr(m_p.DegitForeColor);
    paint.back = colorFromBgr(m_p.BackColor);
    degit::paintPanel(m_surface, paint);
    update();
}

void Q_DegitEm::resizeEvent(QResizeEvent* event)
{
    DegitControl::resizeEvent(event);
    drawDegit();
}

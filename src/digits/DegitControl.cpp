/*
 * Keeps a digit control's properties in m_p and its picture in m_surface. A setter limits its
 * value where a limit applies and stores it. If the picture depends on the value, it then calls
 * drawDegit, which the derived class supplies to paint the surface. paintEvent only copies that
 * image to the screen, so a property stored without a redraw shows no change until the next
 * drawDegit.
 */
#include "DegitControl.h"

#include "CompanionLib.h"
#include "DegitPainter.h"
#include "DegitText.h"
#include "DigitFonts.h"

#include <QMouseEvent>
#include <QPainter>

using degit::Variant;

DegitControl::DegitControl(Variant variant, QWidget* parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_setDialog(&Call_dlg100)
{
    registerDigitFonts();
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Design size 780 x 300 twips; the creation state (all zero, Value unset) is in m_p.
    resize(52, 20);
    // drawDegit is pure virtual and cannot be called from this constructor, so the surface starts
    // as plain background.
    resetSurface();
}

void DegitControl::resetSurface()
{
    const qreal dpr = devicePixelRatioF();
    const QSize needed = (QSizeF(size()) * dpr).toSize();
    // The image is reallocated only when the size or pixel ratio changed: 52 x 20 at ratio 1.5
    // needs 78 x 30. A new QImage holds undefined pixels, so the fill below is required.
    if (m_surface.size() != needed || m_surface.devicePixelRatio() != dpr) {
        m_surface = QImage(needed, QImage::Format_RGB32);
        m_surface.setDevicePixelRatio(dpr);
    }
    m_surface.fill(colorFromBgr(m_p.BackColor));
}

void DegitControl::setBaseForeColor(qint32 colour)
{
    m_p.BaseForeColor = colour;
    drawDegit();
}

void DegitControl::setDegitForeColor(qint32 colour)
{
    m_p.DegitForeColor = colour;
    drawDegit();
}

void DegitControl::setBackColor(qint32 colour)
{
    m_p.BackColor = colour;
    drawDegit();
}

void DegitControl::setFillZero(qint16 value)
{
    // Limited against the Keta held now, so set Keta first; a later setKeta does not limit this
    // value again.
    m_p.FillZero = degit::limitFillZero(value, m_p.Keta);
}

void DegitControl::setZeroMode(qint16 value)
{
    m_p.ZeroMode = degit::limitZeroMode(value);
}

void DegitControl::setShift(qint16 value)
{
    m_p.Shift = degit::limitShift(value, m_p.Keta);
    if (m_variant == Variant::Panel) drawDegit();
}

void DegitControl::setKeta(qint16 value)
{
    m_p.Keta = m_variant == Variant::Preview ? degit::limitPreviewKeta(value) : value;
    // Runs before the redraw so that the digits are painted for the new size.
    ownSizeChanged();
    drawDegit();
}

void DegitControl::setDegitSize(qint16 value)
{
    m_p.DegitSize = m_variant == Variant::Preview ? degit::limitPreviewDegitSize(value) : value;
    ownSizeChanged();
    drawDegit();
}

void DegitControl::setDegitStyle(qint16 value)
{
    m_p.DegitStyle = value;
    drawDegit();
}

void DegitControl::setValue(const QVariant& value)
{
    m_p.Value = value;
    drawDegit();
}

void DegitControl::setUserSet(bool value)
{
    m_p.UserSet = value;
}

qint32 DegitControl::ShowSetDlg()
{
    qint16 zeroMode = m_p.ZeroMode;
    qint16 shift = m_p.Shift;
    qint16 fillZero = m_p.FillZero;
    // The dialog works on local copies through references; with no dialog function set, the result
    // is 0 and the copies go back unchanged.
    const qint32 result = m_setDialog ? m_setDialog(hwnd(), m_p.Keta, zeroMode, shift, fillZero) : 0;
    // Taken over as the dialog left them, whatever the result.
    m_p.Shift = shift;
    m_p.FillZero = fillZero;
    m_p.ZeroMode = zeroMode;
    drawDegit();
    return result;
}

void DegitControl::ResetDegit(bool AllOn)
{
    const qint16 shift = m_p.Shift;
    const qint16 zeroMode = m_p.ZeroMode;
    const qint16 fillZero = m_p.FillZero;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    // The old Value is replaced and not restored. In the preview this is the only redraw, made
    // while the other three are zero.
    setValue(AllOn ? degit::eights(m_p.Keta) : QString());
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

void DegitControl::readProperties(const PropertyBag& bag)
{
    m_p = degit::readSaved(bag);
}

void DegitControl::writeProperties(PropertyBag& bag) const
{
    degit::writeSaved(m_p, bag);
}

void DegitControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colorFromBgr(m_p.BackColor));
    p.drawImage(QPointF(0, 0), m_surface);
}

void DegitControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}

/*
 * Holds the state of a digit control in m_p and its picture in m_surface. Most setters store a
 * value, limited where needed, and then call the variant's drawDigits; the zero settings and
 * userSet are only stored and show at the next redraw. A variant may paint at once or wait for
 * drawPending, which both paintEvent and surface call before they use the image.
 */
#include "digits/SegmentDigit.h"

#include "digits/DigitFonts.h"
#include "digits/DigitPainter.h"
#include "digits/DigitSettingsDialog.h"
#include "digits/DigitText.h"

#include <QMouseEvent>
#include <QPainter>

using digits::Variant;

SegmentDigit::SegmentDigit(Variant variant, QWidget* parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_setDialog(&showDigitSettingsDialog)
{
    registerDigitFonts();
    // Qt no longer erases the background, so paintEvent has to cover the whole control itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Design size 780 x 300 twips; the creation state (all zero, value unset) is in m_p.
    resize(52, 20);
    // drawDigits is still pure virtual during this constructor, so only an empty surface is made;
    // the derived constructors do the first drawing.
    resetSurface();
}

void SegmentDigit::resetSurface()
{
    resetSurface(colorFromBgr(m_p.backColour));
}

void SegmentDigit::resetSurface(const QColor& back)
{
    const qreal dpr = devicePixelRatioF();
    const QSize needed = (QSizeF(size()) * dpr).toSize();
    // The image is held in device pixels: 52 x 20 at a ratio of 1.5 needs 78 x 30. It is replaced
    // only when size or ratio changed, else refilled.
    if (m_surface.size() != needed || m_surface.devicePixelRatio() != dpr) {
        m_surface = QImage(needed, QImage::Format_RGB32);
        m_surface.setDevicePixelRatio(dpr);
    }
    m_surface.fill(back);
}

const QImage& SegmentDigit::surface() const
{
    // Drawing what was asked for changes no state a caller sees but the picture itself.
    const_cast<SegmentDigit*>(this)->drawPending();
    return m_surface;
}

void SegmentDigit::setUnlitColour(qint32 colour)
{
    m_p.unlitColour = colour;
    drawDigits();
}

void SegmentDigit::setLitColour(qint32 colour)
{
    m_p.litColour = colour;
    drawDigits();
}

void SegmentDigit::setBackColour(qint32 colour)
{
    m_p.backColour = colour;
    drawDigits();
}

void SegmentDigit::setFillZero(qint16 value)
{
    // The limit uses digitCount as it is now. Set digitCount first, because setDigitCount does not
    // limit fillZero or shift again.
    m_p.fillZero = digits::limitFillZero(value, m_p.digitCount);
}

void SegmentDigit::setZeroMode(qint16 value)
{
    m_p.zeroMode = digits::limitZeroMode(value);
}

void SegmentDigit::setShift(qint16 value)
{
    m_p.shift = digits::limitShift(value, m_p.digitCount);
    if (m_variant == Variant::Panel) drawDigits();
}

void SegmentDigit::setDigitCount(qint16 value)
{
    m_p.digitCount = m_variant == Variant::Preview ? digits::limitPreviewDigitCount(value) : value;
    // The control takes its new size before the redraw, so that the surface is made to fit it.
    ownSizeChanged();
    drawDigits();
}

void SegmentDigit::setDigitSize(qint16 value)
{
    m_p.digitSize = m_variant == Variant::Preview ? digits::limitPreviewDigitSize(value) : value;
    ownSizeChanged();
    drawDigits();
}

void SegmentDigit::setDigitStyle(qint16 value)
{
    m_p.digitStyle = value;
    drawDigits();
}

void SegmentDigit::setValue(const QVariant& value)
{
    m_p.value = value;
    drawDigits();
}

void SegmentDigit::setUserSet(bool value)
{
    m_p.userSet = value;
}

qint32 SegmentDigit::showSettingsDialog()
{
    qint16 zeroMode = m_p.zeroMode;
    qint16 shift = m_p.shift;
    qint16 fillZero = m_p.fillZero;
    // The dialog works on copies, so m_p stays unchanged while it is open. Without a dialog
    // function the result is 0 and the copies go back as they were.
    const qint32 result
        = m_setDialog ? m_setDialog(dialogOwner(), m_p.digitCount, zeroMode, shift, fillZero) : 0;
    // Taken over as the dialog left them, whatever the result.
    m_p.shift = shift;
    m_p.fillZero = fillZero;
    m_p.zeroMode = zeroMode;
    drawDigits();
    return result;
}

void SegmentDigit::resetDigits(bool allOn)
{
    const qint16 shift = m_p.shift;
    const qint16 zeroMode = m_p.zeroMode;
    const qint16 fillZero = m_p.fillZero;
    // The settings are zeroed before setValue so that its redraw shows the text as given, with no
    // zero rule, added zeros or shift. The former value is not put back: with digitCount 4, a lamp
    // test leaves the text "8888" as the value.
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(allOn ? digits::eights(m_p.digitCount) : QString());
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

void SegmentDigit::setProperties(const digits::Properties& properties)
{
    m_p = properties;
}

void SegmentDigit::paintEvent(QPaintEvent*)
{
    // Must run before the surface is measured, since a put-off drawing can replace the image.
    drawPending();
    QPainter p(this);
    // The surface covers the control once drawn at its size; only a part it leaves is filled.
    const QSizeF drawn = QSizeF(m_surface.size()) / m_surface.devicePixelRatio();
    if (drawn.width() < width() || drawn.height() < height())
        p.fillRect(rect(), colorFromBgr(m_p.backColour));
    p.drawImage(QPointF(0, 0), m_surface);
}

void SegmentDigit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
    emit doubleClicked();
}

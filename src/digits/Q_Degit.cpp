#include "Q_Degit.h"

#include "DegitPainter.h"
#include "DegitText.h"
#include "ProgramInfo.h"

#include <QOperatingSystemVersion>
#include <QPainter>

namespace {

// The system version as the old Windows version record gave it: platform id 1 for the 95/98/Me
// family, 2 for the NT family. Every system this program runs on is of the NT kind.
degit::PreviewTextStyle styleFromSystemVersion()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    const int major = os.type() == QOperatingSystemVersion::Windows ? os.majorVersion() : 0;
    return degit::previewTextStyleFor(2, major);
}

} // namespace

Q_Degit::Q_Degit(QWidget* parent)
    : DegitControl(degit::Variant::Preview, parent)
    , m_textStyle(styleFromSystemVersion())
{
    drawText(QStringLiteral("0")); // Keta 0: only clears the surface
    m_p = degit::Properties::defaults();
}

void Q_Degit::drawDegit()
{
    drawText(m_p.Value);
}

void Q_Degit::drawText(const QVariant& value)
{
    resetSurface();
    degit::PreviewPaint paint;
    paint.family = degit::fontFamilyForStyle(m_p.DegitStyle);
    const QSize cell = degit::previewCellTwips(m_p.DegitSize);
    paint.cell = QSize(twipsToPx(cell.width()), twipsToPx(cell.height()));
    paint.bold = m_textStyle.bold;
    paint.extraSpacingPx = m_textStyle.extraSpacingPx;
    paint.keta = m_p.Keta;
    const QString s = degit::prepareText(value, m_p.ZeroMode, m_p.FillZero, m_p.Shift);
    paint.litText = degit::fitPreview(s, m_p.Keta);
    paint.unlit = colorFromBgr(m_p.BaseForeColor);
    paint.lit = colorFromBgr(m_p.DegitForeColor);
    paint.back = colorFromBgr(m_p.BackColor);
    degit::paintPreview(m_surface, paint);
    update();
}

void Q_Degit::ownSizeChanged()
{
    const QSize twips = degit::previewSizeTwips(m_p.Keta, m_p.DegitSize);
    setFixedSize(twipsToPx(twips.width()), twipsToPx(twips.height()));
}

void Q_Degit::resizeEvent(QResizeEvent* event)
{
    DegitControl::resizeEvent(event);
    // No redraw here: the surface keeps its picture, new area in the background colour.
    const qreal dpr = devicePixelRatioF();
    const QSize needed = (QSizeF(size()) * dpr).toSize();
    if (m_surface.size() == needed) return;
    QImage grown(needed, QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(colorFromBgr(m_p.BackColor));
    QPainter p(&grown);
    p.drawImage(QPointF(0, 0), m_surface);
    p.end();
    m_surface = grown;
}

/*
 * Works out where a control's digit strokes should land and compares the pixels there with an
 * expected text. The geometry comes first: forControl takes font, scale and stroke centres from
 * the control's current properties and size. segmentsOf then tests a character's outline at those
 * centres, and pixel maps the same centres to image coordinates. checkPositions joins the two for
 * each expected character, with classify turning each sampled colour into a Shade.
 */
#include "tests/digits/SegmentProbe.h"

#include "digits/DigitPainter.h"
#include "digits/DigitText.h"
#include "digits/SegmentDigit.h"
#include "platform/ProgramInfo.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace {

QPainterPath outline(const QFont& font, qreal ascent, QChar c)
{
    QPainterPath path;
    path.addText(QPointF(0, ascent), font, QString(c));
    return path;
}

} // namespace

SegmentProbe SegmentProbe::forControl(const SegmentDigit& control)
{
    SegmentProbe probe;
    const digits::Properties& p = control.properties();
    const QString family = digits::fontFamilyForStyle(p.digitStyle);
    const QImage& surface = control.surface();
    const qreal w = control.width();
    const qreal h = control.height();
    if (control.variant() == digits::Variant::Panel) {
        probe.font = digits::panelFont(family);
        const QFontMetricsF fm(probe.font, &surface);
        probe.advance = fm.horizontalAdvance(QLatin1Char('8'));
        probe.ascent = fm.ascent();
        // The positions share one pixel less than the width: at width 65 with 4 digits each gets
        // 64 / 4 = 16 pixels, so position 2 starts at x = 32.
        probe.sx = (w - 1) / (probe.advance * p.digitCount);
        // The cell is stretched to 1.15 times the control's height, rounded: a height of 34 gives
        // 39 pixels.
        probe.sy = std::round(h * 1.15) / digits::panelCellHeight();
    } else {
        digits::PreviewPaint paint;
        paint.family = family;
        const QSize cell = digits::previewCellTwips(p.digitSize);
        paint.cell = QSize(twipsToPx(cell.width()), twipsToPx(cell.height()));
        probe.font = digits::previewFont(paint);
        const QFontMetricsF fm(probe.font, &surface);
        probe.advance = fm.horizontalAdvance(QLatin1Char('8'));
        probe.ascent = fm.ascent();
        probe.sx = digits::previewScaleX(probe.font, &surface, paint.cell.width());
        probe.sy = 1;
    }

    const QPainterPath eight = outline(probe.font, probe.ascent, QLatin1Char('8'));
    const QRectF r = eight.boundingRect();
    const qreal cx = r.center().x();
    // Measures the top stroke's thickness by stepping down the centre line until a sample leaves
    // the outline. A stroke 2.0 thick passes at 0.05 to 1.95 and fails at 2.05, leaving t at about
    // 2.0. The half-height limit ends the loop if no gap is found.
    qreal t = 0;
    while (t < r.height() / 2 && eight.contains(QPointF(cx, r.top() + t + 0.05)))
        t += 0.1;
    const qreal upper = r.top() + r.height() * 0.27;
    const qreal lower = r.top() + r.height() * 0.73;
    // The order is a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
    // Half of t moves each outer point from the edge to the middle of its stroke.
    probe.centres = {QPointF(cx, r.top() + t / 2), QPointF(r.right() - t / 2, upper),
        QPointF(r.right() - t / 2, lower), QPointF(cx, r.bottom() - t / 2), QPointF(r.left() + t / 2, lower),
        QPointF(r.left() + t / 2, upper), QPointF(cx, r.center().y())};
    return probe;
}

std::array<bool, 7> SegmentProbe::segmentsOf(QChar c) const
{
    // The outline must use the same font and ascent as the 8 the centres came from, or the points
    // would miss the strokes.
    const QPainterPath path = outline(font, ascent, c);
    std::array<bool, 7> on {};
    for (int k = 0; k < 7; ++k)
        on[k] = path.contains(centres[k]);
    return on;
}

QPoint SegmentProbe::pixel(int position, int k) const
{
    const QPointF c = centres[k];
    return QPoint(int(std::floor((position * advance + c.x()) * sx)), int(std::floor(c.y() * sy)));
}

Shade classify(QRgb pixel, const QColor& back, const QColor& unlit, const QColor& lit)
{
    auto dist = [pixel](const QColor& c) {
        const int dr = qRed(pixel) - c.red(), dg = qGreen(pixel) - c.green(), db = qBlue(pixel) - c.blue();
        return dr * dr + dg * dg + db * db;
    };
    const int b = dist(back), u = dist(unlit), l = dist(lit);
    // Ties go to Lit first, then to Unlit over Back.
    if (l <= u && l <= b) return Shade::Lit;
    return u <= b ? Shade::Unlit : Shade::Back;
}

QString checkPositions(const SegmentDigit& control, const QImage& image, const QString& expected)
{
    const SegmentProbe probe = SegmentProbe::forControl(control);
    const digits::Properties& p = control.properties();
    const QColor back = colorFromBgr(p.backColour);
    const QColor unlit = colorFromBgr(p.unlitColour);
    const QColor lit = colorFromBgr(p.litColour);
    const auto eight = probe.segmentsOf(QLatin1Char('8'));
    QString problems;
    // A centre that misses the 8 itself would make the later comparisons meaningless, so it is
    // reported too.
    for (int k = 0; k < 7; ++k) {
        if (!eight[k]) problems += QStringLiteral("probe point %1 outside the 8; ").arg(k);
    }
    for (int i = 0; i < expected.size(); ++i) {
        const QChar c = expected[i];
        const auto on = c == u'_' ? std::array<bool, 7> {} : probe.segmentsOf(c);
        for (int k = 0; k < 7; ++k) {
            const QPoint px = probe.pixel(i, k);
            if (!image.rect().contains(px)) {
                problems += QStringLiteral("pos %1 seg %2 outside image; ").arg(i).arg(k);
                // Skips only this segment, because reading a pixel outside the image gives no
                // usable colour.
                continue;
            }
            const Shade want = on[k] ? Shade::Lit : Shade::Unlit;
            const Shade got = classify(image.pixel(px), back, unlit, lit);
            if (got != want) {
                problems += QStringLiteral("pos %1 ('%2') seg %3 at (%4,%5) is %6; ")
                                .arg(i)
                                .arg(c)
                                .arg(QLatin1Char(char('a' + k)))
                                .arg(px.x())
                                .arg(px.y())
                                .arg(got == Shade::Lit        ? QStringLiteral("lit")
                                        : got == Shade::Unlit ? QStringLiteral("unlit")
                                                              : QStringLiteral("back"));
            }
        }
    }
    return problems;
}

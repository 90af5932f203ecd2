// Drawing a ticket plug-in's elements with QPainter; barcodes come from zint.

#include "ticket/TicketRenderer.h"

#include "platform/PluginLoad.h"

#include <QDebug>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <map>
#include <mutex>
#include <optional>
#include <zint.h>

namespace ticket {
namespace {

// Only these two exact lower-case names are translated. Any other string, such as "Gothic", passes
// through unchanged and is used as the family name itself.
QString familyOf(const QString& font)
{
    if (font == QLatin1String("gothic")) return QStringLiteral("IPAGothic");
    if (font == QLatin1String("mincho")) return QStringLiteral("IPAMincho");
    return font;
}

// The size is a parameter because the callers differ: drawText passes the element's own size,
// while drawNumeral passes a working size and scales the outline afterwards. Pixels, unlike
// points, do not depend on the image's resolution.
QFont fontOf(const Element& e, int pixelSize)
{
    QFont font(familyOf(e.font));
    font.setPixelSize(pixelSize);
    font.setBold(e.bold);
    return font;
}

// Runs draw(localRect) with the painter turned so that localRect is the element's area seen
// upright after its rotation.
template <typename Draw> void rotated(QPainter& painter, const Element& e, Draw draw)
{
    painter.save();
    const QRectF area(e.rect);
    painter.translate(area.center());
    painter.rotate(e.rotate);
    // A quarter turn swaps the sides. An area 100 wide and 40 high at 90 degrees is drawn in a
    // local box 40 wide and 100 high, from (-20, -50), which covers the 100 by 40 area again once
    // turned.
    const bool sideways = e.rotate == 90 || e.rotate == 270;
    const QSizeF size = sideways ? QSizeF(area.height(), area.width()) : area.size();
    // Set after the turn, so the clip is in the same local coordinates as the box. Whatever a draw
    // function puts outside the area is cut off, and restore() lifts the clip for the next
    // element.
    painter.setClipRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    draw(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    painter.restore();
}

// Gives the left edge for content of the given width. In a box from -50 to 50, content 60 wide
// starts at -50, -30 or -10 for left, centre and right.
qreal alignedX(const QRectF& box, qreal width, Align align)
{
    switch (align) {
    case Align::Left:
        return box.left();
    case Align::Center:
        return box.left() + (box.width() - width) / 2;
    case Align::Right:
        return box.right() - width;
    }
    return box.left();
}

// Text lines in a fixed font size, centred vertically; a line wider than the box is narrowed to
// fit, as a printer squeezes a long stop name.
void drawText(QPainter& painter, const Element& e, const QString& text, const QRectF& box)
{
    const QFont font = fontOf(e, e.size);
    const QFontMetricsF fm(font);
    const QStringList lines = text.split(u'\n');
    const qreal lineHeight = fm.height();
    // QPainter places text by its baseline, hence the added ascent. With a box top of -50, a
    // height of 100 and two lines of 20 with ascent 16, the first baseline is -50 + 30 + 16 = -4.
    // Too many lines make the middle term negative, so they overflow equally above and below and
    // are clipped.
    qreal y = box.top() + (box.height() - lineHeight * qreal(lines.size())) / 2 + fm.ascent();
    painter.setFont(font);
    painter.setPen(e.color);
    for (const QString& line : lines) {
        const qreal advance = fm.horizontalAdvance(line);
        // Only the width shrinks: an advance of 200 in a box of 150 gives 0.75, and the line then
        // fills the box whatever its alignment. Shorter lines keep 1.0 and are never stretched.
        const qreal squeeze = advance > box.width() && advance > 0 ? box.width() / advance : 1.0;
        const qreal width = advance * squeeze;
        painter.save();
        // The move comes before the scale, so the offset itself is not squeezed. The save and
        // restore around them let each line start from the unsqueezed box.
        painter.translate(alignedX(box, width, e.align), y);
        painter.scale(squeeze, 1.0);
        painter.drawText(QPointF(0, 0), line);
        painter.restore();
        y += lineHeight;
    }
}

// A numeral as large as its box allows, keeping the face's proportions. Bold is an outline
// stroke inside the box: the Japanese faces have no bold cut, and a path gets no synthetic bold.
void drawNumeral(QPainter& painter, const Element& e, const QString& text, const QRectF& area)
{
    const qreal stroke = e.bold ? std::max<qreal>(1.0, area.height() * 0.05) : 0.0;
    const QRectF box = area.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    if (box.isEmpty()) return;
    QPainterPath path;
    path.addText(0, 0, fontOf(e, 100), text);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) return;
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    const qreal width = bounds.width() * scale;
    QTransform t;
    t.translate(alignedX(box, width, e.align), box.top() + (box.height() - bounds.height() * scale) / 2);
    t.scale(scale, scale);
    t.translate(-bounds.left(), -bounds.top());
    const QPainterPath placed = t.map(path);
    painter.fillPath(placed, e.color);
    if (e.bold) painter.strokePath(placed, QPen(e.color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// zint's functions, resolved in libzint.so.2.11 (the version whose zint.h gives their types and
// its symbol's layout) at the first barcode drawn, not at start-up. Without the library no
// barcode is drawn, which is said once per library on standard error.
#define FB_ZINT_FUNCTIONS(F) F(ZBarcode_Create) F(ZBarcode_Encode_and_Buffer_Vector) F(ZBarcode_Delete)

struct ZintApi {
    FB_ZINT_FUNCTIONS(FB_SYSTEM_FUNCTION)
};

const ZintApi* zint(const pluginload::SystemLibrary& library)
{
    static std::mutex mutex;
    static std::map<QString, std::optional<ZintApi>> tried;
    const std::lock_guard lock(mutex);
    const QString key = library.name + QLatin1Char('/') + library.version;
    auto found = tried.find(key);
    if (found == tried.end()) {
        ZintApi api;
        QString why;
        FB_ZINT_FUNCTIONS(FB_SYSTEM_RESOLVE)
        if (!why.isEmpty()) qWarning().noquote() << QStringLiteral("バーコードを描けません: %1").arg(why);
        found = tried.emplace(key, why.isEmpty() ? std::optional(api) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

void drawBarcode(QPainter& painter, const Element& e, const QString& data, const QRectF& box,
    const pluginload::SystemLibrary& library)
{
    const QByteArray bytes = data.toLatin1();
    if (bytes.isEmpty()) return;
    const ZintApi* const z = zint(library);
    if (!z) return;
    zint_symbol* symbol = z->ZBarcode_Create();
    if (!symbol) return;
    symbol->symbology = e.symbology == Symbology::Codabar ? BARCODE_CODABAR : BARCODE_C25INTER;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->height = 50;
    symbol->scale = 1;
    const int rc = z->ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    if (rc < ZINT_ERROR && symbol->vector && symbol->vector->width > 0 && symbol->vector->height > 0) {
        QRectF bars = box;
        if (e.humanReadable) {
            const int textHeight = std::max(6, static_cast<int>(box.height() / 5));
            bars.setBottom(box.bottom() - textHeight);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(textHeight - 1);
            painter.setFont(font);
            painter.setPen(e.color);
            painter.drawText(
                QRectF(box.left(), bars.bottom(), box.width(), textHeight), Qt::AlignCenter, data);
        }
        const qreal sx = bars.width() / symbol->vector->width;
        const qreal sy = bars.height() / symbol->vector->height;
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
            painter.fillRect(
                QRectF(bars.left() + r->x * sx, bars.top() + r->y * sy, r->width * sx, r->height * sy),
                e.color);
    }
    z->ZBarcode_Delete(symbol);
}

} // namespace

void renderTicket(const Plugin& plugin, const TicketFields& fields, QImage& target,
    const pluginload::SystemLibrary& barcodeLibrary)
{
    const QSize size(plugin.info.width, plugin.info.height);
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    target.fill(plugin.background);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& e : plugin.elements) {
        switch (e.kind) {
        case ElementKind::Text: {
            const QString text = expandTemplate(e.text, plugin, fields);
            rotated(painter, e, [&](const QRectF& box) { drawText(painter, e, text, box); });
            break;
        }
        case ElementKind::Numeral: {
            const QString text = expandTemplate(e.text, plugin, fields);
            rotated(painter, e, [&](const QRectF& box) { drawNumeral(painter, e, text, box); });
            break;
        }
        case ElementKind::Line:
            painter.setPen(QPen(e.color, e.lineWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(e.from, e.to);
            break;
        case ElementKind::Box: {
            // The frame lies inside the area, whatever its width.
            const qreal half = e.lineWidth / 2.0;
            painter.setPen(QPen(e.color, e.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(e.rect).adjusted(half, half, -half, -half));
            break;
        }
        case ElementKind::Fill:
            painter.fillRect(e.rect, e.color);
            break;
        case ElementKind::Barcode: {
            const QString data = expandTemplate(e.text, plugin, fields);
            painter.setRenderHint(QPainter::Antialiasing, false);
            rotated(
                painter, e, [&](const QRectF& box) { drawBarcode(painter, e, data, box, barcodeLibrary); });
            painter.setRenderHint(QPainter::Antialiasing, true);
            break;
        }
        }
    }
}

} // namespace ticket

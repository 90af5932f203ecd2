// Reader and renderer of ticket plug-ins. See docs/ticket-plugin.md for the format.

#include "TicketPlugin.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTransform>
#include <cmath>
#include <zint.h>

namespace ticket {
namespace {

constexpr int kMinPos = -kMaxSide;
constexpr int kMaxPos = 2 * kMaxSide;
constexpr int kMaxExtent = 2 * kMaxSide;
constexpr int kMaxTemplateChars = 256;
constexpr int kMaxNotesChars = 8192;
constexpr int kMaxCompanyChars = 64;
constexpr int kMaxFontChars = 64;
constexpr int kMaxPadWidth = 9;

// One piece of a template: literal text, or a placeholder with an optional zero-pad width.
struct Token {
    enum Field { Literal, Stop, Date, Time, Route, Ticket, Pos, Company } field = Literal;
    QString literal;
    int width = 0;
};

bool isNumeric(Token::Field f)
{
    return f == Token::Route || f == Token::Ticket || f == Token::Pos;
}

std::optional<Token::Field> fieldByName(QStringView name)
{
    static const QHash<QString, Token::Field> names {{QStringLiteral("stop"), Token::Stop},
        {QStringLiteral("date"), Token::Date}, {QStringLiteral("time"), Token::Time},
        {QStringLiteral("route"), Token::Route}, {QStringLiteral("ticket"), Token::Ticket},
        {QStringLiteral("pos"), Token::Pos}, {QStringLiteral("company"), Token::Company}};
    const auto it = names.constFind(name.toString());
    if (it == names.constEnd()) return std::nullopt;
    return *it;
}

// Splits a template into tokens; std::nullopt on an unknown placeholder, a bad width or an
// unmatched brace.
std::optional<QVector<Token>> tokenize(const QString& templ, QString* error)
{
    QVector<Token> tokens;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty()) {
            tokens.push_back(Token {Token::Literal, literal, 0});
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c == u'}') {
            if (i + 1 < templ.size() && templ.at(i + 1) == u'}') {
                literal += c;
                ++i;
                continue;
            }
            if (error) *error = QStringLiteral("unmatched '}' in \"%1\"").arg(templ);
            return std::nullopt;
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        if (i + 1 < templ.size() && templ.at(i + 1) == u'{') {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = templ.indexOf(u'}', i + 1);
        if (close < 0) {
            if (error) *error = QStringLiteral("unmatched '{' in \"%1\"").arg(templ);
            return std::nullopt;
        }
        const QStringView inner = QStringView(templ).mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(u':');
        const QStringView name = colon < 0 ? inner : inner.left(colon);
        const auto field = fieldByName(name);
        if (!field) {
            if (error) *error = QStringLiteral("unknown placeholder {%1}").arg(inner.toString());
            return std::nullopt;
        }
        Token token {*field, {}, 0};
        if (colon >= 0) {
            bool ok = false;
            const QStringView digits = inner.mid(colon + 1);
            token.width = digits.size() == 1 ? digits.toInt(&ok) : 0;
            if (!ok || token.width < 1 || token.width > kMaxPadWidth || !isNumeric(*field)) {
                if (error) *error = QStringLiteral("bad width in {%1}").arg(inner.toString());
                return std::nullopt;
            }
        }
        flush();
        tokens.push_back(token);
        i = close;
    }
    flush();
    return tokens;
}

QString padded(qint64 value, int width)
{
    QString digits = QString::number(value < 0 ? -value : value);
    if (digits.size() < width) digits = QString(width - digits.size(), u'0') + digits;
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// --- strict JSON reading ---------------------------------------------------------------------

class Reader {
public:
    explicit Reader(QString* error)
        : m_error(error)
    {
    }

    bool fail(const QString& why)
    {
        if (m_error && m_error->isEmpty()) *m_error = why;
        return false;
    }

    bool onlyKeys(const QJsonObject& obj, std::initializer_list<const char*> allowed, const QString& where)
    {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : allowed)
                known = known || it.key() == QLatin1String(k);
            if (!known) return fail(QStringLiteral("%1: unknown key \"%2\"").arg(where, it.key()));
        }
        return true;
    }

    bool integer(const QJsonObject& obj, const char* key, int lo, int hi, int& out, bool required,
        const QString& where)
    {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined())
            return required ? fail(QStringLiteral("%1: \"%2\" missing").arg(where, QLatin1String(key)))
                            : true;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
            return fail(QStringLiteral("%1: \"%2\" must be a whole number in %3..%4")
                            .arg(where, QLatin1String(key))
                            .arg(lo)
                            .arg(hi));
        out = static_cast<int>(d);
        return true;
    }

    bool boolean(const QJsonObject& obj, const char* key, bool& out, const QString& where)
    {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isBool())
            return fail(QStringLiteral("%1: \"%2\" must be true or false").arg(where, QLatin1String(key)));
        out = v.toBool();
        return true;
    }

    bool string(const QJsonObject& obj, const char* key, int maxChars, QString& out, bool required,
        const QString& where)
    {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined())
            return required ? fail(QStringLiteral("%1: \"%2\" missing").arg(where, QLatin1String(key)))
                            : true;
        if (!v.isString() || v.toString().size() > maxChars)
            return fail(QStringLiteral("%1: \"%2\" must be a text of at most %3 characters")
                            .arg(where, QLatin1String(key))
                            .arg(maxChars));
        out = v.toString();
        return true;
    }

    bool color(const QJsonObject& obj, const char* key, QColor& out, const QString& where)
    {
        QString text;
        if (!string(obj, key, 7, text, false, where)) return false;
        if (!obj.contains(QLatin1String(key))) return true;
        bool ok = text.size() == 7 && text.at(0) == u'#';
        const uint rgb = ok ? QStringView(text).mid(1).toUInt(&ok, 16) : 0;
        for (qsizetype i = 1; ok && i < text.size(); ++i)
            ok = isxdigit(text.at(i).unicode()) && text.at(i).unicode() < 128;
        if (!ok)
            return fail(QStringLiteral("%1: \"%2\" must be a colour #rrggbb").arg(where, QLatin1String(key)));
        out = QColor::fromRgb(rgb);
        return true;
    }

    template <typename E>
    bool choice(const QJsonObject& obj, const char* key,
        std::initializer_list<std::pair<const char*, E>> values, E& out, const QString& where)
    {
        QString text;
        if (!string(obj, key, 32, text, false, where)) return false;
        if (!obj.contains(QLatin1String(key))) return true;
        for (const auto& [name, value] : values) {
            if (text == QLatin1String(name)) {
                out = value;
                return true;
            }
        }
        return fail(QStringLiteral("%1: \"%2\" has no value \"%3\"").arg(where, QLatin1String(key), text));
    }

    bool templ(const QJsonObject& obj, const char* key, QString& out, bool required, const QString& where)
    {
        if (!string(obj, key, kMaxTemplateChars, out, required, where)) return false;
        QString why;
        if (!tokenize(out, &why)) return fail(QStringLiteral("%1: %2").arg(where, why));
        return true;
    }

private:
    QString* m_error;
};

bool readRect(Reader& r, const QJsonObject& o, QRect& rect, const QString& where)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (!r.integer(o, "x", kMinPos, kMaxPos, x, true, where)
        || !r.integer(o, "y", kMinPos, kMaxPos, y, true, where)
        || !r.integer(o, "w", 1, kMaxExtent, w, true, where)
        || !r.integer(o, "h", 1, kMaxExtent, h, true, where))
        return false;
    rect = QRect(x, y, w, h);
    return true;
}

// Characters a barcode's data may hold, and the placeholders that can only give such characters.
bool barcodeTemplateFits(const QString& templ, Symbology symbology, QString* why)
{
    const auto tokens = tokenize(templ, why);
    if (!tokens) return false;
    const QString allowed = symbology == Symbology::Codabar ? QStringLiteral("0123456789-$:/.+ABCD")
                                                            : QStringLiteral("0123456789");
    for (const Token& t : *tokens) {
        if (t.field == Token::Literal) {
            for (QChar c : t.literal) {
                if (!allowed.contains(c)) {
                    *why = QStringLiteral("barcode data \"%1\" holds a character its symbology cannot encode")
                               .arg(templ);
                    return false;
                }
            }
        } else if (!isNumeric(t.field)
            && !(symbology == Symbology::Codabar && (t.field == Token::Date || t.field == Token::Time))) {
            *why = QStringLiteral("barcode data \"%1\" holds a placeholder its symbology cannot encode")
                       .arg(templ);
            return false;
        }
    }
    return true;
}

bool readElement(Reader& r, const QJsonValue& value, int index, Element& e)
{
    const QString where = QStringLiteral("elements[%1]").arg(index);
    if (!value.isObject()) return r.fail(where + QStringLiteral(": must be an object"));
    const QJsonObject o = value.toObject();
    QString kind;
    if (!r.string(o, "kind", 16, kind, true, where)) return false;
    const QString what = QStringLiteral("%1 (%2)").arg(where, kind);

    const auto readRotate = [&] {
        int rot = 0;
        if (!r.integer(o, "rotate", 0, 270, rot, false, what)) return false;
        if (rot % 90 != 0) return r.fail(what + QStringLiteral(": \"rotate\" must be 0, 90, 180 or 270"));
        e.rotate = rot;
        return true;
    };
    const auto readAlign = [&] {
        return r.choice<Align>(o, "align",
            {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}, e.align, what);
    };
    const auto readFont = [&] {
        e.font = QStringLiteral("gothic");
        return r.string(o, "font", kMaxFontChars, e.font, false, what) && r.boolean(o, "bold", e.bold, what);
    };

    if (kind == QLatin1String("text")) {
        e.kind = ElementKind::Text;
        return r.onlyKeys(o,
                   {"kind", "x", "y", "w", "h", "text", "font", "size", "bold", "align", "color", "rotate"},
                   what)
            && readRect(r, o, e.rect, what) && r.templ(o, "text", e.text, true, what) && readFont()
            && r.integer(o, "size", 4, 256, e.size, false, what) && readAlign()
            && r.color(o, "color", e.color, what) && readRotate();
    }
    if (kind == QLatin1String("numeral")) {
        e.kind = ElementKind::Numeral;
        e.align = Align::Center;
        return r.onlyKeys(
                   o, {"kind", "x", "y", "w", "h", "text", "font", "bold", "align", "color", "rotate"}, what)
            && readRect(r, o, e.rect, what) && r.templ(o, "text", e.text, true, what) && readFont()
            && readAlign() && r.color(o, "color", e.color, what) && readRotate();
    }
    if (kind == QLatin1String("line")) {
        e.kind = ElementKind::Line;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!r.onlyKeys(o, {"kind", "x1", "y1", "x2", "y2", "width", "color"}, what)
            || !r.integer(o, "x1", kMinPos, kMaxPos, x1, true, what)
            || !r.integer(o, "y1", kMinPos, kMaxPos, y1, true, what)
            || !r.integer(o, "x2", kMinPos, kMaxPos, x2, true, what)
            || !r.integer(o, "y2", kMinPos, kMaxPos, y2, true, what)
            || !r.integer(o, "width", 1, 64, e.lineWidth, false, what) || !r.color(o, "color", e.color, what))
            return false;
        e.from = QPoint(x1, y1);
        e.to = QPoint(x2, y2);
        return true;
    }
    if (kind == QLatin1String("box")) {
        e.kind = ElementKind::Box;
        return r.onlyKeys(o, {"kind", "x", "y", "w", "h", "width", "color"}, what)
            && readRect(r, o, e.rect, what) && r.integer(o, "width", 1, 64, e.lineWidth, false, what)
            && r.color(o, "color", e.color, what);
    }
    if (kind == QLatin1String("fill")) {
        e.kind = ElementKind::Fill;
        return r.onlyKeys(o, {"kind", "x", "y", "w", "h", "color"}, what) && readRect(r, o, e.rect, what)
            && r.color(o, "color", e.color, what);
    }
    if (kind == QLatin1String("barcode")) {
        e.kind = ElementKind::Barcode;
        if (!r.onlyKeys(
                o, {"kind", "x", "y", "w", "h", "symbology", "data", "showData", "color", "rotate"}, what)
            || !readRect(r, o, e.rect, what))
            return false;
        if (!o.contains(QLatin1String("symbology")))
            return r.fail(what + QStringLiteral(": \"symbology\" missing"));
        if (!r.choice<Symbology>(
                o, "symbology", {{"codabar", Symbology::Codabar}, {"itf", Symbology::Itf}}, e.symbology, what)
            || !r.templ(o, "data", e.text, true, what) || !r.boolean(o, "showData", e.humanReadable, what)
            || !r.color(o, "color", e.color, what) || !readRotate())
            return false;
        QString why;
        if (!barcodeTemplateFits(e.text, e.symbology, &why)) return r.fail(what + QStringLiteral(": ") + why);
        return true;
    }
    return r.fail(QStringLiteral("%1: unknown kind \"%2\"").arg(where, kind));
}

bool readPlugin(Reader& r, const QJsonObject& root, Plugin& p)
{
    const QString top = QStringLiteral("plug-in");
    if (!r.onlyKeys(root,
            {"format", "version", "width", "height", "background", "prints", "barcode", "companies", "notes",
                "elements"},
            top))
        return false;
    QString format;
    int version = 0;
    if (!r.string(root, "format", 32, format, true, top)) return false;
    if (format != QLatin1String("fareboard-ticket"))
        return r.fail(QStringLiteral("\"format\" must be \"fareboard-ticket\""));
    if (!r.integer(root, "version", 1, 1, version, true, top)) return false;
    if (!r.integer(root, "width", kMinSide, kMaxSide, p.info.Width, true, top)
        || !r.integer(root, "height", kMinSide, kMaxSide, p.info.Height, true, top)
        || !r.color(root, "background", p.background, top))
        return false;

    if (root.contains(QLatin1String("prints"))) {
        const QJsonValue v = root.value(QLatin1String("prints"));
        if (!v.isObject()) return r.fail(QStringLiteral("\"prints\" must be an object"));
        const QJsonObject o = v.toObject();
        const QString where = QStringLiteral("prints");
        bool date = false, time = false, route = false, stop = false;
        if (!r.onlyKeys(o, {"date", "time", "route", "stopName"}, where) || !r.boolean(o, "date", date, where)
            || !r.boolean(o, "time", time, where) || !r.boolean(o, "route", route, where)
            || !r.boolean(o, "stopName", stop, where))
            return false;
        p.info.DatePrint = date ? 1 : 0;
        p.info.TimePrint = time ? 1 : 0;
        p.info.KeitoPrint = route ? 1 : 0;
        p.info.ChimeiPrint = stop ? 1 : 0;
    }

    if (root.contains(QLatin1String("barcode"))) {
        const QJsonValue v = root.value(QLatin1String("barcode"));
        if (!v.isObject()) return r.fail(QStringLiteral("\"barcode\" must be an object"));
        const QJsonObject o = v.toObject();
        const QString where = QStringLiteral("barcode");
        int scheme = 0;
        if (!r.onlyKeys(o, {"count", "routeScheme", "routeMax", "stopMin", "stopMax"}, where)
            || !r.integer(o, "count", 1, 16, p.info.BarcodeCount, true, where)
            || !r.choice<int>(o, "routeScheme", {{"serial", 1}, {"routeAndReturn", 2}}, scheme, where)
            || !r.integer(o, "routeMax", 1, 999999, p.info.KeitoMax, true, where)
            || !r.integer(o, "stopMin", 0, 99999, p.info.StopMin, true, where)
            || !r.integer(o, "stopMax", 0, 99999, p.info.StopMax, true, where))
            return false;
        if (scheme == 0) return r.fail(QStringLiteral("barcode: \"routeScheme\" missing"));
        if (p.info.StopMin > p.info.StopMax)
            return r.fail(QStringLiteral("barcode: \"stopMin\" is above \"stopMax\""));
        p.info.BarcodePrint = 1;
        p.info.BarcodeKeitoMode = scheme;
    }

    if (root.contains(QLatin1String("companies"))) {
        const QJsonValue v = root.value(QLatin1String("companies"));
        if (!v.isArray() || v.toArray().size() > kMaxCompanies)
            return r.fail(
                QStringLiteral("\"companies\" must be a list of at most %1 names").arg(kMaxCompanies));
        for (const QJsonValue name : v.toArray()) {
            if (!name.isString() || name.toString().isEmpty() || name.toString().size() > kMaxCompanyChars)
                return r.fail(QStringLiteral("\"companies\": each name is a text of 1..%1 characters")
                                  .arg(kMaxCompanyChars));
            p.companies.push_back(name.toString());
        }
        p.info.CorpChange = static_cast<qint32>(p.companies.size());
    }

    if (root.contains(QLatin1String("notes"))) {
        const QJsonValue v = root.value(QLatin1String("notes"));
        if (v.isString()) {
            p.notes = v.toString();
        } else if (v.isArray()) {
            QStringList lines;
            for (const QJsonValue line : v.toArray()) {
                if (!line.isString()) return r.fail(QStringLiteral("\"notes\": each line must be a text"));
                lines.push_back(line.toString());
            }
            p.notes = lines.join(u'\n');
        } else {
            return r.fail(QStringLiteral("\"notes\" must be a text or a list of lines"));
        }
        if (p.notes.size() > kMaxNotesChars)
            return r.fail(QStringLiteral("\"notes\" is longer than %1 characters").arg(kMaxNotesChars));
    }

    const QJsonValue elements = root.value(QLatin1String("elements"));
    if (!elements.isArray()) return r.fail(QStringLiteral("\"elements\" must be a list"));
    const QJsonArray list = elements.toArray();
    if (list.size() > kMaxElements) return r.fail(QStringLiteral("more than %1 elements").arg(kMaxElements));
    p.elements.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        Element e;
        if (!readElement(r, list.at(i), i, e)) return false;
        p.elements.push_back(e);
    }
    return true;
}

// --- drawing -----------------------------------------------------------------------------------

QString familyOf(const QString& font)
{
    if (font == QLatin1String("gothic")) return QStringLiteral("IPAGothic");
    if (font == QLatin1String("mincho")) return QStringLiteral("IPAMincho");
    return font;
}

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
    const bool sideways = e.rotate == 90 || e.rotate == 270;
    const QSizeF size = sideways ? QSizeF(area.height(), area.width()) : area.size();
    painter.setClipRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    draw(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    painter.restore();
}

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
    qreal y = box.top() + (box.height() - lineHeight * lines.size()) / 2 + fm.ascent();
    painter.setFont(font);
    painter.setPen(e.color);
    for (const QString& line : lines) {
        const qreal advance = fm.horizontalAdvance(line);
        const qreal squeeze = advance > box.width() && advance > 0 ? box.width() / advance : 1.0;
        const qreal width = advance * squeeze;
        painter.save();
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

void drawBarcode(QPainter& painter, const Element& e, const QString& data, const QRectF& box)
{
    const QByteArray bytes = data.toLatin1();
    if (bytes.isEmpty()) return;
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) return;
    symbol->symbology = e.symbology == Symbology::Codabar ? BARCODE_CODABAR : BARCODE_C25INTER;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->height = 50;
    symbol->scale = 1;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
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
    ZBarcode_Delete(symbol);
}

} // namespace

std::optional<Plugin> parsePlugin(QByteArrayView bytes, QString* error)
{
    if (error) error->clear();
    Reader reader(error);
    if (bytes.size() > kMaxFileBytes) {
        reader.fail(QStringLiteral("file is larger than 1 MB"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        reader.fail(QStringLiteral("syntax error at byte %1: %2")
                        .arg(parseError.offset)
                        .arg(parseError.errorString()));
        return std::nullopt;
    }
    if (!doc.isObject()) {
        reader.fail(QStringLiteral("the file must hold one JSON object"));
        return std::nullopt;
    }
    Plugin plugin;
    if (!readPlugin(reader, doc.object(), plugin)) return std::nullopt;
    return plugin;
}

std::optional<Plugin> loadPlugin(const QString& path, QString* error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open \"%1\"").arg(path);
        return std::nullopt;
    }
    // Read one byte beyond the limit, so a file that grew is still caught without reading it all.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    return parsePlugin(bytes, error);
}

QString companyName(const Plugin& plugin, qint16 corpIndex)
{
    if (plugin.companies.isEmpty()) return {};
    if (corpIndex < 0 || corpIndex >= plugin.companies.size()) return plugin.companies.front();
    return plugin.companies.at(corpIndex);
}

QString expandTemplate(const QString& templ, const Plugin& plugin, const TicketFields& fields)
{
    const auto tokens = tokenize(templ, nullptr);
    if (!tokens) return {};
    QString out;
    for (const Token& t : *tokens) {
        switch (t.field) {
        case Token::Literal:
            out += t.literal;
            break;
        case Token::Stop:
            out += fields.chimei;
            break;
        case Token::Date:
            out += fields.date;
            break;
        case Token::Time:
            out += fields.time;
            break;
        case Token::Route:
            out += padded(fields.keito, t.width);
            break;
        case Token::Ticket:
            out += padded(fields.seiriNum, t.width);
            break;
        case Token::Pos:
            out += padded(fields.stopPos, t.width);
            break;
        case Token::Company:
            out += companyName(plugin, fields.corpIndex);
            break;
        }
    }
    return out;
}

void renderTicket(const Plugin& plugin, const TicketFields& fields, QImage& target)
{
    const QSize size(plugin.info.Width, plugin.info.Height);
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
            rotated(painter, e, [&](const QRectF& box) { drawBarcode(painter, e, data, box); });
            painter.setRenderHint(QPainter::Antialiasing, true);
            break;
        }
        }
    }
}

std::shared_ptr<const Plugin> PluginCache::get(const QString& path)
{
    if (path.isEmpty()) return nullptr;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        m_entries.remove(path);
        return nullptr;
    }
    const QDateTime mtime = info.lastModified();
    const qint64 size = info.size();
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd() && it->mtime == mtime && it->size == size) return it->plugin;
    ++m_parses;
    std::shared_ptr<const Plugin> plugin;
    if (size <= kMaxFileBytes) {
        if (auto parsed = loadPlugin(path)) plugin = std::make_shared<const Plugin>(std::move(*parsed));
    }
    m_entries.insert(path, Entry {mtime, size, plugin});
    return plugin;
}

PluginCache& hostCache()
{
    // The host functions take only a path, as the companion library's did; one cache for them
    // all keeps a draw per stop from parsing again.
    static PluginCache cache;
    return cache;
}

} // namespace ticket

// The strict reader of ticket plug-ins. See docs/ticket-plugin.md for the format.

#include "ticket/TicketPlugin.h"

#include "platform/RegularFile.h"
#include "ticket/TicketTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace ticket {
namespace {

// The limits follow kMaxSide, not the ticket's own width and height: with a kMaxSide of N,
// positions run from -N to 2N and extents from 1 to 2N. An element may therefore overhang the
// ticket or lie wholly outside it and still be accepted.
constexpr int kMinPos = -kMaxSide;
constexpr int kMaxPos = 2 * kMaxSide;
constexpr int kMaxExtent = 2 * kMaxSide;
// The text limits count QString units, so a character outside Unicode's basic plane uses up two.
constexpr int kMaxTemplateChars = 256;
constexpr int kMaxNotesChars = 8192;
constexpr int kMaxCompanyChars = 64;
constexpr int kMaxFontChars = 64;

// --- strict JSON reading ---------------------------------------------------------------------

class Reader {
public:
    // error may be null, which drops the messages but changes no result. The string belongs to the
    // caller, must outlive the reader and must start empty, or fail() will not write to it.
    explicit Reader(QString* error)
        : m_error(error)
    {
    }

    bool fail(const QString& why)
    {
        // The first message wins, so the cause nearest the fault is kept if a caller fails again
        // on the way out. The false result lets callers write "return fail(...)".
        if (m_error && m_error->isEmpty()) *m_error = why;
        return false;
    }

    // Refusing unknown keys turns a misspelt optional key into an error. Without this, "colour" in
    // a line element would be ignored and the line drawn in its default colour.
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

    // Reads a whole number within lo..hi, both ends included. An absent optional key succeeds and
    // leaves out alone, so the caller sets the default beforehand.
    bool integer(const QJsonObject& obj, const char* key, int lo, int hi, int& out, bool required,
        const QString& where)
    {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined())
            return required ? fail(QStringLiteral("%1: \"%2\" missing").arg(where, QLatin1String(key)))
                            : true;
        // JSON numbers arrive as doubles: 4.0 passes and 4.5 fails the floor test. The range is
        // checked before the cast, so the value surely fits an int.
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
        // Absence keeps the caller's default. A present value must be a real JSON boolean, so 1
        // and "true" are refused.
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
        // Only an absent key counts as undefined. A JSON null is a present value of the wrong type
        // and is refused even where the key is optional. An empty text passes, so callers that
        // need content must test for it.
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
        // string() also succeeds when the key is absent. Without this test the empty text would go
        // on to be refused as a bad colour instead of leaving the default in out.
        if (!obj.contains(QLatin1String(key))) return true;
        bool ok = text.size() == 7 && text.at(0) == u'#';
        // Skips the '#' and reads the rest as one hexadecimal number: "#ff8000" gives 0xff8000,
        // which is already in the order fromRgb expects.
        const uint rgb = ok ? QStringView(text).mid(1).toUInt(&ok, 16) : 0;
        for (qsizetype i = 1; ok && i < text.size(); ++i)
            ok = isxdigit(text.at(i).unicode()) && text.at(i).unicode() < 128;
        if (!ok)
            return fail(QStringLiteral("%1: \"%2\" must be a colour #rrggbb").arg(where, QLatin1String(key)));
        // This form of fromRgb ignores the alpha byte, so the colour is opaque although the top
        // byte of rgb is 0.
        out = QColor::fromRgb(rgb);
        return true;
    }

    // Turns one of a fixed set of names into its value. The comparison is case-sensitive, so
    // "Left" does not match "left". An absent key succeeds with out unchanged, so a caller that
    // requires the key must check for it separately.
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

    // Tokenizes the template just to prove it well formed; the tokens are dropped and out keeps
    // the text. out is already written when the tokenizer refuses it, so a caller must not use it
    // after a false result.
    bool templ(const QJsonObject& obj, const char* key, QString& out, bool required, const QString& where)
    {
        if (!string(obj, key, kMaxTemplateChars, out, required, where)) return false;
        QString why;
        if (!tokenizeTemplate(out, &why)) return fail(QStringLiteral("%1: %2").arg(where, why));
        return true;
    }

private:
    QString* m_error;
};

bool readRect(Reader& r, const QJsonObject& o, QRect& rect, const QString& where)
{
    // All four keys are required, and rect is written once they have all been read. Width and
    // height start at 1, so an accepted rectangle is never empty.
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
    // The literals and placeholders must be judged apart, so the template is split again here. why
    // is written without a null test further down, so the caller must pass a real string.
    const auto tokens = tokenizeTemplate(templ, why);
    if (!tokens) return false;
    const QString allowed = symbology == Symbology::Codabar ? QStringLiteral("0123456789-$:/.+ABCD")
                                                            : QStringLiteral("0123456789");
    for (const TemplateToken& t : *tokens) {
        // Literal text is checked character by character: "12-3" passes for Codabar but fails for
        // Itf at the hyphen. A placeholder is judged by its field, as its value is not known yet:
        // numeric fields suit both symbologies, date and time Codabar alone.
        if (t.field == TemplateToken::Literal) {
            for (QChar c : t.literal) {
                if (!allowed.contains(c)) {
                    *why = QStringLiteral("barcode data \"%1\" holds a character its symbology cannot encode")
                               .arg(templ);
                    return false;
                }
            }
        } else if (!isNumericField(t.field)
            && !(symbology == Symbology::Codabar
                && (t.field == TemplateToken::Date || t.field == TemplateToken::Time))) {
            *why = QStringLiteral("barcode data \"%1\" holds a placeholder its symbology cannot encode")
                       .arg(templ);
            return false;
        }
    }
    return true;
}

// --- elements --------------------------------------------------------------------------------
// Each kind's reader is given the element's object, where it is ("elements[3] (text)") for the
// messages, and the element to fill.

bool readRotate(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    int rot = 0;
    if (!r.integer(o, "rotate", 0, 270, rot, false, what)) return false;
    // The range check lets 45 through, and the remainder test stops it, leaving 0, 90, 180 and
    // 270. An absent key leaves rot at 0, which passes and is stored.
    if (rot % 90 != 0) return r.fail(what + QStringLiteral(": \"rotate\" must be 0, 90, 180 or 270"));
    e.rotate = rot;
    return true;
}

bool readAlign(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    // When the key is absent, the alignment already in e stands, so a kind with its own default
    // sets it before this call.
    return r.choice<Align>(o, "align",
        {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}, e.align, what);
}

bool readFont(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    // The default goes in first because string() leaves e.font alone when the key is absent. The
    // name is checked for length alone, so an unknown font name is not an error at this stage.
    e.font = QStringLiteral("gothic");
    return r.string(o, "font", kMaxFontChars, e.font, false, what) && r.boolean(o, "bold", e.bold, what);
}

bool readTextElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Text;
    // The chain stops at the first failure, so later problems go unreported and e may be left half
    // filled; readElements drops it then. The key check comes first, so an unknown key is reported
    // ahead of a bad value.
    return r.onlyKeys(o,
               {"kind", "x", "y", "w", "h", "text", "font", "size", "bold", "align", "color", "rotate"}, what)
        && readRect(r, o, e.rect, what) && r.templ(o, "text", e.text, true, what) && readFont(r, o, what, e)
        && r.integer(o, "size", 4, 256, e.size, false, what) && readAlign(r, o, what, e)
        && r.color(o, "color", e.color, what) && readRotate(r, o, what, e);
}

bool readNumeralElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Numeral;
    // Must come before readAlign, which changes the alignment only when the file gives one.
    e.align = Align::Center;
    // Unlike a text element, a numeral takes no "size": the key is missing from this list, so
    // giving it is an error.
    return r.onlyKeys(
               o, {"kind", "x", "y", "w", "h", "text", "font", "bold", "align", "color", "rotate"}, what)
        && readRect(r, o, e.rect, what) && r.templ(o, "text", e.text, true, what) && readFont(r, o, what, e)
        && readAlign(r, o, what, e) && r.color(o, "color", e.color, what) && readRotate(r, o, what, e);
}

bool readLineElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Line;
    // The ends are read into locals because QPoint offers no int references to fill. Both ends may
    // be the same point; no length is required.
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

bool readBoxElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Box;
    // "w" is the extent of the box and "width" the thickness of its line, from 1 to 64. When
    // "width" is absent, the thickness preset in Element stays.
    return r.onlyKeys(o, {"kind", "x", "y", "w", "h", "width", "color"}, what) && readRect(r, o, e.rect, what)
        && r.integer(o, "width", 1, 64, e.lineWidth, false, what) && r.color(o, "color", e.color, what);
}

bool readFillElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Fill;
    // A fill has no outline, so "width" is refused here although a box accepts it.
    return r.onlyKeys(o, {"kind", "x", "y", "w", "h", "color"}, what) && readRect(r, o, e.rect, what)
        && r.color(o, "color", e.color, what);
}

bool readBarcodeElement(Reader& r, const QJsonObject& o, const QString& what, Element& e)
{
    e.kind = ElementKind::Barcode;
    if (!r.onlyKeys(o, {"kind", "x", "y", "w", "h", "symbology", "data", "showData", "color", "rotate"}, what)
        || !readRect(r, o, e.rect, what))
        return false;
    // choice() treats an absent key as success, which would silently give the barcode Element's
    // preset symbology. This test makes the key compulsory.
    if (!o.contains(QLatin1String("symbology")))
        return r.fail(what + QStringLiteral(": \"symbology\" missing"));
    if (!r.choice<Symbology>(
            o, "symbology", {{"codabar", Symbology::Codabar}, {"itf", Symbology::Itf}}, e.symbology, what)
        || !r.templ(o, "data", e.text, true, what) || !r.boolean(o, "showData", e.humanReadable, what)
        || !r.color(o, "color", e.color, what) || !readRotate(r, o, what, e))
        return false;
    // The data can be judged only after both it and the symbology have been read, since the
    // allowed characters depend on the symbology. The order of the keys in the file does not
    // matter.
    QString why;
    if (!barcodeTemplateFits(e.text, e.symbology, &why)) return r.fail(what + QStringLiteral(": ") + why);
    return true;
}

bool readElement(Reader& r, const QJsonValue& value, int index, Element& e)
{
    const QString where = QStringLiteral("elements[%1]").arg(index);
    if (!value.isObject()) return r.fail(where + QStringLiteral(": must be an object"));
    const QJsonObject o = value.toObject();
    // The kind is read before the keys are checked, because it decides which keys are allowed.
    // Each element reader therefore has to list "kind" among its own keys, and a new kind needs a
    // branch below as well as a reader.
    QString kind;
    if (!r.string(o, "kind", 16, kind, true, where)) return false;
    const QString what = QStringLiteral("%1 (%2)").arg(where, kind);
    if (kind == QLatin1String("text")) return readTextElement(r, o, what, e);
    if (kind == QLatin1String("numeral")) return readNumeralElement(r, o, what, e);
    if (kind == QLatin1String("line")) return readLineElement(r, o, what, e);
    if (kind == QLatin1String("box")) return readBoxElement(r, o, what, e);
    if (kind == QLatin1String("fill")) return readFillElement(r, o, what, e);
    if (kind == QLatin1String("barcode")) return readBarcodeElement(r, o, what, e);
    return r.fail(QStringLiteral("%1: unknown kind \"%2\"").arg(where, kind));
}

// --- the plug-in's own fields ----------------------------------------------------------------

bool readFormatAndSize(Reader& r, const QJsonObject& root, const QString& top, Plugin& p)
{
    QString format;
    int version = 0;
    if (!r.string(root, "format", 32, format, true, top)) return false;
    if (format != QLatin1String("fareboard-ticket"))
        return r.fail(QStringLiteral("\"format\" must be \"fareboard-ticket\""));
    // With both bounds at 1, version 1 is the sole one accepted; a file marked 2 is refused
    // instead of being read by the wrong rules.
    if (!r.integer(root, "version", 1, 1, version, true, top)) return false;
    // The size goes straight into p.info and both sides are required. The background is optional
    // and keeps Plugin's preset colour when absent.
    return r.integer(root, "width", kMinSide, kMaxSide, p.info.width, true, top)
        && r.integer(root, "height", kMinSide, kMaxSide, p.info.height, true, top)
        && r.color(root, "background", p.background, top);
}

bool readPrints(Reader& r, const QJsonObject& root, Plugin& p)
{
    // Without the object the flags in p.info keep their presets.
    if (!root.contains(QLatin1String("prints"))) return true;
    const QJsonValue v = root.value(QLatin1String("prints"));
    if (!v.isObject()) return r.fail(QStringLiteral("\"prints\" must be an object"));
    const QJsonObject o = v.toObject();
    const QString where = QStringLiteral("prints");
    // Inside the object a missing key means not printed: {"date": true} stores 1 for the date and
    // 0 for the time, route and stop name.
    bool date = false, time = false, route = false, stop = false;
    if (!r.onlyKeys(o, {"date", "time", "route", "stopName"}, where) || !r.boolean(o, "date", date, where)
        || !r.boolean(o, "time", time, where) || !r.boolean(o, "route", route, where)
        || !r.boolean(o, "stopName", stop, where))
        return false;
    p.info.printsDate = date ? 1 : 0;
    p.info.printsTime = time ? 1 : 0;
    p.info.printsRoute = route ? 1 : 0;
    p.info.printsStopName = stop ? 1 : 0;
    return true;
}

bool readBarcodeInfo(Reader& r, const QJsonObject& root, Plugin& p)
{
    // A plug-in without this object is valid, and printsBarcode then keeps its preset.
    if (!root.contains(QLatin1String("barcode"))) return true;
    const QJsonValue v = root.value(QLatin1String("barcode"));
    if (!v.isObject()) return r.fail(QStringLiteral("\"barcode\" must be an object"));
    const QJsonObject o = v.toObject();
    const QString where = QStringLiteral("barcode");
    // 0 is not among the values choice() can give here (1 and 2), so it still marks a missing
    // "routeScheme" after the chain has succeeded.
    int scheme = 0;
    if (!r.onlyKeys(o, {"count", "routeScheme", "routeMax", "stopMin", "stopMax"}, where)
        || !r.integer(o, "count", 1, 16, p.info.barcodeCount, true, where)
        || !r.choice<int>(o, "routeScheme", {{"serial", 1}, {"routeAndReturn", 2}}, scheme, where)
        || !r.integer(o, "routeMax", 1, 999999, p.info.routeMax, true, where)
        || !r.integer(o, "stopMin", 0, 99999, p.info.stopMin, true, where)
        || !r.integer(o, "stopMax", 0, 99999, p.info.stopMax, true, where))
        return false;
    if (scheme == 0) return r.fail(QStringLiteral("barcode: \"routeScheme\" missing"));
    // Each bound was checked on its own, so their order needs a test of its own. Equal bounds pass
    // and allow a single stop number.
    if (p.info.stopMin > p.info.stopMax)
        return r.fail(QStringLiteral("barcode: \"stopMin\" is above \"stopMax\""));
    p.info.printsBarcode = 1;
    p.info.barcodeRouteScheme = scheme;
    return true;
}

bool readCompanies(Reader& r, const QJsonObject& root, Plugin& p)
{
    if (!root.contains(QLatin1String("companies"))) return true;
    const QJsonValue v = root.value(QLatin1String("companies"));
    // The type is tested first, because toArray() gives an empty array for a value that is not
    // one, and such a value would pass the size test.
    if (!v.isArray() || v.toArray().size() > kMaxCompanies)
        return r.fail(QStringLiteral("\"companies\" must be a list of at most %1 names").arg(kMaxCompanies));
    for (const QJsonValue name : v.toArray()) {
        // Empty names are refused here because an empty JSON text is otherwise a valid string.
        // Names are kept in file order, and repeated ones are not merged.
        if (!name.isString() || name.toString().isEmpty() || name.toString().size() > kMaxCompanyChars)
            return r.fail(QStringLiteral("\"companies\": each name is a text of 1..%1 characters")
                              .arg(kMaxCompanyChars));
        p.companies.push_back(name.toString());
    }
    // The count is taken from the list, so the two cannot disagree after reading. The cast is in
    // range because the size was limited above.
    p.info.switchableCompanies = static_cast<qint32>(p.companies.size());
    return true;
}

bool readNotes(Reader& r, const QJsonObject& root, Plugin& p)
{
    if (!root.contains(QLatin1String("notes"))) return true;
    const QJsonValue v = root.value(QLatin1String("notes"));
    if (v.isString()) {
        p.notes = v.toString();
    } else if (v.isArray()) {
        QStringList lines;
        // Lines are checked one by one because toString() would turn a number or null into an
        // empty line without complaint.
        for (const QJsonValue line : v.toArray()) {
            if (!line.isString()) return r.fail(QStringLiteral("\"notes\": each line must be a text"));
            lines.push_back(line.toString());
        }
        p.notes = lines.join(u'\n');
    } else {
        return r.fail(QStringLiteral("\"notes\" must be a text or a list of lines"));
    }
    // The limit applies to the joined text, so the line breaks count too: two lines of 4096
    // characters make 8193 and are refused, although the characters alone would just fit.
    if (p.notes.size() > kMaxNotesChars)
        return r.fail(QStringLiteral("\"notes\" is longer than %1 characters").arg(kMaxNotesChars));
    return true;
}

bool readElements(Reader& r, const QJsonObject& root, Plugin& p)
{
    const QJsonValue elements = root.value(QLatin1String("elements"));
    // A missing key gives an undefined value, which is not an array, so this test also makes
    // "elements" compulsory. An empty list is accepted.
    if (!elements.isArray()) return r.fail(QStringLiteral("\"elements\" must be a list"));
    const QJsonArray list = elements.toArray();
    if (list.size() > kMaxElements) return r.fail(QStringLiteral("more than %1 elements").arg(kMaxElements));
    // The list was held to kMaxElements above, so the file cannot make this reserve an unbounded
    // amount.
    p.elements.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        // A new Element for each entry matters: the readers leave absent optional keys alone, so a
        // reused one would carry the previous entry's colour or rotation into the next.
        Element e;
        if (!readElement(r, list.at(i), i, e)) return false;
        p.elements.push_back(e);
    }
    return true;
}

bool readPlugin(Reader& r, const QJsonObject& root, Plugin& p)
{
    const QString top = QStringLiteral("plug-in");
    // The steps run in this order and stop at the first failure, which fixes the one message the
    // user sees. A new top-level key has to be added to this list as well as read by one of the
    // steps. On failure p may be partly filled.
    return r.onlyKeys(root,
               {"format", "version", "width", "height", "background", "prints", "barcode", "companies",
                   "notes", "elements"},
               top)
        && readFormatAndSize(r, root, top, p) && readPrints(r, root, p) && readBarcodeInfo(r, root, p)
        && readCompanies(r, root, p) && readNotes(r, root, p) && readElements(r, root, p);
}

} // namespace

std::optional<Plugin> parsePlugin(QByteArrayView bytes, QString* error)
{
    // Must come before the first fail(), which writes to an empty string only; a message left from
    // an earlier call would otherwise hide the new one.
    if (error) error->clear();
    Reader reader(error);
    // Checked before the bytes are copied and parsed, so an oversized input costs neither.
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
    // A JSON array at the top level parses without error, so it has to be refused separately.
    if (!doc.isObject()) {
        reader.fail(QStringLiteral("the file must hold one JSON object"));
        return std::nullopt;
    }
    // Filled locally and returned only after every step has succeeded, so the caller never
    // receives a partly read plug-in.
    Plugin plugin;
    if (!readPlugin(reader, doc.object(), plugin)) return std::nullopt;
    return plugin;
}

std::optional<Plugin> loadPlugin(const QString& path, QString* error)
{
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    // A path that is not a file gets its own message, and every other failure to open shares the
    // next one. Both write *error directly, since the Reader that normally does so is created
    // later, in parsePlugin.
    if (opened.outcome == regularfile::Opened::NotAFile) {
        if (error) *error = QStringLiteral("\"%1\" is not a file").arg(path);
        return std::nullopt;
    }
    if (opened.outcome != regularfile::Opened::Yes) {
        if (error) *error = QStringLiteral("cannot open \"%1\"").arg(path);
        return std::nullopt;
    }
    // Read one byte beyond the limit, so a file that grew is still caught without reading it all.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // parsePlugin clears error itself and refuses the extra byte through its size check. An empty
    // file, or a read that fails at once, gives no bytes and is reported as a syntax error.
    return parsePlugin(bytes, error);
}

} // namespace ticket

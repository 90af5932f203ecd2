// The placeholders of ticket templates: splitting a template into tokens and expanding it.

#include "ticket/TicketTemplate.h"

#include <QLatin1StringView>

namespace ticket {
namespace {

constexpr int kMaxPadWidth = 9;

struct NamedField {
    QLatin1StringView name;
    TemplateToken::Field field;
};

// Names match exactly, including case. Literal has no entry, so no placeholder can produce it.
constexpr NamedField kFieldNames[] = {{QLatin1StringView("stop"), TemplateToken::Stop},
    {QLatin1StringView("date"), TemplateToken::Date}, {QLatin1StringView("time"), TemplateToken::Time},
    {QLatin1StringView("route"), TemplateToken::Route}, {QLatin1StringView("ticket"), TemplateToken::Ticket},
    {QLatin1StringView("pos"), TemplateToken::Pos}, {QLatin1StringView("company"), TemplateToken::Company}};

std::optional<TemplateToken::Field> fieldByName(QStringView name)
{
    for (const NamedField& f : kFieldNames) {
        if (name == f.name) return f.field;
    }
    return std::nullopt;
}

// The sign is not counted in the width: -5 with width 3 gives "-005". A longer number is never
// cut, so 1234 stays "1234", and width 0 means no padding. The 64-bit parameter lets even the
// lowest qint32 be negated without overflow.
QString padded(qint64 value, int width)
{
    QString digits = QString::number(value < 0 ? -value : value);
    if (digits.size() < width) digits = QString(width - digits.size(), u'0') + digits;
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

bool isNumericField(TemplateToken::Field field)
{
    return field == TemplateToken::Route || field == TemplateToken::Ticket || field == TemplateToken::Pos;
}

std::optional<QVector<TemplateToken>> tokenizeTemplate(const QString& templ, QString* error)
{
    QVector<TemplateToken> tokens;
    QString literal;
    // Ends the current run of literal text as one token. An empty run adds nothing, so adjacent
    // placeholders have no empty literal between them.
    const auto flush = [&] {
        if (!literal.isEmpty()) {
            tokens.push_back(TemplateToken {TemplateToken::Literal, literal, 0});
            literal.clear();
        }
    };
    // For "No.{{{ticket:4}}}" the first two braces become a literal one, the third opens the
    // placeholder, and the last two become a literal one again. The tokens are "No.{", Ticket with
    // width 4, and "}", which print "No.{0012}" for ticket 12.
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
        // The first closing brace ends the placeholder, so a name cannot contain one. "{}" yields
        // an empty name and is refused as unknown.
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
        TemplateToken token {*field, {}, 0};
        if (colon >= 0) {
            bool ok = false;
            const QStringView digits = inner.mid(colon + 1);
            // Exactly one character is accepted. For "{route:}" and "{route:03}" toInt is not
            // called, ok stays false and the template is refused. "{route:0}" fails the lower
            // bound, and "{date:4}" fails because a date is not numeric.
            token.width = digits.size() == 1 ? digits.toInt(&ok) : 0;
            if (!ok || token.width < 1 || token.width > kMaxPadWidth || !isNumericField(*field)) {
                if (error) *error = QStringLiteral("bad width in {%1}").arg(inner.toString());
                return std::nullopt;
            }
        }
        // The text before the placeholder must be stored first, or the tokens would be out of
        // order.
        flush();
        tokens.push_back(token);
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    flush();
    return tokens;
}

QString companyName(const Plugin& plugin, qint16 companyIndex)
{
    // This test must come first, since front() below needs a non-empty list.
    if (plugin.companies.isEmpty()) return {};
    if (companyIndex < 0 || companyIndex >= plugin.companies.size()) return plugin.companies.front();
    return plugin.companies.at(companyIndex);
}

QString expandTemplate(const QString& templ, const Plugin& plugin, const TicketFields& fields)
{
    const auto tokens = tokenizeTemplate(templ);
    if (!tokens) return {};
    QString out;
    // Values are appended as they are and not parsed again, so braces in a stop name print
    // unchanged.
    for (const TemplateToken& t : *tokens) {
        switch (t.field) {
        case TemplateToken::Literal:
            out += t.literal;
            break;
        case TemplateToken::Stop:
            out += fields.stopName;
            break;
        case TemplateToken::Date:
            out += fields.date;
            break;
        case TemplateToken::Time:
            out += fields.time;
            break;
        case TemplateToken::Route:
            out += padded(fields.route, t.width);
            break;
        case TemplateToken::Ticket:
            out += padded(fields.ticketNumber, t.width);
            break;
        case TemplateToken::Pos:
            out += padded(fields.stopPosition, t.width);
            break;
        case TemplateToken::Company:
            out += companyName(plugin, fields.companyIndex);
            break;
        }
    }
    return out;
}

} // namespace ticket

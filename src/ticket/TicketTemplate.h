#pragma once
// The placeholders of a plug-in's texts and barcode data ({stop}, {date}, {time}, {route},
// {ticket}, {pos}, {company}, the numbers with an optional zero-padded width such as {route:3};
// {{ and }} are literal braces), and what one ticket fills them with.

#include "ticket/TicketPlugin.h"

#include <QString>
#include <QVector>
#include <optional>

namespace ticket {

// What one drawing prints; texts already decoded from CP932.
struct TicketFields {
    QString stopName;
    QString date;
    QString time;
    qint32 route = 0;
    qint16 ticketNumber = 0;
    qint16 stopPosition = 0;
    qint16 companyIndex = -1; // in the plug-in's company list; -1: none selected
};

// One piece of a template: literal text, or a placeholder with an optional zero-pad width.
struct TemplateToken {
    enum Field { Literal, Stop, Date, Time, Route, Ticket, Pos, Company } field = Literal;
    QString literal;
    int width = 0;
};

// Route, ticket and position: the placeholders that print a number and may take a width.
bool isNumericField(TemplateToken::Field field);

// Splits a template into tokens; std::nullopt on an unknown placeholder, a bad width or an
// unmatched brace, and *error, when given, then says which.
std::optional<QVector<TemplateToken>> tokenizeTemplate(const QString& templ, QString* error = nullptr);

// Expands the placeholders of a template. A template the reader accepted always expands; any
// other gives an empty text.
QString expandTemplate(const QString& templ, const Plugin& plugin, const TicketFields& fields);

// The company name a drawing prints: companies[companyIndex], or the first name when the index
// is out of range (no selection), or empty when the plug-in has none.
QString companyName(const Plugin& plugin, qint16 companyIndex);

} // namespace ticket

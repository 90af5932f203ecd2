#pragma once
// The fare table as CSV for the people who prepare fare data: a header "name,ticket,1,...,K"
// and one line per record, fields quoted as RFC 4180 requires, lines ending in CR LF.

#include "fare/FareTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace farecsv {

// A problem in the input, located where that makes sense (0 = not applicable).
struct InputError {
    int line = 0;
    int column = 0;
    QString message;
};

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote, CR or LF.
QString quoted(const QString& field);

// The highest fare position holding a non-zero value in any record, at least 12.
int lastUsedPosition(const std::vector<FareRow>& records);

// The table as UTF-8 CSV.
QByteArray toCsv(const std::vector<FareRow>& records);

// RFC 4180 records of a UTF-8 text (with or without BOM), each field with the line it starts on.
struct CsvField {
    QString text;
    int line = 0;
};
using CsvRecord = std::vector<CsvField>;
std::optional<std::vector<CsvRecord>> parseCsv(const QByteArray& bytes, InputError& error);

// A fare table from CSV in the form toCsv writes: header name, ticket, 1..K (K <= 150); an empty
// cell is 0; numbers -32768..32767; 1 to 301 records; every name with a CP932 form.
std::optional<std::vector<FareRow>> fromCsv(const QByteArray& bytes, InputError& error);

} // namespace farecsv

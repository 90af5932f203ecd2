/*
 * Converts fare records to CSV text and back. On the way in, the bytes are checked as UTF-8,
 * decoded, split into records by CsvParser and then checked against the header and the limits of a
 * fare table. The first problem stops the work: the function returns nullopt and the InputError
 * tells where it lies. Column means a byte position for bad UTF-8 but a field number for the other
 * errors, and 0 when a whole line is meant.
 */
#include "gtfs/FareCsv.h"

#include "fare/FareFile.h"
#include "platform/Cp932.h"

namespace farecsv {

// Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
// would be doubled too. The field a"b becomes "a""b".
QString quoted(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString out = field;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

int lastUsedPosition(const std::vector<FareRow>& records)
{
    int k = 12;
    for (const FareRow& r : records) {
        // Searching from the top down to just above k means k can only grow, and a record stops at
        // its highest used position. If one record ends at 5 and another at 20, k stays 12 after
        // the first and becomes 20 after the second.
        for (int p = FareRow::kFares; p > k; --p) {
            if (r.fare(p) != 0) {
                k = p;
                break;
            }
        }
    }
    return k;
}

// Every record gets the same K fare columns as the header, zeros written out, because fromCsv
// refuses a record whose field count differs from the header's.
QByteArray toCsv(const std::vector<FareRow>& records)
{
    const int k = lastUsedPosition(records);
    QString out = QStringLiteral("name,ticket");
    for (int p = 1; p <= k; ++p)
        out += u',' + QString::number(p);
    out += QStringLiteral("\r\n");
    for (const FareRow& r : records) {
        out += quoted(r.stopName) + u',' + QString::number(r.ticketNumber);
        for (int p = 1; p <= k; ++p)
            out += u',' + QString::number(r.fare(p));
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

namespace {

// Length of the valid UTF-8 sequence at p (1..4), or 0 when it is not one.
int utf8Length(QByteArrayView bytes, qsizetype p)
{
    // Reading past the end gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the input counts as invalid without a separate length check.
    const auto at = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned b = at(p);
    const auto cont = [&](qsizetype i) { return (at(i) & 0xC0) == 0x80; };
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return cont(p + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned b1 = at(p + 1);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) // overlong, surrogate
            return 0;
        return cont(p + 1) && cont(p + 2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned b1 = at(p + 1);
        // After F0 a smaller second byte would be an overlong form, and after F4 a larger one
        // would pass U+10FFFF, the last code point.
        if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90)) return 0;
        return cont(p + 1) && cont(p + 2) && cont(p + 3) ? 4 : 0;
    }
    // What is left is a continuation byte with no lead byte, or a byte that cannot start a
    // sequence (C0, C1, F5 to FF).
    return 0;
}

// The line and byte column of the first invalid UTF-8 sequence; line 0 when there is none.
InputError firstInvalidUtf8(QByteArrayView bytes)
{
    // Lines are counted by LF alone, and the column counts bytes from 1: for the bytes 61 2C FF at
    // the start of a line the error is at column 3.
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int len = utf8Length(bytes, i);
        if (len == 0)
            return {line, int(i - lineStart + 1),
                QStringLiteral("not valid UTF-8 (byte %1 of the line)").arg(i - lineStart + 1)};
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        i += len;
    }
    return {};
}

// The records of a text, field by field. A line ends at LF or CR LF; a CR alone is part of the
// field.
class CsvParser {
public:
    // Only a reference to the text is kept, so the string must outlive the parser.
    explicit CsvParser(const QString& text)
        : m_text(text)
        , m_n(text.size())
    {
    }

    // Each pass of the loop reads one field and leaves m_i on a comma, a line end or the end of
    // the text. A blank line between records is kept as a record with one empty field, so every
    // record has at least one field and callers may use its element 0.
    std::optional<std::vector<CsvRecord>> records(InputError& error)
    {
        std::vector<CsvRecord> out;
        CsvRecord record;
        while (m_i < m_n) {
            CsvField field;
            field.line = m_line;
            // The column is the field's number in its record, counted from 1, not a character
            // position.
            const int column = int(record.size()) + 1;
            const bool read
                = m_text[m_i] == u'"' ? quotedField(field, column, error) : plainField(field, column, error);
            if (!read) return std::nullopt;
            record.push_back(std::move(field));
            if (m_i < m_n && m_text[m_i] == u',') {
                ++m_i;
                if (!atLineEnd(m_i)) continue;
                // A comma at the end of the line: one more, empty field.
                record.push_back({QString(), m_line});
            }
            out.push_back(std::move(record));
            record.clear();
            skipLineEnd();
        }
        // Blank lines at the end are not records.
        while (!out.empty() && out.back().size() == 1 && out.back()[0].text.isEmpty())
            out.pop_back();
        return out;
    }

private:
    // The end of the text counts as a line end, so a last line without CR LF is still a record.
    bool atLineEnd(qsizetype at) const
    {
        return at >= m_n || m_text[at] == u'\n'
            || (m_text[at] == u'\r' && at + 1 < m_n && m_text[at + 1] == u'\n');
    }
    // Called only at a line end, so a CR found here is followed by LF and the two count as one
    // line.
    void skipLineEnd()
    {
        if (m_i < m_n && m_text[m_i] == u'\r') ++m_i;
        if (m_i < m_n && m_text[m_i] == u'\n') ++m_i;
        ++m_line;
    }

    // A field in quotes, from its opening quote to the comma or line end after its closing one.
    bool quotedField(CsvField& field, int column, InputError& error)
    {
        // A field left open swallows the rest of the input, and m_line would then point at the
        // end; the error names the line of the opening quote instead.
        const int startLine = m_line;
        ++m_i;
        bool closed = false;
        while (m_i < m_n) {
            const QChar c = m_text[m_i];
            if (c == u'"') {
                // Two quotes in a row stand for one quote in the text and do not close the field.
                if (m_i + 1 < m_n && m_text[m_i + 1] == u'"') {
                    field.text += u'"';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                closed = true;
                break;
            }
            // Line breaks inside quotes belong to the field but still count, so errors further
            // down name the right line.
            if (c == u'\n') ++m_line;
            field.text += c;
            ++m_i;
        }
        if (!closed) {
            error = {startLine, column, QStringLiteral("quoted field is not closed")};
            return false;
        }
        if (!atLineEnd(m_i) && m_text[m_i] != u',') {
            error = {m_line, column, QStringLiteral("characters after the closing quote")};
            return false;
        }
        return true;
    }

    // A field without quotes, up to the comma or line end.
    bool plainField(CsvField& field, int column, InputError& error)
    {
        while (!atLineEnd(m_i) && m_text[m_i] != u',') {
            if (m_text[m_i] == u'"') {
                error = {m_line, column, QStringLiteral("a quote inside a field that is not quoted")};
                return false;
            }
            field.text += m_text[m_i];
            ++m_i;
        }
        return true;
    }

    const QString& m_text;
    const qsizetype m_n;
    qsizetype m_i = 0;
    int m_line = 1;
};

} // namespace

std::optional<std::vector<CsvRecord>> parseCsv(const QByteArray& input, InputError& error)
{
    // The copy is there to drop a BOM, which would otherwise become part of the first header name
    // and make "name" fail to match.
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // This has to come before decoding: fromUtf8 puts replacement characters in place of bad
    // bytes, and the position of the error would be lost.
    const InputError invalid = firstInvalidUtf8(bytes);
    if (invalid.line != 0) {
        error = invalid;
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(bytes);
    return CsvParser(text).records(error);
}

namespace {

// An empty cell is 0, and a minus sign alone is refused. At most six digits are let through, so
// toInt cannot overflow before the range check: "000120" gives 120, "40000" fails the range and
// "0000120" is too long.
std::optional<qint16> number(const QString& s)
{
    if (s.isEmpty()) return qint16(0);
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 6) return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s[j] < u'0' || s[j] > u'9') return std::nullopt;
    }
    const int v = s.toInt();
    if (v < -32768 || v > 32767) return std::nullopt;
    return qint16(v);
}

} // namespace

std::optional<std::vector<FareRow>> fromCsv(const QByteArray& bytes, InputError& error)
{
    const std::optional<std::vector<CsvRecord>> parsed = parseCsv(bytes, error);
    if (!parsed) return std::nullopt;
    const std::vector<CsvRecord>& recs = *parsed;
    if (recs.empty()) {
        error = {1, 0, QStringLiteral("no header line")};
        return std::nullopt;
    }
    const CsvRecord& header = recs[0];
    // Fare positions start in the third column, so column index 2 must read "1" and index 13 "12".
    auto wantHeader = [&](std::size_t col) {
        if (col == 0) return QStringLiteral("name");
        if (col == 1) return QStringLiteral("ticket");
        return QString::number(col - 1);
    };
    // The size is checked first because the loop below compares only the columns that are present;
    // a header with "name" alone would pass it.
    if (header.size() < 2 || header.size() > 2 + FareRow::kFares) {
        error = {1, 0,
            QStringLiteral("the header must be name, ticket and the fare positions 1 to K (K at most %1)")
                .arg(FareRow::kFares)};
        return std::nullopt;
    }
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (header[c].text != wantHeader(c)) {
            error = {1, int(c + 1),
                QStringLiteral("header \"%1\" where \"%2\" belongs").arg(header[c].text, wantHeader(c))};
            return std::nullopt;
        }
    }
    const std::size_t rows = recs.size() - 1;
    // With no records at all the error points to the header line, with too many to the last
    // record.
    if (rows < 1 || rows > std::size_t(FareTable::kRows)) {
        error = {rows ? recs.back()[0].line : 1, 0,
            QStringLiteral("%1 records; a fare table holds 1 to %2").arg(rows).arg(FareTable::kRows)};
        return std::nullopt;
    }
    std::vector<FareRow> out(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const CsvRecord& rec = recs[r + 1];
        if (rec.size() != header.size()) {
            error = {rec[0].line, 0,
                QStringLiteral("%1 fields where the header has %2").arg(rec.size()).arg(header.size())};
            return std::nullopt;
        }
        FareRow& row = out[r];
        row.stopName = rec[0].text;
        const qsizetype bad = cp932::firstUnencodable(row.stopName);
        if (bad >= 0) {
            // A character outside the 16-bit range takes two units in QString; they are joined so
            // that the message shows the real code point, such as U+1F600, and not half of it.
            const uint cp = row.stopName.at(bad).isHighSurrogate() && bad + 1 < row.stopName.size()
                ? QChar::surrogateToUcs4(row.stopName.at(bad), row.stopName.at(bad + 1))
                : row.stopName.at(bad).unicode();
            error = {rec[0].line, 1,
                QStringLiteral("the name has a character without a CP932 form (U+%1)")
                    .arg(QString::number(cp, 16).toUpper().rightJustified(4, u'0'))};
            return std::nullopt;
        }
        // The limit counts encoded bytes, not characters: 駅前 is two characters but four bytes. The
        // check above has already turned away names that cannot be encoded.
        const qsizetype nameBytes = cp932::encode(row.stopName).value_or(QByteArray()).size();
        if (nameBytes > kMaxStopNameBytes) {
            error = {rec[0].line, 1,
                QStringLiteral("the name is too long: %1 bytes in Shift_JIS, at most %2")
                    .arg(nameBytes)
                    .arg(kMaxStopNameBytes)};
            return std::nullopt;
        }
        // Column 1 is the ticket number and column c holds fare position c - 1, stored at index c
        // - 2, so position 1 goes to fares[0]. The field count was checked above, which keeps the
        // index below kFares.
        for (std::size_t c = 1; c < rec.size(); ++c) {
            const std::optional<qint16> v = number(rec[c].text);
            if (!v) {
                error = {rec[c].line, int(c + 1),
                    QStringLiteral("\"%1\" is not a whole number from -32768 to 32767").arg(rec[c].text)};
                return std::nullopt;
            }
            if (c == 1)
                row.ticketNumber = *v;
            else
                row.fares[c - 2] = *v;
        }
    }
    return out;
}

} // namespace farecsv

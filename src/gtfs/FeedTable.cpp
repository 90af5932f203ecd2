/*
 * Reads one comma-separated file of a feed as a stream, a record at a time, and cleans the names
 * taken from it. Bytes go from the device into a chunk buffer, next() splits them into fields,
 * record() drops blank lines and sorts out malformed ones, and forEach() hands the rest to the
 * caller. The header has to be read before the records, since their field count is checked against
 * it. Reading ends with false both at the end of the file and on failure; only an empty error
 * message tells them apart, so error must be empty when reading starts.
 */
#include "gtfs/FeedTable.h"

#include <algorithm>

namespace gtfs {

FeedTable::FeedTable(QString name, std::unique_ptr<QIODevice> device)
    : m_name(std::move(name))
    , m_device(std::move(device))
{
    if (fill() && m_buffer.startsWith("\xEF\xBB\xBF")) m_pos = 3;
}

std::optional<FeedTable> FeedTable::open(
    const FeedSource& source, const QString& name, bool required, FeedError& error)
{
    QString why;
    std::unique_ptr<QIODevice> device = source.open(name, why);
    if (!device) {
        // A file that exists but can't be read is an error even when it is optional. An optional
        // file that is absent leaves error untouched, which is how readTranslations() and the fare
        // readers tell absence from failure.
        if (!why.isEmpty())
            error = {name, 0, why};
        else if (required)
            error = {name, 0,
                source.where().isEmpty() ? QStringLiteral("missing from the feed")
                                         : QStringLiteral("missing from the feed in %1").arg(source.where())};
        return std::nullopt;
    }
    return FeedTable(name, std::move(device));
}

bool FeedTable::header(const QStringList& required, FeedError& error)
{
    // An empty file makes next() return false with no message, and a blank first line gives one
    // empty field; both become "no header line", while a real read or quoting error is kept.
    if (!next(error) || m_fields.empty() || (m_fields.size() == 1 && m_fields[0].trimmed().isEmpty())) {
        if (!error.message.isEmpty()) return false;
        error = {m_name, 1, QStringLiteral("no header line")};
        return false;
    }
    for (const QByteArray& n : m_fields)
        m_header.append(QString::fromUtf8(n).trimmed());
    for (const QString& r : required) {
        if (!m_header.contains(r)) {
            error = {m_name, 1, QStringLiteral("no column \"%1\"").arg(r)};
            return false;
        }
    }
    return true;
}

bool FeedTable::forEach(
    const QStringList& required, FeedError& error, const std::function<bool(const Fields&)>& each)
{
    if (!header(required, error)) return false;
    while (record(error)) {
        // The callback sets the error itself before it returns false.
        if (!each(fields())) return false;
    }
    return error.message.isEmpty();
}

QString FeedTable::field(const Fields& f, const char* name) const
{
    const int c = column(name);
    // Indexing needs no bounds check for fields that record() has accepted: malformed() made sure
    // there are as many as header columns. A column the file lacks reads as empty.
    return c >= 0 ? QString::fromUtf8(f[std::size_t(c)]).trimmed() : QString();
}

FeedError FeedTable::malformed() const
{
    // With three header columns, "a,b" has two fields and is malformed, while "a,b," has three,
    // the last one empty.
    if (m_fields.size() != std::size_t(m_header.size())) {
        return {m_name, m_recordLine,
            QStringLiteral("%1 fields where the header has %2").arg(m_fields.size()).arg(m_header.size())};
    }
    for (const QByteArray& f : m_fields) {
        // Most fields are ASCII; only the others need the full check.
        const bool ascii = std::all_of(f.begin(), f.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii && !QByteArrayView(f).isValidUtf8()) {
            return {m_name, m_recordLine,
                QStringLiteral("not valid UTF-8 (a feed's files are UTF-8; is this one in Shift_JIS?)")};
        }
    }
    return {};
}

bool FeedTable::record(FeedError& error)
{
    while (next(error)) {
        if (m_fields.size() == 1 && m_fields[0].isEmpty()) continue; // a blank line
        const FeedError bad = malformed();
        if (bad.message.isEmpty()) return true;
        if (!m_skipped) {
            error = bad;
            return false;
        }
        m_skipped(bad);
    }
    // This covers an unclosed quote, text after a closing quote or an overlong line. A failing
    // device sets m_broken and stays an error even when malformed lines are skipped.
    if (m_skipped && !error.message.isEmpty() && !m_broken) {
        // A line that cannot be read to its end: the rest of the file is left.
        m_skipped(error);
        error = {};
    }
    return false;
}

bool FeedTable::fill()
{
    // Added before m_pos goes back to 0, so that the count of bytes taken runs on across chunks.
    m_consumed += m_pos;
    m_buffer.resize(kChunk);
    const qint64 n = m_device ? m_device->read(m_buffer.data(), kChunk) : -1;
    m_buffer.resize(n > 0 ? n : 0);
    m_pos = 0;
    if (n < 0 && m_device) m_readError = m_device->errorString();
    return n > 0;
}

int FeedTable::peek()
{
    // A refill replaces the buffer, so pointers into it don't outlive a call of peek().
    if (m_pos >= m_buffer.size() && !fill()) return -1;
    // Without the cast a byte such as 0xFF could turn into -1 and pass for the end of the file.
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

QByteArray& FeedTable::nextField(std::size_t& count)
{
    // Growing m_fields may move its elements, so a reference from an earlier call must not be used
    // after this one.
    if (m_fields.size() <= count) m_fields.emplace_back();
    QByteArray& f = m_fields[count++];
    f.resize(0);
    return f;
}

bool FeedTable::tooLong(qint64 start, FeedError& error)
{
    if (bytesRead() - start <= kMaxRecordBytes) return false;
    error = {m_name, m_recordLine,
        QStringLiteral("the line is longer than %1 bytes; no line of a feed is that long")
            .arg(kMaxRecordBytes)};
    return true;
}

FeedTable::Step FeedTable::quotedField(QByteArray& f, qint64 start, FeedError& error)
{
    ++m_pos;
    bool closed = false;
    int c = 0;
    while ((c = peek()) >= 0) {
        ++m_pos;
        if (c == '"') {
            // A doubled quote stands for one: "a ""b""" in the file gives a "b". The second quote
            // may lie in the next chunk, which peek() then loads.
            if (peek() == '"') {
                f.append('"');
                ++m_pos;
                continue;
            }
            closed = true;
            break;
        }
        // A line break inside quotes belongs to the field. m_line moves on while m_recordLine
        // stays at the line where the record began.
        if (c == '\n') ++m_line;
        f.append(char(c));
        if (tooLong(start, error)) return Step::Failed;
    }
    if (!closed) {
        // After a read error the message is left to next(), which LineEnd lets run on to its own
        // check of m_readError.
        if (m_readError.isEmpty())
            error = {m_name, m_recordLine, QStringLiteral("quoted field is not closed")};
        return Step::LineEnd;
    }
    c = peek();
    if (c >= 0 && c != ',' && c != '\r' && c != '\n') {
        error = {m_name, m_line, QStringLiteral("characters after a closing quote")};
        return Step::Failed;
    }
    return Step::More;
}

// Takes text up to a separator or the end of the buffer; next() calls it again for the same field
// if the text goes on in the next chunk. It doesn't stop at quotes, so the one in ab"c is plain
// text.
void FeedTable::plainRun(QByteArray& f)
{
    const char* begin = m_buffer.constData() + m_pos;
    const char* end = m_buffer.constData() + m_buffer.size();
    const char* p = begin;
    while (p < end && *p != ',' && *p != '\r' && *p != '\n')
        ++p;
    f.append(begin, p - begin);
    m_pos += p - begin;
}

// A line ends at LF or CR LF; a CR alone is part of the field it is in, as some operators' tools
// leave them inside texts.
bool FeedTable::next(FeedError& error)
{
    std::size_t count = 0;
    // The fields keep their buffers from line to line: m_fields is cut to count at the end.
    if (peek() < 0) {
        if (!m_readError.isEmpty()) {
            error = {m_name, m_line, m_readError};
            m_broken = true;
        }
        return false;
    }
    m_recordLine = m_line;
    const qint64 start = bytesRead();
    QByteArray* f = &nextField(count);
    for (;;) {
        const int c = peek();
        if (c == '"' && f->isEmpty()) {
            const Step step = quotedField(*f, start, error);
            if (step == Step::Failed) return false;
            if (step == Step::LineEnd) break;
            continue;
        }
        // A last line without a line feed still counts as a record.
        if (c < 0) break;
        if (c == ',') {
            ++m_pos;
            f = &nextField(count);
            continue;
        }
        if (c == '\n') {
            ++m_pos;
            ++m_line;
            break;
        }
        if (c == '\r') {
            ++m_pos;
            if (peek() == '\n') {
                ++m_pos;
                ++m_line;
                break;
            }
            f->append('\r');
            continue;
        }
        plainRun(*f);
        if (tooLong(start, error)) return false;
    }
    if (!m_readError.isEmpty()) {
        // The stream broke off inside this line.
        error = {m_name, m_recordLine, m_readError};
        m_broken = true;
        return false;
    }
    // Set by quotedField() when the file ended inside quotes.
    if (!error.message.isEmpty()) return false;
    m_fields.resize(count);
    return true;
}

// The view points into f, so it holds only until the next record overwrites the fields.
QByteArrayView trimmedView(const QByteArray& f)
{
    QByteArrayView v(f);
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!v.isEmpty() && blank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && blank(v.back()))
        v.chop(1);
    return v;
}

std::string_view stringView(QByteArrayView v)
{
    return {v.data(), std::size_t(v.size())};
}

// Windows code page 932 has the right-hand forms of these signs. takeTranslation() drops readings
// that can't be encoded, so the exchange has to come before that check.
QString boardForms(QString s)
{
    static const std::pair<char16_t, char16_t> kForms[] = {
        {u'\u301C', u'\uFF5E'}, // 〜 -> ～
        {u'\u2016', u'\u2225'}, // ‖ -> ∥
        {u'\u2212', u'\uFF0D'}, // − -> －
        {u'\u2014', u'\u2015'}, // — -> ―
        {u'\u00A2', u'\uFFE0'}, // ¢ -> ￠
        {u'\u00A3', u'\uFFE1'}, // £ -> ￡
        {u'\u00AC', u'\uFFE2'}, // ¬ -> ￢
    };
    for (const auto& [from, to] : kForms)
        s.replace(QChar(from), QChar(to));
    return s;
}

QString withoutControls(const QString& text, bool& changed)
{
    changed = false;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool lineBreak
            = c == u'\n' || c == u'\r' || c == u'\t' || c == 0x85 || c == 0x2028 || c == 0x2029;
        // Tested before the control range below, which includes 0x85 and would drop it without a
        // space. "A", CR, LF, "B" becomes "A B", as the pair counts as one break.
        if (lineBreak) {
            changed = true;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            out.append(u' ');
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            changed = true;
        } else {
            out.append(QChar(c));
        }
    }
    return changed ? out.trimmed() : text;
}

// Keys such as field_value pass through here just as stop names and headsigns do, so both end up
// in the same forms. m_changed counts calls, not distinct names: a headsign with a tab on 50 trips
// adds 50.
QString NameReader::operator()(const FeedTable& t, const Fields& f, const char* column)
{
    bool changed = false;
    QString name = withoutControls(t.field(f, column), changed);
    if (changed && m_changed++ == 0) m_first = {t.name(), t.line(), {}};
    return boardForms(std::move(name));
}

std::optional<QString> NameReader::warning() const
{
    if (m_changed == 0) return std::nullopt;
    // The place is that of the first changed name, while the number covers all files read with
    // this object.
    FeedError e = m_first;
    e.message = QStringLiteral("%1 name(s) with line breaks, tabs or other control characters are "
                               "taken with a space for each line break or tab and without the others")
                    .arg(m_changed);
    return e.text();
}

} // namespace gtfs

#include "sound/AnnouncementFile.h"

#include "platform/Cp932.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Lines as the file counts them: every line end closes a line, and text after the last line end
// is one more line. CR LF is one line end.
qint32 countLines(QByteArrayView bytes)
{
    qint32 lines = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    bool open = false;
    while (i < n) {
        const char c = bytes[i];
        if (isLineEnd(c)) {
            ++lines;
            open = false;
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
        } else {
            open = true;
            ++i;
        }
    }
    return open ? lines + 1 : lines;
}

class FieldReader {
public:
    explicit FieldReader(QByteArrayView bytes)
        : m_b(bytes)
    {
    }

    bool atEnd() const { return m_i >= m_b.size(); }

    // Blank lines between rows carry no row.
    void skipBlankLines()
    {
        while (!atEnd() && (isLineEnd(m_b[m_i]) || isBlank(m_b[m_i])))
            ++m_i;
    }

    // The next field's bytes; nullopt when the file ends before the field starts.
    std::optional<QByteArray> next()
    {
        while (!atEnd() && isBlank(m_b[m_i]))
            ++m_i;
        if (atEnd()) return std::nullopt;
        QByteArray value;
        if (m_b[m_i] == '"') {
            ++m_i;
            const qsizetype start = m_i;
            while (!atEnd() && m_b[m_i] != '"')
                ++m_i;
            value = m_b.sliced(start, m_i - start).toByteArray();
            if (!atEnd()) ++m_i; // closing quote
            // Anything between the closing quote and the delimiter is not part of the value.
            while (!atEnd() && m_b[m_i] != ',' && !isLineEnd(m_b[m_i]))
                ++m_i;
        } else {
            const qsizetype start = m_i;
            while (!atEnd() && m_b[m_i] != ',' && !isLineEnd(m_b[m_i]))
                ++m_i;
            value = m_b.sliced(start, m_i - start).toByteArray();
            while (!value.isEmpty() && isBlank(value.back()))
                value.chop(1);
        }
        skipDelimiter();
        return value;
    }

private:
    void skipDelimiter()
    {
        if (atEnd()) return;
        const char c = m_b[m_i];
        if (c == ',' || c == '\n') {
            ++m_i;
        } else if (c == '\r') {
            ++m_i;
            if (!atEnd() && m_b[m_i] == '\n') ++m_i;
        }
    }

    QByteArrayView m_b;
    qsizetype m_i = 0;
};

// A whole number that fits 16 bits, with optional sign and surrounding blanks; empty is 0.
std::optional<qint16> toFlag(const QByteArray& field)
{
    const QByteArray t = field.trimmed();
    if (t.isEmpty()) return qint16(0);
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        ++i;
    }
    if (i == t.size()) return std::nullopt;
    qint32 value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return qint16(value);
}

} // namespace

AnnouncementLoad parseAnnouncementFile(QByteArrayView bytes)
{
    AnnouncementLoad load;
    load.count = countLines(bytes);
    load.rows.resize(load.count);
    load.pos = 0;
    FieldReader reader(bytes);
    reader.skipBlankLines();
    while (!reader.atEnd()) {
        ++load.pos;
        if (load.pos > load.count) {
            load.outcome = AnnouncementLoad::Outcome::Failed; // more rows than lines
            return load;
        }
        AnnouncementRow& row = load.rows[load.pos - 1];
        const auto text = reader.next();
        const auto step = text ? reader.next() : std::nullopt;
        const auto chime = step ? reader.next() : std::nullopt;
        if (text) row.speechText = cp932::decode(*text);
        const auto stepValue = step ? toFlag(*step) : std::nullopt;
        if (stepValue) row.stepFlag = *stepValue;
        const auto chimeValue = (stepValue && chime) ? toFlag(*chime) : std::nullopt;
        if (!chimeValue) { // the file ended inside the row, or a flag is not a 16-bit number
            load.outcome = AnnouncementLoad::Outcome::Failed;
            return load;
        }
        row.chimeFlag = *chimeValue;
        reader.skipBlankLines();
    }
    load.outcome = AnnouncementLoad::Outcome::Ok;
    return load;
}

AnnouncementLoad readAnnouncementFile(const QString& path)
{
    // Only a regular file is read (a pipe or device is a failed load like any other), and the
    // open never waits.
    QFile file(path);
    if (path.isEmpty() || regularfile::openForReading(file).outcome != regularfile::Opened::Yes
        || file.size() > kMaxAnnouncementFileBytes)
        return {};
    const QByteArray bytes = file.read(kMaxAnnouncementFileBytes + 1);
    if (bytes.size() > kMaxAnnouncementFileBytes) return {}; // grew while being read
    if (file.error() != QFileDevice::NoError) return {};
    return parseAnnouncementFile(bytes);
}

QString announcementFilePath(const QString& folder, const QString& fileName)
{
    return pathIgnoringCase(folder, fileName);
}

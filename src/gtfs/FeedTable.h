#pragma once
// One table of a feed (stops.txt, stop_times.txt, ...) read record by record from its stream, and
// what the readers of the tables share: fields trimmed and looked up without copying, and the
// names of a feed as the board can hold them. Used inside fb_gtfs only (see Gtfs.h for the feed).

#include "gtfs/Gtfs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gtfs {

using Fields = std::vector<QByteArray>;

// Fields are parsed on the bytes (the separators are ASCII, so UTF-8 needs no decoding for that);
// every field is checked to be UTF-8 and decoded only where it is used.
class FeedTable {
public:
    FeedTable(QString name, std::unique_ptr<QIODevice> device);

    // The table of that name in the feed; a missing optional file gives an empty optional and no
    // error.
    static std::optional<FeedTable> open(
        const FeedSource& source, const QString& name, bool required, FeedError& error);

    // Reads the header; the required columns must be there.
    bool header(const QStringList& required, FeedError& error);
    // The header, then each run over the records; false on an error (error is set) or when each
    // returns false.
    bool forEach(
        const QStringList& required, FeedError& error, const std::function<bool(const Fields&)>& each);

    int column(const char* name) const { return int(m_header.indexOf(QLatin1String(name))); }
    // The field of that column of a record, trimmed and decoded; empty when there is no such column.
    QString field(const Fields& f, const char* name) const;
    int line() const { return m_recordLine; }
    const QString& name() const { return m_name; }
    const Fields& fields() const { return m_fields; }
    // How far through the file, for progress (bytes read so far).
    qint64 bytesRead() const { return m_consumed + m_pos; }

    // Rows of this table that are malformed (a width other than the header's, not UTF-8, a line
    // over kMaxRecordBytes, a quote left open) are skipped and told to skipped instead of ending
    // the reading: for the files the fares do not need.
    void skipMalformed(std::function<void(const FeedError&)> skipped) { m_skipped = std::move(skipped); }

    // The next record, checked against the header's width. false at the end or on an error
    // (error.message is set then).
    bool record(FeedError& error);

private:
    static constexpr qint64 kChunk = 1 << 20;
    // The longest line taken in (a quoted field's line ends included). A feed's lines are a few
    // hundred bytes; a longer one is broken, and would otherwise be held whole.
    static constexpr qint64 kMaxRecordBytes = qint64 {1} << 20;

    // What reading a quoted field leaves: more of the line, its end, or an error.
    enum class Step { More, LineEnd, Failed };

    // Reads the next chunk; false at the end of the stream.
    bool fill();
    // The next byte, or -1 at the end.
    int peek();
    // The next line's fields into m_fields; false at the end or on an error.
    bool next(FeedError& error);
    // Field count of the line, emptied for reuse (the fields keep their buffers from line to line).
    QByteArray& nextField(std::size_t& count);
    // A quoted field from its opening quote to the character after its closing one.
    Step quotedField(QByteArray& f, qint64 start, FeedError& error);
    // The plain run of a field up to its end or the chunk's.
    void plainRun(QByteArray& f);
    // Whether the line begun at byte start is over kMaxRecordBytes (error is set then).
    bool tooLong(qint64 start, FeedError& error);
    // What is wrong with the record just read (its width, its encoding); empty when nothing.
    FeedError malformed() const;

    QString m_name;
    std::unique_ptr<QIODevice> m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    QString m_readError;
    int m_line = 1;
    int m_recordLine = 1;
    QStringList m_header;
    Fields m_fields;
    std::function<void(const FeedError&)> m_skipped;
    bool m_broken = false; // the stream itself failed: that ends the reading of any file
};

// A field without the blanks around it; most have none and are not copied.
QByteArrayView trimmedView(const QByteArray& f);
std::string_view stringView(QByteArrayView v);

// Ids of the large tables by their bytes, looked up without copying a field.
struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using IdIndex = std::unordered_map<std::string, int, IdHash, std::equal_to<>>;

// Text made on some systems uses the JIS forms of a few characters (〜 WAVE DASH, − MINUS SIGN,
// ...) where Windows text, and so the fare board, uses others that look the same (～, －). Names
// are taken in the board's forms so that they have a Shift_JIS form.
QString boardForms(QString s);

// Names as the fare board and its files can hold them: a line break (CR LF, CR, LF, U+2028,
// U+2029, NEL) or a tab becomes a space, every other control character is dropped. A name with a
// line break would end its line of the announcement file, and a control character has no place
// on the sign. changed tells whether anything was taken out.
QString withoutControls(const QString& text, bool& changed);

// The names of a feed as they are read: fields cleaned of control characters (withoutControls),
// in the board's forms (boardForms); where the first such name was, for the one warning.
class NameReader {
public:
    QString operator()(const FeedTable& t, const Fields& f, const char* column);
    // The warning, or nothing when no name had a control character.
    std::optional<QString> warning() const;

private:
    int m_changed = 0;
    FeedError m_first;
};

} // namespace gtfs

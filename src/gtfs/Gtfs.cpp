#include "gtfs/Gtfs.h"

#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gtfs {

QString FeedError::text() const
{
    QString s = file;
    if (line > 0) s += QStringLiteral(": line %1").arg(line);
    return s + QStringLiteral(": ") + message;
}

const Route* Feed::route(const QString& id) const
{
    for (const Route& r : routes) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

QString Feed::reading(const Stop& stop) const
{
    for (const QString& id : {stop.id, stop.parent}) {
        const auto it = stopReadings.find(id);
        if (!id.isEmpty() && it != stopReadings.end()) return it->second;
    }
    return reading(stop.name);
}

QString Feed::english(const Stop& stop) const
{
    for (const QString& id : {stop.id, stop.parent}) {
        const auto it = stopEnglish.find(id);
        if (!id.isEmpty() && it != stopEnglish.end()) return it->second;
    }
    const auto it = textEnglish.find(stop.name);
    return it != textEnglish.end() ? it->second : QString();
}

QString Feed::reading(const QString& text) const
{
    const auto it = textReadings.find(text);
    return it != textReadings.end() ? it->second : text;
}

std::vector<const Pattern*> Feed::patternsMatching(const QString& idOrPrefix) const
{
    std::vector<const Pattern*> found;
    if (idOrPrefix.isEmpty()) return found;
    for (const Pattern& p : patterns) {
        if (p.id == idOrPrefix) return {&p};
        if (p.id.startsWith(idOrPrefix)) found.push_back(&p);
    }
    return found;
}

const Pattern* Feed::pattern(const QString& idOrPrefix) const
{
    if (idOrPrefix.isEmpty()) return nullptr;
    const Pattern* found = nullptr;
    for (const Pattern& p : patterns) {
        if (p.id == idOrPrefix) return &p;
        if (p.id.startsWith(idOrPrefix)) {
            if (found) return nullptr; // ambiguous
            found = &p;
        }
    }
    return found;
}

namespace {

using Fields = std::vector<QByteArray>;

// One table of the feed, read record by record from its stream. Fields are parsed on the bytes
// (the separators are ASCII, so UTF-8 needs no decoding for that); every field is checked to be
// UTF-8 and decoded only where it is used.
class FeedTable {
public:
    FeedTable(QString name, std::unique_ptr<QIODevice> device)
        : m_name(std::move(name))
        , m_device(std::move(device))
    {
        if (fill() && m_buffer.startsWith("\xEF\xBB\xBF")) m_pos = 3;
    }

    // Reads the header; the required columns must be there.
    bool header(const QStringList& required, FeedError& error)
    {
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

    int column(const char* name) const { return int(m_header.indexOf(QLatin1String(name))); }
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
    bool record(FeedError& error)
    {
        while (next(error)) {
            if (m_fields.size() == 1 && m_fields[0].isEmpty()) continue; // a blank line
            FeedError bad;
            if (m_fields.size() != std::size_t(m_header.size())) {
                bad = {m_name, m_recordLine,
                    QStringLiteral("%1 fields where the header has %2")
                        .arg(m_fields.size())
                        .arg(m_header.size())};
            }
            for (const QByteArray& f : m_fields) {
                if (!bad.message.isEmpty()) break;
                // Most fields are ASCII; only the others need the full check.
                const bool ascii = std::all_of(f.begin(), f.end(), [](char c) { return (c & 0x80) == 0; });
                if (!ascii && !QByteArrayView(f).isValidUtf8()) {
                    bad = {m_name, m_recordLine,
                        QStringLiteral(
                            "not valid UTF-8 (a feed's files are UTF-8; is this one in Shift_JIS?)")};
                }
            }
            if (bad.message.isEmpty()) return true;
            if (!m_skipped) {
                error = bad;
                return false;
            }
            m_skipped(bad);
        }
        if (m_skipped && !error.message.isEmpty() && !m_broken) {
            // A line that cannot be read to its end: the rest of the file is left.
            m_skipped(error);
            error = {};
        }
        return false;
    }

private:
    static constexpr qint64 kChunk = 1 << 20;
    // The longest line taken in (a quoted field's line ends included). A feed's lines are a few
    // hundred bytes; a longer one is broken, and would otherwise be held whole.
    static constexpr qint64 kMaxRecordBytes = qint64 {1} << 20;

    // Reads the next chunk; false at the end of the stream.
    bool fill()
    {
        m_consumed += m_pos;
        m_buffer.resize(kChunk);
        const qint64 n = m_device ? m_device->read(m_buffer.data(), kChunk) : -1;
        m_buffer.resize(n > 0 ? n : 0);
        m_pos = 0;
        if (n < 0 && m_device) m_readError = m_device->errorString();
        return n > 0;
    }
    // The next byte, or -1 at the end.
    int peek()
    {
        if (m_pos >= m_buffer.size() && !fill()) return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }

    // The next line's fields into m_fields; false at the end or on an error. A line ends at LF or
    // CR LF; a CR alone is part of the field it is in, as some operators' tools leave them inside
    // texts.
    bool next(FeedError& error)
    {
        std::size_t count = 0;
        auto field = [&]() -> QByteArray& {
            if (m_fields.size() <= count) m_fields.emplace_back();
            QByteArray& f = m_fields[count++];
            f.resize(0);
            return f;
        };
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
        auto tooLong = [&] {
            if (bytesRead() - start <= kMaxRecordBytes) return false;
            error = {m_name, m_recordLine,
                QStringLiteral("the line is longer than %1 bytes; no line of a feed is that long")
                    .arg(kMaxRecordBytes)};
            return true;
        };
        QByteArray* f = &field();
        for (;;) {
            int c = peek();
            if (c == '"' && f->isEmpty()) {
                // A quoted field.
                ++m_pos;
                bool closed = false;
                while ((c = peek()) >= 0) {
                    ++m_pos;
                    if (c == '"') {
                        if (peek() == '"') {
                            f->append('"');
                            ++m_pos;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (c == '\n') ++m_line;
                    f->append(char(c));
                    if (tooLong()) return false;
                }
                if (!closed) {
                    if (m_readError.isEmpty())
                        error = {m_name, m_recordLine, QStringLiteral("quoted field is not closed")};
                    break;
                }
                c = peek();
                if (c >= 0 && c != ',' && c != '\r' && c != '\n') {
                    error = {m_name, m_line, QStringLiteral("characters after a closing quote")};
                    return false;
                }
                continue;
            }
            if (c < 0) break;
            if (c == ',') {
                ++m_pos;
                f = &field();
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
            // The plain run of the field up to its end or the chunk's.
            const char* begin = m_buffer.constData() + m_pos;
            const char* end = m_buffer.constData() + m_buffer.size();
            const char* p = begin;
            while (p < end && *p != ',' && *p != '\r' && *p != '\n')
                ++p;
            f->append(begin, p - begin);
            m_pos += p - begin;
            if (tooLong()) return false;
        }
        if (!m_readError.isEmpty()) {
            // The stream broke off inside this line.
            error = {m_name, m_recordLine, m_readError};
            m_broken = true;
            return false;
        }
        if (!error.message.isEmpty()) return false;
        m_fields.resize(count);
        return true;
    }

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

// A table of the feed; a missing optional file gives an empty optional and no error.
std::optional<FeedTable> openTable(
    const FeedSource& source, const QString& name, bool required, FeedError& error)
{
    QString why;
    std::unique_ptr<QIODevice> device = source.open(name, why);
    if (!device) {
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

// The feed's files in memory.
class MemorySource : public FeedSource {
public:
    explicit MemorySource(const std::map<QString, QByteArray>& files)
        : m_files(files)
    {
    }
    std::unique_ptr<QIODevice> open(const QString& name, QString& error) const override
    {
        error.clear();
        const auto it = m_files.find(name);
        if (it == m_files.end()) return nullptr;
        auto b = std::make_unique<QBuffer>();
        b->setData(it->second);
        b->open(QIODevice::ReadOnly);
        return b;
    }
    QString where() const override { return {}; }

private:
    const std::map<QString, QByteArray>& m_files;
};

// Runs each over the records of a table; false on an error.
bool forEach(FeedTable& t, const QStringList& required, FeedError& error,
    const std::function<bool(const Fields&)>& each)
{
    if (!t.header(required, error)) return false;
    while (t.record(error)) {
        if (!each(t.fields())) return false;
    }
    return error.message.isEmpty();
}

// A field without the blanks around it; most have none and are not copied.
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

// Ids of the large tables by their bytes, looked up without copying a field.
struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using IdIndex = std::unordered_map<std::string, int, IdHash, std::equal_to<>>;

QString field(const FeedTable& t, const Fields& f, const char* name)
{
    const int c = t.column(name);
    return c >= 0 ? QString::fromUtf8(f[std::size_t(c)]).trimmed() : QString();
}

// Text made on some systems uses the JIS forms of a few characters (〜 WAVE DASH, − MINUS SIGN,
// ...) where Windows text, and so the fare board, uses others that look the same (～, －). Names
// are taken in the board's forms so that they have a Shift_JIS form.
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

// Names as the fare board and its files can hold them: a line break (CR LF, CR, LF, U+2028,
// U+2029, NEL) or a tab becomes a space, every other control character is dropped. A name with a
// line break would end its line of the announcement file, and a control character has no place
// on the sign. changed tells whether anything was taken out.
QString withoutControls(const QString& text, bool& changed)
{
    changed = false;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool lineBreak
            = c == u'\n' || c == u'\r' || c == u'\t' || c == 0x85 || c == 0x2028 || c == 0x2029;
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

// The names of a feed as they are read: fields cleaned of control characters (withoutControls),
// in the board's forms (boardForms); where the first such name was, for the one warning.
class NameReader {
public:
    QString operator()(const FeedTable& t, const Fields& f, const char* column)
    {
        bool changed = false;
        QString name = withoutControls(field(t, f, column), changed);
        if (changed && m_changed++ == 0) m_first = {t.name(), t.line(), {}};
        return boardForms(std::move(name));
    }
    // The warning, or nothing when no name had a control character.
    std::optional<QString> warning() const
    {
        if (m_changed == 0) return std::nullopt;
        FeedError e = m_first;
        e.message = QStringLiteral("%1 name(s) with line breaks, tabs or other control characters are "
                                   "taken with a space for each line break or tab and without the others")
                        .arg(m_changed);
        return e.text();
    }

private:
    int m_changed = 0;
    FeedError m_first;
};

// Malformed rows of a file the fares do not need, told in a few warnings: the first few rows,
// then how many more.
class SkippedRows {
public:
    explicit SkippedRows(QStringList& warnings)
        : m_warnings(warnings)
    {
    }
    void operator()(const FeedError& e)
    {
        if (++m_count <= kShown) m_warnings.append(e.text() + QStringLiteral("; the line is skipped"));
        m_file = e.file;
    }
    void finish()
    {
        if (m_count > kShown)
            m_warnings.append(
                QStringLiteral("%1: %2 more malformed lines are skipped").arg(m_file).arg(m_count - kShown));
        m_count = 0;
    }

private:
    static constexpr int kShown = 3;
    QStringList& m_warnings;
    QString m_file;
    int m_count = 0;
};

QString shortId(const QString& route, const QString& dir, const QStringList& stops, int length)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(route.toUtf8());
    h.addData("\x1f");
    h.addData(dir.toUtf8());
    h.addData("\x1f");
    h.addData(stops.join(QChar(0x1e)).toUtf8());
    return QString::fromLatin1(h.result().toHex().left(length));
}

} // namespace

std::optional<Feed> loadFeed(const FeedSource& folder, FeedError& error, const Progress& progress)
{
    error = {};
    Feed feed;
    NameReader names;

    // stops.txt
    std::map<QString, QString> parentOf;
    {
        auto t = openTable(folder, QStringLiteral("stops.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(
                *t, {QStringLiteral("stop_id"), QStringLiteral("stop_name")}, error, [&](const Fields& f) {
                    Stop s {field(*t, f, "stop_id"), names(*t, f, "stop_name"), field(*t, f, "zone_id"),
                        t->line(), field(*t, f, "parent_station")};
                    if (s.id.isEmpty()) {
                        error = {t->name(), t->line(), QStringLiteral("empty stop_id")};
                        return false;
                    }
                    if (feed.stops.count(s.id)) {
                        error = {
                            t->name(), t->line(), QStringLiteral("stop_id \"%1\" appears twice").arg(s.id)};
                        return false;
                    }
                    const QString parent = field(*t, f, "parent_station");
                    if (!parent.isEmpty()) parentOf[s.id] = parent;
                    feed.stops[s.id] = s;
                    return true;
                }))
            return std::nullopt;
        // A platform without a name or zone of its own takes its station's.
        for (const auto& [id, parent] : parentOf) {
            const auto p = feed.stops.find(parent);
            if (p == feed.stops.end()) continue;
            Stop& s = feed.stops[id];
            if (s.name.isEmpty()) s.name = p->second.name;
            if (s.zone.isEmpty()) s.zone = p->second.zone;
        }
    }

    // routes.txt
    {
        auto t = openTable(folder, QStringLiteral("routes.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(*t, {QStringLiteral("route_id")}, error, [&](const Fields& f) {
                const QString id = field(*t, f, "route_id");
                if (id.isEmpty() || feed.route(id)) {
                    error = {t->name(), t->line(),
                        id.isEmpty() ? QStringLiteral("empty route_id")
                                     : QStringLiteral("route_id \"%1\" appears twice").arg(id)};
                    return false;
                }
                const QString shortName = names(*t, f, "route_short_name");
                const QString longName = names(*t, f, "route_long_name");
                QString name = shortName;
                if (!longName.isEmpty()) name = name.isEmpty() ? longName : name + u' ' + longName;
                feed.routes.push_back({id, name, t->line()});
                return true;
            }))
            return std::nullopt;
    }

    // Stops and routes by id, for the large tables.
    IdIndex stopIndex;
    std::vector<const Stop*> stopByIndex;
    for (const auto& [id, s] : feed.stops) {
        stopIndex.emplace(id.toStdString(), int(stopByIndex.size()));
        stopByIndex.push_back(&s);
    }
    QHash<QString, int> routeIndex;
    for (std::size_t i = 0; i < feed.routes.size(); ++i)
        routeIndex.insert(feed.routes[i].id, int(i));

    // trips.txt
    struct Trip {
        QString id, route, direction, headsign;
    };
    std::vector<Trip> trips;
    IdIndex tripIndex;
    {
        auto t = openTable(folder, QStringLiteral("trips.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(
                *t, {QStringLiteral("route_id"), QStringLiteral("trip_id")}, error, [&](const Fields& f) {
                    const QString route = field(*t, f, "route_id");
                    if (!routeIndex.contains(route)) {
                        error = {t->name(), t->line(),
                            QStringLiteral("route_id \"%1\" is not in routes.txt").arg(route)};
                        return false;
                    }
                    const QString id = field(*t, f, "trip_id");
                    if (id.isEmpty() || !tripIndex.emplace(id.toStdString(), int(trips.size())).second) {
                        error = {t->name(), t->line(),
                            id.isEmpty() ? QStringLiteral("empty trip_id")
                                         : QStringLiteral("trip_id \"%1\" appears twice").arg(id)};
                        return false;
                    }
                    trips.push_back({id, route, field(*t, f, "direction_id"), names(*t, f, "trip_headsign")});
                    return true;
                }))
            return std::nullopt;
    }

    // stop_times.txt, in one pass: of each line only the trip, the stop and its place in the trip.
    struct Call {
        int sequence, stop, line; // stop: index in stopByIndex; line in stop_times.txt
        bool operator<(const Call& o) const { return sequence < o.sequence; }
    };
    std::vector<std::vector<Call>> calls(trips.size());
    {
        auto t = openTable(folder, QStringLiteral("stop_times.txt"), true, error);
        if (!t) return std::nullopt;
        if (!t->header(
                {QStringLiteral("trip_id"), QStringLiteral("stop_id"), QStringLiteral("stop_sequence")},
                error))
            return std::nullopt;
        const auto cTrip = std::size_t(t->column("trip_id"));
        const auto cStop = std::size_t(t->column("stop_id"));
        const auto cSequence = std::size_t(t->column("stop_sequence"));
        const int cPickup = t->column("pickup_type");
        const int cDropOff = t->column("drop_off_type");
        // Lines of one trip mostly come together: the last trip is looked up once.
        QByteArray lastTrip;
        int trip = -1;
        qint64 reported = 0;
        while (t->record(error)) {
            const Fields& f = t->fields();
            const QByteArrayView tripId = trimmedView(f[cTrip]);
            if (trip < 0 || tripId != lastTrip) {
                const auto it = tripIndex.find(stringView(tripId));
                if (it == tripIndex.end()) {
                    error = {t->name(), t->line(),
                        QStringLiteral("trip_id \"%1\" is not in trips.txt").arg(QString::fromUtf8(tripId))};
                    return std::nullopt;
                }
                trip = it->second;
                lastTrip = tripId.toByteArray(); // a copy: the field's bytes are reused
            }
            const auto stop = stopIndex.find(stringView(trimmedView(f[cStop])));
            if (stop == stopIndex.end()) {
                error = {t->name(), t->line(),
                    QStringLiteral("stop_id \"%1\" is not in stops.txt")
                        .arg(QString::fromUtf8(trimmedView(f[cStop])))};
                return std::nullopt;
            }
            bool ok = false;
            const int sequence = trimmedView(f[cSequence]).toInt(&ok);
            if (!ok || sequence < 0) {
                error = {t->name(), t->line(), QStringLiteral("stop_sequence is not a whole number")};
                return std::nullopt;
            }
            // A stop the bus passes without picking up or setting down is not announced.
            if (cPickup >= 0 && cDropOff >= 0 && trimmedView(f[std::size_t(cPickup)]) == "1"
                && trimmedView(f[std::size_t(cDropOff)]) == "1")
                continue;
            std::vector<Call>& tripCalls = calls[std::size_t(trip)];
            if (tripCalls.size() >= std::size_t(kMaxTripStops)) {
                error = {t->name(), t->line(),
                    QStringLiteral("trip \"%1\" has more than %2 stops")
                        .arg(trips[std::size_t(trip)].id)
                        .arg(kMaxTripStops)};
                return std::nullopt;
            }
            tripCalls.push_back({sequence, stop->second, t->line()});
            if (progress && t->bytesRead() - reported >= (qint64(1) << 24)) {
                reported = t->bytesRead();
                progress(t->name(), reported);
            }
        }
        if (!error.message.isEmpty()) return std::nullopt;
    }

    // Distinct patterns per route and direction.
    // Platforms (のりば) of one station with the station's name and zone are the same place for
    // the fare board: trips that differ only in the platform they use share a pattern.
    std::vector<QString> placeOf(stopByIndex.size());
    for (std::size_t i = 0; i < stopByIndex.size(); ++i) {
        const Stop& s = *stopByIndex[i];
        const auto parent = parentOf.find(s.id);
        placeOf[i] = parent == parentOf.end() || !feed.stops.count(parent->second)
            ? s.id
            : parent->second + u'\x1f' + s.name + u'\x1f' + s.zone;
    }
    struct Key {
        QString route, direction;
        QStringList stops; // places, as above
        bool operator<(const Key& o) const
        {
            return std::tie(route, direction, stops) < std::tie(o.route, o.direction, o.stops);
        }
    };
    struct Found {
        int trips = 0;
        std::map<QString, int> headsigns; // trips by headsign
        QStringList stopIds; // of the first trip
    };
    std::map<Key, Found> found;
    for (std::size_t i = 0; i < trips.size(); ++i) {
        std::vector<Call>& tripCalls = calls[i];
        if (tripCalls.empty()) continue;
        const Trip& trip = trips[i];
        std::stable_sort(tripCalls.begin(), tripCalls.end());
        Key k {trip.route, trip.direction, {}};
        for (std::size_t c = 0; c < tripCalls.size(); ++c) {
            if (c > 0 && tripCalls[c].sequence == tripCalls[c - 1].sequence) {
                error = {QStringLiteral("stop_times.txt"), tripCalls[c].line,
                    QStringLiteral("trip \"%1\" has stop_sequence %2 twice")
                        .arg(trip.id)
                        .arg(tripCalls[c].sequence)};
                return std::nullopt;
            }
            k.stops.append(placeOf[std::size_t(tripCalls[c].stop)]);
        }
        Found& entry = found[k];
        if (entry.trips++ == 0) {
            for (const Call& c : tripCalls)
                entry.stopIds.append(stopByIndex[std::size_t(c.stop)]->id);
        }
        if (!trip.headsign.isEmpty()) ++entry.headsigns[trip.headsign];
        std::vector<Call>().swap(tripCalls);
    }
    std::vector<QStringList> places; // of each pattern, for its id
    for (const auto& [k, v] : found) {
        Pattern p {QString(), k.route, k.direction, v.stopIds, v.trips, QString()};
        int best = 0;
        for (const auto& [h, n] : v.headsigns) {
            if (n > best) {
                best = n;
                p.headsign = h;
            }
        }
        feed.patterns.push_back(p);
        places.push_back(k.stops);
    }
    // Short ids: seven hex digits, more when two patterns would share them.
    for (int length = 7; length <= 40; ++length) {
        std::set<QString> ids;
        for (std::size_t i = 0; i < feed.patterns.size(); ++i) {
            Pattern& p = feed.patterns[i];
            p.id = shortId(p.routeId, p.direction, places[i], length);
            ids.insert(p.id);
        }
        if (ids.size() == feed.patterns.size()) break;
    }
    // Listed in the order of routes.txt, then direction, then the most used first.
    std::stable_sort(feed.patterns.begin(), feed.patterns.end(), [&](const Pattern& a, const Pattern& b) {
        const int ra = routeIndex.value(a.routeId), rb = routeIndex.value(b.routeId);
        if (ra != rb) return ra < rb;
        if (a.direction != b.direction) return a.direction < b.direction;
        return a.trips > b.trips;
    });

    // Readings of names (optional): the GTFS table (table_name, field_name, language, translation,
    // record_id or field_value) or the older GTFS-JP one (trans_id, the text itself, lang,
    // translation). Only kana (ja-Hrkt) readings that an announcement line can hold are kept.
    // The fares do not need it: a malformed line is skipped with a warning.
    SkippedRows skipped(feed.warnings);
    int longReadings = 0;
    if (auto t = openTable(folder, QStringLiteral("translations.txt"), false, error)) {
        t->skipMalformed(std::ref(skipped));
        if (!forEach(*t, {QStringLiteral("translation")}, error, [&](const Fields& f) {
                const bool old = t->column("trans_id") >= 0;
                const QString language = field(*t, f, old ? "lang" : "language");
                const bool english = language == QStringLiteral("en");
                if (language != QStringLiteral("ja-Hrkt") && !english) return true;
                auto& stopTexts = english ? feed.stopEnglish : feed.stopReadings;
                auto& texts = english ? feed.textEnglish : feed.textReadings;
                const QString reading = names(*t, f, "translation");
                if (reading.isEmpty() || reading.contains(u'"') || cp932::firstUnencodable(reading) >= 0)
                    return true;
                if (reading.size() > kMaxNameLength) {
                    if (longReadings++ == 0)
                        feed.warnings.append(FeedError {t->name(), t->line(),
                            QStringLiteral("a reading longer than %1 characters is not used (the name is "
                                           "read as it is written)")
                                .arg(kMaxNameLength)}
                                                 .text());
                    return true;
                }
                if (old) {
                    texts[names(*t, f, "trans_id")] = reading;
                    return true;
                }
                const QString table = field(*t, f, "table_name");
                const QString column = field(*t, f, "field_name");
                const bool stopName
                    = table == QStringLiteral("stops") && column == QStringLiteral("stop_name");
                const bool headsign
                    = table == QStringLiteral("trips") && column == QStringLiteral("trip_headsign");
                if (!stopName && !headsign) return true;
                const QString record = field(*t, f, "record_id");
                const QString value = names(*t, f, "field_value");
                if (stopName && !record.isEmpty())
                    stopTexts[record] = reading;
                else if (!value.isEmpty())
                    texts[value] = reading;
                return true;
            }))
            return std::nullopt;
        skipped.finish();
        if (longReadings > 1)
            feed.warnings.append(QStringLiteral("%1: %2 more readings longer than %3 characters are not used")
                                     .arg(t->name())
                                     .arg(longReadings - 1)
                                     .arg(kMaxNameLength));
    } else if (!error.message.isEmpty()) {
        return std::nullopt;
    }

    // Fares (both files optional).
    if (auto t = openTable(folder, QStringLiteral("fare_attributes.txt"), false, error)) {
        if (!forEach(*t, {QStringLiteral("fare_id"), QStringLiteral("price")}, error, [&](const Fields& f) {
                bool ok = false;
                const double price = field(*t, f, "price").toDouble(&ok);
                if (!ok || price < 0 || !std::isfinite(price)) {
                    error = {t->name(), t->line(),
                        QStringLiteral("price \"%1\" is not a number").arg(field(*t, f, "price"))};
                    return false;
                }
                const QString id = field(*t, f, "fare_id");
                if (feed.prices.count(id)) {
                    error = {t->name(), t->line(), QStringLiteral("fare_id \"%1\" appears twice").arg(id)};
                    return false;
                }
                feed.prices[id] = {price, t->line()};
                return true;
            }))
            return std::nullopt;
    } else if (!error.message.isEmpty()) {
        return std::nullopt;
    }
    if (auto t = openTable(folder, QStringLiteral("fare_rules.txt"), false, error)) {
        if (!forEach(*t, {QStringLiteral("fare_id")}, error, [&](const Fields& f) {
                feed.hasRules = true; // a file of its header alone has no rules
                FareRule r {field(*t, f, "fare_id"), field(*t, f, "route_id"), field(*t, f, "origin_id"),
                    field(*t, f, "destination_id"), t->line()};
                if (!feed.prices.count(r.fareId)) {
                    error = {t->name(), t->line(),
                        QStringLiteral("fare_id \"%1\" is not in fare_attributes.txt").arg(r.fareId)};
                    return false;
                }
                // A rule that names zones a trip passes through is not a fare between two zones.
                if (field(*t, f, "contains_id").isEmpty()) feed.rules.push_back(r);
                return true;
            }))
            return std::nullopt;
    } else if (!error.message.isEmpty()) {
        return std::nullopt;
    }
    if (const std::optional<QString> w = names.warning()) feed.warnings.prepend(*w);
    return feed;
}

std::optional<Feed> loadFeed(const std::map<QString, QByteArray>& files, FeedError& error)
{
    return loadFeed(MemorySource(files), error, {});
}

QByteArray patternListing(const Feed& feed)
{
    QString out = QStringLiteral("pattern\troute_id\tdirection\tstops\ttrips\tname\theadsign\tfrom\tto\n");
    // Names are clean already; ids and directions are shown without control characters too, so
    // that every line keeps its columns.
    auto shown = [](const QString& s) {
        bool changed = false;
        const QString clean = withoutControls(s, changed);
        return clean.isEmpty() ? QStringLiteral("-") : clean;
    };
    for (const Pattern& p : feed.patterns) {
        const Route* r = feed.route(p.routeId);
        const QString from = feed.stops.at(p.stopIds.first()).name;
        const QString to = feed.stops.at(p.stopIds.last()).name;
        out += QStringList {p.id, p.routeId, shown(p.direction), QString::number(p.stopIds.size()),
                   QString::number(p.trips), shown(r ? r->name : QString()), shown(p.headsign), shown(from),
                   shown(to)}
                   .join(u'\t')
            + u'\n';
    }
    return out.toUtf8();
}

namespace {

// A fare between two zones: the price written, the line of fare_attributes.txt it comes from, and
// the prices of every rule that matched as well as that one (more than one when the feed is
// ambiguous), lowest first.
struct ZoneFare {
    double price = 0;
    int line = 0;
    std::vector<double> choices;
};

// The fare from zone origin to zone destination on route, or nullopt when no rule applies. A rule
// of the route wins over a rule of every route (the operator wrote it for this route, e.g. a flat
// fare beside the zone fares of its other routes); among those the most specific rule wins (both
// zones, then one, then none). Rules equal in that with different prices are ambiguous: the
// lowest or the highest is taken, as asked.
std::optional<ZoneFare> fareBetween(const Feed& feed, const std::vector<const FareRule*>& rules,
    const QString& origin, const QString& destination, AmbiguousFare choice)
{
    if (!feed.hasRules) {
        // No rules: a single fare is the fare of every journey.
        if (feed.prices.size() == 1) {
            const auto& only = feed.prices.begin()->second;
            return ZoneFare {only.first, only.second, {only.first}};
        }
        return std::nullopt;
    }
    int bestScore = -1;
    std::vector<std::pair<double, int>> best;
    for (const FareRule* rule : rules) {
        const FareRule& r = *rule;
        if (!r.origin.isEmpty() && r.origin != origin) continue;
        if (!r.destination.isEmpty() && r.destination != destination) continue;
        const int score = (r.routeId.isEmpty() ? 0 : 8) + (r.origin.isEmpty() ? 0 : 2)
            + (r.destination.isEmpty() ? 0 : 2);
        if (score < bestScore) continue;
        if (score > bestScore) best.clear();
        bestScore = score;
        best.push_back(feed.prices.at(r.fareId));
    }
    if (best.empty()) return std::nullopt;
    std::stable_sort(
        best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ZoneFare fare;
    const auto& taken = choice == AmbiguousFare::High ? best.back() : best.front();
    fare.price = taken.first;
    fare.line = taken.second;
    for (const auto& b : best) {
        if (fare.choices.empty() || fare.choices.back() != b.first) fare.choices.push_back(b.first);
    }
    return fare;
}

QString price(double p)
{
    return QString::number(p, 'f', p == std::floor(p) ? 0 : 2);
}

QString announcementField(const QString& text)
{
    return text.contains(u',') ? u'"' + text + u'"' : text;
}

} // namespace

std::optional<Import> importPattern(
    const Feed& feed, const Pattern& pattern, int firstTicket, FeedError& error)
{
    ImportOptions options;
    options.firstTicket = firstTicket;
    return importPattern(feed, pattern, options, error);
}

std::optional<Import> importPattern(
    const Feed& feed, const Pattern& pattern, const ImportOptions& options, FeedError& error)
{
    const int firstTicket = options.firstTicket;
    const int n = int(pattern.stopIds.size());
    if (n > FareTable::kRows) {
        error = {QStringLiteral("stop_times.txt"), 0,
            QStringLiteral("pattern %1 has %2 stops; a fare file holds at most %3")
                .arg(pattern.id)
                .arg(n)
                .arg(FareTable::kRows)};
        return std::nullopt;
    }
    if (n < 2) {
        error = {QStringLiteral("stop_times.txt"), 0,
            QStringLiteral("pattern %1 has only %2 stop; a route needs two or more").arg(pattern.id).arg(n)};
        return std::nullopt;
    }
    for (const QString& id : pattern.stopIds) {
        const Stop& s = feed.stops.at(id);
        const qsizetype bad = cp932::firstUnencodable(s.name);
        if (bad >= 0) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("the name \"%1\" of stop %2 has a character without a CP932 form (U+%3)")
                    .arg(s.name, s.id,
                        QString::number(s.name.at(bad).isHighSurrogate() && bad + 1 < s.name.size()
                                ? QChar::surrogateToUcs4(s.name.at(bad), s.name.at(bad + 1))
                                : s.name.at(bad).unicode(),
                            16)
                            .toUpper()
                            .rightJustified(4, u'0'))};
            return std::nullopt;
        }
        if (s.name.isEmpty()) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("stop %1 has no name (stop_name is empty)").arg(s.id)};
            return std::nullopt;
        }
        if (s.name.size() > kMaxNameLength) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("the name of stop %1 is longer than %2 characters")
                    .arg(s.id)
                    .arg(kMaxNameLength)};
            return std::nullopt;
        }
        if (s.name.contains(u'"')) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral(
                    "the name of stop %1 has a double quote, which an announcement line cannot hold")
                    .arg(s.id)};
            return std::nullopt;
        }
    }

    if (const Route* r = feed.route(pattern.routeId); r && r->name.size() > kMaxNameLength) {
        error = {QStringLiteral("routes.txt"), r->line,
            QStringLiteral("the name of route %1 is longer than %2 characters")
                .arg(r->id)
                .arg(kMaxNameLength)};
        return std::nullopt;
    }
    if (pattern.headsign.size() > kMaxNameLength) {
        error = {QStringLiteral("trips.txt"), 0,
            QStringLiteral("the headsign of pattern %1 is longer than %2 characters")
                .arg(pattern.id)
                .arg(kMaxNameLength)};
        return std::nullopt;
    }

    // The rules of this route, and the fares between zones as they are looked up.
    std::vector<const FareRule*> rules;
    for (const FareRule& r : feed.rules) {
        if (r.routeId.isEmpty() || r.routeId == pattern.routeId) rules.push_back(&r);
    }
    using ZoneKey = std::pair<QString, QString>;
    std::map<ZoneKey, std::optional<ZoneFare>> fares;
    std::map<ZoneKey, QStringList> ambiguous; // the cells (boarding stop → stop) of such zones
    std::vector<ZoneKey> ambiguousOrder;
    constexpr int kShown = ImportNotice::kShownCells; // cells named in a warning
    QStringList emptyCells; // the first few cells without a fare
    ImportNotice empty; // the same in parts
    empty.kind = ImportNotice::Kind::EmptyCells;

    Import im;
    im.rows.resize(std::size_t(n));
    std::vector<QString> ticketZones; // zone of each ticket, by position - 1
    std::vector<QString> ticketStops; // name of the stop that issues it
    for (int i = 0; i < n; ++i) {
        const Stop& s = feed.stops.at(pattern.stopIds[i]);
        // Nobody boards at the last stop: it issues no ticket of its own.
        const bool issues = i == 0
            || (options.tickets == TicketIssue::Zones && i < n - 1
                && s.zone != feed.stops.at(pattern.stopIds[i - 1]).zone);
        if (issues) {
            ticketZones.push_back(s.zone);
            ticketStops.push_back(s.name);
        }
        if (int(ticketZones.size()) > FareRow::kFares) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("pattern %1 issues more than %2 ticket numbers")
                    .arg(pattern.id)
                    .arg(FareRow::kFares)};
            return std::nullopt;
        }
        FareRow& row = im.rows[std::size_t(i)];
        row.stopName = s.name;
        row.ticketNumber = qint16(firstTicket + int(ticketZones.size()) - 1);
        for (std::size_t p = 0; p < ticketZones.size(); ++p) {
            const ZoneKey key(ticketZones[p], s.zone);
            auto cached = fares.find(key);
            if (cached == fares.end())
                cached = fares
                             .emplace(
                                 key, fareBetween(feed, rules, key.first, key.second, options.ambiguousFare))
                             .first;
            const auto& fare = cached->second;
            ++im.fareCells;
            if (!fare) {
                if (++im.emptyCells <= kShown) {
                    emptyCells.append(
                        QStringLiteral("%1 for ticket %2").arg(s.name).arg(firstTicket + int(p)));
                    empty.cells.append(s.name);
                    empty.cellTickets.push_back(firstTicket + int(p));
                }
                continue;
            }
            if (fare->price > 32767 || fare->price != std::floor(fare->price)) {
                error = {QStringLiteral("fare_attributes.txt"), fare->line,
                    QStringLiteral("price %1 does not fit a fare window (whole numbers 0 to 32767)")
                        .arg(fare->price)};
                return std::nullopt;
            }
            row.fares[p] = qint16(fare->price);
            if (fare->choices.size() > 1) {
                auto [cells, added] = ambiguous.try_emplace(key);
                if (added) ambiguousOrder.push_back(key);
                cells->second.append(ticketStops[p] + QStringLiteral(" → ") + s.name);
            }
        }
    }
    const Route* route = feed.route(pattern.routeId);
    const QString routeText = route && !route->name.isEmpty()
        ? QStringLiteral("route %1 (%2)").arg(pattern.routeId, route->name)
        : QStringLiteral("route %1").arg(pattern.routeId);
    for (const ZoneKey& key : ambiguousOrder) {
        const ZoneFare& fare = *fares.at(key);
        QStringList prices;
        for (const double c : fare.choices)
            prices.append(price(c));
        QStringList cells = ambiguous.at(key);
        const qsizetype more = cells.size() - kShown;
        if (more > 0) {
            cells = cells.mid(0, kShown);
            cells.append(QStringLiteral("%1 more").arg(more));
        }
        const bool high = options.ambiguousFare == AmbiguousFare::High;
        ImportNotice notice;
        notice.kind = ImportNotice::Kind::AmbiguousFare;
        notice.fromZone = key.first;
        notice.toZone = key.second;
        notice.prices = prices;
        notice.written = price(fare.price);
        notice.other = price(high ? fare.choices.front() : fare.choices.back());
        notice.cells = more > 0 ? cells.mid(0, kShown) : cells;
        notice.moreCells = int(std::max<qsizetype>(0, more));
        im.notices.push_back(notice);
        im.warnings.append(
            QStringLiteral("%1, pattern %2: the feed gives %3 for zone %4 to zone %5 (a loop "
                           "passing a zone twice?); %6, the %7, is written for %8 "
                           "(--ambiguous-fare %9 writes %10)")
                .arg(routeText, pattern.id, prices.join(QStringLiteral(" and ")),
                    key.first.isEmpty() ? QStringLiteral("-") : key.first,
                    key.second.isEmpty() ? QStringLiteral("-") : key.second, price(fare.price),
                    high ? QStringLiteral("highest") : QStringLiteral("lowest"),
                    cells.join(QStringLiteral(", ")), high ? QStringLiteral("low") : QStringLiteral("high"))
                .arg(price(high ? fare.choices.front() : fare.choices.back())));
    }
    // A flat fare with a ticket per zone: the operator may give every stop a zone of its own.
    std::set<qint16> prices;
    for (const FareRow& row : im.rows) {
        for (std::size_t p = 0; p < ticketZones.size(); ++p) {
            if (row.fares[p] != 0) prices.insert(row.fares[p]);
        }
    }
    if (ticketZones.size() > 1 && prices.size() == 1 && im.emptyCells == 0) {
        ImportNotice notice;
        notice.kind = ImportNotice::Kind::FlatFareZoneTickets;
        notice.fare = *prices.begin();
        notice.tickets = int(ticketZones.size());
        im.notices.push_back(notice);
        im.warnings.append(QStringLiteral("%1, pattern %2: every fare is %3, yet the zones issue %4 ticket "
                                          "numbers; --tickets once issues one ticket at the first stop")
                               .arg(routeText, pattern.id)
                               .arg(*prices.begin())
                               .arg(ticketZones.size()));
    }
    if (im.emptyCells > 0) {
        empty.moreCells = std::max(0, im.emptyCells - kShown);
        im.notices.push_back(empty);
        if (im.emptyCells > kShown) emptyCells.append(QStringLiteral("%1 more").arg(im.emptyCells - kShown));
        im.warnings.append(QStringLiteral("%1, pattern %2: %3 of %4 fare cells have no fare in the feed and "
                                          "are written 0 (the window stays dark): %5")
                               .arg(routeText, pattern.id)
                               .arg(im.emptyCells)
                               .arg(im.fareCells)
                               .arg(emptyCells.join(QStringLiteral(", "))));
    }

    // Announcements: the route at the first stop (no step), then "next is" for every other stop.
    // Names are spoken by their readings where the feed has them.
    QString to = pattern.headsign.isEmpty() ? feed.stops.at(pattern.stopIds.last()).name : pattern.headsign;
    // Headsigns are often written "髙田行" or "髙田行き"; the announcement adds 行き itself.
    for (const QString& suffix : {QStringLiteral("行き"), QStringLiteral("行")}) {
        if (to.size() > suffix.size() && to.endsWith(suffix)) {
            to.chop(suffix.size());
            break;
        }
    }
    // A headsign that says how the bus goes round (市内循環, 右回り, 左回り …) is no destination:
    // 「このバスは、…、右回りです。」 without 行き.
    bool destination = true;
    for (const QString& suffix : {QStringLiteral("循環"), QStringLiteral("回り"), QStringLiteral("まわり"),
             QStringLiteral("周り"), QStringLiteral("めぐり"), QStringLiteral("巡り")}) {
        if (to.endsWith(suffix)) destination = false;
    }
    QString toSpoken;
    if (pattern.headsign.isEmpty()) {
        toSpoken = feed.reading(feed.stops.at(pattern.stopIds.last()));
    } else if (feed.textReadings.count(pattern.headsign)) {
        toSpoken = feed.textReadings.at(pattern.headsign);
        // The reading of "髙田行" says ゆき itself, as the headsign says 行.
        if (to != pattern.headsign) {
            for (const QString& suffix : {QStringLiteral("ゆき"), QStringLiteral("いき")}) {
                if (toSpoken.size() > suffix.size() && toSpoken.endsWith(suffix)) {
                    toSpoken.chop(suffix.size());
                    break;
                }
            }
        }
    } else {
        toSpoken = feed.reading(to);
    }
    QString first = QStringLiteral("このバスは、");
    if (route && !route->name.isEmpty()) first += route->name + QStringLiteral("、");
    first += toSpoken + (destination ? QStringLiteral("行きです。") : QStringLiteral("です。"));
    if (first.contains(u'"')) {
        error = {
            route && route->name.contains(u'"') ? QStringLiteral("routes.txt") : QStringLiteral("trips.txt"),
            0,
            QStringLiteral("the route name or headsign \"%1\" has a double quote, which an announcement "
                           "line cannot hold")
                .arg(route ? route->name + u' ' + to : to)};
        return std::nullopt;
    }
    // The English after the Japanese, where the feed names the place in English.
    if (options.english && destination) {
        const QString toEnglish = pattern.headsign.isEmpty() || !feed.textEnglish.count(pattern.headsign)
            ? feed.english(feed.stops.at(pattern.stopIds.last()))
            : feed.textEnglish.at(pattern.headsign);
        if (!toEnglish.isEmpty()) first += QStringLiteral("This bus is bound for %1.").arg(toEnglish);
    }
    QString announcementFile = announcementField(first) + QStringLiteral(",0,0\r\n");
    for (int i = 1; i < n; ++i) {
        const Stop& stop = feed.stops.at(pattern.stopIds[i]);
        QString line = QStringLiteral("次は、%1です。").arg(feed.reading(stop));
        if (const QString english = options.english ? feed.english(stop) : QString(); !english.isEmpty())
            line += QStringLiteral("The next stop is %1.").arg(english);
        announcementFile += announcementField(line) + QStringLiteral(",1,0\r\n");
    }
    const std::optional<QByteArray> bytes = cp932::encode(announcementFile);
    if (!bytes) {
        const QString what = route ? route->name + u' ' + to : to;
        error = {QStringLiteral("routes.txt"), 0,
            QStringLiteral("the route name or headsign \"%1\" has a character without a CP932 form")
                .arg(what)};
        return std::nullopt;
    }
    im.announcementFile = *bytes;
    return im;
}

} // namespace gtfs

/*
 * Turns the CSV tables of a transit feed into the fare file and the announcement file of one
 * route. run() reads the command line and has loadFeed() parse and cross-check the tables, then
 * either prints the list of patterns or takes one of them through importPattern() to the two
 * files. Trips of one route and direction that call at the same places in the same order form one
 * pattern, whose id is a hash of just these, so an id from the listing can be given to a later
 * import. Errors travel in a FeedError, whose message stays empty as long as nothing went wrong.
 */
#include "Gtfs.h"

#include "Cp932.h"
#include "FareFile.h"
#include "FareOperation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace gtfs {

QString FeedError::text() const
{
    QString s = file;
    if (line > 0) s += QStringLiteral(": line %1").arg(line);
    return s + QStringLiteral(": ") + message;
}

// Linear search; nullptr when the id is unknown. The pointer leads into the routes vector, so it
// must not be kept across a push_back to it.
const Route* Feed::route(const QString& id) const
{
    for (const Route& r : routes) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Takes an id or the start of one, as long as a single pattern fits. loadFeed() gives the ids of a
// feed one common length, so a complete id cannot also be the beginning of a longer one and be
// taken for ambiguous.
const Pattern* Feed::pattern(const QString& idOrPrefix) const
{
    // Every id starts with the empty string, so in a feed with a single pattern an empty argument
    // would otherwise select it.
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

// One table of the feed, read record by record. Fields are parsed on the bytes (the separators
// are ASCII, so UTF-8 needs no decoding for that) and decoded one by one.
class FeedTable {
public:
    FeedTable(QString name, QByteArray bytes)
        : m_name(std::move(name))
        , m_bytes(std::move(bytes))
    {
        // Skips a UTF-8 byte order mark. Left in, it would become part of the first column's name,
        // and a required column there would not be found.
        if (m_bytes.startsWith("\xEF\xBB\xBF")) m_pos = 3;
    }

    // Reads the header; the required columns must be there.
    bool header(const QStringList& required, FeedError& error)
    {
        QStringList names;
        // next() returns false without a message for an empty file; that case and a blank first
        // line both become "no header line". A message that next() did set is passed on unchanged.
        if (!next(names, error) || names.isEmpty() || (names.size() == 1 && names[0].trimmed().isEmpty())) {
            if (!error.message.isEmpty()) return false;
            error = {m_name, 1, QStringLiteral("no header line")};
            return false;
        }
        // Kept untrimmed in number and order: the width check in record() and the index from
        // column() both rely on this list matching the file's columns.
        m_header = names;
        for (QString& n : m_header)
            n = n.trimmed();
        // Columns not listed as required may be absent; field() then reads them as empty text.
        for (const QString& r : required) {
            if (!m_header.contains(r)) {
                error = {m_name, 1, QStringLiteral("no column \"%1\"").arg(r)};
                return false;
            }
        }
        return true;
    }

    int column(const QString& name) const { return int(m_header.indexOf(name)); }
    int line() const { return m_recordLine; }
    const QString& name() const { return m_name; }

    // The next record, checked against the header's width. false at the end or on an error
    // (error.message is set then).
    bool record(QStringList& fields, FeedError& error)
    {
        // A false from next() means the end of the file or an error; the message tells the two
        // apart, which forEach() checks after its loop.
        while (next(fields, error)) {
            // A blank line parses as one empty field. It is passed over before the width check,
            // which would otherwise refuse a feed that ends in an extra empty line.
            if (fields.size() == 1 && fields[0].isEmpty()) continue; // a blank line
            // With the width checked here, field() can index a record by any column of the header
            // without a range check of its own.
            if (fields.size() != m_header.size()) {
                error = {m_name, m_recordLine,
                    QStringLiteral("%1 fields where the header has %2")
                        .arg(fields.size())
                        .arg(m_header.size())};
                return false;
            }
            return true;
        }
        return false;
    }

private:
    // Reads one record from m_pos and leaves m_pos behind its line end. Separators are looked for
    // byte by byte, which works in UTF-8 because the bytes of a multi-byte character are all above
    // the ASCII range.
    bool next(QStringList& fields, FeedError& error)
    {
        fields.clear();
        const qsizetype n = m_bytes.size();
        // After a final line end m_pos equals the size, so the file's last newline does not
        // produce one more, empty record.
        if (m_pos >= n) return false;
        m_recordLine = m_line;
        QByteArray field;
        bool quoted = false;
        // Decodes the collected bytes, appends them as a field and resets the state for the next
        // one. False when the bytes are not UTF-8.
        auto finish = [&]() -> bool {
            QString s = QString::fromUtf8(field);
            // fromUtf8() does not fail on bad bytes but puts U+FFFD in their place. The character
            // counts as an error unless the file itself holds it, as the bytes EF BF BD.
            if (s.contains(QChar::ReplacementCharacter) && !field.contains("\xEF\xBF\xBD")) {
                error = {m_name, m_recordLine,
                    QStringLiteral("not valid UTF-8 (a feed's files are UTF-8; is this one in Shift_JIS?)")};
                return false;
            }
            fields.append(std::move(s));
            field.clear();
            quoted = false;
            return true;
        };
        while (m_pos < n) {
            const char c = m_bytes[m_pos];
            // A quote opens a quoted field only as the first character of the field; further in,
            // as in ab"c, it is taken as an ordinary character.
            if (c == '"' && field.isEmpty() && !quoted) {
                // A quoted field.
                quoted = true;
                ++m_pos;
                bool closed = false;
                while (m_pos < n) {
                    const char q = m_bytes[m_pos];
                    if (q == '"') {
                        // A doubled quote inside a quoted field stands for one quote: "a ""b""" is
                        // read as a "b". This must be tested before a quote is taken as the end of
                        // the field.
                        if (m_pos + 1 < n && m_bytes[m_pos + 1] == '"') {
                            field.append('"');
                            m_pos += 2;
                            continue;
                        }
                        ++m_pos;
                        closed = true;
                        break;
                    }
                    // Commas and line breaks are plain content between quotes, but the line count
                    // must still advance, or later messages would name the wrong line.
                    if (q == '\n') ++m_line;
                    field.append(q);
                    ++m_pos;
                }
                if (!closed) {
                    error = {m_name, m_recordLine, QStringLiteral("quoted field is not closed")};
                    return false;
                }
                // Reports m_line, not the start of the record, since the closing quote may stand
                // several lines further down.
                if (m_pos < n && m_bytes[m_pos] != ',' && m_bytes[m_pos] != '\r' && m_bytes[m_pos] != '\n') {
                    error = {m_name, m_line, QStringLiteral("characters after a closing quote")};
                    return false;
                }
                // The field is not finished here: the next round sees the separator, or the loop
                // ends, and finish() is called there exactly once.
                continue;
            }
            if (c == ',') {
                ++m_pos;
                if (!finish()) return false;
                continue;
            }
            // CR LF, a lone LF and a lone CR each end the record; CR LF is consumed as a pair so
            // that it counts as one line.
            if (c == '\r' || c == '\n') {
                if (c == '\r' && m_pos + 1 < n && m_bytes[m_pos + 1] == '\n') ++m_pos;
                ++m_pos;
                ++m_line;
                return finish();
            }
            field.append(c);
            ++m_pos;
        }
        // Reached when the file ends without a line break, or right after a comma, which leaves
        // one last empty field to append.
        return finish();
    }

    QString m_name;
    QByteArray m_bytes;
    // Position of the next unread byte. header() and record() share it, so header() must come
    // first and the table can be read through once.
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 1;
    QStringList m_header;
};

// A table of the feed; a missing optional file gives an empty optional and no error.
std::optional<FeedTable> openTable(
    const std::map<QString, QByteArray>& files, const QString& name, bool required, FeedError& error)
{
    const auto it = files.find(name);
    if (it == files.end()) {
        if (required) error = {name, 0, QStringLiteral("missing from the feed")};
        return std::nullopt;
    }
    return FeedTable(name, it->second);
}

// The tables that are read from a folder; other files in it are not opened.
const char* const kFeedFiles[]
    = {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt", "fare_attributes.txt", "fare_rules.txt"};

// Runs each over the records of a table; false on an error.
bool forEach(FeedTable& t, const QStringList& required, FeedError& error,
    const std::function<bool(const QStringList&)>& each)
{
    // error must be empty on entry: the last line takes any message as a failure of this table.
    // When each returns false it must have set error itself, since no message is added here.
    if (!t.header(required, error)) return false;
    QStringList fields;
    while (t.record(fields, error)) {
        if (!each(fields)) return false;
    }
    return error.message.isEmpty();
}

QString field(const FeedTable& t, const QStringList& f, const char* name)
{
    // An absent optional column and an empty value look the same to the caller. Values are trimmed
    // here, ids included, so that ids from different tables compare equal despite stray spaces.
    const int c = t.column(QString::fromLatin1(name));
    return c >= 0 ? f[c].trimmed() : QString();
}

// Text made on some systems uses the JIS forms of a few characters (〜 WAVE DASH, − MINUS SIGN,
// ...) where Windows text, and so the fare board, uses others that look the same (～, －). Names
// are taken in the board's forms so that they have a Shift_JIS form.
QString boardForms(QString s)
{
    // Applied to stop names, route names and headsigns, the text that ends up in the files. Ids
    // stay as they are, because they are compared between tables.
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

QString shortId(const QString& route, const QString& dir, const QStringList& stops, int length)
{
    // The separators keep different inputs apart: without them route "1" with direction "10" would
    // hash like route "11" with direction "0". The hash serves as a short name that depends on
    // nothing but the content, so reordering the feed's lines does not change it.
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(route.toUtf8());
    h.addData("\x1f");
    h.addData(dir.toUtf8());
    h.addData("\x1f");
    h.addData(stops.join(QChar(0x1e)).toUtf8());
    return QString::fromLatin1(h.result().toHex().left(length));
}

} // namespace

// Reads the tables that exist into memory and passes them to the overload below. A missing file is
// skipped here, as the overload knows which ones are required.
std::optional<Feed> loadFeed(const QString& folder, FeedError& error)
{
    error = {};
    if (!QDir(folder).exists()) {
        error = {folder, 0, QStringLiteral("no such folder")};
        return std::nullopt;
    }
    std::map<QString, QByteArray> files;
    for (const char* name : kFeedFiles) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!f.exists()) continue;
        if (!f.open(QIODevice::ReadOnly)) {
            error = {QString::fromLatin1(name), 0, f.errorString()};
            return std::nullopt;
        }
        files[QString::fromLatin1(name)] = f.readAll();
    }
    return loadFeed(files, error);
}

// Takes the tables as bytes by file name. Their order matters, since each is checked against those
// before it: trips against routes, stop times against trips and stops, fare rules against fares.
// The first error ends the load with nullopt.
std::optional<Feed> loadFeed(const std::map<QString, QByteArray>& folder, FeedError& error)
{
    error = {};
    Feed feed;

    // stops.txt
    std::map<QString, QString> parentOf;
    {
        auto t = openTable(folder, QStringLiteral("stops.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(*t, {QStringLiteral("stop_id"), QStringLiteral("stop_name")}, error,
                [&](const QStringList& f) {
                    // The line is kept with the stop so that importPattern() can still point into
                    // stops.txt when a name turns out not to fit the output.
                    Stop s {field(*t, f, "stop_id"), boardForms(field(*t, f, "stop_name")),
                        field(*t, f, "zone_id"), t->line()};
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
        if (!forEach(*t, {QStringLiteral("route_id")}, error, [&](const QStringList& f) {
                const QString id = field(*t, f, "route_id");
                // The sort order at the end and the lookup by id both expect one entry per
                // route_id, so a repeated id is refused instead of replacing the first.
                if (id.isEmpty() || feed.route(id)) {
                    error = {t->name(), t->line(),
                        id.isEmpty() ? QStringLiteral("empty route_id")
                                     : QStringLiteral("route_id \"%1\" appears twice").arg(id)};
                    return false;
                }
                const QString shortName = boardForms(field(*t, f, "route_short_name"));
                const QString longName = boardForms(field(*t, f, "route_long_name"));
                QString name = shortName;
                // "12" and "駅前線" give "12 駅前線"; with one of the two missing, the other stands
                // alone, without a space.
                if (!longName.isEmpty()) name = name.isEmpty() ? longName : name + u' ' + longName;
                feed.routes.push_back({id, name});
                return true;
            }))
            return std::nullopt;
    }

    // trips.txt
    struct Trip {
        QString route, direction, headsign;
        struct Call {
            int sequence;
            QString stop;
            int line; // in stop_times.txt
            // Compares the sequence and nothing else, so that two calls with the same number count
            // as equal and end up side by side after sorting.
            bool operator<(const Call& o) const { return sequence < o.sequence; }
        };
        std::vector<Call> stops;
    };
    std::map<QString, Trip> trips;
    {
        auto t = openTable(folder, QStringLiteral("trips.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(*t, {QStringLiteral("route_id"), QStringLiteral("trip_id")}, error,
                [&](const QStringList& f) {
                    const QString route = field(*t, f, "route_id");
                    // From here on a trip's route is known to exist, which the grouping and the
                    // sorting below build on.
                    if (!feed.route(route)) {
                        error = {t->name(), t->line(),
                            QStringLiteral("route_id \"%1\" is not in routes.txt").arg(route)};
                        return false;
                    }
                    const QString id = field(*t, f, "trip_id");
                    if (id.isEmpty() || trips.count(id)) {
                        error = {t->name(), t->line(),
                            id.isEmpty() ? QStringLiteral("empty trip_id")
                                         : QStringLiteral("trip_id \"%1\" appears twice").arg(id)};
                        return false;
                    }
                    trips[id] = {
                        route, field(*t, f, "direction_id"), boardForms(field(*t, f, "trip_headsign")), {}};
                    return true;
                }))
            return std::nullopt;
    }

    // stop_times.txt
    {
        auto t = openTable(folder, QStringLiteral("stop_times.txt"), true, error);
        if (!t) return std::nullopt;
        if (!forEach(*t,
                {QStringLiteral("trip_id"), QStringLiteral("stop_id"), QStringLiteral("stop_sequence")},
                error, [&](const QStringList& f) {
                    const QString trip = field(*t, f, "trip_id");
                    const QString stop = field(*t, f, "stop_id");
                    bool ok = false;
                    // The numbers need not be consecutive or start at 1; just their order counts.
                    // An empty or fractional value leaves ok false and is refused below.
                    const int seq = field(*t, f, "stop_sequence").toInt(&ok);
                    const auto tr = trips.find(trip);
                    if (tr == trips.end()) {
                        error = {t->name(), t->line(),
                            QStringLiteral("trip_id \"%1\" is not in trips.txt").arg(trip)};
                        return false;
                    }
                    // Guarantees that the later feed.stops.at() calls find their stop; at() would
                    // throw for an unknown id.
                    if (!feed.stops.count(stop)) {
                        error = {t->name(), t->line(),
                            QStringLiteral("stop_id \"%1\" is not in stops.txt").arg(stop)};
                        return false;
                    }
                    if (!ok || seq < 0) {
                        error = {t->name(), t->line(), QStringLiteral("stop_sequence is not a whole number")};
                        return false;
                    }
                    // A stop the bus passes without picking up or setting down is not announced.
                    if (field(*t, f, "pickup_type") == u'1' && field(*t, f, "drop_off_type") == u'1')
                        return true;
                    // Stored in file order for now; the rows of a trip need not be sorted or stand
                    // together in the file.
                    tr->second.stops.push_back({seq, stop, t->line()});
                    return true;
                }))
            return std::nullopt;
    }

    // Distinct patterns per route and direction.
    // Platforms (のりば) of one station with the station's name and zone are the same place for
    // the fare board: trips that differ only in the platform they use share a pattern.
    auto place = [&](const QString& stop) {
        // Without a listed station the stop is its own place. Otherwise platforms P1 and P2 of
        // station S, both named 駅前 in zone 1, give the same text and merge, while a platform with
        // another name or zone stays separate, because it would be announced or charged
        // differently.
        const auto parent = parentOf.find(stop);
        if (parent == parentOf.end() || !feed.stops.count(parent->second)) return stop;
        const Stop& s = feed.stops.at(stop);
        return parent->second + u'\x1f' + s.name + u'\x1f' + s.zone;
    };
    struct Key {
        QString route, direction;
        QStringList stops; // places, as above
        bool operator<(const Key& o) const
        {
            // Orders by route, then direction, then the list of places. Two trips fall into one
            // pattern exactly when all three are equal.
            return std::tie(route, direction, stops) < std::tie(o.route, o.direction, o.stops);
        }
    };
    struct Found {
        int trips = 0;
        std::map<QString, int> headsigns; // trips by headsign
        // Real stop ids, since the places are made-up keys that feed.stops does not hold. Any trip
        // of the pattern would do, as equal places have equal names and zones.
        QStringList stopIds; // of the first trip
    };
    std::map<Key, Found> found;
    for (auto& [id, trip] : trips) {
        // Happens for a trip without stop times, or one whose stops are all passed through.
        // Skipping it ensures that a pattern has at least one stop, which patternListing() needs
        // for first() and last().
        if (trip.stops.empty()) continue;
        // Stable, so that calls with equal numbers keep their file order and the message below
        // names the later of the two lines.
        std::stable_sort(trip.stops.begin(), trip.stops.end());
        Key k {trip.route, trip.direction, {}};
        QStringList stopIds;
        for (std::size_t i = 0; i < trip.stops.size(); ++i) {
            // Equal numbers are neighbours after the sort. They are an error because the order of
            // the two stops would be a guess.
            if (i > 0 && trip.stops[i].sequence == trip.stops[i - 1].sequence) {
                error = {QStringLiteral("stop_times.txt"), trip.stops[i].line,
                    QStringLiteral("trip \"%1\" has stop_sequence %2 twice")
                        .arg(id)
                        .arg(trip.stops[i].sequence)};
                return std::nullopt;
            }
            k.stops.append(place(trip.stops[i].stop));
            stopIds.append(trip.stops[i].stop);
        }
        Found& entry = found[k];
        // The counter is still 0 for the first trip, whose stops become those of the pattern;
        // later trips just raise the count.
        if (entry.trips++ == 0) entry.stopIds = stopIds;
        if (!trip.headsign.isEmpty()) ++entry.headsigns[trip.headsign];
    }
    // Runs parallel to feed.patterns by index. That holds only until the patterns are sorted, so
    // the ids have to be computed before the sort.
    std::vector<QStringList> places; // of each pattern, for its id
    for (const auto& [k, v] : found) {
        Pattern p {QString(), k.route, k.direction, v.stopIds, v.trips, QString()};
        int best = 0;
        for (const auto& [h, n] : v.headsigns) {
            // The most frequent headsign wins. On a tie the strict comparison keeps the first in
            // text order, so the result does not depend on the order of the trips in the file.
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
    auto routeIndex = [&](const QString& id) {
        for (std::size_t i = 0; i < feed.routes.size(); ++i) {
            if (feed.routes[i].id == id) return i;
        }
        // Places a pattern with an unknown route behind all others.
        return feed.routes.size();
    };
    // Directions compare as text. Stable, so that patterns with equally many trips stay in the
    // order of their keys and the listing is the same from run to run.
    std::stable_sort(feed.patterns.begin(), feed.patterns.end(), [&](const Pattern& a, const Pattern& b) {
        const auto ra = routeIndex(a.routeId), rb = routeIndex(b.routeId);
        if (ra != rb) return ra < rb;
        if (a.direction != b.direction) return a.direction < b.direction;
        return a.trips > b.trips;
    });

    // Fares (both files optional).
    if (auto t = openTable(folder, QStringLiteral("fare_attributes.txt"), false, error)) {
        if (!forEach(
                *t, {QStringLiteral("fare_id"), QStringLiteral("price")}, error, [&](const QStringList& f) {
                    bool ok = false;
                    const double price = field(*t, f, "price").toDouble(&ok);
                    if (!ok || price < 0 || !std::isfinite(price)) {
                        error = {t->name(), t->line(),
                            QStringLiteral("price \"%1\" is not a number").arg(field(*t, f, "price"))};
                        return false;
                    }
                    const QString id = field(*t, f, "fare_id");
                    if (feed.prices.count(id)) {
                        error
                            = {t->name(), t->line(), QStringLiteral("fare_id \"%1\" appears twice").arg(id)};
                        return false;
                    }
                    // The line goes with the price, for the message when it does not fit a fare
                    // window.
                    feed.prices[id] = {price, t->line()};
                    return true;
                }))
            return std::nullopt;
    } else if (!error.message.isEmpty()) {
        return std::nullopt;
    }
    if (auto t = openTable(folder, QStringLiteral("fare_rules.txt"), false, error)) {
        if (!forEach(*t, {QStringLiteral("fare_id")}, error, [&](const QStringList& f) {
                // Set before contains_id is looked at: a feed whose rules all name zones passed
                // through still has rules, and must not fall back to the single fare in
                // fareBetween().
                feed.hasRules = true; // a file of its header alone has no rules
                FareRule r {field(*t, f, "fare_id"), field(*t, f, "route_id"), field(*t, f, "origin_id"),
                    field(*t, f, "destination_id"), t->line()};
                // fareBetween() looks the price up with at(), which relies on this check.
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
    return feed;
}

// One tab-separated line per pattern under a header line, in UTF-8. The first column is what the
// import command takes as PATTERN.
QByteArray patternListing(const Feed& feed)
{
    QString out = QStringLiteral("pattern\troute_id\tdirection\tstops\ttrips\tname\tfrom\tto\n");
    for (const Pattern& p : feed.patterns) {
        const Route* r = feed.route(p.routeId);
        const QString from = feed.stops.at(p.stopIds.first()).name;
        const QString to = feed.stops.at(p.stopIds.last()).name;
        out += QStringList {p.id, p.routeId, p.direction, QString::number(p.stopIds.size()),
                   QString::number(p.trips), r ? r->name : QString(), from, to}
                   .join(u'\t')
            + u'\n';
    }
    return out.toUtf8();
}

namespace {

// The fare from zone origin to zone destination on route, or nullopt when no rule applies. The
// most specific rule wins (both zones, then one, then none); among equals the lowest price.
std::optional<std::pair<double, int>> fareBetween(const Feed& feed, const std::vector<const FareRule*>& rules,
    const QString& origin, const QString& destination)
{
    // rules has already been narrowed to one route and can be empty even when the feed has rules,
    // so hasRules decides here and not the size of the list.
    if (!feed.hasRules) {
        // No rules: a single fare is the fare of every journey.
        if (feed.prices.size() == 1) return feed.prices.begin()->second;
        return std::nullopt;
    }
    int bestScore = -1;
    std::optional<std::pair<double, int>> best;
    for (const FareRule* rule : rules) {
        const FareRule& r = *rule;
        // An empty field in a rule fits any zone. The direction counts: a rule from A to B says
        // nothing about B to A.
        if (!r.origin.isEmpty() && r.origin != origin) continue;
        if (!r.destination.isEmpty() && r.destination != destination) continue;
        // A named zone weighs 2 and a route 1, so the route decides merely between rules with
        // equally many zones. A rule for A to B without a route scores 4 and beats one for the
        // route that names just the origin A, which scores 3, even if the latter is cheaper.
        const int score = (r.origin.isEmpty() ? 0 : 2) + (r.destination.isEmpty() ? 0 : 2)
            + (r.routeId.isEmpty() ? 0 : 1);
        const auto& price = feed.prices.at(r.fareId);
        // The first rule that fits beats the starting score of -1, so best is filled before the
        // second half of the condition reads it.
        if (score > bestScore || (score == bestScore && price.first < best->first)) {
            bestScore = score;
            best = price;
        }
    }
    return best;
}

QString announcementField(const QString& text)
{
    // A comma in the text would otherwise split the announcement field in two. Quotes inside the
    // text are not doubled; importPattern() refuses names that contain them before they get here.
    return text.contains(u',') ? u'"' + text + u'"' : text;
}

} // namespace

// Builds the rows and the announcement file of one pattern in memory, or gives nullopt with error
// set. pattern must come from the same feed, as its stops are fetched with at().
std::optional<Import> importPattern(
    const Feed& feed, const Pattern& pattern, int firstTicket, FeedError& error)
{
    const int n = int(pattern.stopIds.size());
    // The row limit of the fare file is tested before anything is built; a longer pattern is
    // refused as a whole, not cut off.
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
    // All names are checked up front, so that an error can name the stop and its line. Once the
    // file is encoded as one text, that origin is lost.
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
        if (s.name.contains(u'"')) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral(
                    "the name of stop %1 has a double quote, which an announcement line cannot hold")
                    .arg(s.id)};
            return std::nullopt;
        }
    }

    // The rules of this route, and the fares between zones as they are looked up.
    std::vector<const FareRule*> rules;
    for (const FareRule& r : feed.rules) {
        if (r.routeId.isEmpty() || r.routeId == pattern.routeId) rules.push_back(&r);
    }
    // Caches the result for a pair of zones, including "no fare", because the same pair comes up
    // at many stops and a lookup walks through all the rules.
    std::map<std::pair<QString, QString>, std::optional<std::pair<double, int>>> fares;

    Import im;
    im.rows.resize(std::size_t(n));
    std::vector<QString> ticketZones; // zone of each ticket, by position - 1
    for (int i = 0; i < n; ++i) {
        const Stop& s = feed.stops.at(pattern.stopIds[i]);
        // A new ticket number starts where the zone differs from that of the stop before. Zones A,
        // A, B, A with firstTicket 1 give the numbers 1, 1, 2, 3: coming back to A starts a new
        // number, as the comparison is with the previous stop and not with all earlier zones.
        if (i == 0 || s.zone != feed.stops.at(pattern.stopIds[i - 1]).zone) ticketZones.push_back(s.zone);
        // Tested before the fares are filled in, since p below runs up to the number of tickets
        // and indexes row.fares.
        if (int(ticketZones.size()) > FareRow::kFares) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("pattern %1 issues more than %2 ticket numbers")
                    .arg(pattern.id)
                    .arg(FareRow::kFares)};
            return std::nullopt;
        }
        FareRow& row = im.rows[std::size_t(i)];
        row.stopName = s.name;
        // The number issued at this stop, the latest one so far. firstTicket shifts the numbers,
        // not the positions in row.fares, which start at 0 either way.
        row.ticketNumber = qint16(firstTicket + int(ticketZones.size()) - 1);
        // Fills in what a passenger with each ticket issued so far pays here. The last one is the
        // ticket of this stop's own zone, so a fare within one zone is looked up too.
        for (std::size_t p = 0; p < ticketZones.size(); ++p) {
            const auto key = std::make_pair(ticketZones[p], s.zone);
            auto cached = fares.find(key);
            if (cached == fares.end())
                cached = fares.emplace(key, fareBetween(feed, rules, key.first, key.second)).first;
            const auto& fare = cached->second;
            // No rule for this pair is not an error; the entry keeps the value a new row has.
            if (!fare) continue;
            // The bound is the largest qint16, and a fraction would be lost in the conversion:
            // 210.0 is accepted, 210.5 is refused. Negative prices were refused on loading.
            if (fare->first > 32767 || fare->first != std::floor(fare->first)) {
                error = {QStringLiteral("fare_attributes.txt"), fare->second,
                    QStringLiteral("price %1 does not fit a fare window (whole numbers 0 to 32767)")
                        .arg(fare->first)};
                return std::nullopt;
            }
            row.fares[p] = qint16(fare->first);
        }
    }

    // Announcements: the route at the first stop (no step), then "next is" for every other stop.
    const Route* route = feed.route(pattern.routeId);
    QString to = pattern.headsign.isEmpty() ? feed.stops.at(pattern.stopIds.last()).name : pattern.headsign;
    // Headsigns are often written "髙田行" or "髙田行き"; the announcement adds 行き itself.
    for (const QString& suffix : {QStringLiteral("行き"), QStringLiteral("行")}) {
        // A headsign that consists of the suffix alone is left as it is, so the destination cannot
        // become empty.
        if (to.size() > suffix.size() && to.endsWith(suffix)) {
            to.chop(suffix.size());
            break;
        }
    }
    // Route "12 駅前線" with headsign 高田行 gives このバスは、12 駅前線、高田行きです。 Without a route name the middle
    // part is left out.
    QString first = QStringLiteral("このバスは、");
    if (route && !route->name.isEmpty()) first += route->name + QStringLiteral("、");
    first += to + QStringLiteral("行きです。");
    // The stop names were checked above, so a quote comes from the route name or the headsign; the
    // file named in the message follows from which of them has it.
    if (first.contains(u'"')) {
        error = {
            route && route->name.contains(u'"') ? QStringLiteral("routes.txt") : QStringLiteral("trips.txt"),
            0,
            QStringLiteral("the route name or headsign \"%1\" has a double quote, which an announcement "
                           "line cannot hold")
                .arg(route ? route->name + u' ' + to : to)};
        return std::nullopt;
    }
    QString announcementFile = announcementField(first) + QStringLiteral(",0,0\r\n");
    for (int i = 1; i < n; ++i)
        announcementFile
            += announcementField(QStringLiteral("次は、%1です。").arg(im.rows[std::size_t(i)].stopName))
            + QStringLiteral(",1,0\r\n");
    // Stop names have passed the same character set check already, which is why the message speaks
    // of the route name and the headsign.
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

namespace {

// Writes both files or neither: the files that were there stay as they were when either cannot
// be written.
bool writeBoth(const std::array<std::pair<QString, QByteArray>, 2>& files, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(). Returning before
    // that discards the temporary files and leaves the targets untouched.
    std::array<std::unique_ptr<QSaveFile>, 2> out;
    for (std::size_t i = 0; i < 2; ++i) {
        out[i] = std::make_unique<QSaveFile>(files[i].first);
        // Both files are written before either is committed, so an error such as a full disk shows
        // up while nothing has been replaced yet.
        if (!out[i]->open(QIODevice::WriteOnly) || out[i]->write(files[i].second) != files[i].second.size()) {
            error = QStringLiteral("%1: %2").arg(files[i].first, out[i]->errorString());
            return false;
        }
    }
    // The first file's bytes as they were, to put back should the second not take its place.
    QFile before(files[0].first);
    // The old content must be read before the first commit, which replaces it.
    const bool existed = before.open(QIODevice::ReadOnly);
    const QByteArray old = existed ? before.readAll() : QByteArray();
    // An open handle on the target can keep the file from being replaced on Windows.
    before.close();
    if (!out[0]->commit()) {
        error = QStringLiteral("%1: %2").arg(files[0].first, out[0]->errorString());
        return false;
    }
    if (!out[1]->commit()) {
        error = QStringLiteral("%1: %2").arg(files[1].first, out[1]->errorString());
        if (existed) {
            // The first file has already been replaced at this point, so its old bytes are written
            // again, through a QSaveFile so that a half-finished write does not take the file's
            // place.
            QSaveFile back(files[0].first);
            if (back.open(QIODevice::WriteOnly)) {
                back.write(old);
                back.commit();
            }
        } else {
            QFile::remove(files[0].first);
        }
        return false;
    }
    return true;
}

bool validRouteNumber(const QString& s)
{
    if (s.isEmpty() || s.size() > 5) return false;
    // Compares with the ASCII digits; QChar::isDigit() would also let full-width digits such as １２
    // through.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Carries out the arguments after "gtfs". Output goes through out, and a failure returns whatever
// exit code fail gives, so the caller decides how both are shown.
int run(const QStringList& args, void (*out)(const QByteArray&), int (*fail)(const QString&))
{
    const QString usage = QStringLiteral("usage: faredata gtfs FEED routes | gtfs FEED import PATTERN "
                                         "--route NUMBER [--first-ticket 0|1] -o FOLDER");
    if (args.size() < 2) return fail(usage);
    const QString& folder = args[0];
    const QString& command = args[1];
    if (command == QStringLiteral("routes")) {
        if (args.size() != 2) return fail(usage);
        FeedError error;
        const auto feed = loadFeed(folder, error);
        if (!feed) return fail(error.text());
        out(patternListing(*feed));
        return 0;
    }
    if (command != QStringLiteral("import") || args.size() < 3) return fail(usage);
    const QString& patternId = args[2];
    QString routeNumber, outFolder;
    int firstTicket = 1;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        // Each option takes a value, so one more argument must follow. This test covers the ++i in
        // the branches below; an option given twice keeps its last value.
        if (i + 1 >= args.size()) return fail(usage);
        if (a == QStringLiteral("--route"))
            routeNumber = args[++i];
        else if (a == QStringLiteral("-o"))
            outFolder = args[++i];
        else if (a == QStringLiteral("--first-ticket")) {
            const QString& v = args[++i];
            if (v != QStringLiteral("0") && v != QStringLiteral("1"))
                return fail(QStringLiteral("--first-ticket takes 0 or 1"));
            firstTicket = v.toInt();
        } else {
            return fail(usage);
        }
    }
    // Both options are required, in any order; --first-ticket may be left out and is then 1.
    if (routeNumber.isEmpty() || outFolder.isEmpty()) return fail(usage);
    if (!validRouteNumber(routeNumber))
        return fail(
            QStringLiteral("--route takes a route number of 1 to 5 digits, not \"%1\"").arg(routeNumber));
    // Checked before the feed is loaded, so that a mistyped folder is reported at once. The folder
    // is not created.
    if (!QDir(outFolder).exists()) return fail(QStringLiteral("%1: no such folder").arg(outFolder));

    FeedError error;
    const auto feed = loadFeed(folder, error);
    if (!feed) return fail(error.text());
    // Points into feed, which therefore has to live until the import is done.
    const Pattern* pattern = feed->pattern(patternId);
    if (!pattern)
        return fail(QStringLiteral("%1: no pattern \"%2\" (see \"faredata gtfs FEED routes\")")
                        .arg(folder, patternId));
    const auto im = importPattern(*feed, *pattern, firstTicket, error);
    if (!im) return fail(error.text());

    const QString name = FareOperation::routeName(routeNumber);
    // The two files of a route share their base name: the fares end in .hy3, the announcements in
    // tp.csv.
    const QString hy3 = QDir(outFolder).filePath(name + QStringLiteral(".hy3"));
    const QString tp = QDir(outFolder).filePath(name + QStringLiteral("tp.csv"));
    int bad = -1;
    const QByteArray fareBytes = fareFileBytes(im->rows, &bad);
    // Empty bytes count as a failure; this return comes before writeBoth(), so files already in
    // the folder stay as they are.
    if (fareBytes.isEmpty()) return fail(QStringLiteral("%1: the fare file cannot be written").arg(hy3));
    QString writeError;
    if (!writeBoth({std::make_pair(hy3, fareBytes), std::make_pair(tp, im->announcementFile)}, writeError))
        return fail(writeError);
    return 0;
}

} // namespace gtfs

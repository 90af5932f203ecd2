// Reading a feed: one reader per file (stops.txt, routes.txt, trips.txt, stop_times.txt,
// translations.txt, fare_attributes.txt, fare_rules.txt), in that order, and the trips grouped
// into the routes' distinct stop patterns.
#include "gtfs/FeedTable.h"
#include "gtfs/Gtfs.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <set>

namespace gtfs {

namespace {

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

// The columns of stop_times.txt that are read: of each line only the trip, the stop and its
// place in the trip, and whether the bus stops there.
struct StopTimeColumns {
    std::size_t trip, stop, sequence;
    int pickup, dropOff; // -1 when the file has no such column
};

// A stop the bus passes without picking up or setting down is not announced.
bool passesWithoutStopping(const Fields& f, const StopTimeColumns& c)
{
    return c.pickup >= 0 && c.dropOff >= 0 && trimmedView(f[std::size_t(c.pickup)]) == "1"
        && trimmedView(f[std::size_t(c.dropOff)]) == "1";
}

// The feed as its files are read one after the other; each reader sets error and returns false
// when its file ends the reading.
class FeedReader {
public:
    FeedReader(const FeedSource& source, FeedError& error, const Progress& progress)
        : m_source(source)
        , m_error(error)
        , m_progress(progress)
    {
    }

    std::optional<Feed> read();

private:
    struct Trip {
        QString id, route, direction, headsign;
    };
    struct Call {
        int sequence, stop, line; // stop: index in m_stopByIndex; line in stop_times.txt
        bool operator<(const Call& o) const { return sequence < o.sequence; }
    };
    // A distinct pattern: route, direction and the places of its stops.
    struct PatternKey {
        QString route, direction;
        QStringList stops; // places, as placesOfStops gives them
        bool operator<(const PatternKey& o) const
        {
            return std::tie(route, direction, stops) < std::tie(o.route, o.direction, o.stops);
        }
    };
    struct PatternTrips {
        int trips = 0;
        std::map<QString, int> headsigns; // trips by headsign
        QStringList stopIds; // of the first trip
    };

    bool readStops();
    void platformsTakeStations();
    bool readRoutes();
    void indexStopsAndRoutes();
    bool readTrips();
    bool readStopTimes();
    int tripOfStopTime(const FeedTable& t, QByteArrayView tripId);
    bool addStopTime(const FeedTable& t, const StopTimeColumns& columns, int trip);
    bool findPatterns();
    std::vector<QString> placesOfStops() const;
    bool groupTrips(std::map<PatternKey, PatternTrips>& found);
    void assignShortIds(const std::vector<QStringList>& places);
    void sortPatterns();
    bool readTranslations();
    void takeTranslation(const FeedTable& t, const Fields& f, int& longReadings);
    bool readFareAttributes();
    bool readFareRules();

    const FeedSource& m_source;
    FeedError& m_error;
    const Progress& m_progress;
    Feed m_feed;
    NameReader m_names;
    std::map<QString, QString> m_parentOf; // parent_station of each stop that has one
    // Stops and routes by id, for the large tables.
    IdIndex m_stopIndex;
    std::vector<const Stop*> m_stopByIndex;
    QHash<QString, int> m_routeIndex;
    std::vector<Trip> m_trips;
    IdIndex m_tripIndex;
    std::vector<std::vector<Call>> m_calls; // of each trip, as stop_times.txt lists them
    qint64 m_reported = 0; // bytes of stop_times.txt last told to m_progress
};

std::optional<Feed> FeedReader::read()
{
    m_error = {};
    if (!readStops() || !readRoutes()) return std::nullopt;
    indexStopsAndRoutes();
    if (!readTrips() || !readStopTimes() || !findPatterns()) return std::nullopt;
    if (!readTranslations() || !readFareAttributes() || !readFareRules()) return std::nullopt;
    if (const std::optional<QString> w = m_names.warning()) m_feed.warnings.prepend(*w);
    return std::move(m_feed);
}

// stops.txt
bool FeedReader::readStops()
{
    auto t = FeedTable::open(m_source, QStringLiteral("stops.txt"), true, m_error);
    if (!t) return false;
    if (!t->forEach({QStringLiteral("stop_id"), QStringLiteral("stop_name")}, m_error, [&](const Fields& f) {
            Stop s {t->field(f, "stop_id"), m_names(*t, f, "stop_name"), t->field(f, "zone_id"), t->line(),
                t->field(f, "parent_station")};
            if (s.id.isEmpty()) {
                m_error = {t->name(), t->line(), QStringLiteral("empty stop_id")};
                return false;
            }
            if (m_feed.stops.count(s.id)) {
                m_error = {t->name(), t->line(), QStringLiteral("stop_id \"%1\" appears twice").arg(s.id)};
                return false;
            }
            const QString parent = t->field(f, "parent_station");
            if (!parent.isEmpty()) m_parentOf[s.id] = parent;
            m_feed.stops[s.id] = s;
            return true;
        }))
        return false;
    platformsTakeStations();
    return true;
}

// A platform without a name or zone of its own takes its station's.
void FeedReader::platformsTakeStations()
{
    for (const auto& [id, parent] : m_parentOf) {
        const auto p = m_feed.stops.find(parent);
        if (p == m_feed.stops.end()) continue;
        Stop& s = m_feed.stops[id];
        if (s.name.isEmpty()) s.name = p->second.name;
        if (s.zone.isEmpty()) s.zone = p->second.zone;
    }
}

// routes.txt
bool FeedReader::readRoutes()
{
    auto t = FeedTable::open(m_source, QStringLiteral("routes.txt"), true, m_error);
    if (!t) return false;
    return t->forEach({QStringLiteral("route_id")}, m_error, [&](const Fields& f) {
        const QString id = t->field(f, "route_id");
        if (id.isEmpty() || m_feed.route(id)) {
            m_error = {t->name(), t->line(),
                id.isEmpty() ? QStringLiteral("empty route_id")
                             : QStringLiteral("route_id \"%1\" appears twice").arg(id)};
            return false;
        }
        const QString shortName = m_names(*t, f, "route_short_name");
        const QString longName = m_names(*t, f, "route_long_name");
        QString name = shortName;
        if (!longName.isEmpty()) name = name.isEmpty() ? longName : name + u' ' + longName;
        m_feed.routes.push_back({id, name, t->line()});
        return true;
    });
}

void FeedReader::indexStopsAndRoutes()
{
    for (const auto& [id, s] : m_feed.stops) {
        m_stopIndex.emplace(id.toStdString(), int(m_stopByIndex.size()));
        m_stopByIndex.push_back(&s);
    }
    for (std::size_t i = 0; i < m_feed.routes.size(); ++i)
        m_routeIndex.insert(m_feed.routes[i].id, int(i));
}

// trips.txt
bool FeedReader::readTrips()
{
    auto t = FeedTable::open(m_source, QStringLiteral("trips.txt"), true, m_error);
    if (!t) return false;
    if (!t->forEach({QStringLiteral("route_id"), QStringLiteral("trip_id")}, m_error, [&](const Fields& f) {
            const QString route = t->field(f, "route_id");
            if (!m_routeIndex.contains(route)) {
                m_error = {
                    t->name(), t->line(), QStringLiteral("route_id \"%1\" is not in routes.txt").arg(route)};
                return false;
            }
            const QString id = t->field(f, "trip_id");
            if (id.isEmpty() || !m_tripIndex.emplace(id.toStdString(), int(m_trips.size())).second) {
                m_error = {t->name(), t->line(),
                    id.isEmpty() ? QStringLiteral("empty trip_id")
                                 : QStringLiteral("trip_id \"%1\" appears twice").arg(id)};
                return false;
            }
            m_trips.push_back({id, route, t->field(f, "direction_id"), m_names(*t, f, "trip_headsign")});
            return true;
        }))
        return false;
    m_calls.resize(m_trips.size());
    return true;
}

// stop_times.txt, in one pass: of each line only the trip, the stop and its place in the trip.
bool FeedReader::readStopTimes()
{
    auto t = FeedTable::open(m_source, QStringLiteral("stop_times.txt"), true, m_error);
    if (!t) return false;
    if (!t->header(
            {QStringLiteral("trip_id"), QStringLiteral("stop_id"), QStringLiteral("stop_sequence")}, m_error))
        return false;
    const StopTimeColumns columns {std::size_t(t->column("trip_id")), std::size_t(t->column("stop_id")),
        std::size_t(t->column("stop_sequence")), t->column("pickup_type"), t->column("drop_off_type")};
    // Lines of one trip mostly come together: the last trip is looked up once.
    QByteArray lastTrip;
    int trip = -1;
    while (t->record(m_error)) {
        const QByteArrayView tripId = trimmedView(t->fields()[columns.trip]);
        if (trip < 0 || tripId != lastTrip) {
            trip = tripOfStopTime(*t, tripId);
            if (trip < 0) return false;
            lastTrip = tripId.toByteArray(); // a copy: the field's bytes are reused
        }
        if (!addStopTime(*t, columns, trip)) return false;
    }
    return m_error.message.isEmpty();
}

// The index of the trip a line of stop_times.txt names; -1 with error set when trips.txt has none.
int FeedReader::tripOfStopTime(const FeedTable& t, QByteArrayView tripId)
{
    const auto it = m_tripIndex.find(stringView(tripId));
    if (it == m_tripIndex.end()) {
        m_error = {t.name(), t.line(),
            QStringLiteral("trip_id \"%1\" is not in trips.txt").arg(QString::fromUtf8(tripId))};
        return -1;
    }
    return it->second;
}

// The stop of a line of stop_times.txt added to its trip's calls, unless the bus passes it; the
// progress told every 16 MiB of the file.
bool FeedReader::addStopTime(const FeedTable& t, const StopTimeColumns& columns, int trip)
{
    const Fields& f = t.fields();
    const auto stop = m_stopIndex.find(stringView(trimmedView(f[columns.stop])));
    if (stop == m_stopIndex.end()) {
        m_error = {t.name(), t.line(),
            QStringLiteral("stop_id \"%1\" is not in stops.txt")
                .arg(QString::fromUtf8(trimmedView(f[columns.stop])))};
        return false;
    }
    bool ok = false;
    const int sequence = trimmedView(f[columns.sequence]).toInt(&ok);
    if (!ok || sequence < 0) {
        m_error = {t.name(), t.line(), QStringLiteral("stop_sequence is not a whole number")};
        return false;
    }
    if (passesWithoutStopping(f, columns)) return true;
    std::vector<Call>& tripCalls = m_calls[std::size_t(trip)];
    if (tripCalls.size() >= std::size_t(kMaxTripStops)) {
        m_error = {t.name(), t.line(),
            QStringLiteral("trip \"%1\" has more than %2 stops")
                .arg(m_trips[std::size_t(trip)].id)
                .arg(kMaxTripStops)};
        return false;
    }
    tripCalls.push_back({sequence, stop->second, t.line()});
    if (m_progress && t.bytesRead() - m_reported >= (qint64(1) << 24)) {
        m_reported = t.bytesRead();
        m_progress(t.name(), m_reported);
    }
    return true;
}

// Distinct patterns per route and direction, with their short ids, in the order they are listed.
bool FeedReader::findPatterns()
{
    std::map<PatternKey, PatternTrips> found;
    if (!groupTrips(found)) return false;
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
        m_feed.patterns.push_back(p);
        places.push_back(k.stops);
    }
    assignShortIds(places);
    sortPatterns();
    return true;
}

// Platforms (のりば) of one station with the station's name and zone are the same place for the
// fare board: trips that differ only in the platform they use share a pattern.
std::vector<QString> FeedReader::placesOfStops() const
{
    std::vector<QString> placeOf(m_stopByIndex.size());
    for (std::size_t i = 0; i < m_stopByIndex.size(); ++i) {
        const Stop& s = *m_stopByIndex[i];
        const auto parent = m_parentOf.find(s.id);
        placeOf[i] = parent == m_parentOf.end() || !m_feed.stops.count(parent->second)
            ? s.id
            : parent->second + u'\x1f' + s.name + u'\x1f' + s.zone;
    }
    return placeOf;
}

// Each trip's calls in the order of stop_sequence, under the pattern of its places; a trip that
// gives a stop_sequence twice ends the reading.
bool FeedReader::groupTrips(std::map<PatternKey, PatternTrips>& found)
{
    const std::vector<QString> placeOf = placesOfStops();
    for (std::size_t i = 0; i < m_trips.size(); ++i) {
        std::vector<Call>& tripCalls = m_calls[i];
        if (tripCalls.empty()) continue;
        const Trip& trip = m_trips[i];
        std::stable_sort(tripCalls.begin(), tripCalls.end());
        PatternKey k {trip.route, trip.direction, {}};
        for (std::size_t c = 0; c < tripCalls.size(); ++c) {
            if (c > 0 && tripCalls[c].sequence == tripCalls[c - 1].sequence) {
                m_error = {QStringLiteral("stop_times.txt"), tripCalls[c].line,
                    QStringLiteral("trip \"%1\" has stop_sequence %2 twice")
                        .arg(trip.id)
                        .arg(tripCalls[c].sequence)};
                return false;
            }
            k.stops.append(placeOf[std::size_t(tripCalls[c].stop)]);
        }
        PatternTrips& entry = found[k];
        if (entry.trips++ == 0) {
            for (const Call& c : tripCalls)
                entry.stopIds.append(m_stopByIndex[std::size_t(c.stop)]->id);
        }
        if (!trip.headsign.isEmpty()) ++entry.headsigns[trip.headsign];
        std::vector<Call>().swap(tripCalls);
    }
    return true;
}

// Short ids: seven hex digits, more when two patterns would share them.
void FeedReader::assignShortIds(const std::vector<QStringList>& places)
{
    for (int length = 7; length <= 40; ++length) {
        std::set<QString> ids;
        for (std::size_t i = 0; i < m_feed.patterns.size(); ++i) {
            Pattern& p = m_feed.patterns[i];
            p.id = shortId(p.routeId, p.direction, places[i], length);
            ids.insert(p.id);
        }
        if (ids.size() == m_feed.patterns.size()) break;
    }
}

// Listed in the order of routes.txt, then direction, then the most used first.
void FeedReader::sortPatterns()
{
    std::stable_sort(m_feed.patterns.begin(), m_feed.patterns.end(), [&](const Pattern& a, const Pattern& b) {
        const int ra = m_routeIndex.value(a.routeId), rb = m_routeIndex.value(b.routeId);
        if (ra != rb) return ra < rb;
        if (a.direction != b.direction) return a.direction < b.direction;
        return a.trips > b.trips;
    });
}

// Readings of names (optional): the GTFS table (table_name, field_name, language, translation,
// record_id or field_value) or the older GTFS-JP one (trans_id, the text itself, lang,
// translation). Only kana (ja-Hrkt) readings that an announcement line can hold are kept.
// The fares do not need it: a malformed line is skipped with a warning.
bool FeedReader::readTranslations()
{
    auto t = FeedTable::open(m_source, QStringLiteral("translations.txt"), false, m_error);
    if (!t) return m_error.message.isEmpty();
    SkippedRows skipped(m_feed.warnings);
    int longReadings = 0;
    t->skipMalformed(std::ref(skipped));
    if (!t->forEach({QStringLiteral("translation")}, m_error, [&](const Fields& f) {
            takeTranslation(*t, f, longReadings);
            return true;
        }))
        return false;
    skipped.finish();
    if (longReadings > 1)
        m_feed.warnings.append(QStringLiteral("%1: %2 more readings longer than %3 characters are not used")
                                   .arg(t->name())
                                   .arg(longReadings - 1)
                                   .arg(kMaxNameLength));
    return true;
}

// One line of translations.txt: a kana reading or an English name kept for a stop or a text, or
// nothing.
void FeedReader::takeTranslation(const FeedTable& t, const Fields& f, int& longReadings)
{
    const bool old = t.column("trans_id") >= 0;
    const QString language = t.field(f, old ? "lang" : "language");
    const bool english = language == QStringLiteral("en");
    if (language != QStringLiteral("ja-Hrkt") && !english) return;
    auto& stopTexts = english ? m_feed.stopEnglish : m_feed.stopReadings;
    auto& texts = english ? m_feed.textEnglish : m_feed.textReadings;
    const QString reading = m_names(t, f, "translation");
    if (reading.isEmpty() || reading.contains(u'"') || cp932::firstUnencodable(reading) >= 0) return;
    if (reading.size() > kMaxNameLength) {
        if (longReadings++ == 0)
            m_feed.warnings.append(FeedError {t.name(), t.line(),
                QStringLiteral("a reading longer than %1 characters is not used (the name is read as it is "
                               "written)")
                    .arg(kMaxNameLength)}
                                       .text());
        return;
    }
    if (old) {
        texts[m_names(t, f, "trans_id")] = reading;
        return;
    }
    const QString table = t.field(f, "table_name");
    const QString column = t.field(f, "field_name");
    const bool stopName = table == QStringLiteral("stops") && column == QStringLiteral("stop_name");
    const bool headsign = table == QStringLiteral("trips") && column == QStringLiteral("trip_headsign");
    if (!stopName && !headsign) return;
    const QString record = t.field(f, "record_id");
    const QString value = m_names(t, f, "field_value");
    if (stopName && !record.isEmpty())
        stopTexts[record] = reading;
    else if (!value.isEmpty())
        texts[value] = reading;
}

// fare_attributes.txt (optional): the price of each fare_id.
bool FeedReader::readFareAttributes()
{
    auto t = FeedTable::open(m_source, QStringLiteral("fare_attributes.txt"), false, m_error);
    if (!t) return m_error.message.isEmpty();
    return t->forEach({QStringLiteral("fare_id"), QStringLiteral("price")}, m_error, [&](const Fields& f) {
        bool ok = false;
        const double price = t->field(f, "price").toDouble(&ok);
        if (!ok || price < 0 || !std::isfinite(price)) {
            m_error = {t->name(), t->line(),
                QStringLiteral("price \"%1\" is not a number").arg(t->field(f, "price"))};
            return false;
        }
        const QString id = t->field(f, "fare_id");
        if (m_feed.prices.count(id)) {
            m_error = {t->name(), t->line(), QStringLiteral("fare_id \"%1\" appears twice").arg(id)};
            return false;
        }
        m_feed.prices[id] = {price, t->line()};
        return true;
    });
}

// fare_rules.txt (optional): which fare_id holds between which zones on which route.
bool FeedReader::readFareRules()
{
    auto t = FeedTable::open(m_source, QStringLiteral("fare_rules.txt"), false, m_error);
    if (!t) return m_error.message.isEmpty();
    return t->forEach({QStringLiteral("fare_id")}, m_error, [&](const Fields& f) {
        m_feed.hasRules = true; // a file of its header alone has no rules
        FareRule r {t->field(f, "fare_id"), t->field(f, "route_id"), t->field(f, "origin_id"),
            t->field(f, "destination_id"), t->line()};
        if (!m_feed.prices.count(r.fareId)) {
            m_error = {t->name(), t->line(),
                QStringLiteral("fare_id \"%1\" is not in fare_attributes.txt").arg(r.fareId)};
            return false;
        }
        // A rule that names zones a trip passes through is not a fare between two zones.
        if (t->field(f, "contains_id").isEmpty()) m_feed.rules.push_back(r);
        return true;
    });
}

} // namespace

std::optional<Feed> loadFeed(const FeedSource& folder, FeedError& error, const Progress& progress)
{
    return FeedReader(folder, error, progress).read();
}

std::optional<Feed> loadFeed(const std::map<QString, QByteArray>& files, FeedError& error)
{
    return loadFeed(MemorySource(files), error, {});
}

} // namespace gtfs

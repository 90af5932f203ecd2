// One pattern of a feed as fare data, in steps: the pattern and its names checked, the fare cells
// filled from fare_rules.txt, what they leave unsure told, and the announcement file written.
#include "gtfs/Gtfs.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace gtfs {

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

// A fare file holds 2 to FareTable::kRows stops.
bool checkStopCount(const Pattern& pattern, FeedError& error)
{
    const int n = int(pattern.stopIds.size());
    if (n > FareTable::kRows) {
        error = {QStringLiteral("stop_times.txt"), 0,
            QStringLiteral("pattern %1 has %2 stops; a fare file holds at most %3")
                .arg(pattern.id)
                .arg(n)
                .arg(FareTable::kRows)};
        return false;
    }
    if (n < 2) {
        error = {QStringLiteral("stop_times.txt"), 0,
            QStringLiteral("pattern %1 has only %2 stop; a route needs two or more").arg(pattern.id).arg(n)};
        return false;
    }
    return true;
}

// What keeps a stop's name out of the fare file and the announcement file; empty when nothing.
QString stopNameProblem(const Stop& s)
{
    const qsizetype bad = cp932::firstUnencodable(s.name);
    if (bad >= 0) {
        return QStringLiteral("the name \"%1\" of stop %2 has a character without a CP932 form (U+%3)")
            .arg(s.name, s.id,
                QString::number(s.name.at(bad).isHighSurrogate() && bad + 1 < s.name.size()
                        ? QChar::surrogateToUcs4(s.name.at(bad), s.name.at(bad + 1))
                        : s.name.at(bad).unicode(),
                    16)
                    .toUpper()
                    .rightJustified(4, u'0'));
    }
    if (s.name.isEmpty()) return QStringLiteral("stop %1 has no name (stop_name is empty)").arg(s.id);
    if (s.name.size() > kMaxNameLength)
        return QStringLiteral("the name of stop %1 is longer than %2 characters")
            .arg(s.id)
            .arg(kMaxNameLength);
    if (s.name.contains(u'"'))
        return QStringLiteral(
            "the name of stop %1 has a double quote, which an announcement line cannot hold")
            .arg(s.id);
    return {};
}

// Every stop's name, the route's name and the headsign as the files can hold them.
bool checkNames(const Feed& feed, const Pattern& pattern, FeedError& error)
{
    for (const QString& id : pattern.stopIds) {
        const Stop& s = feed.stops.at(id);
        if (const QString problem = stopNameProblem(s); !problem.isEmpty()) {
            error = {QStringLiteral("stops.txt"), s.line, problem};
            return false;
        }
    }
    if (const Route* r = feed.route(pattern.routeId); r && r->name.size() > kMaxNameLength) {
        error = {QStringLiteral("routes.txt"), r->line,
            QStringLiteral("the name of route %1 is longer than %2 characters")
                .arg(r->id)
                .arg(kMaxNameLength)};
        return false;
    }
    if (pattern.headsign.size() > kMaxNameLength) {
        error = {QStringLiteral("trips.txt"), 0,
            QStringLiteral("the headsign of pattern %1 is longer than %2 characters")
                .arg(pattern.id)
                .arg(kMaxNameLength)};
        return false;
    }
    return true;
}

// The fare table of a pattern: a row per stop with the ticket number it issues and the fares
// from the zone of each ticket issued so far, from the rules of the route; the cells the rules
// leave unsure, told as notices and warnings.
class FareCells {
public:
    FareCells(const Feed& feed, const Pattern& pattern, const ImportOptions& options)
        : m_feed(feed)
        , m_pattern(pattern)
        , m_options(options)
    {
        for (const FareRule& r : feed.rules) {
            if (r.routeId.isEmpty() || r.routeId == pattern.routeId) m_rules.push_back(&r);
        }
        m_empty.kind = ImportNotice::Kind::EmptyCells;
    }

    // The rows of im; false with error set when a row cannot be written.
    bool fill(Import& im, FeedError& error);
    // Zones the feed gives two or more prices for on the route.
    void tellAmbiguous(Import& im, const QString& routeText) const;
    // A flat fare with a ticket per zone: the operator may give every stop a zone of its own.
    void tellFlatFare(Import& im, const QString& routeText) const;
    // Cells no rule gives a fare.
    void tellEmptyCells(Import& im, const QString& routeText);

private:
    using ZoneKey = std::pair<QString, QString>;
    static constexpr int kShown = ImportNotice::kShownCells; // cells named in a warning

    // The fare of a cell from the ticket issued at position p to stop s, into row.
    bool fillCell(Import& im, FareRow& row, const Stop& s, std::size_t p, FeedError& error);
    // The fare between two zones, looked up once.
    const std::optional<ZoneFare>& fareFor(const ZoneKey& key);

    const Feed& m_feed;
    const Pattern& m_pattern;
    const ImportOptions& m_options;
    std::vector<const FareRule*> m_rules; // of this route
    std::map<ZoneKey, std::optional<ZoneFare>> m_fares;
    std::map<ZoneKey, QStringList> m_ambiguous; // the cells (boarding stop → stop) of such zones
    std::vector<ZoneKey> m_ambiguousOrder;
    QStringList m_emptyCells; // the first few cells without a fare
    ImportNotice m_empty; // the same in parts
    std::vector<QString> m_ticketZones; // zone of each ticket, by position - 1
    std::vector<QString> m_ticketStops; // name of the stop that issues it
};

bool FareCells::fill(Import& im, FeedError& error)
{
    const int n = int(m_pattern.stopIds.size());
    im.rows.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const Stop& s = m_feed.stops.at(m_pattern.stopIds[i]);
        // Nobody boards at the last stop: it issues no ticket of its own.
        const bool issues = i == 0
            || (m_options.tickets == TicketIssue::Zones && i < n - 1
                && s.zone != m_feed.stops.at(m_pattern.stopIds[i - 1]).zone);
        if (issues) {
            m_ticketZones.push_back(s.zone);
            m_ticketStops.push_back(s.name);
        }
        if (int(m_ticketZones.size()) > FareRow::kFares) {
            error = {QStringLiteral("stops.txt"), s.line,
                QStringLiteral("pattern %1 issues more than %2 ticket numbers")
                    .arg(m_pattern.id)
                    .arg(FareRow::kFares)};
            return false;
        }
        FareRow& row = im.rows[std::size_t(i)];
        row.stopName = s.name;
        row.ticketNumber = qint16(m_options.firstTicket + int(m_ticketZones.size()) - 1);
        for (std::size_t p = 0; p < m_ticketZones.size(); ++p) {
            if (!fillCell(im, row, s, p, error)) return false;
        }
    }
    return true;
}

const std::optional<ZoneFare>& FareCells::fareFor(const ZoneKey& key)
{
    auto cached = m_fares.find(key);
    if (cached == m_fares.end())
        cached
            = m_fares
                  .emplace(key, fareBetween(m_feed, m_rules, key.first, key.second, m_options.ambiguousFare))
                  .first;
    return cached->second;
}

bool FareCells::fillCell(Import& im, FareRow& row, const Stop& s, std::size_t p, FeedError& error)
{
    const ZoneKey key(m_ticketZones[p], s.zone);
    const auto& fare = fareFor(key);
    ++im.fareCells;
    if (!fare) {
        if (++im.emptyCells <= kShown) {
            const int ticket = m_options.firstTicket + int(p);
            m_emptyCells.append(QStringLiteral("%1 for ticket %2").arg(s.name).arg(ticket));
            m_empty.cells.append(s.name);
            m_empty.cellTickets.push_back(ticket);
        }
        return true;
    }
    if (fare->price > 32767 || fare->price != std::floor(fare->price)) {
        error = {QStringLiteral("fare_attributes.txt"), fare->line,
            QStringLiteral("price %1 does not fit a fare window (whole numbers 0 to 32767)")
                .arg(fare->price)};
        return false;
    }
    row.fares[p] = qint16(fare->price);
    if (fare->choices.size() > 1) {
        auto [cells, added] = m_ambiguous.try_emplace(key);
        if (added) m_ambiguousOrder.push_back(key);
        cells->second.append(m_ticketStops[p] + QStringLiteral(" → ") + s.name);
    }
    return true;
}

void FareCells::tellAmbiguous(Import& im, const QString& routeText) const
{
    for (const ZoneKey& key : m_ambiguousOrder) {
        const ZoneFare& fare = *m_fares.at(key);
        QStringList prices;
        for (const double c : fare.choices)
            prices.append(price(c));
        QStringList cells = m_ambiguous.at(key);
        const qsizetype more = cells.size() - kShown;
        if (more > 0) {
            cells = cells.mid(0, kShown);
            cells.append(QStringLiteral("%1 more").arg(more));
        }
        const bool high = m_options.ambiguousFare == AmbiguousFare::High;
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
                .arg(routeText, m_pattern.id, prices.join(QStringLiteral(" and ")),
                    key.first.isEmpty() ? QStringLiteral("-") : key.first,
                    key.second.isEmpty() ? QStringLiteral("-") : key.second, price(fare.price),
                    high ? QStringLiteral("highest") : QStringLiteral("lowest"),
                    cells.join(QStringLiteral(", ")), high ? QStringLiteral("low") : QStringLiteral("high"))
                .arg(price(high ? fare.choices.front() : fare.choices.back())));
    }
}

void FareCells::tellFlatFare(Import& im, const QString& routeText) const
{
    std::set<qint16> prices;
    for (const FareRow& row : im.rows) {
        for (std::size_t p = 0; p < m_ticketZones.size(); ++p) {
            if (row.fares[p] != 0) prices.insert(row.fares[p]);
        }
    }
    if (m_ticketZones.size() <= 1 || prices.size() != 1 || im.emptyCells != 0) return;
    ImportNotice notice;
    notice.kind = ImportNotice::Kind::FlatFareZoneTickets;
    notice.fare = *prices.begin();
    notice.tickets = int(m_ticketZones.size());
    im.notices.push_back(notice);
    im.warnings.append(QStringLiteral("%1, pattern %2: every fare is %3, yet the zones issue %4 ticket "
                                      "numbers; --tickets once issues one ticket at the first stop")
                           .arg(routeText, m_pattern.id)
                           .arg(*prices.begin())
                           .arg(m_ticketZones.size()));
}

void FareCells::tellEmptyCells(Import& im, const QString& routeText)
{
    if (im.emptyCells <= 0) return;
    m_empty.moreCells = std::max(0, im.emptyCells - kShown);
    im.notices.push_back(m_empty);
    if (im.emptyCells > kShown) m_emptyCells.append(QStringLiteral("%1 more").arg(im.emptyCells - kShown));
    im.warnings.append(QStringLiteral("%1, pattern %2: %3 of %4 fare cells have no fare in the feed and "
                                      "are written 0 (the window stays dark): %5")
                           .arg(routeText, m_pattern.id)
                           .arg(im.emptyCells)
                           .arg(im.fareCells)
                           .arg(m_emptyCells.join(QStringLiteral(", "))));
}

// Where the bus goes, as the first announcement says it.
struct Destination {
    QString to; // the headsign without 行き, or the last stop's name
    bool isPlace = true; // false for a headsign that says how the bus goes round
    QString spoken; // its reading
};

// The destination written: the headsign without the 行き the announcement adds, or the last stop.
QString destinationText(const Feed& feed, const Pattern& pattern)
{
    QString to = pattern.headsign.isEmpty() ? feed.stops.at(pattern.stopIds.last()).name : pattern.headsign;
    // Headsigns are often written "髙田行" or "髙田行き"; the announcement adds 行き itself.
    for (const QString& suffix : {QStringLiteral("行き"), QStringLiteral("行")}) {
        if (to.size() > suffix.size() && to.endsWith(suffix)) {
            to.chop(suffix.size());
            break;
        }
    }
    return to;
}

// A headsign that says how the bus goes round (市内循環, 右回り, 左回り …) is no destination:
// 「このバスは、…、右回りです。」 without 行き.
bool isPlace(const QString& to)
{
    bool destination = true;
    for (const QString& suffix : {QStringLiteral("循環"), QStringLiteral("回り"), QStringLiteral("まわり"),
             QStringLiteral("周り"), QStringLiteral("めぐり"), QStringLiteral("巡り")}) {
        if (to.endsWith(suffix)) destination = false;
    }
    return destination;
}

// The destination's reading: the last stop's, the headsign's (without the ゆき it says of 行), or
// that of the text.
QString spokenDestination(const Feed& feed, const Pattern& pattern, const QString& to)
{
    if (pattern.headsign.isEmpty()) return feed.reading(feed.stops.at(pattern.stopIds.last()));
    if (!feed.textReadings.count(pattern.headsign)) return feed.reading(to);
    QString toSpoken = feed.textReadings.at(pattern.headsign);
    // The reading of "髙田行" says ゆき itself, as the headsign says 行.
    if (to != pattern.headsign) {
        for (const QString& suffix : {QStringLiteral("ゆき"), QStringLiteral("いき")}) {
            if (toSpoken.size() > suffix.size() && toSpoken.endsWith(suffix)) {
                toSpoken.chop(suffix.size());
                break;
            }
        }
    }
    return toSpoken;
}

Destination destinationOf(const Feed& feed, const Pattern& pattern)
{
    Destination d;
    d.to = destinationText(feed, pattern);
    d.isPlace = isPlace(d.to);
    d.spoken = spokenDestination(feed, pattern, d.to);
    return d;
}

// The first announcement: the route and where it goes (no step), with the English after the
// Japanese where the feed names the place in English. false with error set when a double quote
// keeps it out of its line.
bool firstAnnouncement(const Feed& feed, const Pattern& pattern, const ImportOptions& options,
    const Route* route, const Destination& d, QString& first, FeedError& error)
{
    first = QStringLiteral("このバスは、");
    if (route && !route->name.isEmpty()) first += route->name + QStringLiteral("、");
    first += d.spoken + (d.isPlace ? QStringLiteral("行きです。") : QStringLiteral("です。"));
    if (first.contains(u'"')) {
        error = {
            route && route->name.contains(u'"') ? QStringLiteral("routes.txt") : QStringLiteral("trips.txt"),
            0,
            QStringLiteral("the route name or headsign \"%1\" has a double quote, which an announcement "
                           "line cannot hold")
                .arg(route ? route->name + u' ' + d.to : d.to)};
        return false;
    }
    if (options.english && d.isPlace) {
        const QString toEnglish = pattern.headsign.isEmpty() || !feed.textEnglish.count(pattern.headsign)
            ? feed.english(feed.stops.at(pattern.stopIds.last()))
            : feed.textEnglish.at(pattern.headsign);
        if (!toEnglish.isEmpty()) first += QStringLiteral("This bus is bound for %1.").arg(toEnglish);
    }
    return true;
}

// Announcements: the route at the first stop (no step), then "next is" for every other stop.
// Names are spoken by their readings where the feed has them. The file is CP932.
bool writeAnnouncements(const Feed& feed, const Pattern& pattern, const ImportOptions& options,
    const Route* route, Import& im, FeedError& error)
{
    const Destination d = destinationOf(feed, pattern);
    QString first;
    if (!firstAnnouncement(feed, pattern, options, route, d, first, error)) return false;
    QString announcementFile = announcementField(first) + QStringLiteral(",0,0\r\n");
    for (qsizetype i = 1; i < pattern.stopIds.size(); ++i) {
        const Stop& stop = feed.stops.at(pattern.stopIds[i]);
        QString line = QStringLiteral("次は、%1です。").arg(feed.reading(stop));
        if (const QString english = options.english ? feed.english(stop) : QString(); !english.isEmpty())
            line += QStringLiteral("The next stop is %1.").arg(english);
        announcementFile += announcementField(line) + QStringLiteral(",1,0\r\n");
    }
    const std::optional<QByteArray> bytes = cp932::encode(announcementFile);
    if (!bytes) {
        const QString what = route ? route->name + u' ' + d.to : d.to;
        error = {QStringLiteral("routes.txt"), 0,
            QStringLiteral("the route name or headsign \"%1\" has a character without a CP932 form")
                .arg(what)};
        return false;
    }
    im.announcementFile = *bytes;
    return true;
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
    if (!checkStopCount(pattern, error) || !checkNames(feed, pattern, error)) return std::nullopt;
    Import im;
    FareCells cells(feed, pattern, options);
    if (!cells.fill(im, error)) return std::nullopt;
    const Route* route = feed.route(pattern.routeId);
    const QString routeText = route && !route->name.isEmpty()
        ? QStringLiteral("route %1 (%2)").arg(pattern.routeId, route->name)
        : QStringLiteral("route %1").arg(pattern.routeId);
    cells.tellAmbiguous(im, routeText);
    cells.tellFlatFare(im, routeText);
    cells.tellEmptyCells(im, routeText);
    if (!writeAnnouncements(feed, pattern, options, route, im, error)) return std::nullopt;
    return im;
}

} // namespace gtfs

#pragma once
// GTFS-JP import: a feed's routes and stop patterns, and one pattern as a fare file and an
// announcement file. The feed is a folder or a .zip archive of the feed's *.txt files (UTF-8 CSV).

#include "fare/FareTable.h"
#include "gtfs/FeedSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace gtfs {

// A problem in the feed: the file, the line (1 = header, 0 = the file as a whole) and what.
struct FeedError {
    QString file;
    int line = 0;
    QString message;
    QString text() const;
};

struct Stop {
    QString id, name, zone;
    int line = 0; // in stops.txt
    QString parent; // parent_station, may be empty
};

struct Route {
    QString id, name;
    int line = 0; // in routes.txt
};

// The longest name (of a stop, a route or a headsign) and reading an import takes, in characters:
// every name and reading goes into a line of the announcement file, and 301 such lines must stay
// well within what the program reads of that file.
constexpr int kMaxNameLength = 256;
// The most stops a trip may have. A real trip has a few hundred at most; the limit keeps what a
// broken feed can make the reading hold within bounds.
constexpr int kMaxTripStops = 10000;

// One distinct stop pattern of a route: direction and stop sequence, with the trips using it.
struct Pattern {
    QString id; // short id, stable for the same route, direction and stops
    QString routeId;
    QString direction;
    QStringList stopIds;
    int trips = 0;
    QString headsign; // the most common trip_headsign, may be empty
};

struct FareRule {
    QString fareId, routeId, origin, destination;
    int line = 0;
};

struct Feed {
    std::map<QString, Stop> stops;
    std::vector<Route> routes; // in the order of routes.txt
    std::vector<Pattern> patterns;
    std::map<QString, std::pair<double, int>> prices; // fare_id -> price, line in fare_attributes.txt
    std::vector<FareRule> rules;
    bool hasRules = false;
    // Readings (ja-Hrkt, kana) from translations.txt: of a stop by stop_id, and of a text (a stop
    // name or a headsign) by the text itself.
    std::map<QString, QString> stopReadings, textReadings;
    // English names (en) from translations.txt, kept the same way.
    std::map<QString, QString> stopEnglish, textEnglish;
    // What was skipped or changed in reading that the fares do not depend on (a malformed line of
    // translations.txt, names cleaned of control characters), for standard error, one line each.
    QStringList warnings;

    // How a stop's name is read aloud: its reading, its station's, that of its name, or the name.
    QString reading(const Stop& stop) const;
    // How a text is read aloud: its reading or the text.
    QString reading(const QString& text) const;
    // A stop's English name: its own, its station's, that of its name; empty when the feed has none.
    QString english(const Stop& stop) const;

    const Route* route(const QString& id) const;
    const Pattern* pattern(const QString& idOrPrefix) const; // exact id or a unique prefix
    // The pattern of that exact id, else every pattern whose id starts so (none, one or more).
    std::vector<const Pattern*> patternsMatching(const QString& idOrPrefix) const;
};

// Told now and then how far a large file has been read (bytes so far).
using Progress = std::function<void(const QString& file, qint64 bytes)>;

// The feed in a folder or a .zip archive (see FeedFolder and FeedArchive; in GtfsCommand.cpp, so
// that Gtfs.cpp alone needs no archive library).
std::optional<Feed> loadFeed(const QString& path, FeedError& error, const Progress& progress = {});
std::optional<Feed> loadFeed(const FeedSource& source, FeedError& error, const Progress& progress = {});
// The same from the feed's files in memory, by file name ("stops.txt", ...).
std::optional<Feed> loadFeed(const std::map<QString, QByteArray>& files, FeedError& error);

// The listing of "faredata gtfs FEED routes": a header, then one line per pattern with the same
// tab-separated columns, "-" where a field is empty.
QByteArray patternListing(const Feed& feed);

// Which price a cell takes when the feed gives two or more for the same zones on the route, as a
// loop route that passes a zone twice does (GTFS cannot tell the passes apart).
enum class AmbiguousFare { Low, High };

// Where new ticket numbers are issued: at every stop whose fare zone differs from the stop before
// (but the last, where nobody boards), or once, at the first stop (a flat-fare route whose operator
// gives every stop a zone of its own).
enum class TicketIssue { Zones, Once };

struct ImportOptions {
    int firstTicket = 1; // the ticket number issued at the first stop (1 or 0)
    AmbiguousFare ambiguousFare = AmbiguousFare::Low;
    TicketIssue tickets = TicketIssue::Zones;
    // Each announcement line says its stop's English name (the feed's en translations) after
    // the Japanese: 「次は、市役所前です。The next stop is Shiyakusho-mae.」
    bool english = false;
};

// What an import leaves unsure, in parts, for a program that words it in its own language (the
// warnings below say the same for standard error). kShownCells cells are named at most.
struct ImportNotice {
    static constexpr int kShownCells = 5;
    enum class Kind {
        AmbiguousFare, // two or more prices for one pair of zones on the route
        FlatFareZoneTickets, // every fare the same, yet the zones issue several ticket numbers
        EmptyCells, // cells no rule gives a fare
    };
    Kind kind = Kind::EmptyCells;
    QString fromZone, toZone; // AmbiguousFare
    QStringList prices; // AmbiguousFare: every price, lowest first
    QString written, other; // AmbiguousFare: the price written, and the one the other choice writes
    // AmbiguousFare: "boarding stop → stop"; EmptyCells: a stop and the ticket number
    // ("市役所", 1) for the first cells.
    QStringList cells;
    std::vector<int> cellTickets; // EmptyCells: the ticket number of each of cells
    int moreCells = 0; // cells beyond those named
    int fare = 0; // FlatFareZoneTickets
    int tickets = 0; // FlatFareZoneTickets: the ticket numbers the zones issue
};

struct Import {
    std::vector<FareRow> rows; // the fare file's records, with the stops' names as the board shows them
    QByteArray announcementFile; // the announcement file, CP932, CR LF, with the names' readings
    QStringList warnings; // for standard error, one line each: what the feed leaves unsure
    std::vector<ImportNotice> notices; // the same, one each, in parts
    int fareCells = 0; // the cells of the fare table a ticket can reach
    int emptyCells = 0; // of them, those no rule gives a fare (0, a dark window)
};

// A pattern as fare data. options.firstTicket is the ticket number issued at the first stop (1 or
// 0); new tickets are issued as options.tickets says, never at the last stop. fares position p of
// a stop holds the fare from the zone of ticket firstTicket + p - 1 to the stop's zone, for the
// tickets issued so far; 0 where no rule applies.
std::optional<Import> importPattern(
    const Feed& feed, const Pattern& pattern, const ImportOptions& options, FeedError& error);
// The same with the other options as they are by default.
std::optional<Import> importPattern(
    const Feed& feed, const Pattern& pattern, int firstTicket, FeedError& error);

} // namespace gtfs

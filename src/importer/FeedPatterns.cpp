/*
 * Turns a feed's patterns into display rows, with names in place of ids where the feed has them.
 * Each row points back into the feed, so the feed must outlive the rows.
 */
#include "importer/FeedPatterns.h"

namespace {

QString stopName(const gtfs::Feed& feed, const QString& id)
{
    const auto it = feed.stops.find(id);
    return it == feed.stops.end() ? id : it->second.name;
}

} // namespace

std::vector<PatternSummary> summarisePatterns(const gtfs::Feed& feed)
{
    std::vector<PatternSummary> out;
    out.reserve(feed.patterns.size());
    for (const gtfs::Pattern& p : feed.patterns) {
        PatternSummary s;
        s.id = p.id;
        const gtfs::Route* route = feed.route(p.routeId);
        s.routeName = route && !route->name.isEmpty() ? route->name : p.routeId;
        s.headsign = p.headsign;
        s.direction = p.direction;
        // A pattern without stops keeps both names empty, since first() and last() need a
        // non-empty list.
        if (!p.stopIds.isEmpty()) {
            s.firstStop = stopName(feed, p.stopIds.first());
            s.lastStop = stopName(feed, p.stopIds.last());
        }
        s.stops = int(p.stopIds.size());
        s.trips = p.trips;
        s.pattern = &p;
        out.push_back(std::move(s));
    }
    return out;
}

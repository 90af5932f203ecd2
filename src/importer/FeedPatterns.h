#pragma once
// A feed's stop patterns as the import window lists them: route name, headsign, direction, first
// and last stop, number of stops and trips.

#include "gtfs/Gtfs.h"

#include <QString>
#include <vector>

struct PatternSummary {
    QString id; // the pattern's id, as "faredata gtfs FEED routes" lists it
    QString routeName; // short and long name; the route id when both are empty
    QString headsign, direction; // may be empty
    QString firstStop, lastStop;
    int stops = 0;
    int trips = 0;
    const gtfs::Pattern* pattern = nullptr; // in the feed the summaries were made from
};

// One summary per pattern of the feed, in the feed's order.
std::vector<PatternSummary> summarisePatterns(const gtfs::Feed& feed);

#pragma once
// What the route editor edits: a route's stops (the records of its fare file) and its
// announcement lines (the rows of its announcement file), in the files' own types.

#include "fare/FareTable.h"
#include "sound/AnnouncementFile.h"

#include <QList>
#include <vector>

struct RouteData {
    std::vector<FareRow> stops;
    QList<AnnouncementRow> lines;
    bool operator==(const RouteData&) const = default;
};

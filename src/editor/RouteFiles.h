#pragma once
// A route's two files as the editor opens and saves them: <route>.hy3 in the fare-data folder
// and <route>tp.csv in the announcement folder, in exactly the forms the board reads, and the
// fare CSV of the faredata tool. Messages are for the operator, in Japanese.
//
// Opening is strict where the board is lenient: a file the board would read with missing or
// odd parts (cut short, bytes behind the last record, names or texts that are not Shift_JIS) is
// refused with a message, because saving it again would silently change it.

#include "editor/RouteData.h"
#include "fare/RouteFilePair.h"

#include <QString>
#include <optional>

namespace routefiles {

// The files' paths (routefiles::existing): an existing file whose name differs only in case
// ("12.HY3") is the route's.
Paths pathsOf(const Folders& folders, int routeNumber);

struct Opened {
    bool ok = false;
    QString message; // why not, when !ok
    RouteData data;
    bool fareFileFound = false;
    bool announcementFileFound = false;
};

// Both files of the route; a route without files opens empty (a new route).
Opened open(const Folders& folders, int routeNumber);

struct Saved {
    bool ok = false;
    QString message;
};

// Writes both files or neither (routefiles::write): a full disk, a pipe or folder
// under a name, or a replace that fails keeps both old files. Everything is checked before
// anything is written: a name or text that cannot be written leaves both files as they were.
// An empty announcement list writes no announcement file where there was none.
Saved save(const Folders& folders, int routeNumber, const RouteData& data);

// The faredata tool's CSV (UTF-8): the stops, or nullopt with *message.
std::optional<std::vector<FareRow>> importCsv(const QString& path, QString* message);
bool exportCsv(const QString& path, const std::vector<FareRow>& stops, QString* message);

} // namespace routefiles

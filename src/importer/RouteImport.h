#pragma once
// Writing an imported pattern as a route of the program: its fare file into the fare folder and
// its announcement file into the announcement folder of the options, both or neither.

#include "gtfs/Gtfs.h"

#include <QString>
#include <optional>

// A route the import wrote, for the route editor to open.
struct ImportedRoute {
    QString number; // the route name as route setting takes it ("3")
    QString farePath; // <fare folder>/3.hy3
    QString announcementPath; // <announcement folder>/3tp.csv
};

class RouteImport {
public:
    // Where the files of route number go; number must be valid (isRouteNumber).
    static ImportedRoute pathsFor(
        const QString& number, const QString& fareFolder, const QString& announcementFolder);

    // Whether text is a route number the import writes: 1 to 5 digits (leading zeros are dropped,
    // as route setting drops them).
    static bool isRouteNumber(const QString& text);

    // The reason the import cannot be written into these folders, or empty: a folder not set or
    // not there.
    static QString folderProblem(const QString& fareFolder, const QString& announcementFolder);

    // Writes im as route number; the files that were there stay as they were on failure, and
    // error says why (in Japanese, for the operator).
    static std::optional<ImportedRoute> write(const gtfs::Import& im, const QString& number,
        const QString& fareFolder, const QString& announcementFolder, QString& error);
};

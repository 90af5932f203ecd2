/*
 * Lists the routes in a folder that can be offered for selection, each with its path, stop count
 * and first and last stop. File names are reduced to a set of route numbers, each number is
 * resolved to a path and read in full, and unusable files are left out with a reason for the
 * caller. Number and path rules are shared with route setting, so both arrive at the same file.
 */
#include "fare/RouteCatalogue.h"

#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "fare/RouteEntry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <set>

QString RouteSummary::label() const
{
    return number + u' ' + firstStop + u'→' + lastStop;
}

// Accepts only names that route setting can produce. The round trip through routeName rejects
// leading zeros: "007" comes back as "7", so that file could never be opened by its number.
bool RouteCatalogue::isRouteNumber(const QString& baseName)
{
    if (baseName.isEmpty() || baseName.size() > RouteEntry::kRouteDigits) return false;
    if (!std::all_of(baseName.begin(), baseName.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return baseName == FareOperation::routeName(baseName);
}

std::vector<RouteSummary> RouteCatalogue::scan(const QString& folder, QStringList* skipped)
{
    const QString withSeparator = FareOperation::withSeparator(folder);
    // QDir gets "." for an empty folder, matching the relative paths that the empty prefix
    // produces below.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Numbers, not names: "3.hy3" and "3.HY3" are one route, read from the file route setting
    // would read.
    std::set<QString> numbers;
    // QDir::System also lists entries such as pipes and devices on Unix; these then go through the
    // reader like any other name.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QString name = info.fileName();
        if (!name.endsWith(QStringLiteral(".hy3"), Qt::CaseInsensitive)) continue;
        const QString base = name.chopped(4);
        if (isRouteNumber(base)) numbers.insert(base);
    }
    std::vector<RouteSummary> routes;
    for (const QString& number : numbers) {
        RouteSummary r;
        r.number = number;
        r.path = fareFilePath(withSeparator, number);
        const FareFileContents c = readFareRecords(r.path);
        QString why;
        switch (c.result.outcome) {
        case FareFileOutcome::Loaded:
            // A file that is cut short still counts as Loaded, with zeros for the missing bytes,
            // so it has to be recognised by endedInRecord.
            if (c.endedInRecord == 0)
                why = QStringLiteral("レコード数の途中で終わっています");
            else if (c.endedInRecord > 0)
                why = QStringLiteral("%1 件目のレコードの途中で終わっています").arg(c.endedInRecord);
            else if (c.records.size() < 2)
                why = QStringLiteral("停留所が 1 つしかありません");
            break;
        case FareFileOutcome::Empty:
            why = QStringLiteral("レコードがありません");
            break;
        case FareFileOutcome::SectionTooLarge:
        case FareFileOutcome::TooManyRecords:
            why = QStringLiteral("レコード数 %1 は読めません").arg(c.result.count);
            break;
        case FareFileOutcome::NotFound:
        case FareFileOutcome::ReadError:
            why = c.result.errorText.isEmpty() ? fareFileMessage(c.result) : c.result.errorText;
            break;
        }
        if (!why.isEmpty()) {
            if (skipped) skipped->append(QFileInfo(r.path).fileName() + QStringLiteral(": ") + why);
            continue;
        }
        r.stops = int(c.records.size());
        // At least two records are certain here, because shorter files were skipped above, so
        // front and back exist.
        r.firstStop = c.records.front().stopName;
        r.lastStop = c.records.back().stopName;
        routes.push_back(std::move(r));
    }
    // The set yields text order, in which "10" comes before "9"; comparing as numbers puts 9
    // first.
    std::sort(routes.begin(), routes.end(),
        [](const RouteSummary& a, const RouteSummary& b) { return a.number.toInt() < b.number.toInt(); });
    return routes;
}

// The feed and what it is asked (a route, a pattern by id, how a name is read), and the listing
// of its patterns. Reading it is in FeedReader.cpp, the import of a pattern in PatternImport.cpp.
#include "gtfs/Gtfs.h"

#include "gtfs/FeedTable.h"

namespace gtfs {

QString FeedError::text() const
{
    QString s = file;
    if (line > 0) s += QStringLiteral(": line %1").arg(line);
    return s + QStringLiteral(": ") + message;
}

const Route* Feed::route(const QString& id) const
{
    for (const Route& r : routes) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

QString Feed::reading(const Stop& stop) const
{
    for (const QString& id : {stop.id, stop.parent}) {
        const auto it = stopReadings.find(id);
        if (!id.isEmpty() && it != stopReadings.end()) return it->second;
    }
    return reading(stop.name);
}

QString Feed::english(const Stop& stop) const
{
    for (const QString& id : {stop.id, stop.parent}) {
        const auto it = stopEnglish.find(id);
        if (!id.isEmpty() && it != stopEnglish.end()) return it->second;
    }
    const auto it = textEnglish.find(stop.name);
    return it != textEnglish.end() ? it->second : QString();
}

QString Feed::reading(const QString& text) const
{
    const auto it = textReadings.find(text);
    return it != textReadings.end() ? it->second : text;
}

std::vector<const Pattern*> Feed::patternsMatching(const QString& idOrPrefix) const
{
    std::vector<const Pattern*> found;
    if (idOrPrefix.isEmpty()) return found;
    for (const Pattern& p : patterns) {
        if (p.id == idOrPrefix) return {&p};
        if (p.id.startsWith(idOrPrefix)) found.push_back(&p);
    }
    return found;
}

const Pattern* Feed::pattern(const QString& idOrPrefix) const
{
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

QByteArray patternListing(const Feed& feed)
{
    QString out = QStringLiteral("pattern\troute_id\tdirection\tstops\ttrips\tname\theadsign\tfrom\tto\n");
    // Names are clean already; ids and directions are shown without control characters too, so
    // that every line keeps its columns.
    auto shown = [](const QString& s) {
        bool changed = false;
        const QString clean = withoutControls(s, changed);
        return clean.isEmpty() ? QStringLiteral("-") : clean;
    };
    for (const Pattern& p : feed.patterns) {
        const Route* r = feed.route(p.routeId);
        const QString from = feed.stops.at(p.stopIds.first()).name;
        const QString to = feed.stops.at(p.stopIds.last()).name;
        out += QStringList {p.id, p.routeId, shown(p.direction), QString::number(p.stopIds.size()),
                   QString::number(p.trips), shown(r ? r->name : QString()), shown(p.headsign), shown(from),
                   shown(to)}
                   .join(u'\t')
            + u'\n';
    }
    return out.toUtf8();
}

} // namespace gtfs

#pragma once
// The routes of a fare folder by name: each route file with its number and its first and last
// stop, so that an operator can pick "3 駅前→空港" instead of remembering numbers.

#include <QString>
#include <QStringList>
#include <vector>

struct RouteSummary {
    QString number; // the route name as route setting takes it ("3", "120")
    QString firstStop, lastStop;
    int stops = 0; // the file's records
    QString path; // the file route setting reads for this number

    // "3 駅前→空港"; a loop shows its one stop at both ends ("1 駅前→駅前").
    QString label() const;
};

class RouteCatalogue {
public:
    // Every file of folder whose name is a route number (1 to 5 digits, no leading zero; any
    // case of ".hy3") and that route setting can set: a complete fare file of two or more
    // records. Sorted by number. A file that cannot be read, ends early or holds too few or too
    // many records is left out; its name and why (in Japanese,
    // for the operator) go to *skipped when given.
    static std::vector<RouteSummary> scan(const QString& folder, QStringList* skipped = nullptr);

    // Whether a file's base name is a number route setting reaches ("0", "3", "12345"; not
    // "03", "123456", "3a").
    static bool isRouteNumber(const QString& baseName);
};

/*
 * Changes a route's stops and announcement lines in place and keeps no state between calls. The
 * functions that take rows check them before touching the list, so a false return means the data
 * is unchanged. The flat and zone fare helpers read a stop's ticket number as the count of
 * positions that carry a fare, so the numbers have to be set before the fares are laid out.
 */
#include "editor/RouteEdits.h"

#include <algorithm>
#include <limits>

namespace routeedits {

namespace {

qint16 clamped(int v)
{
    return qint16(
        std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

// A stored ticket number may be negative or above the 150 positions. The clamp makes it usable as
// a loop bound: -3 gives 0, 200 gives 150.
int ticketPositions(const FareRow& stop)
{
    return std::clamp(int(stop.ticketNumber), 0, FareRow::kFares);
}

template <class Rows> bool validRow(const Rows& rows, int row)
{
    return row >= 0 && row < int(rows.size());
}

template <class Rows> bool moveRow(Rows& rows, int from, int to)
{
    if (!validRow(rows, from) || !validRow(rows, to)) return false;
    // Only the rows between from and to shift, by one place. In A B C D, moving row 1 to 3 gives A
    // C D B and moving row 3 to 1 gives A D B C. Equal rows change nothing and still count as
    // success.
    const auto first = rows.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

} // namespace

int shownFarePositions(const std::vector<FareRow>& stops)
{
    int shown = 1;
    for (const FareRow& stop : stops) {
        shown = std::max(shown, ticketPositions(stop));
        // Searching down from the top stops at this stop's highest non-zero fare above the width
        // found so far, so a fare stored beyond the ticket number widens the table too.
        for (int k = FareRow::kFares; k > shown; --k) {
            if (stop.fare(k) != 0) {
                shown = k;
                break;
            }
        }
    }
    return shown;
}

void setFlatFare(std::vector<FareRow>& stops, qint16 fare)
{
    for (FareRow& stop : stops) {
        const int t = ticketPositions(stop);
        for (int k = 1; k <= FareRow::kFares; ++k)
            stop.setFare(k, k <= t ? fare : qint16(0));
    }
}

void setZoneFares(std::vector<FareRow>& stops, qint16 base, qint16 step)
{
    for (FareRow& stop : stops) {
        const int t = ticketPositions(stop);
        // With base 200, step 30 and ticket number 3, positions 1 to 3 get 260, 230 and 200. The
        // sum is formed in int and clamped before it is narrowed, so a large step cannot wrap
        // round.
        for (int k = 1; k <= FareRow::kFares; ++k)
            stop.setFare(k, k <= t ? clamped(int(base) + int(step) * (t - k)) : qint16(0));
    }
}

void numberTicketsInOrder(std::vector<FareRow>& stops)
{
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i].ticketNumber = clamped(int(i) + 1);
}

bool copyFaresDown(std::vector<FareRow>& stops, int row)
{
    if (!validRow(stops, row) || !validRow(stops, row + 1)) return false;
    stops[std::size_t(row) + 1].fares = stops[std::size_t(row)].fares;
    return true;
}

bool fillFarePosition(std::vector<FareRow>& stops, int position, qint16 value, int first, int last)
{
    if (position < 1 || position > FareRow::kFares || !validRow(stops, first) || !validRow(stops, last)
        || first > last)
        return false;
    for (int r = first; r <= last; ++r)
        stops[std::size_t(r)].setFare(position, value);
    return true;
}

bool insertStop(std::vector<FareRow>& stops, int row)
{
    if (row < 0 || row > int(stops.size()) || int(stops.size()) >= kMaxStops) return false;
    FareRow stop;
    // The stops below keep their ticket numbers: a stop inserted after number 2 gets 3 even when
    // the next one already has 3.
    stop.ticketNumber = row == 0 ? qint16(1) : clamped(int(stops[std::size_t(row) - 1].ticketNumber) + 1);
    stops.insert(stops.begin() + row, stop);
    return true;
}

bool removeStop(std::vector<FareRow>& stops, int row)
{
    if (!validRow(stops, row)) return false;
    stops.erase(stops.begin() + row);
    return true;
}

bool moveStop(std::vector<FareRow>& stops, int from, int to)
{
    return moveRow(stops, from, to);
}

QList<AnnouncementRow> linesForStops(const std::vector<FareRow>& stops, int routeNumber)
{
    QList<AnnouncementRow> lines;
    if (stops.empty()) return lines;
    lines.append({QStringLiteral("このバスは、%1系統です。").arg(routeNumber), 0, 0});
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const bool last = i + 1 == stops.size();
        // Both parts go in through one arg call, so a stop name that itself contains "%1" is not
        // taken for a place marker.
        lines.append({QStringLiteral("次は、%1%2です。")
                          .arg(last ? QStringLiteral("終点、") : QString(), stops[i].stopName),
            1, 1});
    }
    return lines;
}

bool insertLine(QList<AnnouncementRow>& lines, int row)
{
    if (row < 0 || row > lines.size()) return false;
    lines.insert(row, AnnouncementRow {});
    return true;
}

bool removeLine(QList<AnnouncementRow>& lines, int row)
{
    if (!validRow(lines, row)) return false;
    lines.removeAt(row);
    return true;
}

bool moveLine(QList<AnnouncementRow>& lines, int from, int to)
{
    return moveRow(lines, from, to);
}

} // namespace routeedits

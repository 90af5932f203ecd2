#pragma once
// The route editor's edits as plain functions on RouteData: the fare helpers, and inserting,
// removing and moving stops and announcement lines. Rows are 0-based here; a row outside the
// data leaves it unchanged and the function returns false.
//
// Fare position k of a stop is what a passenger holding ticket number k pays there, so a stop
// with ticket number t has fares in positions 1..t; the positions above t are 0 (no such ticket
// has been issued yet on the way there).

#include "editor/RouteData.h"

#include <QtGlobal>

namespace routeedits {

// The most stops a fare file holds.
constexpr int kMaxStops = 301;

// Fare positions the table shows: up to the highest ticket number, and up to the last position
// holding a fare (so nothing stored is hidden); at least 1, at most 150.
int shownFarePositions(const std::vector<FareRow>& stops);

// Every stop: fare at positions 1..ticket number, 0 above.
void setFlatFare(std::vector<FareRow>& stops, qint16 fare);

// Every stop with ticket number t: base + step * (t - k) at positions k = 1..t (k = t is the
// fare within the zone of boarding), 0 above; clamped to the 16-bit range.
void setZoneFares(std::vector<FareRow>& stops, qint16 base, qint16 step);

// Ticket numbers 1, 2, 3, ... in stop order.
void numberTicketsInOrder(std::vector<FareRow>& stops);

// The fares of stop row copied into the stop below it.
bool copyFaresDown(std::vector<FareRow>& stops, int row);

// Fare position (1..150) set to value in rows first..last (inclusive).
bool fillFarePosition(std::vector<FareRow>& stops, int position, qint16 value, int first, int last);

// A new stop before row (row == size appends): empty name, the ticket number of the stop above
// plus one (1 at the top), no fares. false when the route already has kMaxStops stops.
bool insertStop(std::vector<FareRow>& stops, int row);
bool removeStop(std::vector<FareRow>& stops, int row);
// The stop at from moved to the place to, with its ticket number and fares.
bool moveStop(std::vector<FareRow>& stops, int from, int to);

// Announcement lines for the stops as a start: the first stop's line says which route this is
// (no step), every later stop gets "次は、<name>です。" ("次は、終点、<name>です。" at the last), which
// steps the fares to it, with chime 1.
QList<AnnouncementRow> linesForStops(const std::vector<FareRow>& stops, int routeNumber);

bool insertLine(QList<AnnouncementRow>& lines, int row);
bool removeLine(QList<AnnouncementRow>& lines, int row);
bool moveLine(QList<AnnouncementRow>& lines, int from, int to);

} // namespace routeedits

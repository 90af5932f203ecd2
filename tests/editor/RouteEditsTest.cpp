// The editor's edits: the fare helpers by ticket zone, and stops and lines moving with their data.
#include "editor/RouteEdits.h"

#include <gtest/gtest.h>

namespace {

// Builds one stop per ticket number, named S1, S2 and so on in order, with 999 in every fare
// position. A helper that leaves a position alone therefore shows up as a 999.
std::vector<FareRow> stopsWithTickets(std::initializer_list<int> tickets)
{
    std::vector<FareRow> stops;
    for (int t : tickets) {
        FareRow r;
        // The size is read before the push, so the first stop is S1.
        r.stopName = QStringLiteral("S%1").arg(stops.size() + 1);
        r.ticketNumber = qint16(t);
        // Fare positions count from 1, and kFares itself is a valid position.
        for (int k = 1; k <= FareRow::kFares; ++k)
            r.setFare(k, qint16(999)); // old fares, all of which a helper must replace
        stops.push_back(r);
    }
    return stops;
}

// Copies positions 1 to upTo into a vector, so that one comparison covers both the filled
// positions and the first one after them.
std::vector<int> faresOf(const FareRow& r, int upTo)
{
    std::vector<int> out;
    for (int k = 1; k <= upTo; ++k)
        out.push_back(r.fare(k));
    return out;
}

} // namespace

// A stop with ticket t gets the fare at positions 1 to t and 0 after that. Ticket 3 gives 210,
// 210, 210, 0, the last being an old 999 that was cleared; ticket 0 leaves no fare.
TEST(RouteEdits, FlatFareFillsThePositionsOfTheTicketsIssuedSoFar)
{
    std::vector<FareRow> stops = stopsWithTickets({0, 1, 3, 200});
    routeedits::setFlatFare(stops, 210);
    EXPECT_EQ(faresOf(stops[0], 4), (std::vector<int> {0, 0, 0, 0}));
    EXPECT_EQ(faresOf(stops[1], 4), (std::vector<int> {210, 0, 0, 0}));
    EXPECT_EQ(faresOf(stops[2], 4), (std::vector<int> {210, 210, 210, 0}));
    // A ticket number beyond the 150 positions fills them all.
    EXPECT_EQ(stops[3].fare(150), 210);
}

// Position k of a stop with ticket t holds base + step * (t - k), and positions after t hold 0.
// For 160, 20 and ticket 4, position 1 is 160 + 20 * 3 = 220 and position 4 is the bare base. In
// the last case 34000 and 33000 both become 32767 instead of wrapping negative.
TEST(RouteEdits, ZoneFaresRiseByTheStepPerZoneTravelled)
{
    struct Case {
        int base, step, ticket;
        std::vector<int> fares; // positions 1..ticket+1
    };
    const Case cases[] = {
        {160, 20, 1, {160, 0}}, {160, 20, 4, {220, 200, 180, 160, 0}}, {0, -10, 3, {-20, -10, 0, 0}},
        {32000, 1000, 3, {32767, 32767, 32000, 0}}, // clamped to 16 bits
    };
    for (const Case& c : cases) {
        std::vector<FareRow> stops = stopsWithTickets({c.ticket});
        routeedits::setZoneFares(stops, qint16(c.base), qint16(c.step));
        EXPECT_EQ(faresOf(stops[0], c.ticket + 1), c.fares)
            << c.base << " + " << c.step << " at " << c.ticket;
    }
}

// The result is the larger of the highest ticket number and the highest position with a nonzero
// fare, kept within 1 to 150.
TEST(RouteEdits, ShownPositionsReachTheHighestTicketAndEveryStoredFare)
{
    EXPECT_EQ(routeedits::shownFarePositions({}), 1);
    std::vector<FareRow> stops = stopsWithTickets({1, 7, 3});
    // The 999s from the helper would count as stored fares and push the result to 150, hiding the
    // effect of ticket 7.
    for (FareRow& r : stops)
        r.fares.fill(0);
    EXPECT_EQ(routeedits::shownFarePositions(stops), 7);
    // A negative fare counts too: the rule is nonzero, not positive.
    stops[0].setFare(40, -1);
    EXPECT_EQ(routeedits::shownFarePositions(stops), 40);
    stops[2].ticketNumber = 500;
    EXPECT_EQ(routeedits::shownFarePositions(stops), 150);
}

TEST(RouteEdits, CopyDownAndFillTouchOnlyTheirCells)
{
    std::vector<FareRow> stops = stopsWithTickets({1, 2, 3});
    // Makes the first stop differ from the second; with 999 everywhere the copy could not be seen.
    stops[0].setFare(2, 5);
    EXPECT_TRUE(routeedits::copyFaresDown(stops, 0));
    EXPECT_EQ(stops[1].fares, stops[0].fares);
    EXPECT_EQ(stops[1].ticketNumber, 2);
    EXPECT_EQ(stops[1].stopName, QStringLiteral("S2"));
    EXPECT_FALSE(routeedits::copyFaresDown(stops, 2)); // the last stop has none below

    // Arguments are the position, the fare, then the first and last stop index, counted from 0 and
    // both included.
    EXPECT_TRUE(routeedits::fillFarePosition(stops, 3, 150, 1, 2));
    EXPECT_EQ(stops[0].fare(3), 999);
    EXPECT_EQ(stops[1].fare(3), 150);
    EXPECT_EQ(stops[2].fare(3), 150);
    EXPECT_EQ(stops[2].fare(4), 999);
    // Refused in turn: positions 0 and 151, a reversed range, a last index past the end, and a
    // negative first index.
    for (auto [pos, first, last] : {std::tuple {0, 0, 2}, {151, 0, 2}, {1, 2, 1}, {1, 0, 3}, {1, -1, 0}})
        EXPECT_FALSE(routeedits::fillFarePosition(stops, pos, 1, first, last)) << pos << first << last;
}

TEST(RouteEdits, StopsAreInsertedRemovedAndMovedWithTheirFares)
{
    std::vector<FareRow> stops = stopsWithTickets({1, 2, 3});
    stops[2].setFare(1, 42);
    EXPECT_TRUE(routeedits::insertStop(stops, 1));
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_TRUE(stops[1].stopName.isEmpty());
    EXPECT_EQ(stops[1].ticketNumber, 2); // the one above plus one
    EXPECT_EQ(stops[1].fare(1), 0);
    // With no stop above it, the new one starts at ticket 1. The order is now new, S1, new, S2,
    // S3, which puts S3 at index 4.
    EXPECT_TRUE(routeedits::insertStop(stops, 0));
    EXPECT_EQ(stops[0].ticketNumber, 1);

    EXPECT_TRUE(routeedits::moveStop(stops, 4, 0)); // "S3" with its fare to the top
    EXPECT_EQ(stops[0].stopName, QStringLiteral("S3"));
    EXPECT_EQ(stops[0].fare(1), 42);
    EXPECT_EQ(stops[0].ticketNumber, 3);
    EXPECT_TRUE(routeedits::moveStop(stops, 0, 4));
    EXPECT_EQ(stops[4].stopName, QStringLiteral("S3"));
    // The target must be an existing index, so 5 is refused for five stops.
    EXPECT_FALSE(routeedits::moveStop(stops, 0, 5));
    EXPECT_TRUE(routeedits::removeStop(stops, 4));
    EXPECT_EQ(stops.back().stopName, QStringLiteral("S2"));
    EXPECT_FALSE(routeedits::removeStop(stops, 4));

    // Parentheses make kMaxStops default rows; a list of that size must refuse an insertion and
    // stay unchanged.
    std::vector<FareRow> full(std::size_t(routeedits::kMaxStops));
    EXPECT_FALSE(routeedits::insertStop(full, 0));
    EXPECT_EQ(full.size(), std::size_t(routeedits::kMaxStops));
}

TEST(RouteEdits, LinesMoveLikeStops)
{
    QList<AnnouncementRow> lines {{QStringLiteral("a"), 1, 2}, {QStringLiteral("b"), 0, 0}};
    // An index equal to the size appends. Moving "a" from 0 to 2 then gives b, empty, a: the
    // target is the index the line ends up at.
    EXPECT_TRUE(routeedits::insertLine(lines, 2));
    EXPECT_TRUE(routeedits::moveLine(lines, 0, 2));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].speechText, QStringLiteral("b"));
    EXPECT_EQ(lines[2], (AnnouncementRow {QStringLiteral("a"), 1, 2}));
    EXPECT_TRUE(routeedits::removeLine(lines, 1));
    EXPECT_FALSE(routeedits::removeLine(lines, 2));
    // Two lines are left, so 2 would be the last valid place to insert, while removal ends at 1.
    EXPECT_FALSE(routeedits::insertLine(lines, 3));
}

// Three stops give three lines: an opening one with the route number, then one for each stop after
// the first. S1 gets no line, and the last stop is worded as the terminus (終点).
TEST(RouteEdits, LinesForTheStopsAnnounceEachNextStopAndStepToIt)
{
    EXPECT_TRUE(routeedits::linesForStops({}, 3).isEmpty());
    const std::vector<FareRow> stops = stopsWithTickets({1, 2, 3});
    const QList<AnnouncementRow> lines = routeedits::linesForStops(stops, 3);
    EXPECT_EQ(lines,
        (QList<AnnouncementRow> {{QStringLiteral("このバスは、3系統です。"), 0, 0},
            {QStringLiteral("次は、S2です。"), 1, 1}, {QStringLiteral("次は、終点、S3です。"), 1, 1}}));
}

/*
 * Builds small GTFS feeds in memory, loads them into patterns, imports single patterns and
 * compares the fare rows, announcement text, warnings and error messages with values worked out by
 * hand. A test edits a base feed held as a map of file name to bytes, writes it to a temporary
 * folder or archive where one is needed, and passes the loaded feed with one of its patterns to
 * the import. Several tests then run the faredata program on the same feed and read its output
 * back. The feed must outlive the pattern taken from it, and error objects are reused from call to
 * call.
 */
#include "gtfs/Gtfs.h"
#include "fare/FareFile.h"
#include "platform/Cp932.h"
#include "sound/AnnouncementFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <zip.h>

namespace {

using Files = std::map<QString, QByteArray>;

// A small GTFS-JP feed: route R1 runs through three fare zones in both directions, route R2 is
// a loop that comes back to its first zone.
Files zoneFeed()
{
    // The zones in travel order are what the expected numbers rest on: R1 outward runs Z1, Z1, Z2,
    // Z2, Z3, and R2 runs Z1, Z2, Z1. P1 has neither a name nor a zone and gets both through its
    // parent ST. Only stops.txt has a byte-order mark and CR LF, so both line endings are read in
    // one feed. Changing a stop, zone or price here changes expectations in many tests below.
    return {
        {QStringLiteral("agency.txt"),
            "agency_id,agency_name,agency_url,agency_timezone\nA,テストバス,http://example.jp,Asia/Tokyo\n"},
        {QStringLiteral("stops.txt"),
            "\xEF\xBB\xBFstop_id,stop_name,stop_lat,stop_lon,zone_id,location_type,parent_station\r\n"
            "S1,駅前,35,139,Z1,0,\r\nS2,本町,35,139,Z1,0,\r\nS3,市役所,35,139,Z2,0,\r\n"
            "S4,\"病院前,北口\",35,139,Z2,0,\r\nS5,髙田①,35,139,Z3,0,\r\n"
            "ST,ｶﾅ駅,35,139,Z1,1,\r\nP1,,35,139,,0,ST\r\n"},
        {QStringLiteral("routes.txt"),
            "route_id,agency_id,route_short_name,route_long_name,route_type\n"
            "R1,A,1,駅前線,3\nR2,A,,循環線,3\n"},
        {QStringLiteral("trips.txt"),
            "route_id,service_id,trip_id,trip_headsign,direction_id\n"
            "R1,W,T1,髙田,0\nR1,W,T2,髙田,0\nR1,W,T3,駅前,1\nR2,W,T4,,0\n"},
        {QStringLiteral("stop_times.txt"),
            "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
            "T1,08:00:00,08:00:00,S1,1\nT1,08:05:00,08:05:00,S2,2\nT1,08:10:00,08:10:00,S3,3\n"
            "T1,08:15:00,08:15:00,S4,4\nT1,08:20:00,08:20:00,S5,5\n"
            // T2: same pattern, listed out of order
            "T2,09:20:00,09:20:00,S5,50\nT2,09:00:00,09:00:00,S1,10\nT2,09:05:00,09:05:00,S2,20\n"
            "T2,09:10:00,09:10:00,S3,30\nT2,09:15:00,09:15:00,S4,40\n"
            "T3,10:00:00,10:00:00,S5,1\nT3,10:10:00,10:10:00,S3,2\nT3,10:20:00,10:20:00,S1,3\n"
            "T4,11:00:00,11:00:00,P1,1\nT4,11:10:00,11:10:00,S3,2\nT4,11:20:00,11:20:00,S2,3\n"},
        {QStringLiteral("fare_attributes.txt"),
            "fare_id,price,currency_type,payment_method,transfers\n"
            "F11,200,JPY,0,0\nF12,250,JPY,0,0\nF13,300,JPY,0,0\nF22,180,JPY,0,0\n"
            "F23,230,JPY,0,0\nF33,170,JPY,0,0\n"},
        {QStringLiteral("fare_rules.txt"),
            "fare_id,route_id,origin_id,destination_id,contains_id\n"
            "F11,R1,Z1,Z1,\nF12,R1,Z1,Z2,\nF13,R1,Z1,Z3,\nF22,R1,Z2,Z2,\nF23,R1,Z2,Z3,\n"
            "F12,R1,Z2,Z1,\nF13,R1,Z3,Z1,\nF23,R1,Z3,Z2,\nF33,R1,Z3,Z3,\n"
            "F11,R2,Z1,Z1,\nF12,R2,Z1,Z2,\nF22,R2,Z2,Z2,\nF12,R2,Z2,Z1,\n"},
        {QStringLiteral("translations.txt"),
            "table_name,field_name,language,translation,field_value\nstops,stop_name,en,Station,駅前\n"},
    };
}

// Replaces files of the same name but leaves any others in the folder alone. A test that removes a
// file from the map must therefore write into a fresh folder, or the earlier copy would still be
// read.
bool writeFeed(const QString& dir, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(dir).filePath(name));
        // Opening for writing truncates, so a shorter text leaves no tail of an older one. A write
        // that takes fewer bytes than given counts as a failure.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

// The files as a .zip archive, each name with prefix before it ("" or "feed/").
bool writeZip(const QString& path, const Files& files, const QString& prefix)
{
    int code = 0;
    // Truncating makes an archive already at this path start empty instead of gaining entries
    // beside its old ones.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    std::vector<QByteArray> names;
    for (const auto& [name, bytes] : files) {
        // The last argument 0 tells libzip not to free the buffer. The bytes stay owned by the
        // caller's map, which must therefore live until the archive is closed.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // Once the entry is added the archive owns the source, so it is freed by hand on the
        // failure path alone; freeing it after a successful add would release it twice.
        if (!src || zip_file_add(z, (prefix + name).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            // Discarding drops the archive handle without writing anything, so a failed add leaves
            // no half-filled archive at the path.
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0; // the buffers are read here, while files still holds them
}

// Runs the built program and waits up to a minute for it to end before taking the exit code and
// the two output streams. Standard output is the return value; the status and standard error are
// handed over only when the caller passes somewhere to put them. Each call overwrites them, so one
// pair of variables can serve several runs.
QByteArray runTool(const QStringList& args, int* status = nullptr, QByteArray* err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN), args);
    p.waitForFinished(60000);
    if (status) *status = p.exitCode();
    if (err) *err = p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Returns the first pattern of that route and direction, or null when there is none. The pointer
// goes into the feed's own list and is valid only while that feed lives and its list is unchanged.
// Callers that dereference it at once rely on the pattern being in the fixture.
const gtfs::Pattern* find(const gtfs::Feed& feed, const char* route, const char* dir)
{
    for (const gtfs::Pattern& p : feed.patterns) {
        if (p.routeId == QLatin1String(route) && p.direction == QLatin1String(dir)) return &p;
    }
    return nullptr;
}

// Positions count from 1 and mean the order in which tickets are issued, not the number printed on
// them. Asking for more positions than there are tickets checks as well that the rest read 0: with
// two tickets and a count of 4, the last two values must be 0.
std::vector<qint16> fares(const FareRow& r, int count)
{
    std::vector<qint16> v;
    for (int p = 1; p <= count; ++p)
        v.push_back(r.fare(p));
    return v;
}

// GoogleTest makes a new fixture object for every test, so each starts with an empty folder and no
// error text. The folder is deleted with the object, after the test's runs of the program are done
// with it.
class GtfsTest : public ::testing::Test {
protected:
    // A failed write is recorded as a test failure but does not stop the load. The reason for an
    // empty result is left in m_error, which is why callers print it when they assert on the feed.
    // The files stay in m_feed, so the program can be run on the same feed afterwards.
    std::optional<gtfs::Feed> load(const Files& files)
    {
        EXPECT_TRUE(writeFeed(m_feed.path(), files));
        return gtfs::loadFeed(m_feed.path(), m_error);
    }
    QTemporaryDir m_feed;
    // Shared by loading and importing, so after a failure it holds the text of the call that
    // failed last.
    gtfs::FeedError m_error;
};

} // namespace

// Three patterns come out of four trips: T1 and T2 make one, T3 runs the other way and T4 is the
// loop. T2's lines start with its last stop, sequence 50, so it joins T1 only if calls are sorted
// by stop_sequence before they are compared. The sequence values themselves, 1 to 5 against 10 to
// 50, must not matter.
TEST_F(GtfsTest, PatternsByRouteAndDirection)
{
    const auto feed = load(zoneFeed());
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    ASSERT_EQ(feed->patterns.size(), 3u);
    const gtfs::Pattern* out = find(*feed, "R1", "0");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->trips, 2) << "T1 and T2 share a pattern whatever the order of their lines";
    EXPECT_EQ(out->stopIds.join(u','), QStringLiteral("S1,S2,S3,S4,S5"));
    EXPECT_EQ(out->id.size(), 7);
    // The lookup returns the very element in the feed's list, so the addresses can be compared.
    // Four of the seven characters are enough as long as no other pattern begins with them.
    EXPECT_EQ(feed->pattern(out->id.left(4)), out) << "a unique prefix names the pattern";
    EXPECT_EQ(find(*feed, "R1", "1")->stopIds.join(u','), QStringLiteral("S5,S3,S1"));

    const QString listing = QString::fromUtf8(gtfs::patternListing(*feed));
    const QStringList lines = listing.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(
        lines[0], QStringLiteral("pattern\troute_id\tdirection\tstops\ttrips\tname\theadsign\tfrom\tto"));
    // The route's name is its short name, a space and its long name, here 1 and 駅前線. The two
    // numbers before it are stops and trips, 5 and 2, and the last two columns are the first and
    // last stop.
    EXPECT_EQ(lines[1], out->id + QStringLiteral("\tR1\t0\t5\t2\t1 駅前線\t髙田\t駅前\t髙田①"));
    // R2 has no short name, so its long name stands alone with no leading space. T4's empty
    // headsign is listed as a dash, which keeps the column filled.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\t循環線\t-\tｶﾅ駅\t本町")))
        << "a platform takes its station's name";
}

// A ticket number goes up when the zone differs from that of the stop before, except at the last
// stop. For zones Z1, Z1, Z2, Z2, Z3 this gives 1, 1, 2, 2 and again 2. Every row holds one fare
// per ticket issued so far, priced from the zone where that ticket was issued to the zone of the
// row's stop.
TEST_F(GtfsTest, TicketsAtZoneChangesAndFaresByTicket)
{
    const auto feed = load(zoneFeed());
    ASSERT_TRUE(feed);
    const auto im = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, m_error);
    ASSERT_TRUE(im) << m_error.text().toStdString();
    ASSERT_EQ(im->rows.size(), 5u);
    // Worked for the last row: ticket 1 was issued in Z1 and ticket 2 in Z2, so arriving in Z3
    // costs F13, 300, and F23, 230. At 市役所 the same two tickets cost F12, 250, and F22, 180.
    const struct {
        const char* name;
        qint16 ticket;
        std::vector<qint16> fares;
    } want[] = {
        {"駅前", 1, {200, 0, 0, 0}}, {"本町", 1, {200, 0, 0, 0}}, {"市役所", 2, {250, 180, 0, 0}},
        {"病院前,北口", 2, {250, 180, 0, 0}},
        {"髙田①", 2, {300, 230, 0, 0}}, // the last stop: nobody boards, no ticket 3
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(im->rows[i].stopName, QString::fromUtf8(want[i].name));
        EXPECT_EQ(im->rows[i].ticketNumber, want[i].ticket) << i;
        EXPECT_EQ(fares(im->rows[i], 4), want[i].fares) << i;
    }
    // There is one line per stop. The first stop's line announces the route and destination
    // instead of a next stop, and carries the flag 0 where the others carry 1. The name with a
    // comma makes its whole field quoted, since a bare comma would split the line into four
    // fields.
    EXPECT_EQ(cp932::decode(im->announcementFile),
        QStringLiteral("このバスは、1 駅前線、髙田行きです。,0,0\r\n"
                       "次は、本町です。,1,0\r\n次は、市役所です。,1,0\r\n"
                       "\"次は、病院前,北口です。\",1,0\r\n次は、髙田①です。,1,0\r\n"));

    // Numbering from 0 keeps the fares where they are.
    const auto zero = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 0, m_error);
    ASSERT_TRUE(zero);
    // Two tickets numbered from 0 end at 1, where numbering from 1 ended at 2. The fares are
    // compared by position, so the first ticket's fare stays in position 1 even when its number is
    // 0.
    EXPECT_EQ(zero->rows[4].ticketNumber, 1);
    EXPECT_EQ(fares(zero->rows[4], 3), fares(im->rows[4], 3));
}

// Coming back to an earlier zone starts a new ticket instead of reusing the old number. With the
// added call the loop runs P1, S3, S2, S1 through zones Z1, Z2, Z1, Z1. P1 gets Z1 from its
// station, as its own zone_id is empty.
TEST_F(GtfsTest, ZoneLoopIssuesANewTicketOnReturn)
{
    Files files = zoneFeed();
    // The loop goes on past 本町 to 駅前, so that 本町 is not its last stop.
    files[QStringLiteral("stop_times.txt")] += "T4,11:30:00,11:30:00,S1,4\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed);
    const auto im = gtfs::importPattern(*feed, *find(*feed, "R2", "0"), 1, m_error);
    ASSERT_TRUE(im) << m_error.text().toStdString();
    EXPECT_EQ(im->rows[0].ticketNumber, 1);
    EXPECT_EQ(im->rows[1].ticketNumber, 2);
    EXPECT_EQ(im->rows[2].ticketNumber, 3);
    // Tickets 1 and 3 were both issued in Z1 and cost F11, 200, to Z1. Ticket 2 was issued in Z2
    // and costs F12, 250, between them.
    EXPECT_EQ(fares(im->rows[2], 4), (std::vector<qint16> {200, 250, 200, 0}));
    EXPECT_EQ(im->rows[3].ticketNumber, 3) << "the last stop issues none";
    EXPECT_EQ(fares(im->rows[3], 4), (std::vector<qint16> {200, 250, 200, 0}));
    // T4 has no headsign, so the name of the last stop takes its place. After the added call that
    // is 駅前, not 本町.
    EXPECT_TRUE(cp932::decode(im->announcementFile)
                    .startsWith(QStringLiteral("このバスは、循環線、駅前行きです。,0,0\r\n")));
}

// One price of 210 is tried with a rule naming R1, with no rules file and with a rules file that
// has only a header. The last two must give the same result: with no rules at all, the single fare
// applies to any route.
TEST_F(GtfsTest, FlatFareEverywhere)
{
    // A fare_rules.txt of its header alone has no rules, as if it were not there.
    for (const int rules : {1, 0, 2}) {
        const bool withRules = rules == 1;
        Files files = zoneFeed();
        files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nFLAT,210\n";
        if (withRules)
            files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id\nFLAT,R1\n";
        else if (rules == 2)
            files[QStringLiteral("fare_rules.txt")] = "\xEF\xBB\xBF"
                                                      "fare_id,route_id,origin_id,destination_id\r\n";
        else
            files.erase(QStringLiteral("fare_rules.txt"));
        // Each round needs its own folder. The round without fare_rules.txt would otherwise find
        // the file written by the round before it.
        QTemporaryDir dir;
        ASSERT_TRUE(writeFeed(dir.path(), files));
        const auto feed = gtfs::loadFeed(dir.path(), m_error);
        ASSERT_TRUE(feed);
        const auto im = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, m_error);
        ASSERT_TRUE(im);
        // The zones still decide the tickets under a flat fare, so two tickets are open at the
        // last stop and both cost 210.
        EXPECT_EQ(fares(im->rows[4], 4), (std::vector<qint16> {210, 210, 0, 0})) << rules;
        // Route R2 has no rule of its own when the rules name R1.
        const auto loop = gtfs::importPattern(*feed, *find(*feed, "R2", "0"), 1, m_error);
        ASSERT_TRUE(loop);
        // A rule that names R1 ties the fare to R1, which leaves R2 with no fare, written 0. In
        // the two rounds without rules R2 gets 210 like any other route.
        EXPECT_EQ(loop->rows[0].fare(1), withRules ? 0 : 210);
    }
}

// Rules that name zones alone are the fares of every route; a rule of the route wins over them.
TEST_F(GtfsTest, ZoneRulesWithoutRouteApplyToEveryRoute)
{
    // A rule with an empty route_id serves R1 and R2 alike. The last rule, from Z2 to Z1 for R2
    // alone, competes with the general one for the same pair of zones, which shows which of the
    // two is taken.
    Files files = zoneFeed();
    // Columns in another order, route_id empty but for one rule.
    files[QStringLiteral("fare_rules.txt")] = "\xEF\xBB\xBF"
                                              "destination_id,fare_id,origin_id,route_id\r\n"
                                              "Z1,F11,Z1,\r\nZ2,F12,Z1,\r\nZ3,F13,Z1,\r\nZ2,F22,Z2,\r\n"
                                              "Z3,F23,Z2,\r\nZ3,F33,Z3,\r\nZ1,F12,Z2,\r\nZ1,F33,Z2,R2\r\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const auto line = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, m_error);
    ASSERT_TRUE(line) << m_error.text().toStdString();
    EXPECT_EQ(fares(line->rows[4], 4), (std::vector<qint16> {300, 230, 0, 0}));
    const auto loop = gtfs::importPattern(*feed, *find(*feed, "R2", "0"), 1, m_error);
    ASSERT_TRUE(loop) << m_error.text().toStdString();
    // At the loop's last stop in Z1, ticket 1 from Z1 costs the general F11, 200. Ticket 2 from Z2
    // has both the general F12, 250, and R2's own F33, 170, and takes 170.
    EXPECT_EQ(fares(loop->rows[2], 4), (std::vector<qint16> {200, 170, 0, 0}))
        << "R2's own rule from Z2 to Z1 wins over the rule of every route";
}

// The route's own rule wins over a rule of every route, even one that names both zones: a flat
// fare written for R1 beside zone fares written for every route.
TEST_F(GtfsTest, RouteRuleWinsOverZoneRuleOfEveryRoute)
{
    // Fixes the order in which rules are tried: those of the route that fit the pair of zones come
    // first, however few zones they name, and the rules of every route are used only when none of
    // the route's own fits.
    Files files = zoneFeed();
    files[QStringLiteral("fare_attributes.txt")] += "FLAT,210,JPY,0,0\nR2Z1,150,JPY,0,0\n";
    files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id,origin_id,destination_id\n"
                                              "F11,,Z1,Z1\nF12,,Z1,Z2\nF13,,Z1,Z3\nF22,,Z2,Z2\nF23,,Z2,Z3\n"
                                              "F33,,Z3,Z3\nF12,,Z2,Z1\n"
                                              "FLAT,R1,,\n"
                                              "R2Z1,R2,,Z1\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    // The row index counts from 0, so row 4 of R1 is its last stop. For R2 at row 1, in Z2, the
    // route's only rule is for Z1 and does not fit, so F12 and F22 give 250 and 180. At row 2, in
    // Z1, that rule fits both tickets and gives 150 twice.
    const struct {
        const char* route;
        std::size_t row;
        std::vector<qint16> fares;
    } cases[] = {
        {"R1", 0, {210, 0, 0, 0}}, // the route's flat rule, not F11 of every route
        {"R1", 2, {210, 210, 0, 0}}, {"R1", 4, {210, 210, 0, 0}},
        {"R2", 1, {250, 180, 0, 0}}, // no rule of R2 to Z2: the rules of every route
        {"R2", 2, {150, 150, 0, 0}}, // R2's rule to Z1 from anywhere beats F11 and F12 naming both zones
    };
    for (const auto& c : cases) {
        const auto im = gtfs::importPattern(*feed, *find(*feed, c.route, "0"), 1, m_error);
        ASSERT_TRUE(im) << m_error.text().toStdString();
        EXPECT_EQ(fares(im->rows[c.row], 4), c.fares) << c.route << " " << c.row;
    }
}

// A loop route that comes back to its first zone: the feed gives two prices from Z1 to Z1 (one
// for each pass) and cannot say which cell is which pass. The lower is written unless asked
// otherwise, and a warning names the route, the stops and both prices.
TEST_F(GtfsTest, LoopWithTwoPricesForOneZonePairWarns)
{
    // The extra fare stands beside F11 for the same route and the same two zones, so neither rule
    // is more specific than the other. Without that tie the choice between low and high would not
    // come into play.
    Files files = zoneFeed();
    files[QStringLiteral("fare_attributes.txt")] += "F11L,260,JPY,0,0\n";
    files[QStringLiteral("fare_rules.txt")] += "F11L,R2,Z1,Z1,\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const gtfs::Pattern& loop = *find(*feed, "R2", "0");
    // The pair Z1 to Z1 occurs in two cells of ticket 1: at the first stop itself and at the third
    // stop, back in Z1. The chosen price goes into both, which is why the first and last values
    // are equal and why the warning lists two journeys.
    const struct {
        gtfs::AmbiguousFare choice;
        qint16 first, last;
        const char* written;
    } cases[] = {
        {gtfs::AmbiguousFare::Low, 200, 200, "200, the lowest, is written for ｶﾅ駅 → ｶﾅ駅, ｶﾅ駅 → 本町"},
        {gtfs::AmbiguousFare::High, 260, 260, "260, the highest, is written for ｶﾅ駅 → ｶﾅ駅, ｶﾅ駅 → 本町"},
    };
    for (const auto& c : cases) {
        gtfs::ImportOptions options;
        options.ambiguousFare = c.choice;
        const auto im = gtfs::importPattern(*feed, loop, options, m_error);
        ASSERT_TRUE(im) << m_error.text().toStdString();
        EXPECT_EQ(im->rows[0].fare(1), c.first);
        EXPECT_EQ(im->rows[2].fare(1), c.last);
        EXPECT_EQ(im->rows[1].fare(1), 250) << "Z1 to Z2 has one price";
        // Both cells belong to one pair of zones and are gathered into one warning rather than
        // reported one by one.
        ASSERT_EQ(im->warnings.size(), 1) << im->warnings.join(u'\n').toStdString();
        const QString& w = im->warnings[0];
        EXPECT_TRUE(w.startsWith(QStringLiteral("route R2 (循環線), pattern ") + loop.id)) << w.toStdString();
        EXPECT_TRUE(w.contains(QStringLiteral("the feed gives 200 and 260 for zone Z1 to zone Z1")))
            << w.toStdString();
        EXPECT_TRUE(w.contains(QString::fromUtf8(c.written))) << w.toStdString();
    }
    // R1 has one price for every pair of zones: nothing to warn about.
    const auto line = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, m_error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->warnings.isEmpty());

    // The tool writes the files, warns on standard error and exits 0.
    QTemporaryDir out;
    // Both runs write route 5 into the same folder, so the second also shows that an import
    // replaces the files of an earlier one. The table is read again after each run and would show
    // the old price if it did not.
    for (const char* choice : {"low", "high"}) {
        int status = -1;
        QByteArray err;
        runTool({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), loop.id,
                    QStringLiteral("--route"), QStringLiteral("5"), QStringLiteral("--ambiguous-fare"),
                    QLatin1String(choice), QStringLiteral("-o"), out.path()},
            &status, &err);
        EXPECT_EQ(status, 0) << err.constData();
        EXPECT_TRUE(err.startsWith("faredata: warning: route R2")) << err.constData();
        EXPECT_EQ(err.count('\n'), 1) << err.constData();
        FareTable table;
        ASSERT_TRUE(readFareFile(out.path() + u'/', QStringLiteral("5"), 1, table).loaded());
        // Rows of a FareTable count from 1, while those of an import count from 0. Row 3 here is
        // the stop checked above as rows[2].
        EXPECT_EQ(table.row(3).fare(1), qstrcmp(choice, "high") == 0 ? 260 : 200) << choice;
    }
    int status = -1;
    // A value other than the known ones ends with status 2 instead of falling back to a default
    // price.
    runTool({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), loop.id,
                QStringLiteral("--route"), QStringLiteral("5"), QStringLiteral("--ambiguous-fare"),
                QStringLiteral("middle"), QStringLiteral("-o"), out.path()},
        &status);
    EXPECT_EQ(status, 2);
}

// A flat-fare route whose only rule covers its first zone: the other cells get no fare. They are
// written 0 (the file is valid) and counted on standard error; --strict makes that an error.
TEST_F(GtfsTest, CellsWithoutAFareAreCountedAndNamed)
{
    // Only the journey within Z1 has a fare. The first two stops get 210, and the stops in Z2 and
    // Z3 find no rule for either ticket.
    Files files = zoneFeed();
    files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nFLAT,210\n";
    files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id,origin_id,destination_id\nFLAT,R1,Z1,Z1\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const gtfs::Pattern& out = *find(*feed, "R1", "0");
    const auto im = gtfs::importPattern(*feed, out, 1, m_error);
    ASSERT_TRUE(im) << m_error.text().toStdString();
    EXPECT_EQ(im->rows[0].fare(1), 210);
    EXPECT_EQ(fares(im->rows[3], 2), (std::vector<qint16> {0, 0}));
    // A cell is one ticket at one stop that it can be used at. Two stops with one ticket and three
    // stops with two make 2 + 6 = 8 cells, and the six in Z2 and Z3 are empty.
    EXPECT_EQ(im->fareCells, 8);
    EXPECT_EQ(im->emptyCells, 6);
    ASSERT_EQ(im->warnings.size(), 1);
    // The warning names five cells, in order of stop and then ticket, and counts the rest, so its
    // length stays bounded on a long route. Here the sixth, 髙田① for ticket 2, is the "1 more".
    EXPECT_EQ(im->warnings[0],
        QStringLiteral(
            "route R1 (1 駅前線), pattern %1: 6 of 8 fare cells have no fare in the feed and are "
            "written 0 (the window stays dark): 市役所 for ticket 1, 市役所 for ticket 2, 病院前,北口 "
            "for ticket 1, 病院前,北口 for ticket 2, 髙田① for ticket 1, 1 more")
            .arg(out.id));

    QTemporaryDir dir;
    int status = -1;
    QByteArray err;
    const QStringList import = {QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), out.id,
        QStringLiteral("--route"), QStringLiteral("8"), QStringLiteral("-o"), dir.path()};
    // The strict run comes first, while the folder is still empty. After the ordinary import the
    // check that nothing was written could no longer tell the two runs apart.
    runTool(import + QStringList {QStringLiteral("--strict")}, &status, &err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_TRUE(err.contains("6 of 8 fare cells")) << err.constData();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "--strict writes nothing";
    runTool(import, &status, &err);
    EXPECT_EQ(status, 0) << err.constData();
    EXPECT_TRUE(err.startsWith("faredata: warning: route R1")) << err.constData();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A feed that gives every cell a fare passes --strict without a word.
    ASSERT_TRUE(writeFeed(m_feed.path(), zoneFeed()));
    // The pattern id taken from the earlier feed is used again here although the fares have
    // changed. This works because the id depends on the route, direction and stops and not on
    // prices.
    runTool(import + QStringList {QStringLiteral("--strict")}, &status, &err);
    EXPECT_EQ(status, 0) << err.constData();
    EXPECT_TRUE(err.isEmpty()) << err.constData();
}

// Two patterns of a loop route without direction_id: the listing tells them apart by headsign,
// keeps its columns where they are, and a prefix two ids share names both.
TEST_F(GtfsTest, ListingShowsHeadsignAndKeepsItsColumns)
{
    // L1 and L2 have an empty direction_id but call at different stops in the middle, S3 and S4,
    // so they are separate patterns. From, to and the number of stops are the same for both, which
    // leaves the headsign as the visible difference.
    Files files = zoneFeed();
    files[QStringLiteral("trips.txt")] += "R2,W,L1,右回り,\nR2,W,L2,左回り,\n";
    files[QStringLiteral("stop_times.txt")]
        += "L1,07:00:00,07:00:00,S1,1\nL1,07:10:00,07:10:00,S3,2\nL1,07:20:00,07:20:00,S1,3\n"
           "L2,08:00:00,08:00:00,S1,1\nL2,08:10:00,08:10:00,S4,2\nL2,08:20:00,08:20:00,S1,3\n";
    // Patterns enough that two of them share a first digit: R1 in directions 2 to 17.
    for (int d = 2; d <= 17; ++d) {
        // These trips have the same two stops and differ only in direction_id, yet each makes a
        // pattern of its own. Together with the three patterns of the base feed and the two loops
        // there are 21.
        const QByteArray trip = "D" + QByteArray::number(d);
        files[QStringLiteral("trips.txt")] += "R1,W," + trip + ",髙田," + QByteArray::number(d) + "\n";
        files[QStringLiteral("stop_times.txt")]
            += trip + ",09:00:00,09:00:00,S1,1\n" + trip + ",09:10:00,09:10:00,S5,2\n";
    }
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const QStringList lines = QString::fromUtf8(gtfs::patternListing(*feed)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), int(feed->patterns.size()) + 1);
    for (const QString& l : lines)
        EXPECT_EQ(l.count(u'\t'), 8) << l.toStdString();
    QStringList loops;
    for (const QString& l : lines) {
        // The dash stands for the empty direction_id. Section 6 counts from 0, so this keeps the
        // seventh column and all after it: headsign, from and to. The list is sorted afterwards so
        // that the order of the listing does not matter.
        if (l.contains(QStringLiteral("\tR2\t-\t3\t1\t循環線\t"))) loops.append(l.section(u'\t', 6));
    }
    loops.sort();
    EXPECT_EQ(
        loops, (QStringList {QStringLiteral("右回り\t駅前\t駅前"), QStringLiteral("左回り\t駅前\t駅前")}));

    // Groups the ids by first character to find a prefix that really is shared, instead of fixing
    // one in the test that a change of the ids would break.
    std::map<QChar, QStringList> byFirst;
    for (const gtfs::Pattern& p : feed->patterns)
        byFirst[p.id[0]].append(p.id);
    const auto shared
        = std::find_if(byFirst.begin(), byFirst.end(), [](const auto& e) { return e.second.size() > 1; });
    ASSERT_NE(shared, byFirst.end());
    // A shared prefix returns every pattern that begins with it, and a whole id returns exactly
    // one. The import needs a single match, so the program refuses the shared prefix and must list
    // each candidate with its route.
    EXPECT_EQ(feed->patternsMatching(QString(shared->first)).size(), std::size_t(shared->second.size()));
    EXPECT_EQ(feed->patternsMatching(shared->second[0]).size(), 1u);
    QTemporaryDir dir;
    int status = -1;
    QByteArray err;
    runTool({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), QString(shared->first),
                QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("-o"), dir.path()},
        &status, &err);
    EXPECT_EQ(status, 2);
    const QString message = QString::fromUtf8(err);
    EXPECT_TRUE(message.contains(QStringLiteral("pattern \"%1\" is ambiguous: ").arg(shared->first)))
        << err.constData();
    for (const QString& id : shared->second)
        EXPECT_TRUE(message.contains(id + QStringLiteral(" (route "))) << err.constData();
}

// A flat-fare route whose operator gives every stop a zone of its own: a ticket per stop but the
// last; the import says every fare is the same, and --tickets once issues one at the first stop.
TEST_F(GtfsTest, FlatFareWithAZonePerStop)
{
    Files files = zoneFeed();
    // A reference into the map, so the replacements below change the feed that is loaded. The name
    // with a comma is quoted in the file, which is why the text searched for there includes the
    // closing quote.
    QByteArray& stops = files[QStringLiteral("stops.txt")];
    stops.replace("駅前,35,139,Z1", "駅前,35,139,P1").replace("本町,35,139,Z1", "本町,35,139,P2");
    stops.replace("市役所,35,139,Z2", "市役所,35,139,P3").replace("北口\",35,139,Z2", "北口\",35,139,P4");
    stops.replace("髙田①,35,139,Z3", "髙田①,35,139,P5");
    files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nFLAT,210\n";
    files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id\nFLAT,R1\n";
    const auto feed = load(files);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const gtfs::Pattern& out = *find(*feed, "R1", "0");
    // Five zones in a row would make five tickets, but the last stop issues none, so the numbers
    // are 1, 2, 3, 4, 4 and its row holds four fares of 210. With a single ticket at the first
    // stop each row has one fare, and there is nothing left to warn about.
    const struct {
        gtfs::TicketIssue tickets;
        std::vector<qint16> numbers;
        std::vector<qint16> last;
        qsizetype warnings;
    } cases[] = {
        {gtfs::TicketIssue::Zones, {1, 2, 3, 4, 4}, {210, 210, 210, 210, 0}, 1},
        {gtfs::TicketIssue::Once, {1, 1, 1, 1, 1}, {210, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        gtfs::ImportOptions options;
        options.tickets = c.tickets;
        const auto im = gtfs::importPattern(*feed, out, options, m_error);
        ASSERT_TRUE(im) << m_error.text().toStdString();
        std::vector<qint16> numbers;
        for (const FareRow& r : im->rows)
            numbers.push_back(r.ticketNumber);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(fares(im->rows[4], 5), c.last);
        EXPECT_EQ(im->emptyCells, 0);
        ASSERT_EQ(im->warnings.size(), c.warnings);
        if (c.warnings > 0) {
            // The warning needs both conditions: all fares equal and more than one ticket issued.
            // It names the option that would avoid the extra tickets, and the import still
            // succeeds.
            EXPECT_EQ(im->warnings[0].toStdString(),
                QStringLiteral(
                    "route R1 (1 駅前線), pattern %1: every fare is 210, yet the zones issue 4 ticket "
                    "numbers; --tickets once issues one ticket at the first stop")
                    .arg(out.id)
                    .toStdString());
        }
    }

    QTemporaryDir dir;
    int status = -1;
    QByteArray err;
    // The list ends with the option and lacks its value on purpose; each run below appends the
    // value it tries.
    const QStringList import
        = {QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), out.id, QStringLiteral("--route"),
            QStringLiteral("9"), QStringLiteral("-o"), dir.path(), QStringLiteral("--tickets")};
    runTool(import + QStringList {QStringLiteral("once")}, &status, &err);
    EXPECT_EQ(status, 0) << err.constData();
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    FareTable table;
    ASSERT_TRUE(readFareFile(dir.path() + u'/', QStringLiteral("9"), 1, table).loaded());
    EXPECT_EQ(table.row(5).ticketNumber, 1);
    EXPECT_EQ(table.row(5).fare(1), 210);
    runTool(import + QStringList {QStringLiteral("zones")}, &status, &err);
    EXPECT_EQ(status, 0) << err.constData();
    EXPECT_TRUE(err.contains("--tickets once")) << err.constData();
    runTool(import + QStringList {QStringLiteral("every")}, &status, &err);
    EXPECT_EQ(status, 2);
}

// The announcement file speaks the readings translations.txt gives (by stop_id, by the name, or
// in the older GTFS-JP table by the text); the fare file keeps the names the board shows.
TEST_F(GtfsTest, AnnouncementsSpeakTheFeedsReadings)
{
    // Readings are matched by record_id for S3 and by the written name for 髙田①. Two entries must
    // be passed over, and those stops are then spoken as written: one would put a double quote
    // into the announcement, the other cannot be encoded.
    const QByteArray current
        = "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
          "stops,stop_name,ja-Hrkt,しやくしょ,S3,,\n"
          "stops,stop_name,ja-Hrkt,たかだ,,,髙田①\n"
          "stops,stop_name,en,Honmachi,,,本町\n"
          "stops,stop_name,ja-Hrkt,\"びょういん\"\"まえ\",S4,,\n" // a double quote: not kept
          "stops,stop_name,ja-Hrkt,ゔ,S2,,\n" // no CP932 form: not kept
          "trips,trip_headsign,ja-Hrkt,たかだゆき,,,髙田行\n";
    const QByteArray older = "trans_id,lang,translation\n市役所,ja-Hrkt,しやくしょ\n髙田①,ja-Hrkt,たかだ\n"
                             "本町,en,Honmachi\n髙田行,ja-Hrkt,たかだゆき\n";
    // The older table has no entries for the two stops whose readings are unusable. Both tables
    // must still give the same announcements, which shows that an unusable reading counts the same
    // as none.
    for (const QByteArray& translations : {current, older}) {
        Files files = zoneFeed();
        files[QStringLiteral("translations.txt")] = translations;
        // The headsign is changed to 髙田行 so that it matches a reading of its own. Both trips of
        // the pattern are changed alike.
        files[QStringLiteral("trips.txt")]
            .replace("T1,髙田,0", "T1,髙田行,0")
            .replace("T2,髙田,0", "T2,髙田行,0");
        const auto feed = load(files);
        ASSERT_TRUE(feed) << m_error.text().toStdString();
        const auto im = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, m_error);
        ASSERT_TRUE(im) << m_error.text().toStdString();
        // The reading たかだゆき already ends in the word for "bound for". That ending is taken off
        // before 行き is added, so the line says たかだ行き and not the word twice.
        EXPECT_EQ(cp932::decode(im->announcementFile).toStdString(),
            QStringLiteral("このバスは、1 駅前線、たかだ行きです。,0,0\r\n"
                           "次は、本町です。,1,0\r\n次は、しやくしょです。,1,0\r\n"
                           "\"次は、病院前,北口です。\",1,0\r\n次は、たかだです。,1,0\r\n")
                .toStdString());
        EXPECT_EQ(im->rows[2].stopName, QStringLiteral("市役所"));
        EXPECT_EQ(im->rows[4].stopName, QStringLiteral("髙田①"));
    }
}

// With --english each line says the stop's English name (en in translations.txt) after the
// Japanese; a stop the feed names in Japanese only keeps its Japanese line, and without the
// option nothing English is added.
TEST_F(GtfsTest, EnglishLinesFollowTheJapaneseWhenAsked)
{
    // S3 gets its English name by record_id, S2 and S5 by their written names, and S4 has none.
    // The same file also has a Japanese reading for S3, so one line must combine both
    // translations.
    Files files = zoneFeed();
    files[QStringLiteral("translations.txt")]
        = "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
          "stops,stop_name,ja-Hrkt,しやくしょ,S3,,\n"
          "stops,stop_name,en,Shiyakusho-mae,S3,,\n"
          "stops,stop_name,en,Honmachi,,,本町\n"
          "stops,stop_name,en,Takada,,,髙田①\n"
          "trips,trip_headsign,en,Takada,,,髙田\n";
    ASSERT_TRUE(writeFeed(m_feed.path(), files));
    const auto feed = gtfs::loadFeed(m_feed.path(), m_error);
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    const gtfs::Pattern* pattern = find(*feed, "R1", "0");
    gtfs::ImportOptions options;
    options.english = true;
    const auto im = gtfs::importPattern(*feed, *pattern, options, m_error);
    ASSERT_TRUE(im) << m_error.text().toStdString();
    // Only the destination and the stop names are said in English; the route's name stays in the
    // Japanese half. The line for 病院前,北口 has no English part at all, not an English sentence with
    // a Japanese name in it.
    const std::string withEnglish
        = QStringLiteral("このバスは、1 駅前線、髙田行きです。This bus is bound for Takada.,0,0\r\n"
                         "次は、本町です。The next stop is Honmachi.,1,0\r\n"
                         "次は、しやくしょです。The next stop is Shiyakusho-mae.,1,0\r\n"
                         "\"次は、病院前,北口です。\",1,0\r\n"
                         "次は、髙田①です。The next stop is Takada.,1,0\r\n")
              .toStdString();
    EXPECT_EQ(cp932::decode(im->announcementFile).toStdString(), withEnglish);
    // Default options leave English out even though the feed has the names, so the translations
    // alone do not change the announcements.
    const auto plain = gtfs::importPattern(*feed, *pattern, gtfs::ImportOptions {}, m_error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(cp932::decode(plain->announcementFile).contains(QStringLiteral("The next stop")));

    // The command's --english writes the same file.
    QTemporaryDir dir;
    int status = -1;
    QByteArray err;
    runTool({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), pattern->id,
                QStringLiteral("--route"), QStringLiteral("7"), QStringLiteral("--english"),
                QStringLiteral("-o"), dir.path()},
        &status, &err);
    EXPECT_EQ(status, 0) << err.constData();
    QFile tp(QDir(dir.path()).filePath(QStringLiteral("7tp.csv")));
    ASSERT_TRUE(tp.open(QIODevice::ReadOnly));
    EXPECT_EQ(cp932::decode(tp.readAll()).toStdString(), withEnglish);
}

// A headsign that says how the bus goes round is announced without 行き.
TEST_F(GtfsTest, HeadsignThatIsNoDestination)
{
    // A headsign for a way round is spoken as it stands, and one that already ends in 行き does not
    // get a second one. An empty headsign falls back to the last stop, 本町, which is a destination
    // and does take 行き.
    const struct {
        const char* headsign;
        const char* first;
    } cases[] = {
        {"右回り", "このバスは、循環線、右回りです。"},
        {"左回り", "このバスは、循環線、左回りです。"},
        {"市内循環", "このバスは、循環線、市内循環です。"},
        {"本町行き", "このバスは、循環線、本町行きです。"},
        {"", "このバスは、循環線、本町行きです。"},
    };
    for (const auto& c : cases) {
        Files files = zoneFeed();
        files[QStringLiteral("trips.txt")].replace("R2,W,T4,,0", "R2,W,T4," + QByteArray(c.headsign) + ",0");
        QTemporaryDir dir;
        ASSERT_TRUE(writeFeed(dir.path(), files));
        const auto feed = gtfs::loadFeed(dir.path(), m_error);
        ASSERT_TRUE(feed) << m_error.text().toStdString();
        const auto im = gtfs::importPattern(*feed, *find(*feed, "R2", "0"), 1, m_error);
        ASSERT_TRUE(im) << m_error.text().toStdString();
        const QString announcements = cp932::decode(im->announcementFile);
        EXPECT_TRUE(announcements.startsWith(QString::fromUtf8(c.first) + QStringLiteral(",0,0\r\n")))
            << announcements.toStdString();
    }
}

// Files are read in chunks of 1 MiB: a quoted field with a doubled quote and a line break, a CR LF
// and a blank line read the same wherever a chunk ends, and a large stop_times.txt reports how far
// it has got.
TEST_F(GtfsTest, ChunkEndsAnywhereAndProgressIsTold)
{
    // Has to equal the size of the pieces the reader works in. With another value the padding
    // below would put the tail somewhere inside a piece, and the test would pass without touching
    // a boundary.
    constexpr int kChunk = 1 << 20;
    // S3's quoted name holds two doubled quotes and a line break, and a blank line follows it
    // before S5. A reader that lost its state between two pieces would split the name, miscount
    // the lines or shift the columns of S5.
    const QByteArray tail = "S3,\"市役所\"\"前\"\"\n北\",35,139,Z2,0,\r\n\r\nS5,髙田①,35,139,Z3,0,\r\n";
    for (int shift = 0; shift < int(tail.size()); shift += 3) {
        Files files = zoneFeed();
        QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id,location_type,parent_station\r\n"
                           "S1,駅前,35,139,Z1,0,\r\nS2,本町,35,139,Z1,0,\r\nS4,病院前,35,139,Z2,0,\r\n"
                           "ST,ｶﾅ駅,35,139,Z1,1,\r\nP1,,35,139,,0,ST\r\n";
        // Padding stops up to where the chunk ends shift bytes into the tail.
        for (int i = 0; stops.size() < kChunk - shift - 40; ++i)
            stops += "X" + QByteArray::number(i) + ",x,35,139,Z9,0,\r\n";
        // This row is 18 bytes long. The loop above stops once fewer than 41 bytes are left before
        // the target, and its rows are at most 23 bytes at this size, so at least 18 bytes always
        // remain for it.
        const QByteArray last = "X,x,35,139,Z9,0,\r\n";
        // The run of x lengthens the stop_id of this last row until the text is exactly kChunk -
        // shift bytes long. With shift 6, for example, the first piece ends after the first 6
        // bytes of the tail.
        stops += QByteArray(std::max<qsizetype>(0, kChunk - shift - stops.size() - last.size()), 'x') + last;
        stops += tail;
        files[QStringLiteral("stops.txt")] = stops;
        gtfs::FeedError e;
        const auto feed = gtfs::loadFeed(files, e);
        ASSERT_TRUE(feed) << shift << ": " << e.text().toStdString();
        // The line break inside the quotes is the field's; a name takes it as a space.
        EXPECT_EQ(feed->stops.at(QStringLiteral("S3")).name, QStringLiteral("市役所\"前\" 北")) << shift;
        EXPECT_EQ(feed->stops.at(QStringLiteral("S5")).zone, QStringLiteral("Z3")) << shift;
        // S3's record covers two lines of the file because of the break inside its quotes, and a
        // blank line comes after it. S3 on line n therefore puts S5 on line n + 3, so lines are
        // counted as they stand in the file and not as records.
        EXPECT_EQ(feed->stops.at(QStringLiteral("S5")).line, feed->stops.at(QStringLiteral("S3")).line + 3)
            << shift;
    }

    Files files = zoneFeed();
    // Trips of a few hundred calls each (a trip of more than gtfs::kMaxTripStops is refused).
    constexpr int kTrips = 2000;
    // The trips have to be known before stop_times.txt can refer to them; an unknown trip_id would
    // end the load early with a different error.
    for (int i = 0; i < kTrips; ++i)
        files[QStringLiteral("trips.txt")] += "R1,W,TX" + QByteArray::number(i) + ",髙田,0\n";
    QByteArray& times = files[QStringLiteral("stop_times.txt")];
    // Rows are dealt to the trips in turn. At about 29 bytes each, 20 MiB is some 712,000 rows, or
    // around 356 calls per trip.
    for (int i = 0; times.size() < 20 * kChunk; ++i)
        times += "TX" + QByteArray::number(i % kTrips) + ",10:00:00,10:00:00,S5,1\n";
    std::vector<qint64> told;
    gtfs::FeedError e;
    ASSERT_TRUE(writeFeed(m_feed.path(), files));
    // The load is expected to fail, since every added call has stop_sequence 1. Progress must have
    // been reported by then all the same, so it is told while the file is being read and not after
    // the feed is accepted.
    EXPECT_FALSE(gtfs::loadFeed(m_feed.path(), e, [&](const QString& file, qint64 bytes) {
        EXPECT_EQ(file, QStringLiteral("stop_times.txt"));
        told.push_back(bytes);
    })) << "the trips call at one stop_sequence many times";
    ASSERT_GE(told.size(), 1u);
    // The callback gets a running total in bytes, not the size of each piece, so the values may
    // not go down and the last may not exceed the file's size.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), times.size());
}

TEST_F(GtfsTest, BrokenFeedsNameFileAndLine)
{
    const struct {
        const char* what;
        QString file;
        QByteArray bytes; // empty: the file is removed
        const char* where;
    } cases[] = {
        {"no stops", QStringLiteral("stops.txt"), {}, "stops.txt: missing"},
        {"blank stops", QStringLiteral("stops.txt"), "\r\n", "stops.txt: line 1: no header line"},
        {"no stop_name", QStringLiteral("stops.txt"), "stop_id,zone_id\nS1,Z1\n",
            "stops.txt: line 1: no column \"stop_name\""},
        {"short row", QStringLiteral("routes.txt"), "route_id,route_short_name\nR1,1\nR2\n",
            "routes.txt: line 3"},
        {"open quote", QStringLiteral("routes.txt"), "route_id,route_long_name\nR1,\"駅前線\nR2,x\n",
            "routes.txt: line 2"},
        {"unknown stop", QStringLiteral("stop_times.txt"),
            "trip_id,stop_id,stop_sequence\nT1,S1,1\nT1,S9,2\n", "stop_times.txt: line 3: stop_id \"S9\""},
        {"unknown trip", QStringLiteral("stop_times.txt"), "trip_id,stop_id,stop_sequence\nT9,S1,1\n",
            "stop_times.txt: line 2"},
        {"bad sequence", QStringLiteral("stop_times.txt"), "trip_id,stop_id,stop_sequence\nT1,S1,one\n",
            "stop_times.txt: line 2"},
        {"unknown route", QStringLiteral("trips.txt"), "route_id,trip_id\nR9,T1\n", "trips.txt: line 2"},
        {"bad price", QStringLiteral("fare_attributes.txt"), "fare_id,price\nF11,abc\n",
            "fare_attributes.txt: line 2"},
        {"unknown fare", QStringLiteral("fare_rules.txt"), "fare_id,origin_id\nF99,Z1\n",
            "fare_rules.txt: line 2"},
        {"stop_sequence twice", QStringLiteral("stop_times.txt"),
            "trip_id,stop_id,stop_sequence\nT1,S1,1\nT1,S2,3\nT1,S3,3\n",
            "stop_times.txt: line 4: trip \"T1\" has stop_sequence 3 twice"},
        {"trip_id twice", QStringLiteral("trips.txt"), "route_id,trip_id\nR1,T1\nR2,T1\n",
            "trips.txt: line 3: trip_id \"T1\" appears twice"},
        {"route_id twice", QStringLiteral("routes.txt"), "route_id,route_short_name\nR1,1\nR2,2\nR1,3\n",
            "routes.txt: line 4: route_id \"R1\" appears twice"},
        {"fare_id twice", QStringLiteral("fare_attributes.txt"), "fare_id,price\nF11,200\nF11,210\n",
            "fare_attributes.txt: line 3: fare_id \"F11\" appears twice"},
        {"bad UTF-8", QStringLiteral("stops.txt"), "stop_id,stop_name\nS1,\xff\n", "stops.txt: line 2"},
    };
    for (const auto& c : cases) {
        Files files = zoneFeed();
        if (c.bytes.isEmpty())
            files.erase(c.file);
        else
            files[c.file] = c.bytes;
        // A fresh folder for each case, because the first case is about a file that must not be
        // there.
        QTemporaryDir dir;
        ASSERT_TRUE(writeFeed(dir.path(), files));
        gtfs::FeedError e;
        EXPECT_FALSE(gtfs::loadFeed(dir.path(), e)) << c.what;
        // Compares only the beginning, so a case can fix the file and line and leave the rest of
        // the wording free.
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.where)))
            << c.what << ": " << e.text().toStdString();
    }
}

// All these feeds load; the error comes only when the pattern is imported. A feed with one such
// stop or fare can therefore still be listed, and its other patterns are not refused at load time.
TEST_F(GtfsTest, WhatAFareFileCannotHoldIsReported)
{
    struct Case {
        const char* what;
        std::function<void(Files&)> edit;
        const char* where;
    };
    // Fares are held in 16 signed bits, which sets the limit of 32767, and in whole yen, which
    // rules out 300.5. A double quote is refused in a route name or headsign because both go into
    // the first announcement.
    const Case cases[] = {
        {"fare above 32767",
            [](Files& f) { f[QStringLiteral("fare_attributes.txt")].replace("F13,300", "F13,40000"); },
            "fare_attributes.txt: line 4: price 40000"},
        {"fare with sen",
            [](Files& f) { f[QStringLiteral("fare_attributes.txt")].replace("F13,300", "F13,300.5"); },
            "fare_attributes.txt: line 4"},
        {"name without CP932 form",
            [](Files& f) {
                f[QStringLiteral("stops.txt")].replace("S3,市役所", "S3,市役所\xF0\xA0\xAE\xB7");
            },
            "stops.txt: line 4: the name"},
        {"stop without a name", [](Files& f) { f[QStringLiteral("stops.txt")].replace("S3,市役所", "S3,"); },
            "stops.txt: line 4: stop S3 has no name"},
        {"double quote in the route name",
            [](Files& f) { f[QStringLiteral("routes.txt")].replace("1,駅前線", "1,\"\"\"駅前\"\"線\""); },
            "routes.txt: the route name or headsign"},
        {"double quote in the headsign",
            [](Files& f) { f[QStringLiteral("trips.txt")].replace("T1,髙田,", "T1,\"\"\"髙田\"\"\","); },
            "trips.txt: the route name or headsign"},
        {"more than 301 stops",
            [](Files& f) {
                // T1 and T2 get the same 300 extra calls, so they still share a pattern, now with
                // 305 stops. The sequences start at 100, above T2's highest of 50, so none appears
                // twice.
                QByteArray& st = f[QStringLiteral("stop_times.txt")];
                for (int i = 0; i < 300; ++i)
                    for (const char* trip : {"T1,", "T2,"})
                        st += trip + QByteArray("12:00:00,12:00:00,S2,") + QByteArray::number(100 + i) + "\n";
            },
            "stop_times.txt: pattern"},
    };
    for (const Case& c : cases) {
        Files files = zoneFeed();
        c.edit(files);
        QTemporaryDir dir;
        ASSERT_TRUE(writeFeed(dir.path(), files));
        gtfs::FeedError e;
        const auto feed = gtfs::loadFeed(dir.path(), e);
        ASSERT_TRUE(feed) << e.text().toStdString();
        const auto im = gtfs::importPattern(*feed, *find(*feed, "R1", "0"), 1, e);
        EXPECT_FALSE(im) << c.what;
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.where)))
            << c.what << ": " << e.text().toStdString();
    }
}

// The tool end to end: what it writes is what route setting reads; bad input writes nothing.
TEST_F(GtfsTest, ImportCommandWritesBothFilesOrNothing)
{
    ASSERT_TRUE(writeFeed(m_feed.path(), zoneFeed()));
    const auto feed = gtfs::loadFeed(m_feed.path(), m_error);
    ASSERT_TRUE(feed);
    const QString id = find(*feed, "R1", "0")->id;
    QTemporaryDir out;
    // Each call starts its own process and puts the command and the feed folder before the
    // arguments. It returns the exit code with standard error; standard output is not looked at.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(FAREDATA_BIN), QStringList {QStringLiteral("gtfs"), m_feed.path()} + args);
        p.waitForFinished(30000);
        return std::make_pair(p.exitCode(), p.readAllStandardError());
    };
    // The route number is given with leading zeros, yet the files are found as 42 below. The zeros
    // are dropped when the files are named, so 00042 and 42 mean the same files.
    auto r = run({QStringLiteral("import"), id, QStringLiteral("--route"), QStringLiteral("00042"),
        QStringLiteral("-o"), out.path()});
    ASSERT_EQ(r.first, 0) << r.second.constData();
    FareTable table;
    const FareFileResult loaded = readFareFile(out.path() + u'/', QStringLiteral("42"), 4, table);
    EXPECT_EQ(loaded.outcome, FareFileOutcome::Loaded);
    // Row 5 is the last stop, in Z3. The second ticket was issued in Z2, so its fare is F23, 230.
    EXPECT_EQ(table.row(5).fare(2), 230);
    EXPECT_EQ(table.row(5).fare(3), 0) << "no ticket is issued at the last stop";
    QFile tp(out.path() + QStringLiteral("/42tp.csv"));
    ASSERT_TRUE(tp.open(QIODevice::ReadOnly));
    EXPECT_EQ(tp.readAll().count("\r\n"), 5);

    QTemporaryDir empty;
    // One fault in each: a pattern id that does not exist, a route number of six digits, no output
    // folder, and a first ticket other than 0 or 1. All must end with status 2 and a single line
    // on standard error.
    const QStringList bad[] = {
        {QStringLiteral("import"), QStringLiteral("zzzzzzz"), QStringLiteral("--route"), QStringLiteral("1"),
            QStringLiteral("-o"), empty.path()},
        {QStringLiteral("import"), id, QStringLiteral("--route"), QStringLiteral("123456"),
            QStringLiteral("-o"), empty.path()},
        {QStringLiteral("import"), id, QStringLiteral("--route"), QStringLiteral("1")},
        {QStringLiteral("import"), id, QStringLiteral("--route"), QStringLiteral("1"),
            QStringLiteral("--first-ticket"), QStringLiteral("2"), QStringLiteral("-o"), empty.path()},
    };
    for (const QStringList& args : bad) {
        r = run(args);
        EXPECT_EQ(r.first, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.second.count('\n'), 1) << r.second.constData();
    }
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());

    // The announcement file cannot be written (a folder has its name): the fare file that was
    // there stays as it was.
    QTemporaryDir blocked;
    // A folder under the announcement file's name makes writing that file fail, while the fare
    // file on its own could still be replaced.
    ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("7tp.csv")));
    {
        QFile old(blocked.path() + QStringLiteral("/7.hy3"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    r = run({QStringLiteral("import"), id, QStringLiteral("--route"), QStringLiteral("7"),
        QStringLiteral("-o"), blocked.path()});
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.second.count('\n'), 1) << r.second.constData();
    QFile kept(blocked.path() + QStringLiteral("/7.hy3"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The two files belong together: a new fare file beside an old or absent announcement file
    // would give a route whose halves do not match. A failure with either must therefore leave the
    // existing fare file unchanged, down to its bytes.
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

namespace {

// A feed as operators publish it: a byte-order mark and CR LF in every file, the GTFS-JP files
// the import has no use for, columns in another order and empty optional ones, quoted fields,
// platforms of a station, sequences with gaps listed out of order, a stop passed without stopping,
// prices written 220.0, rules of another route, a route name written with the JIS wave dash and a
// headsign that says 行 itself.
Files operatorFeed()
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // Puts the byte-order mark in front and turns each line feed into CR LF. The texts below must
    // be written with plain line feeds, or the carriage returns would be doubled.
    auto file = [&](const char* text) { return bom + QByteArray(text).replace("\n", "\r\n"); };
    // T1 leaves from platform 100_01 and T3 from 100_02, both children of station 100. Stop 450_01
    // has pickup and drop-off type 1, which the standard defines as not available, and lies in a
    // zone of its own. The rule for R99 names a route that routes.txt does not have and must not
    // stop the load.
    return {
        {QStringLiteral("agency.txt"),
            file("agency_id,agency_name,agency_url,agency_timezone,agency_lang,agency_phone,agency_fare_url,"
                 "agency_email\n1234567890123,みなと交通株式会社,https://example.jp,Asia/"
                 "Tokyo,ja,03-0000-0000,,\n")},
        {QStringLiteral("agency_jp.txt"),
            file("agency_id,agency_official_name,agency_zip_number,agency_address\n"
                 "1234567890123,みなと交通株式会社,1000001,\"東京都港区1-1,2階\"\n")},
        {QStringLiteral("office_jp.txt"),
            file("office_id,office_name,office_url,office_phone\nO1,港営業所,,\n")},
        {QStringLiteral("stops.txt"),
            file("stop_id,stop_code,stop_name,stop_desc,stop_lat,stop_lon,zone_id,stop_url,location_type,"
                 "parent_station,stop_timezone,wheelchair_boarding,platform_code\n"
                 "100,,港駅,,35.1,139.1,,,1,,,,\n"
                 "100_01,,港駅,,35.1,139.1,Z1,,0,100,,,1\n"
                 "100_02,,,\"\"\"旧\"\"のりば\",35.1,139.1,Z1,,0,100,,,2\n"
                 "200_01,,\"中央通り,一丁目\",,35.2,139.2,Z1,,0,,,,\n"
                 "300_01,,「みなと」公園,,35.3,139.3,Z2,,0,,,,\n"
                 "400_01,,市民病院,,35.4,139.4,Z2,,0,,,,\n"
                 "450_01,,高速入口,,35.45,139.45,Z4,,0,,,,\n"
                 "500_01,,北町車庫,,35.5,139.5,Z3,,0,,,,\n")},
        {QStringLiteral("routes.txt"),
            file("route_id,agency_id,route_short_name,route_long_name,route_desc,route_type,route_url,"
                 "route_color,route_text_color,jp_parent_route_id\n"
                 "R10,1234567890123,,港駅\xE3\x80\x9C北町車庫,,3,,,,10\n"
                 "R11,1234567890123,11,,,3,,,,10\n")},
        {QStringLiteral("routes_jp.txt"),
            file("route_id,route_update_date,origin_stop,via_stop,destination_stop\n"
                 "R10,20240401,港駅,市民病院,北町車庫\n")},
        {QStringLiteral("trips.txt"),
            file("trip_id,route_id,service_id,trip_headsign,trip_short_name,direction_id,block_id,shape_id,"
                 "wheelchair_accessible,bikes_allowed,jp_trip_desc,jp_trip_desc_symbol,jp_office_id\n"
                 "T3,R10,平日,北町車庫行,,0,,SH1,,,,,O1\n"
                 "T1,R10,平日,北町車庫行,,0,,SH1,,,,,O1\n"
                 "T2,R10,土日祝,港駅,,1,,,,,,,O1\n"
                 "T4,R11,平日,,,0,,,,,,,O1\n")},
        {QStringLiteral("stop_times.txt"),
            file("trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign,pickup_type,"
                 "drop_off_type,shape_dist_traveled,timepoint\n"
                 "T1,07:00:00,07:00:00,100_01,1,,0,1,,1\n"
                 "T3,08:10:00,08:10:00,300_01,7,,0,0,,0\n"
                 "T1,07:05:00,07:05:00,200_01,3,北町車庫方面,0,0,,0\n"
                 "T3,08:00:00,08:00:00,100_02,1,,0,1,,1\n"
                 "T1,07:10:00,07:10:00,300_01,7,,0,0,,0\n"
                 "T1,07:15:00,07:15:00,400_01,9,,0,0,,0\n"
                 "T1,07:17:00,07:17:00,450_01,10,,1,1,,0\n"
                 "T1,07:20:00,07:20:00,500_01,12,,1,0,,1\n"
                 "T3,08:05:00,08:05:00,200_01,3,,0,0,,0\n"
                 "T3,08:15:00,08:15:00,400_01,9,,0,0,,0\n"
                 "T3,08:17:00,08:17:00,450_01,10,,1,1,,0\n"
                 "T3,08:20:00,08:20:00,500_01,12,,1,0,,1\n"
                 "T2,18:00:00,18:00:00,500_01,1,,0,1,,1\n"
                 "T2,18:10:00,18:10:00,300_01,2,,0,0,,1\n"
                 "T2,18:20:00,18:20:00,100_01,3,,1,0,,1\n"
                 "T4,19:00:00,19:00:00,200_01,5,,0,0,,1\n"
                 "T4,19:10:00,19:10:00,400_01,6,,0,0,,1\n")},
        {QStringLiteral("fare_attributes.txt"),
            file("fare_id,price,currency_type,payment_method,transfers,transfer_duration\n"
                 "1_220,220.0,JPY,0,0,\n1_260,260,JPY,0,0,\n1_300,300,JPY,0,0,\n1_180,180,JPY,0,0,\n"
                 "9_500,500,JPY,0,0,\n")},
        {QStringLiteral("fare_rules.txt"),
            file("fare_id,route_id,origin_id,destination_id,contains_id\n"
                 "1_180,R10,Z1,Z1,\n1_220,R10,Z1,Z2,\n1_300,R10,Z1,Z3,\n1_180,R10,Z2,Z2,\n1_260,R10,Z2,Z3,\n"
                 "1_180,R10,Z3,Z3,\n1_260,R10,Z3,Z2,\n1_300,R10,Z3,Z1,\n1_220,R10,Z2,Z1,\n"
                 "9_500,R99,Z1,Z3,\n")},
        {QStringLiteral("calendar.txt"),
            file("service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                 "平日,1,1,1,1,1,0,0,20240401,20250331\n土日祝,0,0,0,0,0,1,1,20240401,20250331\n")},
        {QStringLiteral("calendar_dates.txt"), file("service_id,date,exception_type\n平日,20240429,2\n")},
        {QStringLiteral("shapes.txt"),
            file("shape_id,shape_pt_lat,shape_pt_lon,shape_pt_sequence\nSH1,35.1,139.1,0\n")},
        {QStringLiteral("translations.txt"),
            file("table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
                 "stops,stop_name,ja-Hrkt,みなとえき,,,港駅\nstops,stop_name,en,Minato Sta.,,,港駅\n")},
        {QStringLiteral("feed_info.txt"),
            file("feed_publisher_name,feed_publisher_url,feed_lang,feed_start_date,feed_end_date,feed_"
                 "version\n"
                 "みなと交通,https://example.jp,ja,20240401,20250331,1\n")},
    };
}

} // namespace

// Three patterns are expected: R10 in each direction, and R11. The trips T1 and T3 join only
// because their platforms count as the same station, whose name is also used in place of the
// quoted name of 100_02.
TEST_F(GtfsTest, FeedAsOperatorsPublishIt)
{
    const auto feed = load(operatorFeed());
    ASSERT_TRUE(feed) << m_error.text().toStdString();
    ASSERT_EQ(feed->patterns.size(), 3u);
    const gtfs::Pattern* out = find(*feed, "R10", "0");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->trips, 2) << "trips leaving from two platforms of 港駅 share a pattern";
    EXPECT_EQ(out->stopIds.size(), 5) << "高速入口 is passed without stopping";
    const QStringList lines = QString::fromUtf8(gtfs::patternListing(*feed)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The wave dash in the route's name comes out as the fullwidth tilde ～, the form that CP932
    // can encode. The headsign is listed just as the feed has it, without the 行き of the
    // announcement.
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral("\tR10\t0\t5\t2\t港駅～北町車庫\t北町車庫行\t港駅\t北町車庫")))
        << lines[1].toStdString();
    // R11 has only a short name, which is shown without a trailing space, and its trip has no
    // headsign, hence the dash.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("\tR11\t0\t2\t1\t11\t-\t中央通り,一丁目\t市民病院")))
        << lines[3].toStdString();

    // The tool writes both files; the board's own readers take them back as imported.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(FAREDATA_BIN), args);
        p.waitForFinished(30000);
        return std::make_pair(p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError());
    };
    // Zones Z1, Z1, Z2, Z2, Z3 give two tickets, as the last stop issues none. The stop passed
    // without stopping lies in Z4 between the last two; if it were kept, it would raise the number
    // once more.
    const struct {
        const char* firstTicket;
        std::vector<qint16> tickets;
    } numberings[] = {{"1", {1, 1, 2, 2, 2}}, {"0", {0, 0, 1, 1, 1}}};
    for (const auto& numbering : numberings) {
        QTemporaryDir dir;
        // Five characters of the id are enough here because no other pattern of this feed begins
        // with them.
        const auto r = run({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("import"), out->id.left(5),
            QStringLiteral("--route"), QStringLiteral("12"), QStringLiteral("--first-ticket"),
            QString::fromLatin1(numbering.firstTicket), QStringLiteral("-o"), dir.path()});
        ASSERT_EQ(r.first, 0) << r.second.constData();
        const FareFileContents c = readFareRecords(dir.path() + QStringLiteral("/12.hy3"));
        ASSERT_EQ(c.result.outcome, FareFileOutcome::Loaded);
        ASSERT_EQ(c.records.size(), 5u);
        // The same fares are expected for both numberings. In Z3 the tickets from Z1 and Z2 cost
        // 300 and 260, and in Z2 they cost 220 and 180; the 220 is written 220.0 in the feed, so a
        // decimal part of zero is accepted.
        const struct {
            const char* name;
            std::vector<qint16> fares;
        } want[] = {
            {"港駅", {180, 0, 0, 0}}, {"中央通り,一丁目", {180, 0, 0, 0}},
            {"「みなと」公園", {220, 180, 0, 0}}, {"市民病院", {220, 180, 0, 0}},
            {"北町車庫", {300, 260, 0, 0}}, // the last stop issues no ticket
        };
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(c.records[i].stopName, QString::fromUtf8(want[i].name)) << i;
            EXPECT_EQ(c.records[i].ticketNumber, numbering.tickets[i]) << numbering.firstTicket << " " << i;
            EXPECT_EQ(fares(c.records[i], 4), want[i].fares) << numbering.firstTicket << " " << i;
        }
        QFile tp(dir.path() + QStringLiteral("/12tp.csv"));
        ASSERT_TRUE(tp.open(QIODevice::ReadOnly));
        const AnnouncementLoad announcementFile = parseAnnouncementFile(tp.readAll());
        ASSERT_EQ(announcementFile.outcome, AnnouncementLoad::Outcome::Ok);
        // The texts are compared after parsing, so the quotes around the line with a comma are
        // gone again. The headsign 北町車庫行 becomes 北町車庫行き. The reading given for 港駅 does not show
        // up, since the first stop has no line of its own and the route's name is spoken as
        // written.
        const QList<AnnouncementRow> wantTape = {
            {QStringLiteral("このバスは、港駅～北町車庫、北町車庫行きです。"), 0, 0},
            {QStringLiteral("次は、中央通り,一丁目です。"), 1, 0},
            {QStringLiteral("次は、「みなと」公園です。"), 1, 0},
            {QStringLiteral("次は、市民病院です。"), 1, 0},
            {QStringLiteral("次は、北町車庫です。"), 1, 0},
        };
        EXPECT_EQ(announcementFile.rows, wantTape);

        // The program's own check must also accept the fare file, with one record loaded for each
        // of the five stops.
        const auto check
            = run({QStringLiteral("check"), dir.path(), QStringLiteral("12"), QStringLiteral("1")});
        EXPECT_EQ(check.first, 0) << check.second.constData();
        EXPECT_TRUE(check.second.startsWith("Loaded 5")) << check.second.constData();
    }
}

// Operators publish one .zip: its files at the top or in one folder inside it, read as they are;
// an archive unpacked with its inner folder reads the same.
TEST_F(GtfsTest, FeedAsZipOrInnerFolderListsTheSame)
{
    ASSERT_TRUE(writeFeed(m_feed.path(), operatorFeed()));
    int status = -1;
    QByteArray err;
    // The listing of the plain folder is the reference for the other forms of the feed. It has
    // four lines: the header and three patterns.
    const QByteArray want
        = runTool({QStringLiteral("gtfs"), m_feed.path(), QStringLiteral("routes")}, &status, &err);
    ASSERT_EQ(status, 0) << err.constData();
    ASSERT_EQ(want.count('\n'), 4);

    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("top.zip"));
    const QString inner = dir.filePath(QStringLiteral("inner.zip"));
    ASSERT_TRUE(writeZip(top, operatorFeed(), QString()));
    ASSERT_TRUE(writeZip(inner, operatorFeed(), QStringLiteral("GTFS-JP_20240401/")));
    // An archive made on a Mac carries such entries beside the feed's folder.
    const QString mac = dir.filePath(QStringLiteral("mac.zip"));
    Files macFiles;
    for (const auto& [name, bytes] : operatorFeed())
        macFiles[QStringLiteral("feed/") + name] = bytes;
    // This puts a second folder at the top of the archive, holding a name that ends in stops.txt.
    // It must neither be taken for the stops file nor make the feed's own folder ambiguous.
    macFiles[QStringLiteral("__MACOSX/feed/._stops.txt")] = "\x00\x05";
    ASSERT_TRUE(writeZip(mac, macFiles, QString()));
    QTemporaryDir unpacked;
    ASSERT_TRUE(QDir(unpacked.path()).mkdir(QStringLiteral("feed")));
    ASSERT_TRUE(writeFeed(unpacked.filePath(QStringLiteral("feed")), operatorFeed()));
    // The listing contains the pattern ids, so equal output also means that the ids do not depend
    // on where the feed was read from.
    for (const QString& feed : {top, inner, mac, unpacked.path()}) {
        EXPECT_EQ(runTool({QStringLiteral("gtfs"), feed, QStringLiteral("routes")}, &status, &err), want)
            << feed.toStdString() << ": " << err.constData();
        EXPECT_EQ(status, 0) << feed.toStdString();
    }

    // Importing from the archive writes what importing from the folder writes.
    const auto folderFeed = gtfs::loadFeed(m_feed.path(), m_error);
    ASSERT_TRUE(folderFeed);
    const QString id = find(*folderFeed, "R10", "0")->id;
    QTemporaryDir fromFolder, fromZip;
    // The id was computed from the folder and is used for the archive too. The files are then
    // compared byte for byte, so no path, archive name or time may find its way into them.
    for (const auto& [feed, out] :
        {std::make_pair(m_feed.path(), fromFolder.path()), std::make_pair(inner, fromZip.path())}) {
        runTool({QStringLiteral("gtfs"), feed, QStringLiteral("import"), id, QStringLiteral("--route"),
                    QStringLiteral("3"), QStringLiteral("-o"), out},
            &status, &err);
        ASSERT_EQ(status, 0) << err.constData();
    }
    for (const char* name : {"/3.hy3", "/3tp.csv"}) {
        QFile a(fromFolder.path() + QLatin1String(name)), b(fromZip.path() + QLatin1String(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << name;
    }

    // What cannot be read is named with where it was looked for.
    Files noStops = operatorFeed();
    noStops.erase(QStringLiteral("stops.txt"));
    const QString broken = dir.filePath(QStringLiteral("nostops.zip"));
    ASSERT_TRUE(writeZip(broken, noStops, QString()));
    const QString notZip = dir.filePath(QStringLiteral("feed.zip"));
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stop_id,stop_name\n");
    }
    // Two inner folders with a complete feed each. Neither is chosen, and the error is the same as
    // for a feed without stops.txt.
    QTemporaryDir twoInner;
    for (const char* sub : {"a", "b"}) {
        ASSERT_TRUE(QDir(twoInner.path()).mkdir(QLatin1String(sub)));
        ASSERT_TRUE(writeFeed(twoInner.filePath(QLatin1String(sub)), operatorFeed()));
    }
    // Messages are compared as a beginning only. That matters for the file that is no archive,
    // where more text may follow the part given here.
    const struct {
        QString feed;
        QString message;
    } bad[] = {
        {broken, QStringLiteral("faredata: stops.txt: missing from the feed in %1\n").arg(broken)},
        {notZip, QStringLiteral("faredata: %1: not a readable .zip archive").arg(notZip)},
        {dir.filePath(QStringLiteral("none.zip")),
            QStringLiteral("faredata: %1: no such folder or .zip file\n")
                .arg(dir.filePath(QStringLiteral("none.zip")))},
        {twoInner.path(),
            QStringLiteral("faredata: stops.txt: missing from the feed in %1\n").arg(twoInner.path())},
    };
    // A damaged archive: the bytes of stop_times.txt do not inflate or do not match their CRC.
    Files big = operatorFeed();
    // The sequences start at 10, above the three that T2 already has, so the feed would be valid
    // if the archive were intact. The many rows make the compressed entry long enough for the
    // bytes changed below to fall inside it.
    for (int i = 0; i < 2000; ++i)
        big[QStringLiteral("stop_times.txt")]
            += "T2,18:20:00,18:20:00,100_01," + QByteArray::number(10 + i) + ",,1,0,,1\r\n";
    const QString damaged = dir.filePath(QStringLiteral("damaged.zip"));
    ASSERT_TRUE(writeZip(damaged, big, QString()));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The first place where the name occurs is the entry's own header, since the archive's
        // directory comes after the data. From there, 400 bytes on lies inside the compressed
        // rows, past the header, so the archive still opens and only this entry is damaged.
        const qsizetype at = bytes.indexOf("stop_times.txt") + 400;
        for (qsizetype i = at; i < at + 16; ++i)
            bytes[i] = char(~bytes[i]);
        // Written back over the same bytes from the start. The length does not change, so the
        // positions recorded in the archive's directory stay right.
        f.seek(0);
        f.write(bytes);
    }
    // The damage must be reported under the name of the file inside the archive, with status 2 and
    // one line, and not as an archive that cannot be opened.
    runTool({QStringLiteral("gtfs"), damaged, QStringLiteral("routes")}, &status, &err);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(err.startsWith("faredata: stop_times.txt: ")) << err.constData();
    EXPECT_EQ(err.count('\n'), 1) << err.constData();

    for (const auto& c : bad) {
        // Standard output must stay empty on failure, so a script that reads the listing does not
        // get a header or part of the patterns.
        EXPECT_TRUE(
            runTool({QStringLiteral("gtfs"), c.feed, QStringLiteral("routes")}, &status, &err).isEmpty());
        EXPECT_EQ(status, 2) << c.feed.toStdString();
        EXPECT_TRUE(QString::fromUtf8(err).startsWith(c.message)) << err.constData();
    }
}

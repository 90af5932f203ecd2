// Names of a feed as the import writes them: line breaks and tabs become spaces, other control
// characters go, over-long texts are refused or not used, so that both written files read back
// through the program's own readers, one row per stop.
#include "fare/FareFile.h"
#include "gtfs/Gtfs.h"
#include "sound/AnnouncementFile.h"
#include "tests/support/ImportFeedFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using importfixture::Files;

// The feed with route K's first stop, route and headsign named as given.
Files named(const QByteArray& stop, const QByteArray& route, const QByteArray& headsign)
{
    Files files = importfixture::feed();
    files[QStringLiteral("stops.txt")] = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                                         "S1,\""
        + stop + "\",35,139,Z1\nS2,本町,35,139,Z1\nS3,市役所,35,139,Z2\nS4,空港,35,139,Z3\n";
    files[QStringLiteral("routes.txt")] = "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                                          "L,A,,市内循環,3\nK,A,7,\""
        + route + "\",3\n";
    files[QStringLiteral("trips.txt")] = "route_id,service_id,trip_id,trip_headsign,direction_id\n"
                                         "L,W,T1,市内循環,0\nK,W,T2,\""
        + headsign + "\",0\nK,W,T3,\"" + headsign + "\",0\n";
    return files;
}

const gtfs::Pattern& routeK(const gtfs::Feed& feed)
{
    for (const gtfs::Pattern& p : feed.patterns)
        if (p.routeId == QStringLiteral("K")) return p;
    throw std::runtime_error("no pattern of route K");
}

// Both files as the import writes them, read back by the program's readers: the fare file's
// names and the announcement file's lines, one per stop.
void expectReadBack(const gtfs::Import& im)
{
    QByteArray hy3 = fareFileBytes(im.rows);
    ASSERT_FALSE(hy3.isEmpty());
    QBuffer fareDevice(&hy3);
    ASSERT_TRUE(fareDevice.open(QIODevice::ReadOnly));
    const FareFileContents fare = readFareRecords(fareDevice);
    ASSERT_EQ(fare.result.outcome, FareFileOutcome::Loaded);
    ASSERT_EQ(fare.records.size(), im.rows.size());
    for (std::size_t i = 0; i < im.rows.size(); ++i)
        EXPECT_EQ(fare.records[i].stopName, im.rows[i].stopName);
    EXPECT_LE(im.announcementFile.size(), kMaxAnnouncementFileBytes);
    const AnnouncementLoad tape = parseAnnouncementFile(im.announcementFile);
    ASSERT_EQ(tape.outcome, AnnouncementLoad::Outcome::Ok);
    ASSERT_EQ(tape.count, qint32(im.rows.size()));
    for (qint32 i = 0; i < tape.count; ++i)
        EXPECT_EQ(tape.rows[i].stepFlag, i == 0 ? 0 : 1) << i;
}

TEST(GtfsNames, ControlCharactersAreCleanedAndTheFilesReadBack)
{
    struct Case {
        const char* what;
        QByteArray stop, route, headsign;
        QString stopShown, routeShown, headsignShown;
    };
    const Case cases[] = {
        {"line breaks inside quotes", "駅前\r\n北口", "空港\n線", "空港\r行", QStringLiteral("駅前 北口"),
            QStringLiteral("7 空港 線"), QStringLiteral("空港 行")},
        {"tabs", "駅前\t北口", "\t空港線", "空港\t", QStringLiteral("駅前 北口"), QStringLiteral("7 空港線"),
            QStringLiteral("空港")},
        {"ESC, NUL and DEL", "駅前\x1b[31m", QByteArray("空港\0線", 10), "空港\x7f",
            QStringLiteral("駅前[31m"), QStringLiteral("7 空港線"), QStringLiteral("空港")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gtfs::FeedError error;
        const auto feed = gtfs::loadFeed(named(c.stop, c.route, c.headsign), error);
        ASSERT_TRUE(feed) << error.text().toStdString();
        ASSERT_EQ(feed->warnings.size(), 1) << "one warning for every cleaned name";
        EXPECT_TRUE(feed->warnings[0].startsWith(QStringLiteral("stops.txt: line 2: ")))
            << feed->warnings[0].toStdString();
        EXPECT_TRUE(feed->warnings[0].contains(QStringLiteral("control characters")));
        const gtfs::Pattern& k = routeK(*feed);
        EXPECT_EQ(feed->stops.at(QStringLiteral("S1")).name, c.stopShown);
        EXPECT_EQ(feed->route(QStringLiteral("K"))->name, c.routeShown);
        EXPECT_EQ(k.headsign, c.headsignShown);

        // The listing keeps its nine columns on every line.
        const QList<QByteArray> lines = gtfs::patternListing(*feed).split('\n');
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) continue;
            EXPECT_EQ(line.count('\t'), 8) << line.constData();
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](char ch) {
                return (static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7f;
            })) << line.constData();
        }
        const auto im = gtfs::importPattern(*feed, k, gtfs::ImportOptions {}, error);
        ASSERT_TRUE(im) << error.text().toStdString();
        expectReadBack(*im);
    }
}

// The tool end to end: the files it writes for a feed of such names are read by "faredata
// reading" and route setting's reader.
TEST(GtfsNames, TheToolWritesFilesItsReadersTake)
{
    QTemporaryDir dir;
    const QString feedFolder = dir.filePath(QStringLiteral("feed"));
    ASSERT_TRUE(QDir().mkpath(feedFolder));
    ASSERT_TRUE(importfixture::writeFolder(feedFolder, named("駅前\n北口", "空港\t線", "空港\x1b")));
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(feedFolder, error);
    ASSERT_TRUE(feed);
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN),
        {QStringLiteral("gtfs"), feedFolder, QStringLiteral("import"), routeK(*feed).id,
            QStringLiteral("--route"), QStringLiteral("12"), QStringLiteral("-o"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(err.count("warning: stops.txt: line 2: "), 1) << err.constData();
    FareTable table;
    EXPECT_EQ(
        readFareFile(dir.path() + u'/', QStringLiteral("12"), 1, table).outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(table.row(1).stopName, QStringLiteral("駅前 北口"));
    const AnnouncementLoad tape = readAnnouncementFile(dir.filePath(QStringLiteral("12tp.csv")));
    ASSERT_EQ(tape.outcome, AnnouncementLoad::Outcome::Ok);
    EXPECT_EQ(tape.count, 3);
    p.start(
        QStringLiteral(FAREDATA_BIN), {QStringLiteral("reading"), dir.filePath(QStringLiteral("12tp.csv"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 2) << p.readAllStandardError().constData();
}

// Texts too long for a line of the announcement file: a reading is not used (the name is read as
// written), a name is refused naming its file; the longest allowed fit the reader's limit.
TEST(GtfsNames, OverLongTextsAreRefusedOrNotUsed)
{
    const QByteArray longest = QString(gtfs::kMaxNameLength, u'あ').toUtf8();
    const QByteArray tooLong = QString(gtfs::kMaxNameLength + 1, u'あ').toUtf8();
    // A route's name is its short name ("7"), a space and its long name.
    const QByteArray longestRoute = QString(gtfs::kMaxNameLength - 2, u'あ').toUtf8();

    struct Case {
        const char* what;
        QByteArray stop, route, headsign;
        const char* file; // of the error; nullptr when the import goes through
    };
    const Case cases[] = {
        {"the longest names", longest, longestRoute, longest, nullptr},
        {"a stop name too long", tooLong, "空港線", "空港", "stops.txt"},
        {"a route name too long", "駅前", tooLong, "空港", "routes.txt"},
        {"a headsign too long", "駅前", "空港線", tooLong, "trips.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gtfs::FeedError error;
        const auto feed = gtfs::loadFeed(named(c.stop, c.route, c.headsign), error);
        ASSERT_TRUE(feed) << error.text().toStdString();
        const auto im = gtfs::importPattern(*feed, routeK(*feed), gtfs::ImportOptions {}, error);
        if (!c.file) {
            ASSERT_TRUE(im) << error.text().toStdString();
            expectReadBack(*im);
            continue;
        }
        EXPECT_FALSE(im);
        EXPECT_EQ(error.file, QLatin1String(c.file));
        EXPECT_TRUE(error.message.contains(QStringLiteral("longer than %1").arg(gtfs::kMaxNameLength)))
            << error.text().toStdString();
    }

    // 301 stops, each with the longest reading: the announcement file stays within the reader's
    // limit; a longer reading is left with a warning and the name is spoken instead.
    Files files;
    QByteArray stops = "stop_id,stop_name\n", times = "trip_id,stop_id,stop_sequence\n",
               readings = "table_name,field_name,language,translation,record_id\n";
    for (int i = 0; i < 301; ++i) {
        const QByteArray id = "S" + QByteArray::number(i);
        stops += id + ",停留所" + QByteArray::number(i) + '\n';
        times += "T1," + id + ',' + QByteArray::number(i) + '\n';
        readings += "stops,stop_name,ja-Hrkt," + (i == 7 ? tooLong : longest) + ',' + id + '\n';
    }
    files[QStringLiteral("stops.txt")] = stops;
    files[QStringLiteral("stop_times.txt")] = times;
    files[QStringLiteral("translations.txt")] = readings;
    files[QStringLiteral("routes.txt")] = "route_id,route_long_name\nR," + longest + '\n';
    files[QStringLiteral("trips.txt")] = "route_id,trip_id,trip_headsign\nR,T1," + longest + '\n';
    files[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF,200\n";
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(files, error);
    ASSERT_TRUE(feed) << error.text().toStdString();
    ASSERT_EQ(feed->warnings.size(), 1);
    EXPECT_TRUE(
        feed->warnings[0].startsWith(QStringLiteral("translations.txt: line 9: a reading longer than")))
        << feed->warnings[0].toStdString();
    EXPECT_EQ(feed->reading(feed->stops.at(QStringLiteral("S7"))), QStringLiteral("停留所7"));
    const auto im = gtfs::importPattern(*feed, feed->patterns.front(), gtfs::ImportOptions {}, error);
    ASSERT_TRUE(im) << error.text().toStdString();
    EXPECT_GT(im->announcementFile.size(), 301 * gtfs::kMaxNameLength * 2) << "the readings are in it";
    expectReadBack(*im);
}

} // namespace

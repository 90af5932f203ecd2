// What a feed cannot do to the reader: a pipe or a device in a file's place is refused at once, a
// line without end is refused at its line, a malformed line of a file the fares do not need is
// skipped, and whatever names the feed holds, what the import writes reads back through the
// program's own readers.
#include "fare/FareFile.h"
#include "gtfs/Gtfs.h"
#include "sound/AnnouncementFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/ImportFeedFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using importfixture::Files;

QString pathIn(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name));
}

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

ToolRun tool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Pipes and devices where the feed or one of its files is expected: refused at once, naming it.
TEST(GtfsFeedSafety, APipeOrADeviceIsRefusedNamingTheFile)
{
    struct Case {
        const char* what;
        const char* file; // in the feed folder; "" for the feed itself
        bool pipe; // else a link to /dev/zero
        const char* named; // what the message names
    };
    const Case cases[] = {
        {"a pipe as stop_times.txt", "stop_times.txt", true, "stop_times.txt"},
        {"a pipe as trips.txt", "trips.txt", true, "trips.txt"},
        {"a pipe as translations.txt, an optional file", "translations.txt", true, "translations.txt"},
        {"/dev/zero linked in as stops.txt", "stops.txt", false, "stops.txt"},
        {"a pipe as the feed's .zip", "", true, "feed.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(importfixture::writeFolder(dir.path(), importfixture::feed()));
        const QString special = *c.file ? pathIn(dir, c.file) : pathIn(dir, "feed.zip");
        QFile::remove(special);
        if (c.pipe)
            ASSERT_TRUE(fifo::make(special));
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), special));
        const QString feedPath = *c.file ? dir.path() : special;
        std::optional<gtfs::Feed> feed;
        gtfs::FeedError error;
        ASSERT_TRUE(fifo::endsInTime(special, [&] { feed = gtfs::loadFeed(feedPath, error); }))
            << "the reader waited on the pipe";
        EXPECT_FALSE(feed);
        EXPECT_TRUE(error.text().contains(QLatin1String(c.named))) << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(QLatin1String("not a regular file"))
            || error.text().contains(QLatin1String("neither a folder nor a regular file")))
            << error.text().toStdString();
        if (c.pipe) {
            // The tool itself, as an operator runs it.
            ToolRun r;
            ASSERT_TRUE(fifo::endsInTime(special, [&] {
                r = tool({QStringLiteral("gtfs"), feedPath, QStringLiteral("routes")});
            }));
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err.contains(c.named)) << r.err.constData();
        }
    }
}

// The fare CSV that "faredata build" reads, named by the operator: a pipe is refused at once.
TEST(GtfsFeedSafety, APipeAsTheFareCsvIsRefused)
{
    QTemporaryDir dir;
    const QString pipe = pathIn(dir, "fares.csv");
    ASSERT_TRUE(fifo::make(pipe));
    ToolRun r;
    ASSERT_TRUE(fifo::endsInTime(pipe, [&] {
        r = tool({QStringLiteral("build"), pipe, QStringLiteral("-o"), pathIn(dir, "1.hy3")});
    }));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("fares.csv: not a regular file")) << r.err.constData();
    EXPECT_FALSE(QFile::exists(pathIn(dir, "1.hy3")));
}

// A line that never ends, or a trip that never does, is refused at its line, streamed from a
// folder or an archive alike; nothing of it is held beyond the limit.
TEST(GtfsFeedSafety, ALineOrATripWithoutEndIsRefusedAtItsLine)
{
    const QByteArray huge((qsizetype {1} << 20) + 1, 'x');
    struct Case {
        const char* what;
        const char* file;
        QByteArray bytes;
        int line;
        const char* says;
    };
    QByteArray longTrip = "trip_id,stop_id,stop_sequence\n";
    for (int i = 0; i <= gtfs::kMaxTripStops; ++i)
        longTrip += "T2,S" + QByteArray::number(1 + i % 4) + ',' + QByteArray::number(i) + '\n';
    const Case cases[] = {
        {"a plain field", "stops.txt", "stop_id,stop_name\nS1,駅前\nS2," + huge + "\n", 3, "longer than"},
        {"a quoted field", "stops.txt", "stop_id,stop_name\nS1,\"" + huge + "\"\n", 2, "longer than"},
        {"a last line without a line end", "stops.txt", "stop_id,stop_name\nS1," + huge, 2, "longer than"},
        {"an optional file", "translations.txt", "translation,language\n" + huge + ",ja-Hrkt\n", 2,
            "longer than"},
        {"a trip of too many stops", "stop_times.txt", longTrip, gtfs::kMaxTripStops + 2, "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files files = importfixture::feed();
        files[QString::fromLatin1(c.file)] = c.bytes;
        QTemporaryDir dir;
        ASSERT_TRUE(importfixture::writeFolder(dir.path(), files));
        const QString zip = pathIn(dir, "feed.zip");
        ASSERT_TRUE(importfixture::writeZip(zip, files));
        for (const QString& path : {dir.path(), zip}) {
            gtfs::FeedError error;
            const auto feed = gtfs::loadFeed(path, error);
            if (QLatin1String(c.file) == QLatin1String("translations.txt")) {
                // The fares do not need it: told, and the feed is read.
                ASSERT_TRUE(feed) << error.text().toStdString();
                ASSERT_EQ(feed->warnings.size(), 1);
                EXPECT_TRUE(
                    feed->warnings[0].startsWith(QStringLiteral("translations.txt: line 2: the line is")))
                    << feed->warnings[0].toStdString();
                continue;
            }
            ASSERT_FALSE(feed);
            EXPECT_EQ(error.file, QLatin1String(c.file));
            EXPECT_EQ(error.line, c.line) << error.text().toStdString();
            EXPECT_TRUE(error.message.contains(QLatin1String(c.says))) << error.text().toStdString();
        }
    }
}

// A reading with a stray CR, a row of the wrong width or not UTF-8 in translations.txt: skipped
// with a warning naming its line; the other readings and the fares stand.
TEST(GtfsFeedSafety, AMalformedLineOfAnOptionalFileIsSkipped)
{
    Files files = importfixture::feed();
    files[QStringLiteral("translations.txt")]
        = "table_name,field_name,language,translation,field_value\r\n"
          "stops,stop_name,ja-Hrkt,えき\rまえ,駅前\r\n" // a CR inside a reading is no line end
          "stops,stop_name,ja-Hrkt,ほんまち\r\n" // too few fields
          "stops,stop_name,ja-Hrkt,\xff\xfe,本町\r\n" // not UTF-8
          "stops,stop_name,ja-Hrkt,しやくしょ,市役所\r\n";
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(files, error);
    ASSERT_TRUE(feed) << error.text().toStdString();
    EXPECT_EQ(feed->reading(QStringLiteral("市役所")), QStringLiteral("しやくしょ"));
    EXPECT_EQ(feed->reading(QStringLiteral("駅前")), QStringLiteral("えき まえ"));
    EXPECT_EQ(feed->reading(QStringLiteral("本町")), QStringLiteral("本町"));
    ASSERT_EQ(feed->warnings.size(), 3) << feed->warnings.join(u'\n').toStdString();
    EXPECT_TRUE(feed->warnings[0].startsWith(QStringLiteral("translations.txt: line 2: 1 name(s)")))
        << feed->warnings[0].toStdString();
    EXPECT_TRUE(feed->warnings[1].startsWith(QStringLiteral("translations.txt: line 3: 4 fields")))
        << feed->warnings[1].toStdString();
    EXPECT_TRUE(feed->warnings[2].startsWith(QStringLiteral("translations.txt: line 4: not valid UTF-8")))
        << feed->warnings[2].toStdString();
    EXPECT_EQ(feed->patterns.size(), 2U);

    // A file the fares need is refused for the same line.
    files[QStringLiteral("stops.txt")] += "S9,駅\n";
    EXPECT_FALSE(gtfs::loadFeed(files, error));
    EXPECT_EQ(error.text(), QStringLiteral("stops.txt: line 6: 2 fields where the header has 5"));

    // Many malformed lines: the first few, then how many more.
    files = importfixture::feed();
    QByteArray many = "translation,language\n";
    for (int i = 0; i < 10; ++i)
        many += "a,b,c\n";
    files[QStringLiteral("translations.txt")] = many;
    const auto told = gtfs::loadFeed(files, error);
    ASSERT_TRUE(told);
    ASSERT_EQ(told->warnings.size(), 4);
    EXPECT_EQ(told->warnings.back(), QStringLiteral("translations.txt: 7 more malformed lines are skipped"));
}

} // namespace

// The import's logic without a window: reading a feed on its own thread with progress and cancel,
// the patterns as the window lists them, and writing a route into the data folders.
#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "importer/FeedLoader.h"
#include "importer/FeedPatterns.h"
#include "importer/ImportNotices.h"
#include "importer/RouteImport.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"
#include "sound/AnnouncementFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/ImportFeedFixture.h"
#include "tests/support/SmallDisk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace importfixture;

// Runs the event loop until the loader has reported, at most 60 s.
struct Outcome {
    // Set by loaded alone; it stays null after a failure or a cancel.
    std::shared_ptr<const gtfs::Feed> feed;
    QString failure;
    bool cancelled = false;
    // Counts all three signals together, so a value of 1 shows that a reading ended in one way and
    // said so once.
    int reports = 0;
};

// Connects before any event runs here. The loader's start returns before its result is delivered,
// so a caller can start first and wait afterwards without missing the report.
Outcome await(FeedLoader& loader)
{
    Outcome o;
    QObject::connect(&loader, &FeedLoader::loaded, [&o](std::shared_ptr<const gtfs::Feed> f) {
        o.feed = std::move(f);
        ++o.reports;
    });
    QObject::connect(&loader, &FeedLoader::failed, [&o](const QString& m) {
        o.failure = m;
        ++o.reports;
    });
    QObject::connect(&loader, &FeedLoader::cancelled, [&o] {
        o.cancelled = true;
        ++o.reports;
    });
    QElapsedTimer clock;
    clock.start();
    // Stops when the loader no longer runs or after 60 s. After a timeout reports is still 0
    // unless a signal came, which the callers' checks on it bring to light.
    while (loader.running() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Delivers a report that may still be queued when running() turns false.
    QCoreApplication::processEvents();
    return o;
}

// Turns the summaries into plain text rows, so that whole listings can be compared with one check.
// The id comes last, which lets mid(0, 7) leave it out.
std::vector<QStringList> rowsOf(const gtfs::Feed& feed)
{
    std::vector<QStringList> rows;
    for (const PatternSummary& s : summarisePatterns(feed))
        rows.push_back({s.routeName, s.headsign, s.direction, s.firstStop, s.lastStop,
            QString::number(s.stops), QString::number(s.trips), s.id});
    return rows;
}

TEST(FeedLoader, AFolderAndAZipOfOneFeedGiveTheSamePatterns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFolder(dir.path(), feed()));
    const QString top = dir.filePath(QStringLiteral("top.zip")),
                  inner = dir.filePath(QStringLiteral("inner.zip"));
    // Both archives are written into the feed's own folder, so the folder reading also has to put
    // up with two .zip files beside the feed's text files.
    ASSERT_TRUE(writeZip(top, feed()));
    ASSERT_TRUE(writeZip(inner, feed(), QStringLiteral("feed/")));

    std::vector<std::vector<QStringList>> listings;
    // The order fixes the indices below: 0 is the folder, 1 the archive with its files at the top,
    // 2 the one with them inside feed/.
    for (const QString& path : {dir.path(), top, inner}) {
        FeedLoader loader;
        // Only starts the reading; the result comes through the signals that await collects.
        loader.start(path);
        const Outcome o = await(loader);
        EXPECT_EQ(o.reports, 1) << path.toStdString();
        ASSERT_TRUE(o.feed) << path.toStdString() << ": " << o.failure.toStdString();
        listings.push_back(rowsOf(*o.feed));
    }
    // Fatal, because the next checks index both rows.
    ASSERT_EQ(listings[0].size(), 2U);
    for (const QStringList& row : listings[0])
        ASSERT_EQ(row.size(), 8);
    // Route, headsign, direction, first and last stop, stops, trips (the id is the feed's).
    EXPECT_EQ(listings[0][0].mid(0, 7),
        (QStringList {QStringLiteral("市内循環"), QStringLiteral("市内循環"), QStringLiteral("0"),
            QStringLiteral("駅前"), QStringLiteral("駅前"), QStringLiteral("4"), QStringLiteral("1")}));
    EXPECT_EQ(listings[0][1].mid(0, 7),
        (QStringList {QStringLiteral("7 空港線"), QStringLiteral("空港"), QStringLiteral("0"),
            QStringLiteral("駅前"), QStringLiteral("空港"), QStringLiteral("3"), QStringLiteral("2")}));
    // Whole rows are compared, ids included, so a pattern's id must not depend on how the feed was
    // packed.
    EXPECT_EQ(listings[1], listings[0]);
    EXPECT_EQ(listings[2], listings[0]);
}

TEST(FeedLoader, AFeedThatCannotBeReadIsSaidOnce)
{
    QTemporaryDir dir;
    Files broken = feed();
    broken.erase(QStringLiteral("stops.txt"));
    ASSERT_TRUE(writeFolder(dir.path(), broken));
    const QString notZip = dir.filePath(QStringLiteral("x.zip"));
    ASSERT_TRUE(QFile(notZip).open(QIODevice::WriteOnly));
    const QString garbageZip = dir.filePath(QStringLiteral("garbage.zip"));
    {
        QFile f(garbageZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QTemporaryDir withoutNames;
    Files nameless = feed();
    nameless[QStringLiteral("stops.txt")] = "stop_id,stop_lat\r\nS1,35.0\r\n";
    ASSERT_TRUE(writeFolder(withoutNames.path(), nameless));
    const QString noNames = withoutNames.path();
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {dir.path(), "のフィードにありません"},
        {dir.filePath(QStringLiteral("nothing")), "フォルダーも .zip ファイルもありません"},
        {notZip, ".zip として読めません"},
        {garbageZip, "ZIP 形式のファイルではありません"},
        {noNames, "stops.txt の 1 行目: 列「stop_name」がありません"},
    };
    for (const auto& c : cases) {
        FeedLoader loader;
        loader.start(c.path);
        const Outcome o = await(loader);
        EXPECT_EQ(o.reports, 1);
        EXPECT_FALSE(o.feed);
        EXPECT_TRUE(o.failure.contains(QString::fromUtf8(c.says))) << o.failure.toStdString();
        // Japanese only: no English words of the reader's or of libzip's.
        static const QRegularExpression english(QStringLiteral("\\b[A-Za-z]{3,} [a-z]{2,}\\b"));
        EXPECT_FALSE(o.failure.contains(english)) << o.failure.toStdString();
    }
}

// Every message of the feed reader in Japanese, the ids and names it quotes kept.
TEST(ImportNotices, TheReadersMessagesAreGivenInJapanese)
{
    const struct {
        const char* english;
        const char* japanese;
    } cases[] = {
        {"stops.txt: line 1: no header line", "stops.txt の 1 行目: 見出しの行がありません"},
        {"trips.txt: line 4: route_id \"R9\" is not in routes.txt",
            "trips.txt の 4 行目: route_id「R9」が routes.txt にありません"},
        {"stops.txt: line 7: stop_id \"S1\" appears twice",
            "stops.txt の 7 行目: stop_id「S1」が二度出てきます"},
        {"stop_times.txt: line 2: quoted field is not closed",
            "stop_times.txt の 2 行目: 引用符で始まる欄が閉じていません"},
        {"routes.txt: missing from the feed in inner/", "routes.txt: inner/ のフィードにありません"},
        {"fare_attributes.txt: line 3: price \"abc\" is not a number",
            "fare_attributes.txt の 3 行目: 運賃「abc」が数ではありません"},
        {"stop_times.txt: pattern P1 has only 1 stop; a route needs two or more",
            "stop_times.txt: パターン P1 の停留所は 1 つだけです。系統には二つ以上要ります"},
        {"stops.txt: line 5: 2 name(s) with line breaks, tabs or other control characters are taken with a "
         "space for each line break or tab and without the others",
            "stops.txt の 5 行目: 改行やタブなどの制御文字を含む名前が 2 "
            "件あります。改行とタブは空白に置き換え、ほかの制御文字は除いて取り込みます"},
        {"something new", "something new"}, // unknown: kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(japaneseFeedText(QString::fromUtf8(c.english)), QString::fromUtf8(c.japanese)) << c.english;
    EXPECT_EQ(japaneseZipText(QStringLiteral("Not a zip archive")),
        QStringLiteral("ZIP 形式のファイルではありません"));
    EXPECT_EQ(japaneseZipText(QStringLiteral("Read error: Input/output error")),
        QStringLiteral("読み込みに失敗しました"));
}

TEST(FeedLoader, ACancelEndsTheReadingOfABigFeed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFolder(dir.path(), bigFeed(8)));
    FeedLoader loader;
    // Cancelled at once, before the thread has opened a file.
    loader.start(dir.path());
    EXPECT_TRUE(loader.running());
    loader.cancel();
    const Outcome early = await(loader);
    EXPECT_EQ(early.reports, 1);
    EXPECT_TRUE(early.cancelled);
    EXPECT_FALSE(early.feed);

    // Cancelled in the middle of stop_times.txt.
    loader.start(dir.path());
    QElapsedTimer clock;
    clock.start();
    while (loader.running() && clock.elapsed() < 60000
        && !(loader.progress().file == QStringLiteral("stop_times.txt") && loader.progress().bytes > 0))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(loader.running()) << "the feed was read before the cancel";
    // Where in stop_times.txt the reader is by now is up to the scheduler (on a loaded machine it
    // may have read the file to its end and be building the patterns): the cancel ends it either way.
    EXPECT_LE(loader.progress().bytes, loader.progress().size);
    loader.cancel();
    const Outcome o = await(loader);
    EXPECT_EQ(o.reports, 1);
    EXPECT_TRUE(o.cancelled);
    EXPECT_FALSE(o.feed);
    EXPECT_FALSE(loader.running());

    // The same loader reads it whole afterwards, and tells how far it got: a file of a folder
    // with its size.
    loader.start(dir.path());
    const Outcome whole = await(loader);
    ASSERT_TRUE(whole.feed) << whole.failure.toStdString();
    EXPECT_EQ(whole.feed->patterns.size(), 2U);
    const FeedLoader::Progress p = loader.progress();
    EXPECT_FALSE(p.file.isEmpty());
    EXPECT_GT(p.size, 0);
    EXPECT_EQ(p.bytes, p.size);
}

TEST(FeedLoader, ANewReadingDropsTheOneBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFolder(dir.path(), bigFeed(8)));
    const QString small = dir.filePath(QStringLiteral("small.zip"));
    ASSERT_TRUE(writeZip(small, feed()));
    FeedLoader loader;
    loader.start(dir.path());
    // Started while the first reading may still be going. The first one must not report at all,
    // neither as loaded nor as cancelled, or the count below would be 2.
    loader.start(small);
    const Outcome o = await(loader);
    EXPECT_EQ(o.reports, 1);
    ASSERT_TRUE(o.feed);
    // One trip on the loop and two on the airport line make 3, which marks the result as the small
    // feed and not the big one.
    EXPECT_EQ(o.feed->patterns.front().trips + o.feed->patterns.back().trips, 3);
    // Inside an archive the size is not known beforehand.
    EXPECT_EQ(loader.progress().size, 0);
}

// A pipe where a file of the feed is, or as the feed itself: refused at once with the file's
// name, never waited on; a cancel ends the reading for the window at once; a new reading started
// right after never waits for the one before.
TEST(FeedLoader, APipeIsRefusedAndNothingWaitsOnIt)
{
    struct Case {
        const char* what;
        const char* pipe; // in the feed folder
        bool asFeed; // the pipe is the path given
    };
    const Case cases[] = {
        {"stop_times.txt", "stop_times.txt", false},
        {"stops.txt", "stops.txt", false},
        {"the feed's .zip", "feed.zip", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(writeFolder(dir.path(), feed()));
        const QString pipe = dir.filePath(QString::fromLatin1(c.pipe));
        QFile::remove(pipe);
        ASSERT_TRUE(fifo::make(pipe));
        const QString path = c.asFeed ? pipe : dir.path();
        const QString good = dir.filePath(QStringLiteral("good.zip"));
        ASSERT_TRUE(writeZip(good, feed()));
        // The events run here; the pipe is let go from a thread of the guard only when something
        // waited on it.
        Outcome refused, cancelledOne, restarted;
        const bool waited = !fifo::releasedUnlessDone(pipe, [&] {
            // One loader each, as await() connects to the loader it is given.
            FeedLoader first, second, third;
            first.start(path);
            refused = await(first);
            // Cancelled straight after the start: over for the window at once.
            second.start(path);
            second.cancel();
            EXPECT_FALSE(second.running());
            cancelledOne = await(second);
            // Started again: the new reading never waits for the one before.
            third.start(path);
            third.start(good);
            restarted = await(third);
        });
        ASSERT_FALSE(waited) << "something waited on the pipe";
        EXPECT_EQ(refused.reports, 1);
        EXPECT_FALSE(refused.feed);
        EXPECT_TRUE(refused.failure.contains(QString::fromLatin1(c.pipe))) << refused.failure.toStdString();
        EXPECT_EQ(cancelledOne.reports, 1);
        EXPECT_TRUE(cancelledOne.cancelled);
        EXPECT_EQ(restarted.reports, 1);
        EXPECT_TRUE(restarted.feed) << restarted.failure.toStdString();
    }
}

class RouteImportTest : public ::testing::Test {
protected:
    // Prepares an import in memory for the tests to write: the feed is loaded from the fixture's
    // files without touching the disk, and its last pattern is imported with the default options.
    // The two folders are made first because a write into a folder that doesn't exist is refused.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("tape")));
        gtfs::FeedError error;
        m_feed = gtfs::loadFeed(feed(), error);
        ASSERT_TRUE(m_feed) << error.text().toStdString();
        m_import = gtfs::importPattern(*m_feed, m_feed->patterns.back(), gtfs::ImportOptions {}, error);
        ASSERT_TRUE(m_import);
    }
    QString fares() const { return m_dir.filePath(QStringLiteral("fares")); }
    QString tape() const { return m_dir.filePath(QStringLiteral("tape")); }

    QTemporaryDir m_dir;
    std::optional<gtfs::Feed> m_feed;
    std::optional<gtfs::Import> m_import;
};

TEST_F(RouteImportTest, WritesBothFilesAsTheProgramsReadersReadThem)
{
    QString error;
    // Leading zeros are dropped before the names are formed, so "007" becomes route 7 with 7.hy3
    // and 7tp.csv.
    const auto route = RouteImport::write(*m_import, QStringLiteral("007"), fares(), tape(), error);
    ASSERT_TRUE(route) << error.toStdString();
    EXPECT_EQ(route->number, QStringLiteral("7"));
    EXPECT_EQ(route->farePath, fares() + QStringLiteral("/7.hy3"));
    EXPECT_EQ(route->announcementPath, tape() + QStringLiteral("/7tp.csv"));
    const FareFileContents c = readFareRecords(route->farePath);
    ASSERT_TRUE(c.result.loaded());
    EXPECT_EQ(c.records, m_import->rows);
    FareTable table;
    // Reads the file a second way, from the folder and the route number alone. This fails if the
    // name written isn't the one the program looks for.
    EXPECT_TRUE(readFareFile(FareOperation::withSeparator(fares()), route->number, 1, table).loaded());
    const AnnouncementLoad a = readAnnouncementFile(route->announcementPath);
    EXPECT_EQ(a.outcome, AnnouncementLoad::Outcome::Ok);
    QFile written(route->announcementPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Byte for byte what the import prepared; the writer adds and converts nothing.
    EXPECT_EQ(written.readAll(), m_import->announcementFile);
}

TEST_F(RouteImportTest, NothingIsWrittenWhereTheRouteCannotGo)
{
    // One thing is wrong in each row: no digits, six digits, a letter, a fare folder that isn't
    // set, an announcement folder that doesn't exist.
    const struct {
        QString number, fares, tape;
        const char* says;
    } cases[] = {
        {QStringLiteral(""), fares(), tape(), "系統番号は 1 から 5 桁の数字です"},
        {QStringLiteral("123456"), fares(), tape(), "系統番号は 1 から 5 桁の数字です"},
        {QStringLiteral("3a"), fares(), tape(), "系統番号は 1 から 5 桁の数字です"},
        {QStringLiteral("3"), QString(), tape(), "運賃データのフォルダーが設定されていません"},
        {QStringLiteral("3"), fares(), m_dir.filePath(QStringLiteral("none")), "放送用データのフォルダー"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(RouteImport::write(*m_import, c.number, c.fares, c.tape, error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
    }
    // The last case has a good number and a good fare folder. Its fare file must still not appear,
    // so both folders have to be checked before the first file is written.
    EXPECT_TRUE(QDir(fares()).isEmpty());
    EXPECT_TRUE(QDir(tape()).isEmpty());
}

TEST_F(RouteImportTest, AFailedSecondFileLeavesTheFirstAsItWas)
{
    const QByteArray before("previous fare file");
    {
        // The inner scope closes the file, so its bytes are on the disk before the write under
        // test.
        QFile f(fares() + QStringLiteral("/3.hy3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // A folder where the announcement file goes: it cannot be replaced.
    ASSERT_TRUE(QDir(tape()).mkdir(QStringLiteral("3tp.csv")));
    QString error;
    // The fare file could be replaced but its partner can't, so the pair has to fail as one. A new
    // fare file beside old announcements would be a mismatched route.
    EXPECT_FALSE(RouteImport::write(*m_import, QStringLiteral("3"), fares(), tape(), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("書き込めませんでした: "))) << error.toStdString();
    QFile f(fares() + QStringLiteral("/3.hy3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Also shows that no temporary or backup file is left beside the old one.
    EXPECT_EQ(QDir(fares()).entryList(QDir::Files), QStringList {QStringLiteral("3.hy3")});
}

// The disk fills while the two files are written (full from the start, or with room for the
// fare file only): both old files stay byte for byte, and the window is told why.
TEST_F(RouteImportTest, ADiskThatFillsKeepsBothOldFiles)
{
    for (const qint64 freePages : {0, 1}) {
        SCOPED_TRACE(testing::Message() << freePages << " pages free");
        SmallDisk disk(64);
        SKIP_WITHOUT_MOUNT(disk);
        ASSERT_TRUE(QDir(disk.path()).mkdir(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(disk.path()).mkdir(QStringLiteral("tape")));
        const QString fareFile = disk.path(QStringLiteral("fares/12.hy3"));
        const QString tapeFile = disk.path(QStringLiteral("tape/12tp.csv"));
        const QByteArray oldFares(6622, 'f'), oldTape(300, 't');
        for (const auto& [path, bytes] : {std::pair {fareFile, oldFares}, std::pair {tapeFile, oldTape}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        ASSERT_TRUE(disk.fillLeavingPages(freePages));
        QString error;
        EXPECT_FALSE(RouteImport::write(*m_import, QStringLiteral("12"), disk.path(QStringLiteral("fares")),
            disk.path(QStringLiteral("tape")), error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("書き込めませんでした: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(fileerrors::textOf(ENOSPC))) << error.toStdString();
        for (const auto& [path, bytes] : {std::pair {fareFile, oldFares}, std::pair {tapeFile, oldTape}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes) << path.toStdString();
        }
    }
}

// A named pipe where the fare file goes (the overwrite question was answered はい): refused at
// once, never opened, so neither the board nor the console waits on it.
TEST_F(RouteImportTest, APipeWhereAFileGoesIsRefusedWithoutWaiting)
{
    const QString pipe = fares() + QStringLiteral("/12.hy3");
    ASSERT_TRUE(fifo::make(pipe));
    QString error;
    bool written = true;
    EXPECT_TRUE(fifo::endsInTime(pipe, [&] {
        written = RouteImport::write(*m_import, QStringLiteral("12"), fares(), tape(), error).has_value();
    }));
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(regularfile::notAFileText())) << error.toStdString();
    EXPECT_FALSE(regularfile::isRegularFile(pipe));
    EXPECT_TRUE(QDir(tape()).isEmpty());
}

// The announcement file cannot take its place after the fare file has: the fare file is put
// back as it was, by the same rule as the editor's save.
TEST_F(RouteImportTest, WhenTheSecondFileCannotBeReplacedTheFirstIsPutBack)
{
    const QByteArray before("previous fare file");
    const QString fareFile = fares() + QStringLiteral("/3.hy3");
    const QString tapeFile = tape() + QStringLiteral("/3tp.csv");
    for (const auto& [path, bytes] :
        {std::pair {fareFile, before}, std::pair {tapeFile, QByteArray("old tape")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    UnreplaceableFile stuck(tapeFile);
    SKIP_WITHOUT_MOUNT(stuck);
    QString error;
    EXPECT_FALSE(RouteImport::write(*m_import, QStringLiteral("3"), fares(), tape(), error));
    EXPECT_TRUE(error.contains(tapeFile)) << error.toStdString();
    QFile f(fareFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(fares()).entryList(QDir::Files), QStringList {QStringLiteral("3.hy3")});
}

} // namespace

namespace {

// Loads the files and imports the first pattern of the route. The result is used after the feed
// has gone, for the feed lives only as long as this call.
std::optional<gtfs::Import> importOf(const Files& files, const char* route, gtfs::ImportOptions options = {})
{
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(files, error);
    // ASSERT needs a function that returns void, so the failure is recorded here and the next line
    // leaves by hand.
    EXPECT_TRUE(feed) << error.text().toStdString();
    if (!feed) return std::nullopt;
    for (const gtfs::Pattern& p : feed->patterns)
        if (p.routeId == QLatin1String(route)) return gtfs::importPattern(*feed, p, options, error);
    ADD_FAILURE() << "no pattern of " << route;
    return std::nullopt;
}

TEST(ImportNotices, EachWarningOfTheImportIsSaidInJapaneseWithItsParts)
{
    // The airport line with one price everywhere and a rule for every pair of zones.
    Files flat = feed();
    // The K line costs 200 everywhere, because its rule names neither origin nor destination and
    // so fits any pair of zones. No cell is empty, but tickets by zone still run up to 2 without
    // changing a price, and that brings on the flat-fare notice.
    flat[QStringLiteral("fare_attributes.txt")] = "fare_id,price,currency_type,payment_method,transfers\n"
                                                  "L11,210,JPY,0,0\nL11B,360,JPY,0,0\nL12,250,JPY,0,0\n"
                                                  "L22,180,JPY,0,0\nK,200,JPY,0,0\n";
    flat[QStringLiteral("fare_rules.txt")]
        = "fare_id,route_id,origin_id,destination_id\n"
          "L11,L,Z1,Z1\nL11B,L,Z1,Z1\nL12,L,Z1,Z2\nL22,L,Z2,Z2\nL12,L,Z2,Z1\n"
          "K,K,,\n";
    gtfs::ImportOptions high;
    high.ambiguousFare = gtfs::AmbiguousFare::High;
    const struct {
        Files files;
        const char* route;
        gtfs::ImportOptions options;
        gtfs::ImportNotice::Kind kind;
        const char* text;
    } cases[] = {
        {feed(), "L", {}, gtfs::ImportNotice::Kind::AmbiguousFare,
            "区域 Z1 から区域 Z1 の運賃がフィードに 210、360 とあります（同じ区域を二度通る循環系統？）。"
            "安い方の 210 円を 駅前 → 駅前、駅前 → 本町、駅前 → 駅前 に書きます（高い方を選ぶと 360 円）。"},
        {feed(), "L", high, gtfs::ImportNotice::Kind::AmbiguousFare,
            "区域 Z1 から区域 Z1 の運賃がフィードに 210、360 とあります（同じ区域を二度通る循環系統？）。"
            "高い方の 360 円を 駅前 → 駅前、駅前 → 本町、駅前 → 駅前 に書きます（安い方を選ぶと 210 円）。"},
        {feed(), "K", {}, gtfs::ImportNotice::Kind::EmptyCells,
            "フィードに運賃のない区間は 0 を書きます（その運賃窓は消えたままです）: 空港（整理券 1）"},
        {flat, "K", {}, gtfs::ImportNotice::Kind::FlatFareZoneTickets,
            "運賃はどこも 200 円ですが、区域ごとに整理券番号が 2 まで出ます。"
            "整理券の発行を「始発で一度だけ」にすると、整理券は始発の一つだけになります。"},
    };
    for (const auto& c : cases) {
        const auto im = importOf(c.files, c.route, c.options);
        ASSERT_TRUE(im);
        // Exactly one, so a case also fails when its feed sets off a second notice it wasn't meant
        // to.
        ASSERT_EQ(im->notices.size(), 1U) << c.text;
        // Each notice is one of the warnings faredata prints.
        EXPECT_EQ(im->warnings.size(), 1);
        EXPECT_EQ(im->notices[0].kind, c.kind) << c.text;
        // Has to match the option the import was made with: it decides which of 210 and 360 the
        // text calls written and which it offers as the alternative.
        const bool isHigh = c.options.ambiguousFare == gtfs::AmbiguousFare::High;
        EXPECT_EQ(noticeTexts(*im, isHigh), QStringList {QString::fromUtf8(c.text)});
    }
}

TEST(ImportNotices, ManyCellsAreNamedUpToTheLimitAndCounted)
{
    // Built by hand to fix the wording whatever the limit is. The two lists run side by side, 甲
    // with ticket 1 and 乙 with ticket 2, and moreCells counts those not named, here 7.
    gtfs::ImportNotice n;
    n.kind = gtfs::ImportNotice::Kind::EmptyCells;
    n.cells = {QStringLiteral("甲"), QStringLiteral("乙")};
    n.cellTickets = {1, 2};
    n.moreCells = 7;
    EXPECT_EQ(noticeText(n, false),
        QStringLiteral("フィードに運賃のない区間は 0 を書きます（その運賃窓は消えたままです）: "
                       "甲（整理券 1）、乙（整理券 2）、ほか 7 か所"));
    // A real import names at most the limit.
    Files files = feed();
    // Leaves the K line a fare within Z1 only, so its journeys to other zones have none and their
    // cells stay empty.
    files[QStringLiteral("fare_rules.txt")] = "fare_id,route_id,origin_id,destination_id\nK11,K,Z1,Z1\n";
    const auto im = importOf(files, "K");
    ASSERT_TRUE(im);
    ASSERT_EQ(im->notices.size(), 1U);
    // Cells named and cells merely counted must add up to the total, so none is lost or counted
    // twice at the limit.
    EXPECT_EQ(im->notices[0].cells.size() + im->notices[0].moreCells, im->emptyCells);
    EXPECT_LE(im->notices[0].cells.size(), gtfs::ImportNotice::kShownCells);
}

} // namespace

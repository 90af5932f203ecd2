// A route's files as the editor opens and saves them, checked against bytes the tests build
// themselves (Hy3Builder) and against the board's own readers.
#include "editor/RouteFiles.h"

#include "fare/FareFile.h"
#include "platform/Cp932.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/Hy3Builder.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>

namespace {

// Gives each test its own temporary folder with separate fare and voice folders. GoogleTest builds
// a new fixture object per test, so no files carry over, and QTemporaryDir deletes the folder when
// the object goes.
class RouteFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    routefiles::Folders folders;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("voice")));
        // One folder is given without a trailing slash and the other with one, so the tests that
        // use both cover either form of path.
        folders = {dir.filePath(QStringLiteral("fares")), dir.filePath(QStringLiteral("voice")) + u'/'};
    }
    QString fares(const QString& name) const { return dir.filePath(QStringLiteral("fares/") + name); }
    QString voice(const QString& name) const { return dir.filePath(QStringLiteral("voice/") + name); }

    // Every file under the folder with its bytes.
    std::map<QString, QByteArray> disk() const
    {
        // Keys are relative, such as "fares/12.hy3". Comparing two of these maps shows a changed,
        // added or removed file at once, which is how the tests prove that a refused save or open
        // left the folders alone.
        std::map<QString, QByteArray> files;
        for (const QString& sub : {QStringLiteral("fares"), QStringLiteral("voice")}) {
            const QDir d(dir.filePath(sub));
            // Hidden entries are listed too, so a temporary file left behind under a dot name
            // would also break a comparison.
            for (const QString& name : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                QFile f(d.filePath(name));
                // Constructing the QFile opens nothing, so its name can be checked first.
                // Subfolders are marked and not entered.
                if (QFileInfo(f.fileName()).isDir())
                    files[sub + u'/' + name] = "<dir>";
                else if (!regularfile::isRegularFile(f.fileName())) // never opened: a pipe would wait
                    files[sub + u'/' + name] = "<not a file>";
                else
                    files[sub + u'/' + name]
                        = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
            }
        }
        return files;
    }

    // Three stops with tickets 1 to 3 and two announcement lines. Stop i has i fares falling by 10
    // to 100: stop 3 holds 120, 110, 100 and stop 1 just 100. Each call returns a fresh copy that
    // a test may alter.
    static RouteData sample()
    {
        RouteData d;
        for (int i = 1; i <= 3; ++i) {
            FareRow r;
            r.stopName = QStringList {
                QStringLiteral("駅前"), QStringLiteral("本町二丁目"), QStringLiteral("Ａ病院")}[i - 1];
            r.ticketNumber = qint16(i);
            for (int k = 1; k <= i; ++k)
                r.setFare(k, qint16(100 + 10 * (i - k)));
            d.stops.push_back(r);
        }
        d.lines = {
            {QStringLiteral("次は、本町二丁目です。"), 1, 1}, {QStringLiteral("終点、Ａ病院です。"), 1, 2}};
        return d;
    }
};

} // namespace

// Compares the saved bytes with ones built separately, then reads them back through both the
// editor and the board's reader. A round trip alone would miss a mistake made the same way in
// writing and reading.
TEST_F(RouteFilesTest, SavesBothFilesInTheBoardsFormsAndOpensThemAgain)
{
    const RouteData data = sample();
    const routefiles::Saved saved = routefiles::save(folders, 12, data);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();

    std::vector<Hy3Record> records;
    for (const FareRow& r : data.stops) {
        // The file stores as many fares per stop as the highest ticket needs, here three, not all
        // the positions in memory. Stop 1 is therefore written as 100, 0, 0.
        std::vector<qint16> f(r.fares.begin(), r.fares.begin() + 3);
        // The encoded name is dereferenced unchecked, which relies on the sample names having a
        // CP932 form.
        records.push_back({*cp932::encode(r.stopName), r.ticketNumber, f});
    }
    // The announcement file has no header row: each line is the text and its two numbers, ended by
    // CRLF, in CP932.
    const std::map<QString, QByteArray> expected {
        {QStringLiteral("fares/12.hy3"), hy3Bytes(records)},
        {QStringLiteral("voice/12tp.csv"),
            *cp932::encode(QStringLiteral("次は、本町二丁目です。,1,1\r\n終点、Ａ病院です。,1,2\r\n"))},
    };
    // The whole map is compared, so an extra file beside these two would fail as well.
    EXPECT_EQ(disk(), expected);

    const routefiles::Opened opened = routefiles::open(folders, 12);
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    EXPECT_EQ(opened.data, data);
    // The board reads the same route.
    FareTable table;
    EXPECT_TRUE(readFareFile(folders.fares + u'/', QStringLiteral("12"), 2, table).loaded());
    // Table rows count from 1, so row 3 is the stop at index 2.
    EXPECT_EQ(table.row(3), data.stops[2]);
}

// A missing fare file is no error: the route opens empty and fareFileFound tells the two
// situations apart. Saving needs at least one stop, and without lines it creates just the fare
// file.
TEST_F(RouteFilesTest, ARouteWithoutFilesOpensEmptyAndSavesNoEmptyAnnouncementFile)
{
    const routefiles::Opened opened = routefiles::open(folders, 7);
    ASSERT_TRUE(opened.ok);
    EXPECT_FALSE(opened.fareFileFound);
    EXPECT_EQ(opened.data, RouteData {});
    EXPECT_FALSE(routefiles::save(folders, 7, RouteData {}).ok); // no stops: nothing to write
    RouteData data = sample();
    data.lines.clear();
    ASSERT_TRUE(routefiles::save(folders, 7, data).ok);
    EXPECT_TRUE(QFile::exists(fares(QStringLiteral("7.hy3"))));
    EXPECT_FALSE(QFile::exists(voice(QStringLiteral("7tp.csv"))));
}

TEST_F(RouteFilesTest, AFileNamedInAnotherCaseIsTheOneOpenedAndSaved)
{
    ASSERT_TRUE(writeBytes(fares(QStringLiteral("5.HY3")), hy3Bytes(plainRecords(2))));
    ASSERT_TRUE(writeBytes(voice(QStringLiteral("5Tp.csv")), "one,0,0\r\n"));
    const routefiles::Opened opened = routefiles::open(folders, 5);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.data.stops.size(), 2u);
    // The save must write to the names found on disk. On a file system that tells case apart,
    // writing 5.hy3 would leave two fare files for one route; the count of two files rules that
    // out.
    ASSERT_TRUE(routefiles::save(folders, 5, sample()).ok);
    EXPECT_EQ(disk().size(), 2u);
    // Three records where there were two show that the old file really was replaced.
    EXPECT_EQ(readFareRecords(fares(QStringLiteral("5.HY3"))).records.size(), 3u);
}

// Each case plants one bad file and expects open to fail with the particular reason and the route
// number in its message. A bad announcement file fails the whole open even when the fare file is
// good.
TEST_F(RouteFilesTest, DamagedOrForeignFilesAreRefusedWithAMessageAndNothingIsWritten)
{
    QByteArray cut = hy3Bytes(plainRecords(3));
    cut.chop(5);
    // In CP932 0x81 starts a two-byte character, and 0x20 cannot be its second byte, so this name
    // has no valid reading.
    QByteArray badName = hy3Bytes({{QByteArray("\x81\x20", 2), 1, {100}}, {"B", 2, {}}});
    struct Case {
        const char* what;
        QByteArray hy3; // empty: no fare file
        QByteArray csv; // empty: no announcement file
        QString said;
    };
    // The picture bytes contain zeros, so their length of 16 is passed explicitly; otherwise the
    // array would end at the first zero. Line numbers in messages count from 1: "two,x,0" follows
    // a good row and is reported as 第2行.
    const Case cases[] = {
        {"cut short", cut, {}, QStringLiteral("途中で切れています")},
        {"trailing bytes", hy3Bytes(plainRecords(2)) + "junk", {}, QStringLiteral("余分なデータ")},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {},
            QStringLiteral("運賃データ(*.hy3)ではない")},
        {"a negative count", hy3Bytes({}, -3), {}, QStringLiteral("0～301 の外")},
        {"not Shift_JIS", badName, {}, QStringLiteral("Shift_JIS として読めません")},
        {"a flag that is not a number", hy3Bytes(plainRecords(2)), "one,0,0\r\ntwo,x,0\r\n",
            QStringLiteral("第2行")},
        {"a cut row", hy3Bytes(plainRecords(2)), "one,0", QStringLiteral("第1行")},
    };
    for (const Case& c : cases) {
        // Both files go before each case, or a bad file from an earlier one could cause the
        // failure.
        for (const QString& f : {fares(QStringLiteral("9.hy3")), voice(QStringLiteral("9tp.csv"))})
            QFile::remove(f);
        // An empty array means that the file is absent, not that it is empty, so nothing is
        // written for it.
        if (!c.hy3.isEmpty()) {
            ASSERT_TRUE(writeBytes(fares(QStringLiteral("9.hy3")), c.hy3));
        }
        if (!c.csv.isEmpty()) {
            ASSERT_TRUE(writeBytes(voice(QStringLiteral("9tp.csv")), c.csv));
        }
        // Taken after the bad files are in place, so the later comparison shows whether open
        // itself changed anything.
        const auto before = disk();
        const routefiles::Opened opened = routefiles::open(folders, 9);
        EXPECT_FALSE(opened.ok) << c.what;
        EXPECT_TRUE(opened.message.contains(c.said)) << c.what << ": " << opened.message.toStdString();
        EXPECT_TRUE(opened.message.contains(QStringLiteral("9"))) << c.what;
        EXPECT_EQ(disk(), before) << c.what;
    }
}

// Three saves that must fail: a stop name with no CP932 form, a line break inside an announcement,
// and an announcement file that cannot be put in place. After each one the folders must match the
// earlier snapshot byte for byte.
TEST_F(RouteFilesTest, AnUnwritableNameOrAFailedWriteKeepsThePreviousFiles)
{
    ASSERT_TRUE(routefiles::save(folders, 3, sample()).ok);
    const auto before = disk();

    RouteData bad = sample();
    // The character U+1F68F does not exist in CP932. The stop is at index 1, and the message
    // counts from 1, hence 第2停留所.
    bad.stops[1].stopName = QStringLiteral("絵文字\U0001F68F");
    routefiles::Saved saved = routefiles::save(folders, 3, bad);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("第2停留所"))) << saved.message.toStdString();
    EXPECT_EQ(disk(), before);

    bad = sample();
    // Each announcement takes one line of the file, so a line break in the text is refused and not
    // written.
    bad.lines[0].speechText = QStringLiteral("改行\nあり");
    saved = routefiles::save(folders, 3, bad);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("第1行"))) << saved.message.toStdString();
    EXPECT_EQ(disk(), before);

    // The announcement file cannot be written (a folder stands in its place): the fare file,
    // written first to its temporary file, is not put in place either.
    RouteData changed = sample();
    // Route 4 starts with a copy of route 3's fare file. Without this new name the save would
    // produce the same bytes, and a fare file replaced too early would go unnoticed.
    changed.stops[0].stopName = QStringLiteral("新しい名前");
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("voice"))).mkdir(QStringLiteral("4tp.csv")));
    ASSERT_TRUE(QFile::copy(fares(QStringLiteral("3.hy3")), fares(QStringLiteral("4.hy3"))));
    const auto withFour = disk();
    saved = routefiles::save(folders, 4, changed);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("4tp.csv"))) << saved.message.toStdString();
    EXPECT_EQ(disk(), withFour);
}

// A disk that is full, or fills after the first of the two files: both old files are kept
// (not replaced by empty ones) and the editor says why instead of 保存しました.
TEST_F(RouteFilesTest, AFullDiskKeepsBothOldFilesAndSaysSo)
{
    // With 0 pages free there is no room for the first file; with 1 page the fare file fits and
    // the announcement file runs out of space. Each pass uses a new small disk.
    for (const qint64 freePages : {0, 1}) {
        SCOPED_TRACE(testing::Message() << freePages << " pages free");
        SmallDisk small(64);
        SKIP_WITHOUT_MOUNT(small);
        ASSERT_TRUE(QDir(small.path()).mkpath(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(small.path()).mkpath(QStringLiteral("voice")));
        const routefiles::Folders onDisk {
            small.path(QStringLiteral("fares")), small.path(QStringLiteral("voice"))};
        ASSERT_TRUE(routefiles::save(onDisk, 3, sample()).ok);
        // A file that cannot be opened gives "<missing>", so a lost file is not mistaken for an
        // empty one.
        const auto bytes = [&](const char* name) {
            QFile f(small.path(QString::fromLatin1(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        const QByteArray oldFares = bytes("fares/3.hy3"), oldLines = bytes("voice/3tp.csv");
        // If the old files were empty, the comparisons below would also pass for files that had
        // been emptied by the failed save.
        ASSERT_FALSE(oldFares.isEmpty());
        ASSERT_FALSE(oldLines.isEmpty());

        RouteData changed = sample();
        changed.stops[0].stopName = QStringLiteral("新しい名前");
        // Each ア takes two bytes in CP932, so the text alone needs more than 3000 bytes.
        changed.lines[0].speechText = QStringLiteral("次は、新しい名前です。") + QString(1500, u'ア');
        // The disk is filled after the first save, because the old files have to be there before
        // space runs out.
        ASSERT_TRUE(small.fillLeavingPages(freePages));
        const routefiles::Saved saved = routefiles::save(onDisk, 3, changed);
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.message.contains(fileerrors::textOf(ENOSPC))) << saved.message.toStdString();
        EXPECT_TRUE(saved.message.contains(QStringLiteral("元のファイルはそのままです。")));
        EXPECT_EQ(bytes("fares/3.hy3"), oldFares);
        EXPECT_EQ(bytes("voice/3tp.csv"), oldLines);
        // The listing must hold just the old file, so a half-written one under another visible
        // name fails here.
        EXPECT_EQ(QDir(small.path(QStringLiteral("fares"))).entryList(QDir::Files),
            QStringList {QStringLiteral("3.hy3")});
        EXPECT_EQ(QDir(small.path(QStringLiteral("voice"))).entryList(QDir::Files),
            QStringList {QStringLiteral("3tp.csv")});
    }
}

// A named pipe under either name is refused without being opened (opening it for writing would
// wait for a reader for good), and the other file is left as it was.
TEST_F(RouteFilesTest, APipeUnderAFileNameIsRefusedWithoutWaiting)
{
    ASSERT_TRUE(routefiles::save(folders, 3, sample()).ok);
    // The first pass has the pipe as fare file beside a regular announcement file; the second has
    // it as announcement file with no fare file at all. There the comparison with the snapshot
    // would show a fare file put in place before the refusal.
    for (const QString& pipe : {fares(QStringLiteral("5.hy3")), voice(QStringLiteral("5tp.csv"))}) {
        SCOPED_TRACE(pipe.toStdString());
        // QFile::copy does not overwrite, so files from the previous pass must be gone before the
        // copy below. The pipe then takes the place of one of the two names.
        QFile::remove(fares(QStringLiteral("5.hy3")));
        QFile::remove(voice(QStringLiteral("5tp.csv")));
        ASSERT_TRUE(QFile::copy(voice(QStringLiteral("3tp.csv")), voice(QStringLiteral("5tp.csv"))));
        QFile::remove(pipe);
        ASSERT_TRUE(fifo::make(pipe));
        const auto before = disk();
        routefiles::Saved saved;
        // The save runs under a time limit, so that a save waiting on the pipe is reported as a
        // failure. Its result comes back through the captured variable.
        EXPECT_TRUE(fifo::endsInTime(pipe, [&] { saved = routefiles::save(folders, 5, sample()); }));
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.message.contains(regularfile::notAFileText())) << saved.message.toStdString();
        EXPECT_EQ(disk(), before);
        QFile::remove(pipe);
    }
}

// The CSV carries the stops alone, not the announcement lines, and they must come back equal to
// what went out.
TEST_F(RouteFilesTest, TheFaredataCsvGoesOutAndComesBack)
{
    const QString csv = dir.filePath(QStringLiteral("route.csv"));
    QString message;
    ASSERT_TRUE(routefiles::exportCsv(csv, sample().stops, &message)) << message.toStdString();
    const std::optional<std::vector<FareRow>> stops = routefiles::importCsv(csv, &message);
    ASSERT_TRUE(stops) << message.toStdString();
    EXPECT_EQ(*stops, sample().stops);

    ASSERT_TRUE(writeBytes(csv, "name,ticket,1\r\n駅前,1,abc\r\n"));
    EXPECT_FALSE(routefiles::importCsv(csv, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("2行目・3列目"))) << message.toStdString();
}

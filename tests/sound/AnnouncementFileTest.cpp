// The announcement file reader: fields, quoting, numbers and the failures that stop a load.
#include "sound/AnnouncementFile.h"
#include "platform/Cp932.h"
#include "tests/support/Fifo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Announcement files are CP932, so test text passes through here before it is parsed or written.
// The result of encode is unwrapped unchecked, so give it only characters that CP932 can hold.
QByteArray sjis(const QString& text)
{
    return cp932::encode(text).value();
}

// Builds an expected row for a whole-row comparison. fromUtf16 gets no length and reads up to the
// terminating null, which a u"" literal supplies.
AnnouncementRow row(const char16_t* text, qint16 step, qint16 chime)
{
    return AnnouncementRow {QString::fromUtf16(text), step, chime};
}

TEST(AnnouncementFileTest, ReadsRowsOfThreeFields)
{
    // The flags of the third row are the two ends of qint16, -32768 and 32767. The failure cases
    // further down go one step past each end.
    const QByteArray bytes = sjis(QStringLiteral("\"つぎは、市役所前です。\",1,2\r\n"
                                                 "  このバスは 駅前行きです  ,  0,  3\r\n"
                                                 "\"終点、\"\"駅前\",-32768,32767\r\n"));
    const AnnouncementLoad load = parseAnnouncementFile(bytes);
    ASSERT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    EXPECT_EQ(load.count, 3);
    EXPECT_EQ(load.pos, 3);
    // This has to be an ASSERT: with fewer than three rows, the indexing below would run out of
    // range.
    ASSERT_EQ(load.rows.size(), 3);
    EXPECT_EQ(load.rows[0], row(u"つぎは、市役所前です。", 1, 2)); // the quotes allow the comma
    EXPECT_EQ(load.rows[1], row(u"このバスは 駅前行きです", 0, 3)); // leading and trailing blanks go
    // The text ends at the next quote; what follows it up to the comma is dropped.
    EXPECT_EQ(load.rows[2], row(u"終点、", -32768, 32767));
}

TEST(AnnouncementFileTest, LineEndsAndTheLastLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // Number of lines in the bytes, which also sets the size of rows. It can be larger than
        // the number of rows read: "a,1,1\r\n\r\n" has 2 lines and so 2 entries, but pos ends at
        // 1.
        qint32 count;
        qint32 rowsRead;
    };
    // CR, LF and CRLF each end one line, and a last line without an end still counts. Blank lines
    // add to count but are passed over when rows are read, so three lines with a blank one in the
    // middle give two rows.
    const Case cases[] = {
        {"empty file", "", 0, 0},
        {"no final line end", "a,1,1\r\nb,0,0", 2, 2},
        {"final line end", "a,1,1\r\nb,0,0\r\n", 2, 2},
        {"LF only", "a,1,1\nb,0,0\n", 2, 2},
        {"CR only", "a,1,1\rb,0,0\r", 2, 2},
        {"blank line at the end counts as a line", "a,1,1\r\n\r\n", 2, 1},
        {"blank line inside", "a,1,1\r\n\r\nb,0,0\r\n", 3, 2},
        {"empty flags are 0", "a,,\r\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnnouncementLoad load = parseAnnouncementFile(c.bytes);
        EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
        EXPECT_EQ(load.count, c.count);
        EXPECT_EQ(load.rows.size(), c.count);
        EXPECT_EQ(load.pos, c.rowsRead);
    }
}

TEST(AnnouncementFileTest, FailuresStopAtTheRowBeingRead)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        qint32 count;
        // One-based number of the row being read when the load failed. In each case here goodRows
        // is one less, because the rows before the failure have been read in full.
        qint32 failedAt;
        qint32 goodRows;
    };
    // Fields are taken one after another regardless of line ends. In "a,1\r\nb,0,0" the second
    // flag of row 1 is therefore read as "b", which is no number, and the failure falls in row 1.
    // In "a,1,1,b,1,1" the single line yields one entry, and the reader fails when it goes on to a
    // second row.
    const Case cases[] = {
        {"number too large", "a,1,1\r\nb,32768,0\r\nc,0,0\r\n", 3, 2, 1},
        {"number too small", "a,1,-32769\r\n", 1, 1, 0},
        {"file ends inside a row", "a,1,1\r\nb,1", 2, 2, 1},
        {"file ends after a comma", "a,1,1\r\nb,1,", 2, 2, 1},
        {"more rows than lines", "a,1,1,b,1,1\r\n", 1, 2, 1},
        {"flag not a number", "a,x,1\r\nb,0,0\r\n", 2, 1, 0},
        {"flag with a fraction", "a,1.5,1\r\n", 1, 1, 0},
        {"a short line borrows from the next", "a,1\r\nb,0,0\r\n", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnnouncementLoad load = parseAnnouncementFile(c.bytes);
        EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::Failed);
        EXPECT_EQ(load.count, c.count);
        EXPECT_EQ(load.rows.size(), c.count);
        // pos may lie beyond the end of rows: "more rows than lines" ends with pos 2 and a single
        // entry. Check it against the size before using it as an index.
        EXPECT_EQ(load.pos, c.failedAt);
        for (qint32 i = 0; i < c.goodRows; ++i)
            EXPECT_FALSE(load.rows[i].speechText.isEmpty());
    }
}

TEST(AnnouncementFileTest, FilesBeyondTheSizeLimitAreNotRead)
{
    QTemporaryDir dir;
    struct Case {
        qint64 size;
        AnnouncementLoad::Outcome outcome;
    };
    // The limit itself is still allowed; one byte more is refused before any row is produced.
    const Case cases[] = {
        {kMaxAnnouncementFileBytes - 1, AnnouncementLoad::Outcome::Ok},
        {kMaxAnnouncementFileBytes, AnnouncementLoad::Outcome::Ok},
        {kMaxAnnouncementFileBytes + 1, AnnouncementLoad::Outcome::NotOpened},
        {16 * kMaxAnnouncementFileBytes, AnnouncementLoad::Outcome::NotOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // One row, then blank lines up to the size: every line end counts as a line.
        QByteArray bytes("a,1,1\n");
        // The first row takes 6 bytes, so this brings the file to exactly c.size bytes.
        bytes.append(QByteArray(c.size - bytes.size(), '\n'));
        QFile f(dir.filePath(QStringLiteral("1tp.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes, so the reader sees the file at its full size.
        f.close();
        const AnnouncementLoad load = readAnnouncementFile(f.fileName());
        EXPECT_EQ(load.outcome, c.outcome);
        // The first line end belongs to the row and each remaining byte is a line of its own: 1 +
        // (size - 6) = size - 5. A file of 100 bytes would count 95 lines.
        if (c.outcome == AnnouncementLoad::Outcome::Ok)
            EXPECT_EQ(load.count, qint32(c.size - 5));
        else
            EXPECT_TRUE(load.rows.isEmpty());
    }
}

TEST(AnnouncementFileTest, ReadsFilesFromDisk)
{
    QTemporaryDir dir;
    // Nothing has been written to the folder yet, so this name does not exist; the same name is
    // read successfully further down.
    EXPECT_EQ(readAnnouncementFile(dir.filePath(QStringLiteral("12tp.csv"))).outcome,
        AnnouncementLoad::Outcome::NotOpened);
    EXPECT_EQ(readAnnouncementFile(dir.path()).outcome, AnnouncementLoad::Outcome::NotOpened); // a folder
    EXPECT_EQ(readAnnouncementFile(QString()).outcome, AnnouncementLoad::Outcome::NotOpened);

    QFile f(dir.filePath(QStringLiteral("12tp.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sjis(QStringLiteral("つぎは、駅前です。,1,1\r\n")));
    f.close();
    const AnnouncementLoad load = readAnnouncementFile(f.fileName());
    ASSERT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    ASSERT_EQ(load.count, 1);
    EXPECT_EQ(load.rows[0], row(u"つぎは、駅前です。", 1, 1)); // "、" is no field separator
}

TEST(AnnouncementFileTest, APipeOrADeviceIsNotOpenedAndNeverHangsTheRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("3tp.csv"));
    const QString device = dir.filePath(QStringLiteral("4tp.csv"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does so here.
    ASSERT_TRUE(fifo::make(pipe));
    // The device is reached through a link with an ordinary file name. Reading /dev/zero to its
    // end would never finish, so it has to be turned down by its kind and not by its name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& path : {pipe, device}) {
        AnnouncementLoad load;
        // Starts from the opposite of the expected outcome, so the check below passes only if the
        // read really returned and assigned its result.
        load.outcome = AnnouncementLoad::Outcome::Ok;
        EXPECT_TRUE(fifo::endsInTime(path, [&] { load = readAnnouncementFile(path); })) << path.toStdString();
        EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::NotOpened) << path.toStdString();
        EXPECT_EQ(load.count, 0);
    }
}

} // namespace

namespace {

// The demo data's announcement files load completely, one row per line.
TEST(AnnouncementFileTest, DemoAnnouncementFilesLoad)
{
    const QDir samples(QStringLiteral(FB_SAMPLE_TAPE_DIR));
    const QStringList files = samples.entryList({QStringLiteral("*tp.csv")}, QDir::Files);
    // The demo data may be absent from a checkout, so the test is then skipped instead of failing.
    if (files.isEmpty()) GTEST_SKIP() << "no demo announcement files in " << samples.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(samples.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Counts CRLF pairs only, so each demo file has to end its last line with one. A file
        // without it would load one row more than counted here.
        const qint32 lines = qint32(f.readAll().count("\r\n"));
        const AnnouncementLoad load = readAnnouncementFile(samples.filePath(name));
        EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
        EXPECT_EQ(load.count, lines);
        // pos equals the line count only when no line is blank, so this also keeps empty lines out
        // of the demo files.
        EXPECT_EQ(load.pos, lines);
        for (const AnnouncementRow& r : load.rows) {
            EXPECT_FALSE(r.speechText.isEmpty());
            // The replacement character appears where bytes could not be decoded, so this catches
            // demo files saved in another encoding.
            EXPECT_FALSE(r.speechText.contains(QChar::ReplacementCharacter));
        }
    }
}

} // namespace

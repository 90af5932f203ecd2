/*
 * Reads and writes .hy3 fare files as real files in a temporary folder, or in memory where no file
 * is needed. The reading tests build bytes with hy3Bytes, store them under a route's name and load
 * them into a shared table, then check the outcome, the message and the rows. A refused load must
 * leave that table as it was, so several tests fill it with previousRoute first. The writing tests
 * go the other way, from rows to bytes or a file, and read the result back to compare.
 */
#include "fare/FareFile.h"
#include "platform/Cp932.h"
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/Hy3Builder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder
// and a new table.
class FareFileTest : public ::testing::Test {
protected:
    // The folder goes in front of the file name without a separator being added, so it has to end
    // in one.
    QString folder() const { return m_dir.path() + u'/'; }
    void write(const QString& route, const QByteArray& bytes)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which runs on.
        ASSERT_TRUE(writeBytes(folder() + route + QStringLiteral(".hy3"), bytes));
    }
    FareFileResult read(const QString& route, int section)
    {
        return readFareFile(folder(), route, section, m_table);
    }

    QTemporaryDir m_dir;
    FareTable m_table;
};

// A table that a failed read must leave alone.
FareTable previousRoute()
{
    FareTable t;
    // Every field carries its row number, so a row that was cleared, shifted or overwritten no
    // longer equals a fresh copy. Fifty rows are more than the small files hold, which lets a load
    // show that it clears the rows behind its last record.
    for (int n = 1; n <= 50; ++n) {
        t.row(n).stopName = QStringLiteral("前") + QString::number(n);
        t.row(n).ticketNumber = qint16(n);
        t.row(n).fares.fill(qint16(n));
    }
    return t;
}

} // namespace

TEST_F(FareFileTest, OutcomesByCountAndSection)
{
    // The section must be smaller than the leading count: with 5 records section 4 loads and
    // section 5 does not, so a file of one record has no usable section. A negative count fails
    // the same comparison. At most 301 records are taken, and the last case shows that the limit
    // is judged from the count alone, with no record behind it. A file without bytes reads as
    // count 0.
    const struct {
        const char* what;
        QByteArray bytes;
        int section;
        FareFileOutcome want;
    } cases[] = {
        {"N 0 whatever follows", hy3Bytes(plainRecords(3), 0), 1, FareFileOutcome::Empty},
        {"no bytes at all", QByteArray(), 1, FareFileOutcome::Empty},
        {"N 5 section 4", hy3Bytes(plainRecords(5)), 4, FareFileOutcome::Loaded},
        {"N 5 section 5", hy3Bytes(plainRecords(5)), 5, FareFileOutcome::SectionTooLarge},
        {"N 1 section 1", hy3Bytes(plainRecords(1)), 1, FareFileOutcome::SectionTooLarge},
        {"N -1", hy3Bytes({}, -1), 1, FareFileOutcome::SectionTooLarge},
        {"N -32768", hy3Bytes({}, -32768), 1, FareFileOutcome::SectionTooLarge},
        {"N 301", hy3Bytes(plainRecords(301)), 300, FareFileOutcome::Loaded},
        {"N 302", hy3Bytes(plainRecords(302)), 1, FareFileOutcome::TooManyRecords},
        {"N 32767, no records", hy3Bytes({}, 32767), 300, FareFileOutcome::TooManyRecords},
    };
    for (const auto& c : cases) {
        write(QStringLiteral("7"), c.bytes);
        // The table is refilled for each case because a successful load before it has replaced the
        // contents.
        m_table = previousRoute();
        // Counted after the file is written, so a difference can come only from the read.
        const int fds = openFdCount();
        const FareFileResult r = read(QStringLiteral("7"), c.section);
        EXPECT_EQ(r.outcome, c.want) << c.what;
        EXPECT_EQ(openFdCount(), fds) << c.what << ": file left open";
        if (c.want != FareFileOutcome::Loaded) {
            EXPECT_EQ(m_table, previousRoute()) << c.what << ": table changed";
            EXPECT_FALSE(fareFileMessage(r).isEmpty()) << c.what;
        }
    }
}

TEST_F(FareFileTest, LoadFillsRowsAndEmptiesTheRest)
{
    std::vector<Hy3Record> rs = plainRecords(3);
    rs[0].name = cp932::encode(QStringLiteral("駅前～①㈱髙ｶﾅ")).value();
    rs[1].name.clear(); // L = 0: the ticket number follows the length at once
    rs[1].ticketNumber = 9;
    rs[2].fares = {-1, 0, 32767, -32768};
    // Slots 5 to 150 are filled with 5, so the last slot of a record is checked as well as the
    // first four, which hold the ends of the 16-bit range.
    rs[2].fares.resize(150, 5);
    write(QStringLiteral("12"), hy3Bytes(rs) + QByteArray(1000, '\xff')); // bytes behind N are ignored
    m_table = previousRoute();

    const FareFileResult r = read(QStringLiteral("12"), 1);
    ASSERT_EQ(r.outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(m_table.row(1).stopName, QStringLiteral("駅前～①㈱髙ｶﾅ"));
    // A plain record holds ten times its row plus the slot: row 1, slot 12 gives 22 and row 2,
    // slot 1 gives 21. The second value also shows that the empty name did not shift the fields
    // behind it.
    EXPECT_EQ(m_table.row(1).fare(12), 22);
    EXPECT_EQ(m_table.row(2).stopName, QString());
    EXPECT_EQ(m_table.row(2).ticketNumber, 9);
    EXPECT_EQ(m_table.row(2).fare(1), 21);
    EXPECT_EQ(m_table.row(3).fare(1), -1);
    EXPECT_EQ(m_table.row(3).fare(2), 0);
    EXPECT_EQ(m_table.row(3).fare(3), 32767);
    EXPECT_EQ(m_table.row(3).fare(4), -32768);
    EXPECT_EQ(m_table.row(3).fare(150), 5);
    // previousRoute had filled rows 4 to 50, so the load has to clear what it does not overwrite.
    for (int n = 4; n <= FareTable::kRows; ++n)
        ASSERT_TRUE(m_table.row(n).isEmpty()) << "row " << n;
}

TEST_F(FareFileTest, InvalidNameBytesDoNotStopTheLoad)
{
    std::vector<Hy3Record> rs = plainRecords(2);
    // Five bytes: one valid pair, a pair that stands for no character, and a lead byte with
    // nothing behind it. Each bad piece becomes one replacement character. The lone lead byte must
    // not take the next field's first byte as its partner, and record 2 shows that the reading
    // position stayed right.
    rs[0].name = QByteArray::fromHex("8ec5") + QByteArray::fromHex("85") + "@" + QByteArray::fromHex("81");
    write(QStringLiteral("3"), hy3Bytes(rs));
    ASSERT_EQ(read(QStringLiteral("3"), 1).outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(m_table.row(1).stopName,
        QStringLiteral("芝") + QChar(QChar::ReplacementCharacter) + QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(m_table.row(2).stopName, QStringLiteral("S2"));
}

// A file that ends early: what is there is read, the missing bytes count as zero.
TEST_F(FareFileTest, ShortFileReadsMissingFieldsAsEmptyAndZero)
{
    const QByteArray full = hy3Bytes(plainRecords(4));
    // Length, name, ticket number and 150 fares of two bytes each: 306 bytes. Record 2 therefore
    // begins at byte 308, behind the two bytes of the count.
    const int rec = 2 + 2 + 2 + 300; // a record with a 2-byte name
    const struct {
        const char* what;
        int size;
        QString name2;
        int ticketNumber2, fare2_1, fare2_12;
    } cases[] = {
        {"one byte of N", 1, {}, 0, 0, 0},
        {"ends after record 1", 2 + rec, {}, 0, 0, 0},
        {"ends inside name 2", 2 + rec + 2 + 1, QStringLiteral("S"), 0, 0, 0},
        {"ends inside ticket 2", 2 + rec + 4 + 1, QStringLiteral("S2"), 2, 0, 0},
        {"ends inside the fares of 2", 2 + rec + 6 + 2 * 5, QStringLiteral("S2"), 2, 21, 0},
        {"ends inside a length field", 2 + rec + 1, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        QByteArray bytes = full.left(c.size);
        if (c.size == 1) bytes = QByteArray::fromHex("04"); // N = 4 from its low byte alone
        write(QStringLiteral("5"), bytes);
        const int fds = openFdCount();
        const FareFileResult r = read(QStringLiteral("5"), 1);
        EXPECT_EQ(openFdCount(), fds) << c.what;
        ASSERT_EQ(r.outcome, FareFileOutcome::Loaded) << c.what;
        // The count reported is the one the file states, not the number of records really present.
        EXPECT_EQ(r.count, 4) << c.what;
        EXPECT_EQ(m_table.row(2).stopName, c.name2) << c.what;
        EXPECT_EQ(m_table.row(2).ticketNumber, c.ticketNumber2) << c.what;
        EXPECT_EQ(m_table.row(2).fare(1), c.fare2_1) << c.what;
        EXPECT_EQ(m_table.row(2).fare(12), c.fare2_12) << c.what;
        EXPECT_TRUE(m_table.row(4).isEmpty()) << c.what;
    }
}

TEST_F(FareFileTest, MissingFileIsNotFoundAndNotCreated)
{
    m_table = previousRoute();
    const FareFileResult r = read(QStringLiteral("99"), 1);
    EXPECT_EQ(r.outcome, FareFileOutcome::NotFound);
    EXPECT_EQ(fareFileMessage(r), QStringLiteral("指定した系統のデータがありません..."));
    // Looking for a route must not leave an empty file behind, which a later read would report as
    // Empty instead of NotFound.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("99.hy3")));
    EXPECT_EQ(m_table, previousRoute());
}

TEST_F(FareFileTest, NameFromAWindowsMachineIsFoundInAnyCase)
{
    // Files copied from a case-blind file system keep whatever case they were given there.
    ASSERT_TRUE(writeBytes(folder() + QStringLiteral("12.HY3"), hy3Bytes(plainRecords(4))));
    // The differing record counts below, 3 and 6, tell which of two files with the same letters
    // was read.
    FareFileResult r = read(QStringLiteral("12"), 1);
    EXPECT_EQ(r.outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(r.count, 4);

    // The exact name wins over one that differs only in case.
    ASSERT_TRUE(writeBytes(folder() + QStringLiteral("7.Hy3"), hy3Bytes(plainRecords(3))));
    ASSERT_TRUE(writeBytes(folder() + QStringLiteral("7.hy3"), hy3Bytes(plainRecords(6))));
    r = read(QStringLiteral("7"), 1);
    EXPECT_EQ(r.outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(r.count, 6);

    // A name that only looks alike is no match.
    ASSERT_TRUE(writeBytes(folder() + QStringLiteral("5.hy3.bak"), hy3Bytes(plainRecords(3))));
    EXPECT_EQ(read(QStringLiteral("5"), 1).outcome, FareFileOutcome::NotFound);
}

TEST_F(FareFileTest, OtherOpenFailuresAreReadErrorsWithTheSystemsText)
{
    // A missing folder, and a folder where the file should be.
    const QString missing = m_dir.path() + QStringLiteral("/nowhere/");
    FareFileResult r = readFareFile(missing, QStringLiteral("1"), 1, m_table);
    // NotFound is kept for a missing file in a folder that exists. A missing folder is a read
    // error and shows the system's own text.
    EXPECT_EQ(r.outcome, FareFileOutcome::ReadError);
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_EQ(fareFileMessage(r), r.errorText);
    EXPECT_FALSE(QFileInfo::exists(missing));

    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("8.hy3")));
    r = read(QStringLiteral("8"), 1);
    EXPECT_EQ(r.outcome, FareFileOutcome::ReadError);
    EXPECT_FALSE(r.errorText.isEmpty());
}

TEST_F(FareFileTest, APipeOrADeviceIsNotAFileAndNeverHangsTheRead)
{
    // 21.hy3 a named pipe with no writer (a blocking open would wait for good), 22.hy3 a link
    // to a device.
    ASSERT_TRUE(fifo::make(folder() + QStringLiteral("21.hy3")));
    // The device's endless zeros would read as count 0 and pass for an empty route, so the kind of
    // file has to be checked and not just the bytes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder() + QStringLiteral("22.hy3")));
    m_table = previousRoute();
    for (const QString& route : {QStringLiteral("21"), QStringLiteral("22")}) {
        FareFileResult r;
        // The read runs under a time limit, so a blocking open fails this test instead of stopping
        // the whole run.
        EXPECT_TRUE(fifo::endsInTime(folder() + route + QStringLiteral(".hy3"), [&] { r = read(route, 1); }))
            << route.toStdString();
        EXPECT_EQ(r.outcome, FareFileOutcome::ReadError) << route.toStdString();
        EXPECT_EQ(fareFileMessage(r), regularfile::notAFileText()) << route.toStdString();
    }
    EXPECT_EQ(m_table.row(1).stopName, QStringLiteral("前1")); // the table is left alone
    EXPECT_EQ(m_table.row(50).ticketNumber, 50);
}

TEST(FareFileMessages, ExactTexts)
{
    EXPECT_EQ(fareFileMessage({FareFileOutcome::Empty, 0, {}}),
        QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
    EXPECT_EQ(fareFileMessage({FareFileOutcome::SectionTooLarge, 5, {}}),
        QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."));
    // For too many records the message is the text carried in the result, while the two outcomes
    // above have fixed texts and ignore it.
    EXPECT_EQ(
        fareFileMessage({FareFileOutcome::TooManyRecords, 302, QStringLiteral("x")}), QStringLiteral("x"));
    EXPECT_TRUE(fareFileMessage({FareFileOutcome::Loaded, 5, {}}).isEmpty());
    EXPECT_EQ(fareFilePath(QStringLiteral("/d/"), QStringLiteral("12")), QStringLiteral("/d/12.hy3"));
    // An empty folder gives a relative path, with no separator in front.
    EXPECT_EQ(fareFilePath(QString(), QStringLiteral("0")), QStringLiteral("0.hy3"));
}

TEST(FareFileWriter, BytesMatchTheFormatAndReadBack)
{
    std::vector<FareRow> rows(3);
    rows[0].stopName = QStringLiteral("駅前");
    rows[0].ticketNumber = 1;
    rows[0].fares[0] = 160;
    rows[2].stopName = QStringLiteral("ｶﾅ");
    rows[2].fares[149] = -1;
    std::vector<Hy3Record> want(3);
    want[0] = {QByteArray::fromHex("8977914f"), 1, {160}};
    // Half-width kana take one byte each, so this name is 2 bytes long like its number of
    // characters. Record 1 stays at its defaults and is still written in full.
    want[2] = {QByteArray::fromHex("b6c5"), 0, std::vector<qint16>(150, 0)};
    want[2].fares[149] = -1;
    EXPECT_EQ(fareFileBytes(rows), hy3Bytes(want));

    QBuffer buf;
    buf.setData(fareFileBytes(rows));
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    const FareFileContents c = readFareRecords(buf);
    EXPECT_EQ(c.result.outcome, FareFileOutcome::Loaded);
    EXPECT_EQ(c.records, rows);
}

TEST(FareFileWriter, ANameTooLongOrWithoutAFormIsNamedForWhatItIs)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/1.hy3");
    std::vector<FareRow> rows(3);
    // 32767 characters of two bytes plus "AB" make 65536 bytes, one more than the 16-bit length
    // field can state. With a single "A" below it is 65535 and fits.
    rows[2].stopName = QString(32767, QChar(0x3042)) + QStringLiteral("AB"); // 65536 bytes
    int bad = -1;
    EXPECT_TRUE(fareFileBytes(rows, &bad).isEmpty());
    // The index counts from 0, but the message counts from 1 and says record 3.
    EXPECT_EQ(bad, 2);
    QString error;
    EXPECT_FALSE(writeFareFile(path, rows, &error));
    EXPECT_EQ(
        error, QStringLiteral("record 3: the name is too long: 65536 bytes in Shift_JIS, at most 65535"));
    EXPECT_FALSE(QFileInfo::exists(path));

    // U+301C has no CP932 form. The error must say so and not speak of the length.
    rows[2].stopName = QStringLiteral("波") + QChar(0x301c);
    EXPECT_FALSE(writeFareFile(path, rows, &error));
    EXPECT_EQ(error, QStringLiteral("record 3: the name has no CP932 form"));

    rows[2].stopName = QString(32767, QChar(0x3042)) + QStringLiteral("A"); // 65535 bytes fit
    EXPECT_TRUE(writeFareFile(path, rows, &error)) << error.toStdString();
}

TEST(FareFileWriter, NameWithoutFormWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/1.hy3");
    std::vector<FareRow> rows(2);
    rows[1].stopName = QStringLiteral("波") + QChar(0x301c);
    int bad = -1;
    EXPECT_TRUE(fareFileBytes(rows, &bad).isEmpty());
    EXPECT_EQ(bad, 1);
    QString error;
    EXPECT_FALSE(writeFareFile(path, rows, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    rows[1].stopName = QStringLiteral("波");
    // The same path works once the name is mended, so the refused write left nothing in the way.
    ASSERT_TRUE(writeFareFile(path, rows, &error)) << error.toStdString();
    EXPECT_EQ(readFareRecords(path).records, rows);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

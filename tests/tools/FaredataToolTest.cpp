/*
 * Runs the faredata program as a separate process and judges its build, dump and check commands by
 * exit status, standard output and standard error. Each test fills its own temporary folder with
 * CSV or fare files, runs the tool on them and compares what comes back. Status 0 is success, 1 is
 * a route or section that check turns down, and 2 is bad input or bad usage. The build and dump
 * test depends on bigTable() being written exactly as dump writes it.
 */
#include "tests/support/Hy3Builder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The output stays as raw bytes because the dump is compared byte for byte. A status of -1 means
// the run timed out or crashed.
struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

ToolRun faredata(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN), args);
    ToolRun r;
    if (!p.waitForFinished(30000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A file that can't be opened gives empty bytes, so comparing with content that is not empty also
// fails when the file is gone.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 301 records: names with characters only CP932 has, half-width kana, empty names, quotes and
// commas; fares -1, 0 and 32767; one fare in position 13 so the header goes past 12.
QByteArray bigTable()
{
    const char* names[] = {"駅前～①㈱髙", "ｶﾅｴｷ", "", "\"本町\",一丁目", "Ⅰ丁目∵≒￢", "市役所前"};
    QByteArray csv = "name,ticket";
    for (int p = 1; p <= 13; ++p)
        csv += ',' + QByteArray::number(p);
    csv += "\r\n";
    for (int i = 0; i < 301; ++i) {
        QByteArray name = names[i % 6];
        // Quotes are added only where the writer would add them, or the dump could not match. The
        // fourth name becomes """本町"",一丁目" in the CSV.
        if (name.contains('"') || name.contains(',')) name = '"' + name.replace("\"", "\"\"") + '"';
        csv += name + ',' + QByteArray::number(i % 40);
        for (int p = 1; p <= 13; ++p) {
            // The ordinary fares stay well inside 16 bits: the largest is 300 * 10 + 12 = 3012.
            // Position 13 is 0 in all but the last record, so the header's width depends on that
            // record being looked at.
            const int v = p == 1 ? -1
                : p == 2         ? 0
                : p == 3         ? 32767
                : p == 13        ? (i == 300 ? 5 : 0)
                                 : i * 10 + p;
            csv += ',' + QByteArray::number(v);
        }
        csv += "\r\n";
    }
    return csv;
}

class FaredataTool : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.path() + u'/' + QString::fromUtf8(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FaredataTool, BuildThenDumpGivesTheCsvBack)
{
    // This is the one form dump writes: CRLF line ends, no byte order mark and 13 positions. All
    // three inputs must come back as this, not as they were given.
    const QByteArray canonical = bigTable();
    QByteArray lf = canonical;
    lf.replace("\r\n", "\n");
    const struct {
        const char* what;
        QByteArray input;
    } cases[] = {{"as dumped", canonical}, {"with BOM", "\xEF\xBB\xBF" + canonical}, {"LF lines", lf}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writeBytes(path("in.csv"), c.input));
        const ToolRun b
            = faredata({QStringLiteral("build"), path("in.csv"), QStringLiteral("-o"), path("7.hy3")});
        ASSERT_EQ(b.status, 0) << c.what << ": " << b.err.constData();
        EXPECT_TRUE(b.err.isEmpty());
        const ToolRun d = faredata({QStringLiteral("dump"), path("7.hy3")});
        ASSERT_EQ(d.status, 0) << d.err.constData();
        EXPECT_EQ(d.out, canonical) << c.what;
    }
    // The file is what route setting reads: 301 records, section 300 at most.
    ToolRun ch
        = faredata({QStringLiteral("check"), m_dir.path(), QStringLiteral("00007"), QStringLiteral("999")});
    // The route text "00007" finds 7.hy3. Records count from 0, so the last of 301 has index 300,
    // and 999 passes because it is brought down to that.
    EXPECT_EQ(ch.status, 0);
    EXPECT_EQ(ch.out, QByteArray("Loaded 301\n"));
}

TEST_F(FaredataTool, DumpShowsInvalidNameBytesAsReplacement)
{
    std::vector<Hy3Record> rs = plainRecords(2);
    // The pair 0x85 0x40 has no character and gives one replacement mark; the lead byte 0x81 with
    // nothing after it gives the second. The dump still succeeds.
    rs[0].name = QByteArray("A") + char(0x85) + char(0x40) + char(0x81);
    ASSERT_TRUE(writeBytes(path("x.hy3"), hy3Bytes(rs)));
    const ToolRun d = faredata({QStringLiteral("dump"), path("x.hy3")});
    ASSERT_EQ(d.status, 0);
    EXPECT_TRUE(d.out.contains("\r\nA\xEF\xBF\xBD\xEF\xBF\xBD,1,11,"));
}

TEST_F(FaredataTool, CheckReportsEveryOutcome)
{
    // The three files hold five records, a count of 0, and 302 records, which is one more than the
    // 301 that the build test loads.
    ASSERT_TRUE(writeBytes(path("12.hy3"), hy3Bytes(plainRecords(5))));
    ASSERT_TRUE(writeBytes(path("0.hy3"), hy3Bytes({}, 0)));
    ASSERT_TRUE(writeBytes(path("3.hy3"), hy3Bytes(plainRecords(302))));
    // "00012" and "12" name the same file. Sections count from 0, so 4 is the last of five records
    // and 5 is refused. An empty route is read as 0 and reaches 0.hy3, while route 99 has no file.
    const struct {
        QString route, section;
        int status;
        QString out;
    } cases[] = {
        {QStringLiteral("00012"), QStringLiteral("4"), 0, QStringLiteral("Loaded 5")},
        {QStringLiteral("12"), QStringLiteral("5"), 1,
            QStringLiteral(
                "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.")},
        {QString(), QString(), 1, QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...")},
        {QStringLiteral("99"), QStringLiteral("1"), 1, QStringLiteral("指定した系統のデータがありません...")},
        {QStringLiteral("3"), QStringLiteral("1"), 1, QStringLiteral("インデックスが有効範囲にありません。")},
    };
    for (const auto& c : cases) {
        const ToolRun r = faredata({QStringLiteral("check"), m_dir.path() + u'/', c.route, c.section});
        EXPECT_EQ(r.status, c.status) << c.route.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), c.out + u'\n');
    }
    // Asking about a route without a file must not create one.
    EXPECT_FALSE(QFileInfo::exists(path("99.hy3")));
}

TEST_F(FaredataTool, BadInputIsOneLineAndLeavesNoFile)
{
    const QByteArray old = hy3Bytes(plainRecords(3));
    ASSERT_TRUE(writeBytes(path("old.hy3"), old));
    ASSERT_TRUE(writeBytes(path("bad.csv"), "name,ticket,1\nA,1,1\nB,1,99999\n"));
    // The cut at 400 bytes falls inside the second record, and the message gives that same offset.
    ASSERT_TRUE(writeBytes(path("short.hy3"), hy3Bytes(plainRecords(3)).left(400)));
    // The file claims 400 records but holds none. The message names the count, not an early end of
    // the file, so the count is judged first.
    ASSERT_TRUE(writeBytes(path("many.hy3"), hy3Bytes({}, 400)));
    ASSERT_TRUE(writeBytes(path("long.csv"), "name,ticket,1\nA,1,1\n" + QByteArray(65536, 'B') + ",1,1\n"));
    const struct {
        QStringList args;
        QByteArray mention; // the message names this
    } cases[] = {
        {{QStringLiteral("build"), path("bad.csv"), QStringLiteral("-o"), path("new.hy3")},
            "bad.csv: line 3, column 3"},
        {{QStringLiteral("build"), path("bad.csv"), QStringLiteral("-o"), path("old.hy3")},
            "bad.csv: line 3"},
        {{QStringLiteral("build"), path("none.csv"), QStringLiteral("-o"), path("new.hy3")}, "none.csv"},
        {{QStringLiteral("build"), path("long.csv"), QStringLiteral("-o"), path("new.hy3")},
            "long.csv: line 3, column 1: the name is too long: 65536 bytes in Shift_JIS, at most 65535"},
        {{QStringLiteral("build"), path("bad.csv")}, "usage"},
        {{QStringLiteral("dump"), path("short.hy3")},
            "short.hy3: the file ends at byte 400, inside record 2 of 3"},
        {{QStringLiteral("dump"), path("many.hy3")}, "many.hy3: the record count 400"},
        {{QStringLiteral("dump"), path("none.hy3")}, "none.hy3"},
        {{QStringLiteral("check"), m_dir.path()}, "usage"},
        {{QStringLiteral("frobnicate")}, "usage"},
        {{}, "usage"},
    };
    for (const auto& c : cases) {
        const ToolRun r = faredata(c.args);
        EXPECT_EQ(r.status, 2) << c.mention.constData();
        EXPECT_TRUE(r.out.isEmpty()) << c.mention.constData();
        // One line feed, found at the end, proves that the message is a single complete line.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_TRUE(r.err.endsWith('\n'));
        EXPECT_TRUE(r.err.contains(c.mention)) << r.err.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(path("new.hy3")));
    EXPECT_EQ(readAll(path("old.hy3")), old) << "a failed build keeps the old file";
    // The five files are the inputs written at the start of this test: old.hy3, bad.csv,
    // short.hy3, many.hy3 and long.csv.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 5) << "no temporary file left";
}

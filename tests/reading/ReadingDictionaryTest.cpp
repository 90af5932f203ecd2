/*
 * Checks the table of written forms and kana that an operator supplies: how its text is parsed,
 * how its file is found and refused, and how entries are matched against a sentence. Rules about
 * lines are tested on strings in memory, while rules about the file itself use a temporary folder
 * that each test fills first. A refused line or file shows up twice, as a smaller size() and as an
 * entry in problems(), so tests usually check both. Single matches go through lookUp at the start
 * of a text, and the whole-text pass is compared with a brute-force search.
 */
#include "reading/ReadingDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

namespace {

// Joins the matched part of the text and its kana, as in 本町=ホンマチ, so one comparison checks both
// how far the match reached and what it reads as. Only a match starting at position 0 counts; a
// length of 0 gives a null string, which compares equal to QString().
QString lookUp(const ReadingDictionary& d, const QString& text)
{
    QString kana;
    const qsizetype n = d.longestMatch(text, 0, &kana);
    return n > 0 ? text.left(n) + u'=' + kana : QString();
}

TEST(ReadingDictionary, ReadsPairsCommentsAndBlankLines)
{
    // The sample starts with a byte order mark and ends its lines in CRLF. If either stayed in the
    // text, the comment would not begin with # and the readings would end in a carriage return.
    // The second entry has spaces around both fields, which must be trimmed.
    const auto d = ReadingDictionary::parse(QStringLiteral("\uFEFF# 停留所\r\n\r\n市役所前,しやくしょまえ\r\n"
                                                           "  上原 , ウエハラ  \r\n"),
        QStringLiteral("reading.txt"));
    EXPECT_TRUE(d.problems().isEmpty()) << d.problems().join(u'\n').toStdString();
    EXPECT_EQ(d.size(), 2);
    // Readings are kept in katakana, whatever kana the operator wrote them in.
    EXPECT_EQ(lookUp(d, QStringLiteral("市役所前です")), QStringLiteral("市役所前=シヤクショマエ"));
    EXPECT_EQ(lookUp(d, QStringLiteral("上原")), QStringLiteral("上原=ウエハラ"));
}

TEST(ReadingDictionary, BadLinesAreReportedWithTheirNumberAndSkipped)
{
    const auto d = ReadingDictionary::parse(QStringLiteral("一,イチ\n"
                                                           "no comma here\n"
                                                           ",カラ\n"
                                                           "二,2\n"
                                                           "三,サン,余り\n"
                                                           "四,\n"
                                                           "五,ゴ\n"),
        QStringLiteral("reading.txt"));
    EXPECT_EQ(d.size(), 2);
    const QStringList p = d.problems();
    // Must stop the test on a mismatch, because the loop below indexes five problems.
    ASSERT_EQ(p.size(), 5) << p.join(u'\n').toStdString();
    const char* lines[] = {"2行目", "3行目", "4行目", "5行目", "6行目"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(p[i].startsWith(QStringLiteral("reading.txt ") + QString::fromUtf8(lines[i])))
            << p[i].toStdString();
    }
    EXPECT_EQ(lookUp(d, QStringLiteral("五")), QStringLiteral("五=ゴ"));
}

TEST(ReadingDictionary, TheLongestEntryWins)
{
    // The longest entry stands in the middle of the list, so neither taking the first match nor
    // taking the last would pass.
    const ReadingDictionary d({{QStringLiteral("本町"), QStringLiteral("ホンマチ")},
        {QStringLiteral("本町三丁目"), QStringLiteral("ホンマチサンチョーメ")},
        {QStringLiteral("本"), QStringLiteral("ホン")}});
    EXPECT_EQ(lookUp(d, QStringLiteral("本町三丁目です")), QStringLiteral("本町三丁目=ホンマチサンチョーメ"));
    // Shares 本町 with the five-character entry but differs at the third character, so the match has
    // to fall back to the shorter 本町.
    EXPECT_EQ(lookUp(d, QStringLiteral("本町二丁目")), QStringLiteral("本町=ホンマチ"));
    // 町 occurs inside two entries but begins none, so nothing matches.
    EXPECT_EQ(lookUp(d, QStringLiteral("町")), QString());
}

TEST(ReadingDictionary, TheFileIsFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
    // On a case-sensitive file system, opening reading.txt directly would miss this name; the
    // folder has to be searched without regard to case.
    QFile f(QDir(dir.path()).filePath(QStringLiteral("READING.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("放出,ハナテン\n");
    f.close();
    for (const QString& folder : {dir.path(), dir.path() + u'/'})
        EXPECT_EQ(ReadingDictionary::readFolder(folder, QStringLiteral("reading.txt")).size(), 1);
}

TEST(ReadingDictionary, AFolderWithoutTheFileIsAnEmptyDictionary)
{
    QTemporaryDir dir;
    const auto d = ReadingDictionary::readFolder(dir.path(), QStringLiteral("reading.txt"));
    EXPECT_EQ(d.size(), 0);
    EXPECT_TRUE(d.problems().isEmpty());
    // An empty dictionary finds nothing anywhere.
    EXPECT_EQ(lookUp(d, QStringLiteral("駅前")), QString());
    // The result holds one element per character of the text even when nothing matches, so callers
    // can index it by position.
    EXPECT_EQ(d.longestMatches(QStringLiteral("駅前")).size(), 2U);
}

TEST(ReadingDictionary, AFileThatIsNotUtf8OrNotAFileIsReportedNotRead)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("reading.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x8e\x73\x96\xf0\x8f\x8a,\x83\x56\x83\x84\n"); // 市役所,シヤ in CP932
    f.close();
    auto d = ReadingDictionary::readFolder(dir.path(), QStringLiteral("reading.txt"));
    EXPECT_EQ(d.size(), 0);
    // Guards the problems()[0] below, which needs an element to exist.
    ASSERT_EQ(d.problems().size(), 1);
    EXPECT_TRUE(d.problems()[0].contains(QStringLiteral("UTF-8")));

    // A named pipe where the file should be is not opened (opening it would wait for a writer).
    ASSERT_TRUE(QFile::remove(path));
    // mkfifo fails if the path already exists, which is why the regular file is removed first.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    d = ReadingDictionary::readFolder(dir.path(), QStringLiteral("reading.txt"));
    EXPECT_EQ(d.size(), 0);
    EXPECT_EQ(d.problems().size(), 1);
}

TEST(ReadingDictionary, AWrittenFormGivenTwiceKeepsItsLastReading)
{
    const auto d = ReadingDictionary::parse(
        QStringLiteral("放出,ほうしゅつ\n放出,はなてん\n"), QStringLiteral("reading.txt"));
    // The repeated form replaces the earlier entry and does not add a second one.
    EXPECT_EQ(d.size(), 1);
    EXPECT_EQ(lookUp(d, QStringLiteral("放出駅")), QStringLiteral("放出=ハナテン"));
}

// The longest entry at every position, found by trying every entry there: what the automaton
// must give, without its cost.
qsizetype referenceMatch(const QStringList& keys, QStringView text, qsizetype pos)
{
    // Stays 0 when no key starts at pos, the same value longestMatches gives for a position
    // without a match.
    qsizetype best = 0;
    for (const QString& k : keys)
        if (text.mid(pos).startsWith(k)) best = std::max(best, k.size());
    return best;
}

// Entries that share their beginnings and ends (本, 本本, 本本町 …), on texts made of their
// characters: each position has a long partial match, where a lookup that tries every length
// at every position does work in the square of the entries' length per position.
TEST(ReadingDictionary, EveryPositionsLongestEntryComesInOnePassOverTheText)
{
    QStringList keys;
    QList<std::pair<QString, QString>> entries;
    // With a limit of 100, n runs 1, 8, 15 … 99, so the forms with 町 added reach exactly 100
    // characters. Another step could push them past the limit.
    for (qsizetype n = 1; n <= ReadingDictionary::kMaxWrittenLength; n += 7) {
        keys << QString(n, u'本') << QString(n, u'本') + u'町' << u'町' + QString(n, u'本');
    }
    for (const QString& k : keys)
        entries.append({k, QStringLiteral("ホン")});
    const ReadingDictionary d(entries);
    // The fixed seed gives the same texts on every run, so a failing length and position can be
    // reproduced.
    std::mt19937 random(7);
    for (const qsizetype length : {qsizetype(10), qsizetype(1000), qsizetype(4000)}) {
        QString text;
        // About four characters in five are 本, which makes long runs that nearly match many keys.
        // 駅 is in no key, so it cuts every match short.
        for (qsizetype i = 0; i < length; ++i)
            text += random() % 8 == 0 ? u'町' : random() % 16 == 0 ? u'駅' : u'本';
        qint64 steps = 0;
        const auto matches = d.longestMatches(text, &steps);
        ASSERT_EQ(qsizetype(matches.size()), length);
        // Linear: each character read once, each failure link taken at most once per character.
        EXPECT_LE(steps, 2 * length) << length;
        for (qsizetype pos = 0; pos < length; ++pos) {
            ASSERT_EQ(matches[std::size_t(pos)].length, referenceMatch(keys, text, pos))
                << length << " " << pos;
            // An entry is looked up only where a match exists. All keys share one reading, so the
            // same expected value serves every position.
            if (matches[std::size_t(pos)].length > 0) {
                EXPECT_EQ(d.reading(matches[std::size_t(pos)].entry), QStringLiteral("ホン"));
            }
        }
    }
}

TEST(ReadingDictionary, TooLongAnEntryIsReportedWithItsLineAndSkipped)
{
    // Each limit is tried at its last accepted length and one step beyond. For ㍿, which counts as
    // four characters, 25 of them make 100 and are taken, while 26 make 104 and are refused
    // although only 26 were typed.
    const qsizetype most = ReadingDictionary::kMaxWrittenLength;
    const qsizetype mostKana = ReadingDictionary::kMaxReadingLength;
    struct Case {
        QString written;
        QString reading;
        QString problem; // empty: taken
    };
    // ㍿ is 株式会社 once normalised: its length is counted as the text is matched.
    const Case cases[] = {
        {QString(most - 1, u'駅'), QStringLiteral("エキ"), {}},
        {QString(most, u'駅'), QStringLiteral("エキ"), {}},
        {QString(most + 1, u'駅'), QStringLiteral("エキ"), QStringLiteral("表記が長すぎます（100 字まで）")},
        {QString(most / 4, u'㍿'), QStringLiteral("カブ"), {}},
        {QString(most / 4 + 1, u'㍿'), QStringLiteral("カブ"),
            QStringLiteral("表記が長すぎます（100 字まで）")},
        {QStringLiteral("駅"), QString(mostKana, u'エ'), {}},
        {QStringLiteral("駅"), QString(mostKana + 1, u'エ'),
            QStringLiteral("よみが長すぎます（200 字まで）")},
    };
    for (const Case& c : cases) {
        const QString line = c.written + u',' + c.reading;
        const auto d = ReadingDictionary::parse(
            QStringLiteral("# 一行目\n") + line + u'\n', QStringLiteral("reading.txt"));
        if (c.problem.isEmpty()) {
            EXPECT_EQ(d.size(), 1) << line.toStdString();
            EXPECT_TRUE(d.problems().isEmpty()) << d.problems().join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(d.size(), 0) << line.toStdString();
        // The file, the line and the start of a long line, not the whole of it.
        const QString shown = line.size() > 40 ? line.left(40) + u'…' : line;
        // The message quotes the line as typed, comma and reading included. 101 駅 with ,エキ make
        // 104 characters and are cut to 40 plus an ellipsis; 26 ㍿ with ,カブ make 29 and appear
        // whole.
        EXPECT_EQ(d.problems().join(u'\n').toStdString(),
            QStringLiteral("reading.txt 2行目: %1（%2）").arg(c.problem, shown).toStdString());
    }
}

TEST(ReadingDictionary, AFileLargerThanTheLimitIsReportedNotRead)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("reading.txt"));
    const QByteArray entry = "放出,ハナテン\n";
    // The limit is inclusive: a file of exactly kMaxFileBytes is read, and one byte more is
    // refused.
    for (const qint64 size : {ReadingDictionary::kMaxFileBytes, ReadingDictionary::kMaxFileBytes + 1}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(entry);
        // Newlines bring the file to the exact byte count. They parse as blank lines, so they add
        // neither entries nor problems, and size alone decides the outcome.
        f.write(QByteArray(size - entry.size(), '\n'));
        f.close();
        const auto d = ReadingDictionary::readFolder(dir.path(), QStringLiteral("reading.txt"));
        if (size <= ReadingDictionary::kMaxFileBytes) {
            EXPECT_EQ(d.size(), 1);
            EXPECT_TRUE(d.problems().isEmpty());
        } else {
            EXPECT_EQ(d.size(), 0);
            // The message names no line, since the file is refused as a whole and even its valid
            // first entry is not taken.
            EXPECT_EQ(d.problems(), QStringList {QStringLiteral("reading.txt: ファイルが大きすぎます")});
        }
    }
}

} // namespace

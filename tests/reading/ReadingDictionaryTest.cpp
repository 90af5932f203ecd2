/*
 * Checks how a table of written names and their kana is parsed from text, searched, and loaded
 * from a folder. Text goes in through parse, or a folder's file through readFolder, and both give
 * back a dictionary that carries its own list of problems. The tests then compare its size, its
 * problems and, through lookUp, what longestMatch finds. Each test that needs a file or folder
 * makes its own temporary directory, so the tests share no state and can run in any order.
 */
#include "ReadingDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Matches at position 0 only and joins the matched part to its kana, so one comparison checks both
// length and reading: 本町二丁目 gives 本町=ホンマチ. No match gives an empty string.
QString lookUp(const ReadingDictionary& d, const QString& text)
{
    QString kana;
    const qsizetype n = d.longestMatch(text, 0, &kana);
    return n > 0 ? text.left(n) + u'=' + kana : QString();
}

TEST(ReadingDictionary, ReadsPairsCommentsAndBlankLines)
{
    // The byte order mark stands before the #, so it has to be dropped for that line to count as a
    // comment and not as an entry without a comma.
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
    // Stops the test here on a wrong count, because the loop below indexes p[0] to p[4].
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
    // The entries are in neither rising nor falling order of length, so taking the first or last
    // one that fits would fail.
    const ReadingDictionary d({{QStringLiteral("本町"), QStringLiteral("ホンマチ")},
        {QStringLiteral("本町三丁目"), QStringLiteral("ホンマチサンチョーメ")},
        {QStringLiteral("本"), QStringLiteral("ホン")}});
    EXPECT_EQ(lookUp(d, QStringLiteral("本町三丁目です")), QStringLiteral("本町三丁目=ホンマチサンチョーメ"));
    EXPECT_EQ(lookUp(d, QStringLiteral("本町二丁目")), QStringLiteral("本町=ホンマチ"));
    // 町 occurs inside two entries but begins neither.
    EXPECT_EQ(lookUp(d, QStringLiteral("町")), QString());
}

TEST(ReadingDictionary, TheFileIsFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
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
    // A missing file is a normal case, so it reports no problem, unlike the unreadable ones below.
    EXPECT_EQ(d.size(), 0);
    EXPECT_TRUE(d.problems().isEmpty());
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
    ASSERT_EQ(d.problems().size(), 1);
    EXPECT_TRUE(d.problems()[0].contains(QStringLiteral("UTF-8")));

    // A named pipe where the file should be is not opened (opening it would wait for a writer).
    ASSERT_TRUE(QFile::remove(path));
    // mkfifo fails if the path exists, hence the removal first.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    d = ReadingDictionary::readFolder(dir.path(), QStringLiteral("reading.txt"));
    EXPECT_EQ(d.size(), 0);
    EXPECT_EQ(d.problems().size(), 1);
}

} // namespace

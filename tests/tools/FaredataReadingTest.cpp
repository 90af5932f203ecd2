// faredata reading: the kana speech will say, for a text and line by line for a file.
#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A status of -1 stands for a run that timed out or crashed, so it can't be mistaken for the exit
// codes 0, 1 and 2 tested below.
struct ReadingRun {
    int status = -1;
    QString out, err;
};

// The arguments go to the program as a list without a shell, so a text with spaces stays one
// argument. After 30 seconds without an end, the result is returned with its default status and
// empty output.
ReadingRun reading(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN), QStringList {QStringLiteral("reading")} + args);
    ReadingRun r;
    if (!p.waitForFinished(30000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class FaredataReading : public ::testing::Test {
protected:
    // A fatal failure here stops the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Parent folders are made first, so "12tp/3.wav" can be written directly. The bytes go out
    // unchanged, which leaves the encoding to the caller. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_dir;
};

TEST_F(FaredataReading, ATextIsPrintedAsItsSpokenKana)
{
    // The particle は is written as it is said, ワ, and the digit 3 is read together with its
    // counter as サンバン.
    const ReadingRun r = reading({QStringLiteral("次は、3番のりばです。")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("ツギワ、サンバンノリバデス。\n"));
}

TEST_F(FaredataReading, EnglishRunsAreShownMarkedAndLeftAsTheyAre)
{
    // The tags surround the English sentence only; ICカード after it is read as Japanese, Latin
    // letters included.
    const ReadingRun r = reading(
        {QStringLiteral("次は、市役所前です。The next stop is Shiyakusho-mae. ICカードをお使いください。")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("ツギワ、シヤクショマエデス。 [en] The next stop is Shiyakusho-mae. [ja] "
                       "アイシーカードヲオツカイクダサイ。\n"));
    // Abbreviations alone are Japanese: the line is as before.
    const ReadingRun j = reading({QStringLiteral("JR線")});
    EXPECT_EQ(j.out, QStringLiteral("ジェーアールセン\n"));
}

TEST_F(FaredataReading, AFileIsReadLineByLineWithItsFoldersDictionary)
{
    // The fare CSV is in CP932, while the dictionary below is UTF-8.
    write(QStringLiteral("12tp.csv"),
        cp932::encode(QStringLiteral("\"次は、放出です。\",1,1\r\n\"つぎは、えきまえです。\",1,1\r\n"
                                     "\"録音の行\",0,0\r\n"))
            .value());
    // The third line has no comma and so gives no pair. The comment line counts too, which makes
    // the reported number 3.
    write(QStringLiteral("reading.txt"), "# 停留所\n放出,ハナテン\n壊れた行\n");
    // The recording's name matches the third CSV line, so that line prints the path in brackets
    // instead of kana. Four bytes are enough here, although they are no playable sound.
    write(QStringLiteral("12tp/3.wav"), "RIFF");
    const ReadingRun r = reading({path(QStringLiteral("12tp.csv"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("ツギワ、ハナテンデス。\nツギワ、エキマエデス。\n[%1]\n")
            .arg(path(QStringLiteral("12tp/3.wav"))));
    // The bad dictionary line is named with its number; the rest of the dictionary is used.
    EXPECT_TRUE(r.err.contains(QStringLiteral("reading.txt 3行目"))) << r.err.toStdString();

    // Another folder's dictionary: without it the name is MeCab's.
    QTemporaryDir other;
    // The other folder is empty, so 放出 is no longer ハナテン and comes out as ホーシュツ.
    const ReadingRun o
        = reading({path(QStringLiteral("12tp.csv")), QStringLiteral("--folder"), other.path()});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith(QStringLiteral("ツギワ、ホーシュツデス。\n"))) << o.out.toStdString();
}

TEST_F(FaredataReading, ALineThatCannotBeReadInFullIsNamedAndFailsTheRun)
{
    write(QStringLiteral("5tp.csv"),
        cp932::encode(QStringLiteral("\"駅前\",0,0\r\n\"次は鬱鬯です\",0,0\r\n")).value());
    const ReadingRun r = reading({path(QStringLiteral("5tp.csv"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QStringLiteral("エキマエ\nツギワデス\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 2: 読みを付けられません：鬱鬯"))) << r.err.toStdString();
}

TEST_F(FaredataReading, BadUsageIsRefused)
{
    // In order: no text, two texts, --folder without a value, and a folder that does not exist.
    // Status 2 keeps these apart from the 1 of a text read with gaps.
    for (const QStringList& args : {QStringList {}, QStringList {QStringLiteral("a"), QStringLiteral("b")},
             QStringList {QStringLiteral("a"), QStringLiteral("--folder")},
             QStringList {QStringLiteral("a"), QStringLiteral("--folder"), path(QStringLiteral("none"))}}) {
        const ReadingRun r = reading(args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace

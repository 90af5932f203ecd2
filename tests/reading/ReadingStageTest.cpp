#include "reading/ReadingStage.h"

#include "reading/NumberReading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* kana;
};

void expectReadings(const ReadingStage& stage, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const ReadingStage::Result r = stage.read(QString::fromUtf8(c.text));
        EXPECT_EQ(r.kana.toStdString(), c.kana) << c.text;
        EXPECT_TRUE(r.complete) << c.text;
    }
}

TEST(ReadingStage, LoadsMeCabWithTheDebianDictionary)
{
    EXPECT_TRUE(ReadingStage().available());
}

TEST(ReadingStage, KanaTextIsSaidAsWrittenButForTheParticles)
{
    // Made katakana and full-width; the particle said as it is spoken; marks and spaces kept
    // (the middle dot, which the voice names, as a pause).
    expectReadings(ReadingStage(),
        {
            {"つぎは、しやくしょまえです。", "ツギワ、シヤクショマエデス。"},
            {"ツギハ シヤクショマエ", "ツギワ シヤクショマエ"},
            {"", ""},
            {"ー・「」！？", "ー、「」!?"},
            {"ｼﾔｸｼｮﾏｴ", "シヤクショマエ"},
        });
    EXPECT_TRUE(ReadingStage().read(QStringLiteral("つぎは")).problems.isEmpty());
}

TEST(ReadingStage, DigitsLettersAndKanjiMarksAreNotKana)
{
    // Each needs reading: a number, a letter's name, the marks that stand for kanji (々 〆 〇).
    for (const char* text : {"3", "Ａ", "b", "駅", "々", "〆", "〇", "つぎは3ばん"})
        EXPECT_FALSE(ReadingStage::isAllKana(QString::fromUtf8(text))) << text;
}

TEST(ReadingStage, SaysThePronunciationNotTheReading)
{
    // Particles は and へ as ワ and エ, long vowels as ー, the comma's pause kept.
    expectReadings(ReadingStage(),
        {
            {"次は、市役所前です。", "ツギワ、シヤクショマエデス。"},
            {"駅へ", "エキエ"},
            {"東京", "トーキョー"},
            // espeak-ng would say ・ as "Japanese letter".
            {"県民会館・美術館", "ケンミンカイカン、ビジュツカン"},
        });
}

TEST(ReadingStage, NumbersWithTheirCounters)
{
    expectReadings(ReadingStage(),
        {
            {"3番のりば", "サンバンノリバ"},
            {"一丁目", "イッチョーメ"},
            {"八丁目", "ハッチョーメ"},
            {"十丁目", "ジュッチョーメ"},
            {"第2ターミナル", "ダイニターミナル"},
            {"12系統", "ジューニケイトー"},
            {"1系統", "イッケイトー"},
            {"6系統", "ロッケイトー"},
            {"10系統", "ジュッケイトー"},
            {"２番線", "ニバンセン"},
            {"5分", "ゴフン"},
            {"6分", "ロップン"},
            {"3分", "サンプン"},
            {"20分", "ニジュップン"},
            {"4時", "ヨジ"},
            {"9時", "クジ"},
            {"300円", "サンビャクエン"},
            {"1,000円", "センエン"},
            {"3階", "サンガイ"},
            {"1人", "ヒトリ"},
            {"11人", "ジューイチニン"},
            {"0", "ゼロ"},
            {"1234", "センニヒャクサンジューヨン"},
            {"12000", "イチマンニセン"},
            {"2.5km", "ニテンゴキロ"},
            {"第十二", "ダイジューニ"},
        });
}

TEST(ReadingStage, NumbersLongerThanAnySaidStopGrowing)
{
    const ReadingStage stage;
    for (const char* text : {"12345678901234567890123番", "九九九九九九九九九九九九九九九九九九九九九九番",
             "九千万九千万九千万九千万九千万九千万九千万九千万九千万九千万番",
             "千千千千千千千千千千千千千千千千千千千千番"}) {
        const auto r = stage.read(QString::fromUtf8(text));
        EXPECT_TRUE(r.complete) << text;
        EXPECT_TRUE(r.kana.endsWith(QStringLiteral("バン"))) << text;
        EXPECT_LE(r.kana.size(), 120) << text; // no more than the largest number said
    }
}

TEST(ReadingStage, KanjiNumeralsInNamesAreLeftToTheDictionary)
{
    // Only an ordinal or a counter makes kanji numerals a number; 十分 is "enough".
    expectReadings(ReadingStage(),
        {
            {"九州", "キューシュー"},
            {"十分ご注意ください", "ジューブンゴチューイクダサイ"},
        });
}

TEST(ReadingStage, DestinationsAfterAPlaceAreYuki)
{
    expectReadings(ReadingStage(),
        {
            {"東京駅行きです", "トーキョーエキユキデス"},
            {"駅前行", "エキマエユキ"},
            {"3番のりば行き", "サンバンノリバユキ"},
            // The verb stays イキ.
            {"駅へ行きます", "エキエイキマス"},
        });
}

TEST(ReadingStage, FixedPhrasesAndLetters)
{
    expectReadings(ReadingStage(),
        {
            {"お降りの方はお知らせください。", "オオリノカタワオシラセクダサイ。"},
            {"JR線", "ジェーアールセン"},
            // 方 after an honorific and の is a person; elsewhere a direction.
            {"お越しの方", "オコシノカタ"},
            {"ご利用の方は", "ゴリヨーノカタワ"},
            {"駅の方へ", "エキノホーエ"},
            {"ＩＣカード", "アイシーカード"},
            {"JR　バス", "ジェーアール、バス"},
        });
}

TEST(ReadingStage, TheDictionaryComesFirstAndItsLongestEntryWins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(QDir(dir.path()).filePath(ReadingStage::dictionaryFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# stops\n八幡,やわた\n八幡神社前,ハチマンジンジャマエ\nお降りの方,オリルカタ\n");
    f.close();
    const ReadingStage stage(dir.path());
    EXPECT_TRUE(stage.dictionaryProblems().isEmpty());
    expectReadings(stage,
        {
            {"次は八幡神社前です", "ツギワハチマンジンジャマエデス"},
            {"八幡駅", "ヤワタエキ"},
            // The operator's entry beats the program's phrase of the same text.
            {"お降りの方", "オリルカタ"},
            // A stop from the dictionary is a place before 行き.
            {"八幡行き", "ヤワタユキ"},
        });
    // Another folder's dictionary replaces it.
    ReadingStage other = stage;
    other.setDictionaryFolder({});
    EXPECT_EQ(other.read(QStringLiteral("お降りの方")).kana, QStringLiteral("オオリノカタ"));
}

TEST(ReadingStage, WithoutMeCabKanaIsStillSaidAndKanjiIsReported)
{
    QTemporaryDir empty;
    const ReadingStage stage({}, {empty.path()});
    EXPECT_FALSE(stage.available());
    const auto kana = stage.read(QStringLiteral("つぎは、しやくしょまえです。"));
    EXPECT_TRUE(kana.complete);
    // As written, in katakana: without MeCab nothing says which は is the particle.
    EXPECT_EQ(kana.kana, QStringLiteral("ツギハ、シヤクショマエデス。"));

    const auto kanji = stage.read(QStringLiteral("次は3番のりば"));
    EXPECT_FALSE(kanji.complete);
    EXPECT_EQ(kanji.problems, QStringList {QStringLiteral("読みを付けられません")});
    // The kana and what the program's own rules can read are still said; the kanji are not.
    EXPECT_EQ(kanji.kana, QStringLiteral("ハサンバンノリバ"));
}

TEST(ReadingStage, AWordNoDictionaryKnowsIsReportedByName)
{
    const auto r = ReadingStage().read(QStringLiteral("次は𠮷です"));
    EXPECT_FALSE(r.complete);
    ASSERT_EQ(r.problems.size(), 1);
    EXPECT_TRUE(r.problems[0].contains(QStringLiteral("𠮷"))) << r.problems[0].toStdString();
    EXPECT_TRUE(r.kana.startsWith(QStringLiteral("ツギワ"))) << r.kana.toStdString();
}

TEST(ReadingStage, ASymbolMeCabGivesAsItsOwnPronunciationIsNotPassedOn)
{
    // MeCab's pronunciation of 〇 is 〇, which espeak-ng would spell out in English.
    const auto r = ReadingStage().read(QStringLiteral("駅〇"));
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.kana, QStringLiteral("エキ"));
}

// A run of kanji numerals with no counter after it is no number, and neither is any of its
// tails: one look at the run tells the scan where the next number may start, so a long run is
// not parsed again from each of its positions.
TEST(ReadingStage, ARunOfKanjiNumeralsThatIsNoNumberIsLookedAtOnce)
{
    struct Case {
        const char* text;
        qsizetype pos;
        bool number;
        qsizetype noneBefore; // where the next number may start, when there is none
    };
    const Case cases[] = {
        {"一二三四五です", 0, false, 5},
        {"駅一二三四五", 1, false, 6},
        {"一二三四五", 4, false, 5},
        {"一二三番", 0, true, 0},
        {"第一二三", 0, true, 0},
        {"駅前", 0, false, 1},
        {"", 0, false, 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        qsizetype noneBefore = -1;
        const auto m = numberreading::matchAt(text, c.pos, &noneBefore);
        EXPECT_EQ(m.has_value(), c.number) << c.text;
        if (!c.number) {
            EXPECT_EQ(noneBefore, c.noneBefore) << c.text;
            // What the scan skips is really no number.
            for (qsizetype p = c.pos + 1; p < c.noneBefore; ++p)
                EXPECT_FALSE(numberreading::matchAt(text, p).has_value()) << c.text << " " << p;
        }
    }
}

// A text far longer than an announcement is read in pieces cut at its pauses: what each
// sentence says is what it says alone.
TEST(ReadingStage, ALongTextIsReadAsItsSentencesAre)
{
    const ReadingStage stage;
    const QString sentence = QStringLiteral("次は、市役所前です。お降りの方はお知らせください。");
    const ReadingStage::Result one = stage.read(sentence);
    ASSERT_TRUE(one.complete);
    const ReadingStage::Result many = stage.read(sentence.repeated(400));
    EXPECT_TRUE(many.complete);
    EXPECT_EQ(many.kana, one.kana.repeated(400));
}

// A long entry of the operator's dictionary, many times over in a long text, beside numbers.
TEST(ReadingStage, LongEntriesInALongTextAreAllFound)
{
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath(ReadingStage::dictionaryFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString key = QStringLiteral("市役所前").repeated(25); // 100 characters, the most
    f.write((key + QStringLiteral(",シヤクショマエ\n")).toUtf8());
    f.close();
    const ReadingStage stage(dir.path());
    ASSERT_TRUE(stage.dictionaryProblems().isEmpty());
    const ReadingStage::Result r = stage.read((key + QStringLiteral("3番")).repeated(100));
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.kana, QStringLiteral("シヤクショマエサンバン").repeated(100));
}

} // namespace

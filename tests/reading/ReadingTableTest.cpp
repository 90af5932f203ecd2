// The table of kana and mixed Japanese–English announcements (data/kana-announcements.tsv) that
// bench/reading's reading_table_score scores the readings against: its shape, and the comparison
// of readings by their sound. What share each way reads right is measured there; the floor of
// the reading stage's share is ReadingTableFloorTest.
#include "tests/support/ReadingTable.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using readingtable::Row;
using Part = readingtable::Run; // Test::Run would hide the name

class ReadingTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_table = readingtable::load(QStringLiteral(FB_KANA_TABLE)); }
    static const readingtable::Table& table() { return s_table; }
    static int rowsOf(bool mixed)
    {
        return int(std::count_if(
            s_table.rows.cbegin(), s_table.rows.cend(), [&](const Row& r) { return r.mixed == mixed; }));
    }

private:
    static inline readingtable::Table s_table;
};

TEST_F(ReadingTableTest, ReadsWithoutAProblem)
{
    EXPECT_TRUE(table().problems.isEmpty()) << table().problems.join(u'\n').toStdString();
}

TEST_F(ReadingTableTest, HoldsEnoughKanaAndMixedLines)
{
    EXPECT_GE(rowsOf(false), 60);
    EXPECT_GE(rowsOf(true), 20);
}

TEST_F(ReadingTableTest, HoldsLinesWrittenBothWays)
{
    for (const bool mixed : {false, true}) {
        const auto withRules = std::count_if(table().rows.cbegin(), table().rows.cend(),
            [&](const Row& r) { return r.mixed == mixed && r.withRulesInView; });
        EXPECT_GT(withRules, 0) << (mixed ? "mixed" : "kana");
        EXPECT_LT(withRules, rowsOf(mixed)) << (mixed ? "mixed" : "kana");
    }
}

TEST_F(ReadingTableTest, EveryTextIsThereOnceWithItsReading)
{
    QSet<QString> seen;
    for (const Row& r : table().rows) {
        SCOPED_TRACE(r.line);
        EXPECT_FALSE(r.text.trimmed().isEmpty());
        EXPECT_FALSE(seen.contains(r.text)) << r.text.toStdString();
        seen.insert(r.text);
        ASSERT_FALSE(r.expected.isEmpty());
        for (const Part& run : r.expected)
            EXPECT_FALSE(run.text.isEmpty());
    }
}

// The Japanese runs are kana that say something; a kana text has one run, and is kana.
TEST_F(ReadingTableTest, JapaneseRunsAreKana)
{
    for (const Row& r : table().rows) {
        SCOPED_TRACE(r.line);
        if (!r.mixed) {
            EXPECT_EQ(r.expected.size(), 1);
            EXPECT_TRUE(kanatext::isAllKana(r.text)) << r.text.toStdString();
        }
        for (const Part& run : r.expected) {
            if (run.voice != Part::Voice::Japanese) continue;
            EXPECT_TRUE(kanatext::isReading(readingtable::soundOf(run.text))) << run.text.toStdString();
        }
    }
}

// A mixed line has Latin letters; its English runs are in its text, in order, and cut it into
// as many Japanese stretches as it has Japanese runs.
TEST_F(ReadingTableTest, EnglishRunsCutTheMixedLinesIntoTheirJapaneseRuns)
{
    for (const Row& r : table().rows) {
        if (!r.mixed) continue;
        SCOPED_TRACE(r.line);
        EXPECT_TRUE(std::any_of(r.text.cbegin(), r.text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return kanatext::isAsciiLetter(u) || (u >= u'Ａ' && u <= u'Ｚ') || (u >= u'ａ' && u <= u'ｚ');
        })) << r.text.toStdString();
        bool found = false;
        const QStringList sources = readingtable::japaneseSources(r, &found);
        EXPECT_TRUE(found) << r.text.toStdString();
        const auto japanese = std::count_if(r.expected.cbegin(), r.expected.cend(),
            [](const Part& run) { return run.voice == Part::Voice::Japanese; });
        EXPECT_EQ(sources.size(), japanese) << sources.join(u'/').toStdString();
    }
}

TEST(ReadingTableSound, ReadingsThatSoundAlikeCompareEqual)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool alike;
    };
    const Case cases[] = {
        {u"つぎわ、えきまえです。", u"ツギワ エキマエデス", true}, // hiragana, pauses
        {u"ﾂｷﾞﾜ", u"ツギワ", true}, // half-width katakana
        {u"チューオー", u"チュウオウ", true}, // ー, ウ after u and o
        {u"ケイトー", u"ケートー", true}, // エイ as エー
        {u"オオリ", u"オーリ", true},
        {u"セイリケンヲ", u"セイリケンオ", true},
        {u"ツズク", u"ツヅク", true},
        {u"ツギハ", u"ツギワ", false}, // the particle said as written
        {u"エキヘ", u"エキエ", false},
        {u"ジェーアール", u"ジェイアール", true},
        {u"JR", u"ジェイアール", false}, // letters stay letters
        {u"ハシ", u"ハシー", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readingtable::soundsAlike(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.alike)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
}

TEST(ReadingTableParse, ABadRowIsNamedByItsLine)
{
    const readingtable::Table t = readingtable::parse(QStringLiteral("# comment\n"
                                                                     "kind\twritten\ttext\texpected\n"
                                                                     "kana\tplain\tつぎ\tツギ\n"
                                                                     "kana\tplain\tつぎ\n"
                                                                     "mixed\tsome\tA\tja:エー\n"
                                                                     "mixed\tplain\tA b\tja:エー | xx:b\n"));
    EXPECT_EQ(t.rows.size(), 3);
    EXPECT_EQ(t.problems,
        (QStringList {QStringLiteral("line 4: 3 columns, not 4"),
            QStringLiteral("line 5: written is neither plain nor rules"),
            QStringLiteral("line 6: a run neither ja: nor en:: xx:b")}));
}

} // namespace

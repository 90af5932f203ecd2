// The share of the table of kana and mixed Japanese–English announcements
// (data/kana-announcements.tsv) that the reading stage hands the built-in voice right, scored
// as bench/reading's reading_table_score scores it (ReadingTableScore.h): a change that reads
// fewer of its lines right fails here. The floors are the shares reached when they were set,
// less a few lines; the lines read wrong are printed.

#include "reading/ReadingStage.h"
#include "tests/support/ReadingTable.h"
#include "tests/support/ReadingTableScore.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using readingtable::Row;
using Part = readingtable::Run; // Test::Run would hide the name

// Reached: kana 87 of 88, mixed 27 of 28 (naist-jdic).
constexpr double kKanaFloor = 0.95;
constexpr double kMixedFloor = 0.92;

void figure(const char* kind, const readingtable::Tally& t)
{
    std::cout << "[ FIGURE ] the reading stage on the table, " << kind << ": " << t.right << " of " << t.rows
              << " (written plainly " << t.plainRight << " of " << t.plain << ", with the rules in view "
              << t.rulesRight() << " of " << t.rules() << ")\n";
}

TEST(ReadingTableFloor, TheStageReadsTheTableRight)
{
    const readingtable::Table table = readingtable::load(QStringLiteral(FB_KANA_TABLE));
    ASSERT_TRUE(table.problems.isEmpty()) << table.problems.join(u'\n').toStdString();
    const ReadingStage stage;
    ASSERT_TRUE(stage.available());
    const readingtable::Score s = readingtable::scoreStage(stage, table.rows);
    for (const readingtable::Miss& m : s.misses)
        std::cout << "  " << m.row.text.toStdString() << "\n    said     "
                  << readingtable::describe(m.said).toStdString() << "\n    expected "
                  << readingtable::describe(m.row.expected).toStdString() << "\n";
    figure("kana", s.kana);
    figure("mixed", s.mixed);
    ASSERT_GT(s.kana.rows, 0);
    ASSERT_GT(s.mixed.rows, 0);
    EXPECT_GE(s.kana.share(), kKanaFloor);
    EXPECT_GE(s.mixed.share(), kMixedFloor);
}

Row mixedRow(const QList<Part>& expected)
{
    Row r;
    r.mixed = true;
    r.expected = expected;
    return r;
}

// A line is right when its runs are the expected ones in order and number: Japanese by sound,
// English by text; runs with nothing to say do not count.
TEST(ReadingTableFloor, ALineIsRightByItsRuns)
{
    const Part ja {Part::Voice::Japanese, QStringLiteral("ツギワ、エキマエデス。")};
    const Part en {Part::Voice::English, QStringLiteral("Next, Ekimae.")};
    const Row row = mixedRow({ja, en});
    struct Case {
        const char* what;
        QList<Part> said;
        bool right;
    };
    const Case cases[] = {
        {"the same runs", {ja, en}, true},
        {"Japanese that sounds the same",
            {Part {Part::Voice::Japanese, QStringLiteral("つぎわ えきまえです")}, en}, true},
        {"English with other spaces", {ja, Part {Part::Voice::English, QStringLiteral(" Next,  Ekimae. ")}},
            true},
        {"a run of pauses alone", {ja, Part {Part::Voice::Japanese, QStringLiteral("。")}, en}, true},
        {"the English run missing", {ja}, false},
        {"all as one Japanese run", {Part {Part::Voice::Japanese, ja.text + en.text}}, false},
        {"the runs the other way round", {en, ja}, false},
        {"the English said in Japanese", {ja, Part {Part::Voice::Japanese, en.text}}, false},
        {"other English", {ja, Part {Part::Voice::English, QStringLiteral("Next, Ekimae")}}, false},
        {"Japanese that sounds otherwise",
            {Part {Part::Voice::Japanese, QStringLiteral("ツギハ、エキマエデス。")}, en}, false},
        {"an English run more", {ja, en, en}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readingtable::saidRight(row, c.said), c.right) << c.what;
}

// The stage's result as runs: its kana alone for a text without English, its runs otherwise.
TEST(ReadingTableFloor, TheStagesResultAsRuns)
{
    ReadingStage::Result plain;
    plain.kana = QStringLiteral("ツギワ");
    EXPECT_EQ(
        readingtable::runsOf(plain), (QList<Part> {Part {Part::Voice::Japanese, QStringLiteral("ツギワ")}}));
    ReadingStage::Result mixed;
    mixed.kana = QStringLiteral("ツギワ Next");
    mixed.runs = {languageruns::Run {languageruns::Language::Japanese, QStringLiteral("ツギワ")},
        languageruns::Run {languageruns::Language::English, QStringLiteral("Next")}};
    EXPECT_EQ(readingtable::runsOf(mixed),
        (QList<Part> {Part {Part::Voice::Japanese, QStringLiteral("ツギワ")},
            Part {Part::Voice::English, QStringLiteral("Next")}}));
}

} // namespace

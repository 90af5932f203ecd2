// Not a benchmark: the share of the kana and mixed Japanese–English announcements of
// tests/reading/data/kana-announcements.tsv that a listener hears right, by three ways of reading:
//   (a) what the built-in voice says today: the announcements' own choice of text for an engine
//       that reads kana only (Announcer::spokenText over the table written as a route's
//       announcement file, with a real EspeakEngine as the engine), then the runs the engine
//       says it in (EspeakEngine::voiceRuns: English for its English voice, the rest as its
//       Japanese voice says kana right);
//   (b) the reading stage run on every text (ReadingStage::read, no reading dictionary): its
//       runs for a mixed line, its kana for the rest;
//   (c) MeCab alone: its pronunciation of each word joined (a word without one as written), one
//       Japanese run, so a line with English is wrong by it.
// A line is right when its runs are the table's, in order and number, the Japanese ones sounding
// as the expected kana and the English ones the expected text (readingtable::saidRight, which the
// floor test of the stage scores through too).
// (b) is also run on the Japanese runs alone, the split taken from the table, to show what the
// stage makes of them whatever the split.
//
//   reading_table_score [--quiet] [table.tsv]
// prints each line read wrong, then one summary line per way and kind ([ SCORE ]).
#include "tests/support/ReadingTableScore.h"
#include "platform/Cp932.h"
#include "reading/MecabReader.h"
#include "reading/ReadingStage.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "speech/EspeakEngine.h"
#include "tests/support/ReadingTable.h"
#include "tests/support/SoundFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using readingtable::Row;
using readingtable::Run;
using readingtable::Tally;

namespace {

struct Column {
    QString name;
    readingtable::Score score;
    // The mixed lines that need an English run, for a way that never gives one.
    int mixedNeedingEnglish = 0;
};

int percent(int right, int rows)
{
    return rows == 0 ? 0 : (100 * right + rows / 2) / rows;
}

void printMisses(const Column& c, bool quiet)
{
    if (quiet) return;
    std::printf("== %s\n", c.name.toUtf8().constData());
    for (const readingtable::Miss& m : c.score.misses)
        std::printf("  miss [%s] %s\n       said     %s\n       expected %s\n",
            m.row.withRulesInView ? "rules" : "plain", m.row.text.toUtf8().constData(),
            readingtable::describe(m.said).toUtf8().constData(),
            readingtable::describe(m.row.expected).toUtf8().constData());
}

int needingEnglish(const QList<Row>& rows)
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const Row& row) {
        return row.mixed && std::any_of(row.expected.cbegin(), row.expected.cend(), [](const Run& r) {
            return r.voice == Run::Voice::English;
        });
    }));
}

// (b) on the Japanese runs of each mixed line, the split given by the table.
readingtable::Score scoreJapaneseRuns(const ReadingStage& stage, const QList<Row>& rows)
{
    QList<Row> mixed;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(mixed), [](const Row& r) { return r.mixed; });
    return readingtable::score(mixed, [&](const Row& row) {
        const QStringList sources = readingtable::japaneseSources(row);
        QList<Run> said;
        qsizetype next = 0;
        for (const Run& run : row.expected) {
            if (run.voice == Run::Voice::English)
                said << run;
            else if (next < sources.size())
                said << Run {Run::Voice::Japanese, stage.read(sources[next++]).kana};
        }
        return said;
    });
}

// What the announcements hand the built-in voice for each row, as the runs the voice says; by
// the row's line in the table.
QHash<int, QList<Run>> todaysBuiltInVoice(const QList<Row>& rows)
{
    QTemporaryDir dir;
    QString file;
    for (const Row& row : rows)
        file += u'"' + row.text + QStringLiteral("\",0,0\r\n");
    const auto bytes = cp932::encode(file);
    QFile f(QDir(dir.path()).filePath(QStringLiteral("1tp.csv")));
    if (!bytes || !f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size()) return {};
    f.close();

    OptionStore options;
    FakeSoundPlayer sound;
    ManualTime clock;
    FakeAudioOutput audio(clock);
    EspeakEngine engine(audio);
    FakeFrame frame;
    Announcer announcer(options, sound, engine, frame);
    announcer.loadAnnouncements(dir.path() + u'/', QStringLiteral("1"));
    if (announcer.lineCount() != rows.size()) return {};
    QHash<int, QList<Run>> said;
    for (qint32 row = 1; row <= announcer.lineCount(); ++row) {
        QList<Run>& runs = said[rows[row - 1].line];
        for (const EspeakEngine::VoiceRun& r : EspeakEngine::voiceRuns(announcer.spokenText(row)))
            runs << Run {r.english ? Run::Voice::English : Run::Voice::Japanese, r.text};
    }
    return said;
}

void summaryLine(const char* kind, const Tally& t)
{
    std::printf("[ SCORE ]   %s %d of %d (%d %%); written plainly %d of %d, with the rules in view %d of %d",
        kind, t.right, t.rows, percent(t.right, t.rows), t.plainRight, t.plain, t.rulesRight(), t.rules());
}

void summary(const Column& c)
{
    std::printf("[ SCORE ] %s\n", c.name.toUtf8().constData());
    if (c.score.kana.rows > 0) {
        summaryLine("kana: ", c.score.kana);
        std::printf("\n");
    }
    summaryLine("mixed:", c.score.mixed);
    if (c.mixedNeedingEnglish > 0)
        std::printf(
            "; %d of the lines need an English run, which this way never gives", c.mixedNeedingEnglish);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    const QString path = args.isEmpty() ? QStringLiteral(FB_KANA_TABLE) : args.first();
    const readingtable::Table table = readingtable::load(path);
    for (const QString& p : table.problems)
        std::fprintf(stderr, "%s\n", p.toUtf8().constData());
    if (!table.problems.isEmpty() || table.rows.isEmpty()) return 1;
    const QList<Row>& rows = table.rows;

    const QHash<int, QList<Run>> today = todaysBuiltInVoice(rows);
    if (today.size() != rows.size()) {
        std::fprintf(stderr, "the table could not be read as an announcement file\n");
        return 1;
    }
    const ReadingStage stage;
    MecabReader mecab(MecabReader::debianDictionaryDirs());
    if (!stage.available() || !mecab.load()) {
        std::fprintf(stderr, "MeCab or its dictionary is missing (scripts/install-deps.sh)\n");
        return 1;
    }
    std::printf("MeCab's dictionary: %s\n", mecab.dictionaryDir().toUtf8().constData());

    QList<Column> columns;
    columns << Column {QStringLiteral("(a) today's built-in voice"),
        readingtable::score(rows, [&](const Row& row) { return today.value(row.line); })};
    columns << Column {
        QStringLiteral("(b) the reading stage on every text"), readingtable::scoreStage(stage, rows)};
    columns << Column {QStringLiteral("(c) MeCab alone"),
        readingtable::score(rows,
            [&](const Row& row) {
                QString kana;
                for (const Morpheme& m : mecab.parse(row.text))
                    kana += m.pronunciation.isEmpty() ? m.surface : m.pronunciation;
                return QList<Run> {Run {Run::Voice::Japanese, kana}};
            }),
        needingEnglish(rows)};
    columns << Column {QStringLiteral("(b) on the Japanese runs alone, split as the table says"),
        scoreJapaneseRuns(stage, rows)};
    for (const Column& c : columns)
        printMisses(c, quiet);
    for (const Column& c : columns)
        summary(c);
    return 0;
}

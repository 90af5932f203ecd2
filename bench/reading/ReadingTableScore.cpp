// Not a benchmark: the share of the kana and mixed Japanese–English announcements of
// tests/reading/data/kana-announcements.tsv that a listener hears right, by three ways of reading:
//   (a) what the built-in voice says today: the announcements' own choice of text for an engine
//       that reads kana only (Announcer::spokenText over the table written as a route's
//       announcement file, with a real EspeakEngine as the engine), then what the engine makes of
//       it (EspeakEngine::speakableText); espeak-ng says kana as written;
//   (b) the reading stage run on every text (ReadingStage::read, no reading dictionary);
//   (c) MeCab alone: its pronunciation of each word joined (a word without one as written).
// A reading is right when it sounds as the table's expected kana (readingtable::soundsAlike). A
// mixed line is right when its Japanese runs are and its English runs go to an English voice;
// none of (a) (b) (c) gives runs for another voice, so a line with English is wrong by all three.
// (b) is also run on the Japanese runs alone, the split taken from the table, to show what the
// stage makes of them once the English is split off.
//
//   reading_table_score [--quiet] [table.tsv]
// prints each line read wrong, then one summary line per way and kind ([ SCORE ]).
#include "Announcer.h"
#include "Cp932.h"
#include "EspeakEngine.h"
#include "MecabReader.h"
#include "OptionStore.h"
#include "ReadingStage.h"
#include "ReadingTable.h"
#include "SoundFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using readingtable::Row;
using readingtable::Run;

namespace {

QString describe(const QList<Run>& runs)
{
    QStringList parts;
    for (const Run& r : runs)
        parts << (r.voice == Run::Voice::English ? QStringLiteral("en:") : QStringLiteral("ja:")) + r.text;
    return parts.join(QStringLiteral(" | "));
}

// Right when the row wants one Japanese run that sounds as said.
bool saidRight(const Row& row, const QString& said)
{
    return row.expected.size() == 1 && row.expected[0].voice == Run::Voice::Japanese
        && readingtable::soundsAlike(said, row.expected[0].text);
}

bool needsEnglish(const Row& row)
{
    return std::any_of(row.expected.cbegin(), row.expected.cend(),
        [](const Run& r) { return r.voice == Run::Voice::English; });
}

struct Tally {
    int right = 0;
    int rows = 0;
    int plainRight = 0;
    int plain = 0;
};

struct Column {
    QString name;
    Tally kana;
    Tally mixed;
    int mixedNeedingEnglish = 0;
};

int percent(int right, int rows)
{
    return rows == 0 ? 0 : (100 * right + rows / 2) / rows;
}

void count(Tally& t, const Row& row, bool right)
{
    ++t.rows;
    t.right += right ? 1 : 0;
    if (!row.withRulesInView) {
        ++t.plain;
        t.plainRight += right ? 1 : 0;
    }
}

void printMiss(const Row& row, const QString& said, bool quiet)
{
    if (quiet) return;
    std::printf("  miss [%s] %s\n       said     %s\n       expected %s\n",
        row.withRulesInView ? "rules" : "plain", row.text.toUtf8().constData(), said.toUtf8().constData(),
        describe(row.expected).toUtf8().constData());
}

// Scores one way of reading over every row, printing the misses.
Column score(const QString& name, const QList<Row>& rows, const std::function<QString(int)>& said, bool quiet)
{
    Column c {name, {}, {}, 0};
    if (!quiet) std::printf("== %s\n", name.toUtf8().constData());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QString out = said(i);
        const bool right = saidRight(row, out);
        count(row.mixed ? c.mixed : c.kana, row, right);
        if (row.mixed && needsEnglish(row)) ++c.mixedNeedingEnglish;
        if (!right) printMiss(row, out, quiet);
    }
    return c;
}

// (b) on the Japanese runs of each mixed line, the split given by the table.
Column scoreJapaneseRuns(const ReadingStage& stage, const QList<Row>& rows, bool quiet)
{
    Column c {QStringLiteral("(b) on the Japanese runs alone, split as the table says"), {}, {}, 0};
    if (!quiet) std::printf("== %s\n", c.name.toUtf8().constData());
    for (const Row& row : rows) {
        if (!row.mixed) continue;
        const QStringList sources = readingtable::japaneseSources(row);
        QList<Run> said;
        qsizetype next = 0;
        bool right = true;
        for (const Run& run : row.expected) {
            if (run.voice == Run::Voice::English) {
                said << run;
                continue;
            }
            const QString kana = next < sources.size() ? stage.read(sources[next++]).kana : QString();
            said << Run {Run::Voice::Japanese, kana};
            right = right && readingtable::soundsAlike(kana, run.text);
        }
        right = right && next == sources.size();
        count(c.mixed, row, right);
        if (!right) printMiss(row, describe(said), quiet);
    }
    return c;
}

// What the announcements hand the built-in voice for each row, and what the voice makes of it.
QStringList todaysBuiltInVoice(const QList<Row>& rows)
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
    QStringList said;
    for (qint32 row = 1; row <= announcer.lineCount(); ++row)
        said << EspeakEngine::speakableText(announcer.spokenText(row));
    return said;
}

void summary(const Column& c)
{
    std::printf("[ SCORE ] %s\n", c.name.toUtf8().constData());
    if (c.kana.rows > 0)
        std::printf("[ SCORE ]   kana:  %d of %d (%d %%); written plainly %d of %d, with the rules in view "
                    "%d of %d\n",
            c.kana.right, c.kana.rows, percent(c.kana.right, c.kana.rows), c.kana.plainRight, c.kana.plain,
            c.kana.right - c.kana.plainRight, c.kana.rows - c.kana.plain);
    std::printf(
        "[ SCORE ]   mixed: %d of %d (%d %%); written plainly %d of %d, with the rules in view %d of %d",
        c.mixed.right, c.mixed.rows, percent(c.mixed.right, c.mixed.rows), c.mixed.plainRight, c.mixed.plain,
        c.mixed.right - c.mixed.plainRight, c.mixed.rows - c.mixed.plain);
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

    const QStringList today = todaysBuiltInVoice(rows);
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
    columns << score(
        QStringLiteral("(a) today's built-in voice"), rows, [&](int i) { return today[i]; }, quiet);
    columns << score(
        QStringLiteral("(b) the reading stage on every text"), rows,
        [&](int i) { return stage.read(rows[i].text).kana; }, quiet);
    columns << score(
        QStringLiteral("(c) MeCab alone"), rows,
        [&](int i) {
            QString kana;
            for (const Morpheme& m : mecab.parse(rows[i].text))
                kana += m.pronunciation.isEmpty() ? m.surface : m.pronunciation;
            return kana;
        },
        quiet);
    columns << scoreJapaneseRuns(stage, rows, quiet);
    for (const Column& c : columns)
        summary(c);
    return 0;
}

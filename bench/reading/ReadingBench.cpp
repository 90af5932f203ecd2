// The reading stage's cost: MeCab's first load, one announcement read once it is loaded, and
// each line of the demo's route 3 in kana (samples/tape) read.
#include "reading/ReadingStage.h"
#include "sound/AnnouncementFile.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FirstLoad(benchmark::State& state)
{
    for (auto _ : state) {
        const ReadingStage stage;
        benchmark::DoNotOptimize(stage.available());
    }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

// A new stage's first announcement: MeCab's load and the first parse over the dictionary's pages.
void BM_FirstRead(benchmark::State& state)
{
    const QString text = QStringLiteral("次は、市役所前です。");
    for (auto _ : state) {
        const ReadingStage stage;
        benchmark::DoNotOptimize(stage.read(text));
    }
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

void BM_ReadAnnouncement(benchmark::State& state)
{
    const ReadingStage stage;
    stage.warmUp();
    const QString text
        = QStringLiteral("このバスは、12系統、中央図書館行きです。お降りの方はお知らせください。");
    for (auto _ : state)
        benchmark::DoNotOptimize(stage.read(text));
}
BENCHMARK(BM_ReadAnnouncement)->Unit(benchmark::kMicrosecond);

// One line of route 3 in kana per argument (0 = line 1), as the announcements read it.
void BM_ReadKanaLine(benchmark::State& state)
{
    static const AnnouncementLoad load = readAnnouncementFile(QStringLiteral(FB_SAMPLE_TAPE_DIR "/3tp.csv"));
    const auto line = qsizetype(state.range(0));
    if (line >= load.rows.size()) {
        state.SkipWithError("samples/tape/3tp.csv has fewer lines");
        return;
    }
    const ReadingStage stage(QStringLiteral(FB_SAMPLE_TAPE_DIR));
    stage.warmUp();
    const QString text = load.rows[line].speechText;
    for (auto _ : state)
        benchmark::DoNotOptimize(stage.read(text));
}
BENCHMARK(BM_ReadKanaLine)->DenseRange(0, 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

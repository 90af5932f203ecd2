// Splitting announcements into Japanese and English runs, and reading mixed lines (the
// Japanese read, the English left): the time per announcement, each line on its own.
#include "reading/LanguageRuns.h"
#include "reading/ReadingStage.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

const char* const kMixedLines[] = {
    "次は、市役所前です。The next stop is Shiyakusho-mae.",
    "次は、駅前です。The next stop is Ekimae.",
    "お降りの方はお知らせください。Please press the button if you are getting off.",
    "ICカードをご利用ください。Please touch your IC card.",
    "このバスは3番のりばから発車します。This bus leaves from bus stop No. 3.",
    "次は、県民会館・美術館前です。JR線はお乗り換えです。The next stop is Kemmin Kaikan Bijutsukan-mae. "
    "Transfer here for JR lines.",
};

void BM_SplitMixedLine(benchmark::State& state)
{
    const QString text = QString::fromUtf8(kMixedLines[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(languageruns::split(text));
}
BENCHMARK(BM_SplitMixedLine)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_ReadMixedLine(benchmark::State& state)
{
    const ReadingStage stage;
    stage.warmUp();
    const QString text = QString::fromUtf8(kMixedLines[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(stage.read(text));
}
BENCHMARK(BM_ReadMixedLine)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

} // namespace

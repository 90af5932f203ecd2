// Time of drawing names on the sign.
#include "stopname/StopNameSign.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SetStopNameTenCharacters(benchmark::State& state)
{
    StopNameSign sign;
    sign.setPrefixMode(qint16(state.range(0)));
    const QString name = QStringLiteral("市立中央図書館前広場");
    for (auto _ : state)
        sign.setStopName(name);
}
BENCHMARK(BM_SetStopNameTenCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A long name: drawn on a wide strip, then its scroll is started (and replaced by the next call).
void BM_SetStopNameLongName(benchmark::State& state)
{
    StopNameSign sign;
    QString name;
    for (int i = 0; i < state.range(0); ++i)
        name += QChar(0x99C5); // 駅
    for (auto _ : state)
        sign.setStopName(name);
}
BENCHMARK(BM_SetStopNameLongName)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawCell(benchmark::State& state)
{
    StopNameSign sign;
    for (auto _ : state)
        sign.drawCell(59, 0, QStringLiteral("駅"));
}
BENCHMARK(BM_DrawCell)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Redraw cost of the fare windows: one 65 x 34 px window (975 x 510 twips), and all twelve as
// the display does at each stop; also the text preparation alone.
#include "digits/DigitDesign.h"
#include "digits/DigitText.h"
#include "digits/FareDigit.h"
#include "digits/PreviewDigit.h"
#include "platform/ProgramInfo.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Builds one fare window ready to be timed: the fare design first, then the pixel size worked out
// from twips, then shown. The benchmarks call it before their loops, so none of this setup is in
// the measured time.
std::unique_ptr<FareDigit> fareWindow()
{
    auto d = std::make_unique<FareDigit>();
    d->setProperties(digits::fareWindowDesign());
    d->resize(twipsToPx(975), twipsToPx(510));
    d->show();
    return d;
}

// The fare flips between 120 and 250, so no pass sets the value the window already holds; each one
// asks for a real change of digits.
void BM_RedrawOneFareWindow(benchmark::State& state)
{
    auto d = fareWindow();
    int fare = 120;
    for (auto _ : state) {
        d->setValue(fare);
        fare = fare == 120 ? 250 : 120;
        benchmark::DoNotOptimize(d->surface().constBits());
    }
}
BENCHMARK(BM_RedrawOneFareWindow);

void BM_RedrawTwelveFareWindows(benchmark::State& state)
{
    std::vector<std::unique_ptr<FareDigit>> windows;
    for (int i = 0; i < 12; ++i)
        windows.push_back(fareWindow());
    int stop = 0;
    for (auto _ : state) {
        // At stop 0 the windows get 160, 170 up to 270; at stop 1 the first gets 170 and the last
        // wraps round to 160. Every window thus changes at every stop, while the twelve fares as a
        // set stay the same, which keeps the passes comparable.
        for (int i = 0; i < 12; ++i)
            windows[i]->setValue(160 + 10 * ((i + stop) % 12));
        ++stop;
        benchmark::DoNotOptimize(windows.back()->surface().constBits());
    }
}
BENCHMARK(BM_RedrawTwelveFareWindows);

void BM_LampTestOneFareWindow(benchmark::State& state)
{
    auto d = fareWindow();
    for (auto _ : state)
        d->resetDigits(true);
}
BENCHMARK(BM_LampTestOneFareWindow);

void BM_RedrawPreview(benchmark::State& state)
{
    PreviewDigit q;
    q.setProperties(digits::previewDigitDesign());
    q.setDigitSize(0);
    q.show();
    for (auto _ : state)
        q.setValue(QStringLiteral("123"));
}
BENCHMARK(BM_RedrawPreview);

void BM_PrepareText(benchmark::State& state)
{
    // Made once outside the loop, so building the QVariant is not part of the time.
    const QVariant value = 120;
    for (auto _ : state)
        benchmark::DoNotOptimize(digits::fitPanel(digits::prepareText(value, 0, 0, 0), 3));
}
BENCHMARK(BM_PrepareText);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    // A platform already set in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

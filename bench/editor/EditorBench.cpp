// The route editor on the largest route a fare file holds (301 stops, 150 fares each): one
// typed fare as an undoable step, a fare helper over the whole route, the sign check of every
// name, and opening and saving both files.
#include "editor/RouteDocument.h"
#include "editor/RouteEdits.h"
#include "editor/RouteFiles.h"
#include "editor/StopNameCheck.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every stop gets a name of its own through its index, and one announcement line built from that
// name, so stops and lines stay equal in number. The zone fares go in last, over the finished list
// of stops.
RouteData fullRoute()
{
    RouteData d;
    d.stops.resize(std::size_t(routeedits::kMaxStops));
    for (std::size_t i = 0; i < d.stops.size(); ++i) {
        d.stops[i].stopName = QStringLiteral("県立美術館・市立図書館前%1").arg(i);
        // Counts up from 1 and then stays at 150: index 0 gets 1, index 149 gets 150, and so do
        // all the stops after it.
        d.stops[i].ticketNumber = qint16(std::min<std::size_t>(i + 1, 150));
        d.lines.append({QStringLiteral("次は、%1です。").arg(d.stops[i].stopName), 1, 1});
    }
    routeedits::setZoneFares(d.stops, 160, 10);
    return d;
}

void BM_TypedFareAsAStep(benchmark::State& state)
{
    RouteDocument doc;
    doc.reset(1, fullRoute());
    qint16 v = 0;
    for (auto _ : state) {
        // The one document is kept for the whole run, so each pass edits what the pass before
        // left. The lambda takes v by reference and raises it before use, so successive steps
        // write different fares to the same cell.
        doc.edit(QStringLiteral("運賃"), [&](RouteData& d) {
            d.stops[150].setFare(75, ++v);
            return true;
        });
    }
}
BENCHMARK(BM_TypedFareAsAStep);

void BM_ZoneFaresOverTheRoute(benchmark::State& state)
{
    RouteData d = fullRoute();
    qint16 step = 0;
    for (auto _ : state) {
        // The step goes up with each pass, so the fares written differ from those already in the
        // route. The same stops are overwritten each time; building the route is not measured.
        routeedits::setZoneFares(d.stops, 160, ++step);
        benchmark::DoNotOptimize(d.stops.back().fares[0]);
    }
}
BENCHMARK(BM_ZoneFaresOverTheRoute);

void BM_SignCheckOfEveryName(benchmark::State& state)
{
    const RouteData d = fullRoute();
    for (auto _ : state) {
        int scrolling = 0;
        // Only the first stop is checked with false as the second argument. Adding up the results
        // gives the loop an outcome that the compiler has to keep.
        for (std::size_t i = 0; i < d.stops.size(); ++i)
            scrolling += checkStopName(d.stops[i].stopName, i > 0).scrolls;
        benchmark::DoNotOptimize(scrolling);
    }
}
BENCHMARK(BM_SignCheckOfEveryName);

void BM_SaveBothFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    // Both folders are the same temporary one, so the two files lie side by side. It lasts for all
    // passes: the first save creates the files, the later ones write to names that already exist.
    const routefiles::Folders folders {dir.path(), dir.path()};
    const RouteData d = fullRoute();
    for (auto _ : state)
        benchmark::DoNotOptimize(routefiles::save(folders, 1, d).ok);
}
BENCHMARK(BM_SaveBothFiles);

void BM_OpenBothFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const routefiles::Folders folders {dir.path(), dir.path()};
    // Saved once before the loop, so only the opening is timed.
    routefiles::save(folders, 1, fullRoute());
    for (auto _ : state)
        benchmark::DoNotOptimize(routefiles::open(folders, 1).ok);
}
BENCHMARK(BM_OpenBothFiles);

} // namespace

BENCHMARK_MAIN();

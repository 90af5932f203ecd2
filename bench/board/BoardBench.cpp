// The board full screen: what a stop change costs (twelve fares and the stop name set, then the
// changed controls painted and put on the screen), the whole board painted, and renderBoard's
// frames. Run on the display it is to measure, e.g. a 4K virtual screen:
//
//     xvfb-run -a -s "-screen 0 3840x2160x24" build/bin/board_bench
#include "board/BoardSetup.h"
#include "board/DisplayBoardWindow.h"
#include "digits/FareDigit.h"
#include "stopname/StopNameSign.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <benchmark/benchmark.h>

namespace {

DisplayBoardWindow* g_board = nullptr;

const QString kStops[] = {QStringLiteral("市役所前"), QStringLiteral("中央図書館前広場東口"),
    QStringLiteral("駅前"), QStringLiteral("大学病院")};

void setStop(DisplayBoardWindow& board, int stop)
{
    for (int k = 1; k <= 12; ++k)
        board.setFareValue(k, 100 + 10 * ((k + stop) % 40));
    board.setStopName(kStops[stop % 4]);
}

QRegion changedControls(DisplayBoardWindow& board)
{
    QRegion r = board.stopNameSign()->geometry();
    for (int k = 1; k <= 12; ++k)
        r += board.fareDigit(k)->geometry();
    return r;
}

void BM_FullScreenStopChange(benchmark::State& state)
{
    DisplayBoardWindow& board = *g_board;
    const QRegion changed = changedControls(board);
    int stop = 0;
    for (auto _ : state) {
        setStop(board, ++stop);
        board.repaint(changed);
    }
    state.counters["scale"] = board.shownScale();
    state.counters["width"] = board.width();
}
BENCHMARK(BM_FullScreenStopChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FullScreenWholeBoardPaint(benchmark::State& state)
{
    DisplayBoardWindow& board = *g_board;
    for (auto _ : state)
        board.repaint();
}
BENCHMARK(BM_FullScreenWholeBoardPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderBoardFrame(benchmark::State& state)
{
    DisplayBoardWindow& board = *g_board;
    QImage frame(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    int stop = 0;
    for (auto _ : state) {
        setStop(board, ++stop);
        frame.fill(Qt::black);
        QPainter p(&frame);
        board.renderBoard(p, frame.rect());
    }
}
BENCHMARK(BM_RenderBoardFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// A frame between stop changes (most of a recording's frames): nothing but the scroll moved.
void BM_RenderBoardSteadyFrame(benchmark::State& state)
{
    DisplayBoardWindow& board = *g_board;
    QImage frame(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    setStop(board, 1);
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter p(&frame);
        board.renderBoard(p, frame.rect());
    }
}
BENCHMARK(BM_RenderBoardSteadyFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerPanelFonts();
    DisplayBoardWindow board;
    board.numberTicketLabels(0, 0);
    board.setPrefixMode(2);
    setStop(board, 0);
    board.show();
    board.setBoardFullScreen(true);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    g_board = &board;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

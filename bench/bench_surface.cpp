// Speed of the surface services on the game's hottest paths: a pixel read, a box fill, a cell-sized
// block copy.
#include <benchmark/benchmark.h>

#include "art/sprites.h"
#include "game/frm_main.h"
#include "toolkit/surface.h"

namespace {

using rw::Surface;

// A pixel read, walking the board area so that the reads are not all the same cached word.
void BM_PixelRead(benchmark::State& state) {
    Surface s(rw::kFormWidthPx, rw::kFormHeightPx, rw::RGB(0, 128, 0));
    int x = 75, y = 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Point(x, y));
        if (++x > 574) {
            x = 75;
            if (++y > 379) y = 30;
        }
    }
}
BENCHMARK(BM_PixelRead);

// A filled box: the flow's 10 x 2 water bar, and a whole 50 x 50 cell.
void BM_FillBox(benchmark::State& state) {
    Surface s(rw::kFormWidthPx, rw::kFormHeightPx);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    int x = 75;
    for (auto _ : state) {
        s.fillBox(x, 100, x + w - 1, 100 + h - 1, rw::RGB(0, 0, 255));
        benchmark::ClobberMemory();
        if (++x > 500) x = 75;
    }
}
BENCHMARK(BM_FillBox)->Args({10, 2})->Args({50, 50});

// A 50 x 50 block copied from the queue surface onto the board, as a move lays a piece.
void BM_BlockCopy50(benchmark::State& state) {
    Surface board(rw::kFormWidthPx, rw::kFormHeightPx);
    Surface queue(50, 250, rw::RGB(128, 0, 0));
    int x = 75;
    for (auto _ : state) {
        board.copyBlock(queue, 0, 200, 50, 50, x, 180);
        benchmark::ClobberMemory();
        x = x == 525 ? 75 : x + 50;
    }
}
BENCHMARK(BM_BlockCopy50);

// The queue scroll: a 52 x 250 block moved 10 pixels down within one surface.
void BM_QueueScroll(benchmark::State& state) {
    Surface queue(50, 250, rw::RGB(128, 0, 0));
    for (auto _ : state) {
        queue.copyBlock(queue, 0, -10, 52, 250, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QueueScroll);

// The splash window's title artwork, drawn by code: the work the program starts on another
// thread first thing, so that it is done by the time the toolkit has started.
void BM_SplashPicture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rw::sprites::SplashPicture());
}
BENCHMARK(BM_SplashPicture)->Unit(benchmark::kMillisecond);

}  // namespace

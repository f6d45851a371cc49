// Speed of the game's own logic on the virtual clock: one super-speed flow tick, and a whole
// scripted level.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "game/module1.h"
#include "support/board_builder.h"
#include "support/fake_services.h"

namespace {

using namespace rw;
using namespace rw::test;

// One tick of Timer2 at super speed: five one-pixel steps along dry channel, on level 1's
// board with a source at the left edge of row 3 and straights to the right edge. When the
// front nears the edge the row is dried again outside the timing. With argument 0 cells count
// as in play (every tenth tick fills one and repaints the status bar); with 1 the cell count
// is held far from 50, which leaves the steps alone.
void BM_SuperSpeedTick(benchmark::State& state) {
    const std::int16_t fillStart = state.range(0) == 0 ? -25 : -30000;
    Program p;
    frmMain& m = p.main();
    ReadyBareLevel(m, p.services);
    m.mnuSound.Checked = false;
    m.mnuMusic.Checked = false;
    BoardBuilder(m).source(0, 3, 1);
    for (int column = 1; column < kColumns; ++column)
        BoardBuilder(m).lay(column, 3, piece::kHorizontal);
    m.Command1_Click();
    m.Timer2.setEnabled(false);  // the benchmark calls the tick itself
    m.cellsToGo = 20;
    m.fillCount = fillStart;
    const Surface dry = m.surface;
    const std::int16_t startX = m.flowX;

    for (auto _ : state) {
        m.Timer2_Timer();
        if (m.flowX >= 565) {
            state.PauseTiming();
            m.surface.copyBlock(dry, 0, CellY(3), kFormWidthPx, kCellPx, 0, CellY(3));
            m.flowX = startX;
            m.fillCount = fillStart;
            m.cellsToGo = 20;
            p.services.printed.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);  // steps
}
BENCHMARK(BM_SuperSpeedTick)->ArgName("steps_only")->Arg(0)->Arg(1);

// The scripted level of the whole-level test: level start, six moves with their animations
// (one blast), the start delay and the flow to its spill, all on the virtual clock.
void BM_WholeScriptedLevel(benchmark::State& state) {
    Program p;
    frmMain& m = p.main();
    for (auto _ : state) {
        p.services.sounds.clear();
        p.services.soundFlags.clear();
        p.services.music.clear();
        p.services.printed.clear();
        PlayScriptedMoves(m, p.clock, p.services);
        // Steps shorter than the splash timer's interval, so nothing after the spill runs.
        while (!m.Timer4.Enabled()) p.clock.advance(50);
        benchmark::DoNotOptimize(m.score);
    }
    if (m.score != 1750) state.SkipWithError("the scripted level did not end as reckoned");
}
BENCHMARK(BM_WholeScriptedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

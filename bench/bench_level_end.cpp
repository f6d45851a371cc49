// Speed of the end of a level on the virtual clock: from the spill of the scripted level through
// the splash, the desert and flower sweeps and EndLevel, to the interlude and the next level's
// set-up.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_program.h"
#include "game/module1.h"
#include "support/board_builder.h"
#include "support/fake_services.h"

namespace {

using namespace rw;
using namespace rw::test;

// The scripted level is won with 7 flowers and 63 cells of desert. Its best score is set out of
// reach, so that no settings write (a disk operation) is part of the measure.
void BM_WholeLevelEnd(benchmark::State& state) {
    Program p;
    frmMain& m = p.program->main;
    frmLevel& interlude = p.program->level;
    PlayScriptedMoves(m, p.clock, p.services);
    while (!m.Timer4.Enabled()) p.clock.advance(50);
    const Surface spilled = m.surface;
    const std::int16_t x = m.flowX, y = m.flowY, cells = m.cellsToGo;
    const frmMain::Flow direction = m.flowDirection;
    const std::int32_t score = m.score;
    bool ended = true;

    for (auto _ : state) {
        state.PauseTiming();
        m.surface = spilled;
        m.flowX = x;
        m.flowY = y;
        m.cellsToGo = cells;
        m.score = score;
        m.flowDirection = direction;
        m.levelNumber = 1;
        m.showLevel();
        m.bestScore = 999999;
        m.Label1(5).Caption = "0000999999";
        m.Timer3.setEnabled(false);
        m.splashRadius = 0;
        m.Timer4.setEnabled(true);
        p.services.sounds.clear();
        p.services.soundFlags.clear();
        p.services.printed.clear();
        p.services.music.clear();
        p.services.modals.clear();
        p.services.modalActions.push_back([&](Control&) { interlude.Form_Click(); });
        state.ResumeTiming();

        // The end takes about three seconds of game time; the steps are shorter than the next
        // level's start delay, so nothing of that level runs.
        for (int step = 0; step < 100 && p.services.modals.empty(); ++step) p.clock.advance(100);
        ended = ended && p.services.modals.size() == 1 && m.Label1(2).Caption.get() == "02";
    }
    if (!ended) state.SkipWithError("the level end did not reach the interlude as expected");
}
BENCHMARK(BM_WholeLevelEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

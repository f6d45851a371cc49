// The cost of one super-speed water tick on screen at 1x, 2x and 3x: the game's own tick on the
// real board, then the repaint of what it changed, through the real widget and backing store.
// Run it on the display to measure (QT_QPA_PLATFORM=xcb under X, offscreen without one).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "desktop/surface_widget.h"
#include "game/module1.h"
#include "support/fake_services.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "rillowen_bench_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A level at super speed; when its water has spilled, the next one starts (outside the timing).
struct SuperSpeed {
    rw::test::FakeServices services;
    rw::VirtualClock clock;
    rw::MemoryFiles files;
    rw::Module1 program{services, clock, files};

    SuperSpeed() {
        program.SubMain();
        program.splash.Form_Click();
        restart();
    }
    void restart() {
        rw::frmMain& form = program.main;
        form.Timer4.setEnabled(false);
        form.Timer5.setEnabled(false);
        form.Timer6.setEnabled(false);
        form.levelNumber = 1;
        form.showLevel();
        form.StartLevel();
        form.Command1_Click();
    }
    bool running() const { return program.main.Timer2.Enabled() || program.main.Timer7.Enabled(); }
};

void BM_SuperSpeedTickOnScreen(benchmark::State& state) {
    App();
    const int scale = static_cast<int>(state.range(0));
    SuperSpeed game;
    rw::frmMain& form = game.program.main;
    rw::qt::SurfaceWidget board(form.surface);
    board.setStretch(true, QColor::fromRgb(form.BackColor));
    const double dpr = board.devicePixelRatioF();
    board.resize(rw::qt::SizeForScale(QSize(rw::kFormWidthPx, rw::kFormHeightPx), scale, dpr));
    board.show();
    if (!QTest::qWaitForWindowExposed(&board)) state.SkipWithError("no window");
    QTest::qWait(50);
    const int interval = form.Timer2.Interval();
    for (auto _ : state) {
        if (!game.running()) {
            state.PauseTiming();
            game.restart();
            rw::qt::SurfaceWidget::flushAll();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        game.clock.advance(interval);
        rw::qt::SurfaceWidget::flushAll();
        QCoreApplication::processEvents();
    }
    state.counters["scale"] = board.placement().scale;
    // One tick every `interval` ms: the share of one core the water takes at super speed.
    state.counters["core_share_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * interval / 100000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuperSpeedTickOnScreen)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

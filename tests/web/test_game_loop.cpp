// The browser's game loop without a browser: timers on the page's clock, input blocked under a
// modal window, and modal windows run as nested loops while the outer timers keep ticking.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/timer.h"
#include "web/game_loop.h"

namespace rw::web {
namespace {

Input InputFor(int target) {
    Input input;
    input.target = target;
    return input;
}

// A page clock whose time passes only when a test says so.
struct Time {
    double now = 0;
    PageClock clock{[this] { return now; }};
};

TEST(PageClock, TicksStayOnTheirGridAndALateTickBringsNoBurst) {
    // One 100 ms timer started at 0: at each time, whether a tick is due, and when the next
    // one is due afterwards.
    struct Step {
        double at;
        bool ticks;
        double nextDue;
    };
    const Step steps[] = {
        {99, false, 100},   {100, true, 200},    {130, false, 200},
        {250, true, 300},   {250, false, 300},   {300, true, 400},
        {1000, true, 1100}, {1000, false, 1100}, {1100.5, true, 1200},
    };
    Time time;
    Timer timer(time.clock, 100);
    timer.setEnabled(true);
    for (const Step& s : steps) {
        SCOPED_TRACE("at " + std::to_string(s.at));
        time.now = s.at;
        EXPECT_EQ(time.clock.takeDue(s.at) == &timer, s.ticks);
        EXPECT_DOUBLE_EQ(time.clock.nextDue(), s.nextDue);
    }
    timer.setEnabled(false);
    EXPECT_LT(time.clock.nextDue(), 0);
}

TEST(PageClock, TiesFireInTheOrderTheTimersStarted) {
    Time time;
    Timer first(time.clock, 50);
    Timer second(time.clock, 100);
    Timer third(time.clock, 100);
    third.setEnabled(true);
    second.setEnabled(true);
    first.setEnabled(true);
    std::vector<Timer*> fired;
    for (double at : {50.0, 100.0, 150.0, 200.0})
        while (Timer* t = time.clock.takeDue(at)) fired.push_back(t);
    // At 100 the two 100 ms timers in their start order, then the 50 ms one, whose tick at 50
    // puts it behind them; at 200 the same again.
    const std::vector<Timer*> expected = {&first, &third, &second, &first,
                                          &first, &third, &second, &first};
    EXPECT_EQ(fired, expected);
}

// A loop on a clock that moves only by the loop's own waits; `onWait` sees the time after each.
struct Loop {
    Time time;
    std::function<void()> onWait;
    GameLoop loop{time.clock,
                  [this](double ms) {
                      // Nothing would ever wake a loop waiting for input here.
                      if (ms < 0) throw std::runtime_error("waits for input forever");
                      time.now += ms;
                      if (onWait) onWait();
                  },
                  nullptr};
};

TEST(GameLoop, InputUnderAModalWindowIsDroppedAndThePagesOwnAlwaysRuns) {
    Loop l;
    std::vector<std::string> heard;
    const int box = l.loop.newWindow();
    const int board = l.loop.listen(0, [&](const Input&) { heard.push_back("board"); });
    const int button = l.loop.listen(box, [&](const Input&) { heard.push_back("box"); });
    const int page = l.loop.listen(-1, [&](const Input&) { heard.push_back("page"); });

    l.loop.pushModal(box);
    for (int target : {board, button, page}) l.loop.queue(InputFor(target));
    l.loop.runPending();
    EXPECT_EQ(heard, (std::vector<std::string>{"box", "page"}));

    heard.clear();
    l.loop.popModal(box);
    for (int target : {board, page}) l.loop.queue(InputFor(target));
    l.loop.runPending();
    EXPECT_EQ(heard, (std::vector<std::string>{"board", "page"}));
}

TEST(GameLoop, ANestedLoopReturnsWhenItsWindowClosesWhileAnOuterTimerTicks) {
    Loop l;
    int ticks = 0;
    Timer timer(l.time.clock, 10);
    timer.handler = [&] { ++ticks; };
    timer.setEnabled(true);

    const int box = l.loop.newWindow();
    bool closed = false;
    const int closeButton = l.loop.listen(box, [&](const Input&) { closed = true; });
    // The player closes the box 45 ms into the game.
    bool clicked = false;
    l.onWait = [&] {
        if (l.time.now >= 45 && !clicked) {
            clicked = true;
            l.loop.queue(InputFor(closeButton));
        }
    };
    int ticksInBox = -1;
    double closedAt = -1;
    bool returned = false;
    const int opener = l.loop.listen(0, [&](const Input&) {
        const int before = ticks;
        l.loop.pushModal(box);
        l.loop.runUntil([&] { return closed; });
        l.loop.popModal(box);
        ticksInBox = ticks - before;
        closedAt = l.time.now;
        returned = true;
    });
    l.loop.queue(InputFor(opener));
    l.loop.runUntil([&] { return returned && ticks >= 8; });

    EXPECT_EQ(ticksInBox, 4);        // at 10, 20, 30 and 40 ms, while the box was up
    EXPECT_DOUBLE_EQ(closedAt, 50);  // the first wait to end after the click
    EXPECT_EQ(ticks, 8);
    EXPECT_DOUBLE_EQ(l.time.now, 80);
}

}  // namespace
}  // namespace rw::web

// The one loop that owns all game code in the browser: the page only queues input; the loop
// waits for the next due timer or input, runs it through EnterGame, and shows what changed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/timer.h"

namespace rw::web {

// One piece of input from the page, aimed at a listener (a board, a button, a menu item, a
// window, or the page itself).
struct Input {
    int target = 0;  // the listener's number
    int kind = 0;    // what happened, as the listener understands it
    int a = 0;
    int b = 0;
    double x = 0;
    double y = 0;
    std::string text;
};

// Form timers on the page's clock, in milliseconds. A timer's ticks stay on the grid of its
// start and interval, so they do not drift; a tick that came too late is not made up with a
// burst of ticks.
class PageClock : public Clock {
  public:
    // `now` gives the current time in milliseconds.
    explicit PageClock(std::function<double()> now) : now_(std::move(now)) {}
    void start(Timer& timer) override;
    void stop(Timer& timer) override;

    double now() const { return now_(); }
    // When the next tick is due; negative when no timer runs.
    double nextDue() const;
    // Takes the timer whose tick is due first at `now` (ties in the order they were started)
    // and moves its next tick on by one interval; null when none is due.
    Timer* takeDue(double now);
    int runningCount() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        Timer* timer;
        double due;
        std::uint64_t order;
    };
    std::function<double()> now_;
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
};

// Who takes an input; `window` is the window it belongs to (0: the game window, negative: the
// page itself, which a modal window never blocks).
struct Listener {
    int window = 0;
    std::function<void(const Input&)> handle;
};

class GameLoop {
  public:
    // `wait(ms)` gives the page its turn for at most `ms` milliseconds (negative: until input
    // comes); `show()` sends what the game drew to the page.
    GameLoop(PageClock& clock, std::function<void(double)> wait, std::function<void()> show);

    // Runs game code and then shows what it drew. Every input and every tick goes through it.
    void enterGame(const std::function<void()>& handler);

    // Runs until `done()` holds: the top-level loop passes a condition that never holds, a
    // modal window passes "I have closed". Timers keep ticking and input keeps coming.
    void runUntil(const std::function<bool()>& done);
    // One pass of whatever is due now (input and ticks) without waiting.
    void runPending();

    // Input from the page, run in order by the loop.
    void queue(Input input);
    int listen(int window, std::function<void(const Input&)> handle);
    // A window of the page that hears its own input (clicks, keys, its close box).
    int listenWindow(std::function<void(const Input&)> handle);
    // A number for a window of the page (the listeners of its controls name it).
    int newWindow() { return nextTarget_++; }
    void forget(int target);

    // The modal windows open now, innermost last: input for any other window is dropped.
    void pushModal(int window) { modal_.push_back(window); }
    void popModal(int window);
    bool blocked(int window) const;
    bool isModal(int window) const;

    // After the game has ended nothing of it runs again: the loop stops for good.
    void end() { ended_ = true; }
    bool ended() const { return ended_; }

  private:
    // Runs one queued input or one due tick; false when nothing was due.
    bool runOne();

    PageClock& clock_;
    std::function<void(double)> wait_;
    std::function<void()> show_;
    std::deque<Input> inputs_;
    std::map<int, Listener> listeners_;
    std::vector<int> modal_;
    int nextTarget_ = 1;
    bool ended_ = false;
};

}  // namespace rw::web

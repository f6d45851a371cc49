// Form timers on a clock: the classic semantics the game's animations rely on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rw {

class Timer;

// Runs the ticks of enabled timers. The program uses precise toolkit timers; tests use the
// virtual clock, where time passes only when the test says so.
class Clock {
  public:
    virtual ~Clock() = default;
    // (Re)starts the count of a timer: its next tick is one interval from now.
    virtual void start(Timer& timer) = 0;
    virtual void stop(Timer& timer) = 0;
};

// A timer as a form has one: Enabled, Interval (ms) and a handler.
// - Enabling an enabled timer does nothing; disabling stops it at once.
// - Setting Interval while enabled restarts the count.
// - A tick never re-enters the timer's own handler while that is still running (a modal box
//   opened inside the handler lets the clock go on, but not into the same handler).
class Timer {
  public:
    Timer(Clock& clock, int intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int ms);

    std::function<void()> handler;

    // Called by the clock when the interval has passed.
    void fire();
    bool running() const { return running_; }

  private:
    Clock& clock_;
    int interval_;
    bool enabled_ = false;
    bool running_ = false;
};

// Deterministic clock for tests: advance(ms) fires every due tick in time order.
class VirtualClock : public Clock {
  public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;

    // Lets `ms` milliseconds pass. Handlers may open "modal dialogs" that advance the clock
    // further (nested); the outer call then goes on from the later time.
    void advance(std::int64_t ms);
    // Runs until `done()` holds or `limitMs` have passed; returns whether it held.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs);
    std::int64_t now() const { return now_; }

  private:
    struct Entry {
        Timer* timer;
        std::int64_t due;
        std::uint64_t order;  // ties fire in the order the timers were started
    };
    std::vector<Entry> entries_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace rw

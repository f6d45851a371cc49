// Timer semantics and the virtual clock.
#include "toolkit/timer.h"

#include <algorithm>

namespace rw {

Timer::Timer(Clock& clock, int intervalMs) : clock_(clock), interval_(intervalMs) {}

Timer::~Timer() {
    // The clock keeps a pointer to each started timer, so an enabled timer takes itself off the
    // clock before it is destroyed.
    if (enabled_) clock_.stop(*this);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // An enabled timer with an interval of zero or less is stopped: it stays Enabled but never
    // ticks until setInterval gives it a positive interval.
    if (enabled_ && interval_ > 0) {
        clock_.start(*this);
    } else {
        clock_.stop(*this);
    }
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (!enabled_) return;
    if (interval_ > 0) {
        clock_.start(*this);
    } else {
        clock_.stop(*this);  // a zero interval holds the timer without ticks
    }
}

void Timer::fire() {
    // The running_ flag keeps a nested clock advance from re-entering this handler, and the catch
    // resets it, so a handler that throws can still fire on later ticks.
    if (!enabled_ || running_ || !handler) return;
    running_ = true;
    try {
        handler();
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
}

void VirtualClock::start(Timer& timer) {
    // Stopping first leaves at most one entry per timer, so a restart counts a full interval from
    // now.
    stop(timer);
    entries_.push_back({&timer, now_ + timer.Interval(), nextOrder_++});
}

void VirtualClock::stop(Timer& timer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

void VirtualClock::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
        auto next =
            std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == entries_.end() || next->due > end) break;
        Timer* timer = next->timer;
        now_ = std::max(now_, next->due);
        // The entry is rescheduled before fire(), and the timer pointer is copied, because the
        // handler may stop or restart the timer and erase this entry. For example, with an
        // interval of 100 and advance(250), ticks fire at 100 and 200, and then now_ becomes 250.
        next->due += timer->Interval();
        next->order = nextOrder_++;
        timer->fire();
    }
    // A nested advance inside a handler may already have moved now_ past end.
    now_ = std::max(now_, end);
}

bool VirtualClock::runUntil(const std::function<bool()>& done, std::int64_t limitMs) {
    const std::int64_t end = now_ + limitMs;
    while (!done()) {
        if (now_ >= end) return false;
        // The clock moves 1 ms at a time, so done() is checked after every millisecond.
        advance(1);
    }
    return true;
}

}  // namespace rw

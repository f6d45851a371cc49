// The page's clock and the game loop: input and ticks in order, modal windows nested.
#include "web/game_loop.h"

#include <algorithm>
#include <utility>

namespace rw::web {

void PageClock::start(Timer& timer) {
    stop(timer);
    entries_.push_back({&timer, now_() + timer.Interval(), nextOrder_++});
}

void PageClock::stop(Timer& timer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

double PageClock::nextDue() const {
    double next = -1;
    for (const Entry& e : entries_)
        if (next < 0 || e.due < next) next = e.due;
    return next;
}

Timer* PageClock::takeDue(double now) {
    auto next =
        std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    if (next == entries_.end() || next->due > now) return nullptr;
    Timer* timer = next->timer;
    next->due += timer->Interval();
    // Far behind (the page was asleep in the background): the next tick is one interval from
    // now, as a desktop timer skips the ticks it missed.
    if (next->due <= now) next->due = now + timer->Interval();
    next->order = nextOrder_++;
    return timer;
}

GameLoop::GameLoop(PageClock& clock, std::function<void(double)> wait, std::function<void()> show)
    : clock_(clock), wait_(std::move(wait)), show_(std::move(show)) {}

void GameLoop::enterGame(const std::function<void()>& handler) {
    handler();
    if (show_) show_();
}

void GameLoop::queue(Input input) {
    if (!ended_) inputs_.push_back(std::move(input));
}

int GameLoop::listen(int window, std::function<void(const Input&)> handle) {
    const int target = nextTarget_++;
    listeners_[target] = Listener{window, std::move(handle)};
    return target;
}

int GameLoop::listenWindow(std::function<void(const Input&)> handle) {
    const int target = nextTarget_++;
    listeners_[target] = Listener{target, std::move(handle)};
    return target;
}

bool GameLoop::isModal(int window) const {
    return std::find(modal_.begin(), modal_.end(), window) != modal_.end();
}

void GameLoop::forget(int target) {
    listeners_.erase(target);
}

void GameLoop::popModal(int window) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), window);
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

bool GameLoop::blocked(int window) const {
    return window >= 0 && !modal_.empty() && modal_.back() != window;
}

bool GameLoop::runOne() {
    if (ended_) return false;
    if (!inputs_.empty()) {
        const Input input = std::move(inputs_.front());
        inputs_.pop_front();
        auto it = listeners_.find(input.target);
        // Input for a window under a modal one goes nowhere, as on the desktop.
        if (it == listeners_.end() || blocked(it->second.window)) return true;
        // A copy: the handler may forget its own listener.
        const std::function<void(const Input&)> handle = it->second.handle;
        enterGame([&] { handle(input); });
        return true;
    }
    if (Timer* timer = clock_.takeDue(clock_.now())) {
        enterGame([timer] { timer->fire(); });
        return true;
    }
    return false;
}

void GameLoop::runPending() {
    // Only what is due now: input queued by a handler of this pass waits for the next one.
    for (std::size_t n = inputs_.size() + static_cast<std::size_t>(clock_.runningCount()) + 1;
         n > 0 && runOne(); --n) {
    }
}

void GameLoop::runUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (ended_) {
            // Nothing of the game may run after its end: this stack never goes on.
            for (;;) wait_(-1);
        }
        if (runOne()) continue;
        const double next = clock_.nextDue();
        wait_(next < 0 ? -1 : std::max(0.0, next - clock_.now()));
    }
}

}  // namespace rw::web

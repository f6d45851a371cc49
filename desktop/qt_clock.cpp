// QtClock: form timers on QTimer, repeating and precise.
#include "desktop/qt_clock.h"

namespace rw::qt {

QtClock::QtClock(std::function<void()> afterTick) : afterTick_(std::move(afterTick)) {}

QtClock::~QtClock() = default;

void QtClock::start(Timer& timer) {
    auto& slot = timers_[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        // Coarse timers drift by up to 5 %; the water speed is set in whole milliseconds.
        slot->setTimerType(Qt::PreciseTimer);
        slot->setSingleShot(false);
        Timer* t = &timer;
        QObject::connect(slot.get(), &QTimer::timeout, [this, t] {
            t->fire();
            if (afterTick_) afterTick_();
        });
    }
    // QTimer::start on a running timer restarts its count, as an Interval change must.
    slot->start(timer.Interval());
}

void QtClock::stop(Timer& timer) {
    auto it = timers_.find(&timer);
    if (it != timers_.end()) it->second->stop();
}

int QtClock::activeCount() const {
    int n = 0;
    for (const auto& [timer, q] : timers_)
        if (q->isActive()) ++n;
    return n;
}

}  // namespace rw::qt

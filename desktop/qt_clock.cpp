// QtClock: form timers on QTimer, repeating and precise.
#include "desktop/qt_clock.h"

#include "desktop/game_entry.h"

namespace rw::qt {

QtClock::QtClock() = default;

QtClock::~QtClock() = default;

void QtClock::start(Timer& timer) {
    auto& slot = timers_[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        // Coarse timers drift by up to 5 %; the water speed is set in whole milliseconds.
        slot->setTimerType(Qt::PreciseTimer);
        slot->setSingleShot(false);
        Timer* t = &timer;
        QObject::connect(slot.get(), &QTimer::timeout, [t] { EnterGame([t] { t->fire(); }); });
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

// The program's clock: one precise toolkit timer per form timer.
#pragma once

#include <QTimer>
#include <memory>
#include <unordered_map>

#include "toolkit/timer.h"

namespace rw::qt {

// Each tick enters the game as every other event does (desktop/game_entry.h), so what the tick
// drew reaches the screen.
class QtClock : public Clock {
  public:
    QtClock();
    ~QtClock() override;

    void start(Timer& timer) override;
    void stop(Timer& timer) override;

    // How many toolkit timers are counting right now (an idle window has none).
    int activeCount() const;

  private:
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace rw::qt

// The program's clock: one precise toolkit timer per form timer.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>

#include "toolkit/timer.h"

namespace rw::qt {

class QtClock : public Clock {
  public:
    // `afterTick` runs after every handler, so what the tick drew reaches the screen.
    explicit QtClock(std::function<void()> afterTick = {});
    ~QtClock() override;

    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void setAfterTick(std::function<void()> afterTick) { afterTick_ = std::move(afterTick); }

    // How many toolkit timers are counting right now (an idle window has none).
    int activeCount() const;

  private:
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers_;
    std::function<void()> afterTick_;
};

}  // namespace rw::qt

// The sound server's client thread lock, held for a scope.
#pragma once

#include <pulse/thread-mainloop.h>

namespace rw::qt {

class PulseLock {
  public:
    explicit PulseLock(pa_threaded_mainloop* loop) : loop_(loop) {
        if (loop_) pa_threaded_mainloop_lock(loop_);
    }
    ~PulseLock() {
        if (loop_) pa_threaded_mainloop_unlock(loop_);
    }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

  private:
    pa_threaded_mainloop* loop_;
};

}  // namespace rw::qt

// The splash picture on screen before the toolkit has started: a plain X window on a
// connection of its own, shown from a thread while the application starts, and taken away once
// the splash window proper is on screen in the same place with the same pixels.
//
// What it buys: the whole lead of the first frame. Measured under Xvfb (medians of 9 launches):
// 47-61 ms to the first painted frame with it, 84-99 ms without; the lightest peer 69-79 ms in
// the same runs.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/surface.h"

namespace rw::qt {

class EarlySplash {
  public:
    // True when the toolkit will show its windows on this X display at one device pixel per
    // pixel, so that the picture shown early lies exactly where the splash window will be.
    // `env` reads an environment variable ("" when unset); `args` is the command line, whose
    // options may send the toolkit to another platform or display.
    static bool Fits(const std::function<std::string(const char*)>& env,
                     const std::vector<std::string>& args);

    // Connects to $DISPLAY on the calling thread, before the toolkit opens a connection of its
    // own (the X client libraries share unguarded state while connecting), then starts showing
    // `picture` centred on the primary monitor from a thread.
    explicit EarlySplash(std::shared_future<Surface> picture);
    ~EarlySplash();
    EarlySplash(const EarlySplash&) = delete;
    EarlySplash& operator=(const EarlySplash&) = delete;

    // Waits until the picture is on screen (or could not be shown); true when it is.
    bool shown();
    // Takes the window away and closes the connection. With the xcb connection of the window
    // that replaces it, that connection's requests (its first paint) are carried out first.
    void close(void* replacedBy = nullptr);

  private:
    void show(const std::shared_future<Surface>& picture);

    std::thread thread_;
    void* connection_ = nullptr;  // xcb_connection_t
    int screenNumber_ = 0;
    std::uint32_t window_ = 0;
    std::uint32_t pixmap_ = 0;
    bool shown_ = false;
};

}  // namespace rw::qt

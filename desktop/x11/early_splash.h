// The splash picture on screen before the toolkit has started: a plain X window on a
// connection of its own, shown from a thread while the application starts, and taken away once
// the splash window proper is on screen in the same place with the same pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "toolkit/surface.h"

namespace rw::qt {

class EarlySplash {
  public:
    // True when the toolkit will show its windows on this X display at one device pixel per
    // pixel, so that the picture shown early lies exactly where the splash window will be.
    // `env` reads an environment variable ("" when unset).
    static bool Fits(const std::function<std::string(const char*)>& env);

    // Starts showing `picture` centred on the primary monitor of $DISPLAY.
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
    void show(std::shared_future<Surface> picture);

    std::thread thread_;
    void* connection_ = nullptr;  // xcb_connection_t
    std::uint32_t window_ = 0;
    std::uint32_t pixmap_ = 0;
    bool shown_ = false;
};

}  // namespace rw::qt

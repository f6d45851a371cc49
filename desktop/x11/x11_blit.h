// Pixels sent straight to an X window, for the few that change on every tick of the water.
#pragma once

#include <cstdint>

class QWindow;

namespace rw::qt {

// True when a drawable of this depth and visual (on the xcb connection given) holds 0x00RRGGBB
// in 32-bit words, in the byte order of this machine.
bool X11PlainRgb32(void* connection, std::uint8_t depth, std::uint32_t visual);
// Sends a box of 0x00RRGGBB pixels, rows `stride` pixels apart, to (x, y) of a 24-bit drawable,
// in as many requests as the server's request size needs. Nothing is flushed.
void X11PutImage(void* connection, std::uint32_t drawable, std::uint32_t gc,
                 const std::uint32_t* pixels, int stride, int x, int y, int width, int height);

class X11Blit {
  public:
    // The sender for a shown top-level window on an X server whose pixels are 24-bit colour
    // in 32-bit words, the layout of the game's surfaces; nullptr for anything else (another
    // window system, a deeper or paletted visual), where the caller paints the usual way.
    static X11Blit* of(QWindow* window);

    // Sends a box of 0x00RRGGBB pixels, rows `stride` pixels apart, to (x, y) of the window.
    void put(const std::uint32_t* pixels, int stride, int x, int y, int width, int height);

  private:
    X11Blit(void* connection, std::uint32_t window, std::uint32_t gc);

    void* connection_;  // the application's own xcb connection
    std::uint32_t window_;
    std::uint32_t gc_;
};

}  // namespace rw::qt

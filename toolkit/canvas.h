// Direct pixel access and a texture hash for the code that draws the game's artwork.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/surface.h"

namespace rw {

// Writes opaque pixels straight into a surface, clipped. Every surface the artwork code draws is
// new and therefore dirty as a whole, so the per-pixel bookkeeping of PSet would only cost time
// at start-up.
class Canvas {
  public:
    explicit Canvas(Surface& s) : p_(s.bits()), w_(s.width()), h_(s.height()) {}
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) p_[static_cast<std::size_t>(y) * w_ + x] = kOpaque | (c & 0xFFFFFFu);
    }
    // The colour at (x, y), or kNoPixel outside.
    Rgb get(int x, int y) const {
        return inside(x, y) ? p_[static_cast<std::size_t>(y) * w_ + x] & 0xFFFFFFu : kNoPixel;
    }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    bool inside(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(w_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(h_);
    }
    std::uint32_t* p_;
    int w_, h_;
};

// A small deterministic hash for textures: the same artwork on every run.
inline std::uint32_t TextureHash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

}  // namespace rw

// A picture surface: a 32-bit pixel buffer with the drawing services the game's rules use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rw {

// Colours are 0xRRGGBB. In the buffer each pixel carries an alpha byte as well: 0xFF for an
// opaque pixel, 0x00 for a transparent pixel of an icon. Pixel reads drop the alpha byte.
using Rgb = std::uint32_t;

constexpr Rgb RGB(int r, int g, int b) {
    return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) |
           static_cast<Rgb>(b & 0xFF);
}

// What a read outside the surface returns: no colour of any vocabulary can equal it.
constexpr Rgb kNoPixel = 0xFFFFFFFFu;
constexpr std::uint32_t kOpaque = 0xFF000000u;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    bool empty() const { return right <= left || bottom <= top; }
};

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Rgb background = 0);

    int width() const { return width_; }
    int height() const { return height_; }

    // The exact colour at (x, y), or kNoPixel outside the surface.
    Rgb Point(int x, int y) const {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
            return kNoPixel;
        return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu;
    }
    // Whether a pixel is transparent (icons only).
    bool transparentAt(int x, int y) const;

    void PSet(int x, int y, Rgb colour);
    void setTransparent(int x, int y);
    // A box between two corners, both included, in any order; clipped to the surface.
    void fillBox(int x1, int y1, int x2, int y2, Rgb colour);
    void line(int x1, int y1, int x2, int y2, Rgb colour);  // both end points included
    // A disc of the given radius about (cx, cy): its outline in `outline`, its inside in `fill`.
    void circle(int cx, int cy, int radius, Rgb outline, Rgb fill);
    void clear(Rgb colour);

    // Paints a picture with its top-left at (x, y); parts outside are clipped and transparent
    // pixels of the picture leave the surface as it was.
    void paint(const Surface& picture, int x, int y);
    // Copies a block from a surface (this one included; overlap is handled as a move). Source
    // pixels outside the source surface copy nothing: the destination keeps what it had there.
    void copyBlock(const Surface& source, int sx, int sy, int w, int h, int dx, int dy);

    // Resize, keeping nothing; the new surface is filled with `background`.
    void resize(int width, int height, Rgb background);

    // The raw 0xAARRGGBB buffer, row after row with no padding, for the view to show.
    std::uint32_t* bits() { return pixels_.data(); }
    const std::uint32_t* bits() const { return pixels_.data(); }

    // The part changed since the view last took it.
    Rect takeDirty();
    const Rect& dirty() const { return dirty_; }
    // Right and bottom excluded. Every drawing call ends here, so it is inline.
    void markDirty(int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width_);
        bottom = std::min(bottom, height_);
        if (right <= left || bottom <= top) return;
        if (dirty_.empty()) {
            dirty_ = {left, top, right, bottom};
            return;
        }
        dirty_.left = std::min(dirty_.left, left);
        dirty_.top = std::min(dirty_.top, top);
        dirty_.right = std::max(dirty_.right, right);
        dirty_.bottom = std::max(dirty_.bottom, bottom);
    }
    void markAllDirty() { markDirty(0, 0, width_, height_); }

    // Equal pixels (transparency included); what is still to be repainted does not count.
    bool operator==(const Surface& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

  private:
    void hspan(int x1, int x2, int y, Rgb colour);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    Rect dirty_;
};

}  // namespace rw

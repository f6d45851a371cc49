// Pixel-buffer drawing services: boxes, lines, discs, sprites and block copies, with a dirty
// rectangle so the view repaints only what changed.
#include "toolkit/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace rw {

Surface::Surface(int width, int height, Rgb background) {
    resize(width, height, background);
}

void Surface::resize(int width, int height, Rgb background) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, kOpaque | background);
    dirty_ = {};
    markAllDirty();
}

bool Surface::transparentAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (pixels_[static_cast<std::size_t>(y) * width_ + x] & kOpaque) == 0;
}

Rect Surface::takeDirty() {
    Rect r = dirty_;
    dirty_ = {};
    return r;
}

void Surface::PSet(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = kOpaque | (colour & 0xFFFFFFu);
    markDirty(x, y, x + 1, y + 1);
}

void Surface::setTransparent(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = 0;
    markDirty(x, y, x + 1, y + 1);
}

void Surface::hspan(int x1, int x2, int y, Rgb colour) {
    if (y < 0 || y >= height_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (x2 < x1) return;
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    std::fill(row + x1, row + x2 + 1, kOpaque | (colour & 0xFFFFFFu));
}

void Surface::fillBox(int x1, int y1, int x2, int y2, Rgb colour) {
    // The flow paints a 10 x 2 bar with this on every step, so it stays a plain loop.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    if (x2 < x1 || y2 < y1) return;
    const std::uint32_t value = kOpaque | (colour & 0xFFFFFFu);
    const int w = x2 - x1 + 1;
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y1) * width_ + x1;
    if (w == 2) {
        // The bar water running sideways paints each step: ten rows of two pixels, too short
        // to be worth setting up vector stores for.
        for (int y = y1; y <= y2; ++y, row += width_) row[0] = row[1] = value;
    } else {
        for (int y = y1; y <= y2; ++y, row += width_)
            for (int i = 0; i < w; ++i) row[i] = value;
    }
    markDirty(x1, y1, x2 + 1, y2 + 1);
}

void Surface::line(int x1, int y1, int x2, int y2, Rgb colour) {
    // Bresenham, both ends included.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        PSet(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Surface::circle(int cx, int cy, int radius, Rgb outline, Rgb fill) {
    if (radius < 0) return;
    // A pixel belongs to the disc when its centre lies within radius + 0.5 of the centre; the
    // outermost pixel of each span is the outline.
    long long limit = static_cast<long long>(2 * radius + 1) * (2 * radius + 1);
    for (int dy = -radius; dy <= radius; ++dy) {
        int half = 0;
        while (half < radius && 4LL * ((half + 1) * (half + 1) + dy * dy) <= limit) ++half;
        int y = cy + dy;
        hspan(cx - half, cx + half, y, fill);
        if (outline != fill) {
            bool edgeRow = dy == -radius || dy == radius;
            if (edgeRow) {
                hspan(cx - half, cx + half, y, outline);
            } else {
                hspan(cx - half, cx - half, y, outline);
                hspan(cx + half, cx + half, y, outline);
            }
        }
    }
    markDirty(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
}

void Surface::clear(Rgb colour) {
    // The C library's wide fill uses the widest stores the processor has; a status bar is
    // cleared on every filled cell.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(pixels_.data()),
                 static_cast<wchar_t>(kOpaque | (colour & 0xFFFFFFu)), pixels_.size());
    markAllDirty();
}

void Surface::paint(const Surface& picture, int x, int y) {
    int x0 = std::max(0, -x), y0 = std::max(0, -y);
    int x1 = std::min(picture.width_, width_ - x), y1 = std::min(picture.height_, height_ - y);
    if (x1 <= x0 || y1 <= y0) return;
    for (int py = y0; py < y1; ++py) {
        const std::uint32_t* src =
            picture.pixels_.data() + static_cast<std::size_t>(py) * picture.width_;
        std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(y + py) * width_ + x;
        // A select rather than a conditional store, so the compiler can do a row in vectors.
        for (int px = x0; px < x1; ++px) dst[px] = (src[px] & kOpaque) ? src[px] : dst[px];
    }
    markDirty(x + x0, y + y0, x + x1, y + y1);
}

void Surface::copyBlock(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then against the destination, shifting both sides alike.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, source.width_ - sx);
    h = std::min(h, source.height_ - sy);
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    if (w <= 0 || h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    auto rowCopy = [&](int row) {
        std::memmove(
            pixels_.data() + static_cast<std::size_t>(dy + row) * width_ + dx,
            source.pixels_.data() + static_cast<std::size_t>(sy + row) * source.width_ + sx, bytes);
    };
    // Within one surface a downward move must copy the bottom rows first.
    if (&source == this && dy > sy) {
        for (int row = h - 1; row >= 0; --row) rowCopy(row);
    } else {
        for (int row = 0; row < h; ++row) rowCopy(row);
    }
    markDirty(dx, dy, dx + w, dy + h);
}

}  // namespace rw

// The plants of the garden: sprout, young plant, tulips and the round flower.
#include "art/parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

#include "art/draw_kit.h"

namespace rw::sprites {

namespace {

// Plants -------------------------------------------------------------------------------------

constexpr Rgb kStem = RGB(0, 150, 0);
constexpr Rgb kStemDark = RGB(0, 96, 0);
constexpr Rgb kLeaf = RGB(48, 176, 32);
constexpr Rgb kLeafLight = RGB(128, 224, 80);

// A leaf: a pointed ellipse from its base (bx, by) towards its tip (tx, ty), `width` at its widest.
void leaf(Surface& s, double bx, double by, double tx, double ty, double width, Rgb fill,
          Rgb vein) {
    double len = std::hypot(tx - bx, ty - by);
    if (len <= 0) return;
    double ux = (tx - bx) / len, uy = (ty - by) / len;
    int x0 = static_cast<int>(std::floor(std::min(bx, tx) - width));
    int x1 = static_cast<int>(std::ceil(std::max(bx, tx) + width));
    int y0 = static_cast<int>(std::floor(std::min(by, ty) - width));
    int y1 = static_cast<int>(std::ceil(std::max(by, ty) + width));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double px = x - bx, py = y - by;
            double along = px * ux + py * uy;
            double side = -px * uy + py * ux;
            if (along < 0 || along > len) continue;
            double half = width / 2.0 * std::sin(kPi * along / len);
            if (std::abs(side) <= half) s.PSet(x, y, std::abs(side) < 0.5 ? vein : fill);
        }
    }
}

void stem(Surface& s, int x, int top, int bottom) {
    s.line(x, top, x, bottom, kStem);
    s.line(x + 1, top + 1, x + 1, bottom, kStemDark);
}

}  // namespace

Surface sprout() {
    Surface s = transparentIcon(kIconPx);
    stem(s, 15, 23, 31);
    leaf(s, 15, 25, 9, 21, 4.0, kLeaf, kStemDark);
    leaf(s, 16, 24, 22, 19, 4.0, kLeaf, kStemDark);
    s.PSet(15, 22, kLeafLight);
    return s;
}

Surface youngPlant() {
    Surface s = transparentIcon(kIconPx);
    stem(s, 15, 14, 31);
    leaf(s, 15, 29, 7, 22, 5.0, kLeaf, kStemDark);
    leaf(s, 16, 26, 24, 19, 5.0, kLeaf, kStemDark);
    // A closed bud on top, still green with a hint of colour at its tip.
    for (int y = 9; y <= 15; ++y) {
        for (int x = 12; x <= 19; ++x) {
            double dx = (x - 15.5) / 3.2, dy = (y - 12.5) / 3.6;
            if (dx * dx + dy * dy <= 1.0) s.PSet(x, y, dx < -0.1 ? kLeafLight : kLeaf);
        }
    }
    s.PSet(15, 9, RGB(230, 200, 80));
    s.PSet(16, 9, RGB(230, 200, 80));
    s.line(15, 13, 15, 15, kStemDark);
    return s;
}

// A tulip: a cup-shaped bloom over rows 15 to 21 on a stem that reaches the bottom row.
Surface tulip(const Petals& p) {
    Surface s = transparentIcon(kIconPx);
    stem(s, 15, 21, 31);
    leaf(s, 15, 31, 8, 20, 5.0, kLeaf, kStemDark);
    leaf(s, 16, 30, 24, 22, 4.5, kLeaf, kStemDark);
    // The cup: rounded below, three petal tips above.
    for (int y = 15; y <= 21; ++y) {
        for (int x = 10; x <= 21; ++x) {
            double dx = x - 15.5;
            double halfWidth = y <= 18 ? 5.0 : 5.0 - (y - 18) * 1.2;
            if (std::abs(dx) > halfWidth) continue;
            if (y <= 16) {
                // Tips at x 10-11, 15-16 and 20-21; notches between them.
                bool tip = (x <= 11) || (x == 15 || x == 16) || (x >= 20);
                if (y == 15 && !tip) continue;
                if (y == 16 && (x == 13 || x == 18)) continue;
            }
            Rgb c = p.main;
            if (dx < -2.5) c = p.light;
            if (dx > 2.5 || y == 21) c = p.dark;
            if ((x == 13 || x == 18) && y >= 17) c = p.dark;  // seams between the petals
            s.PSet(x, y, c);
        }
    }
    return s;
}

// The red flower: a round bloom of five petals around a golden heart.
Surface roundFlower() {
    Surface s = transparentIcon(kIconPx);
    stem(s, 15, 20, 31);
    leaf(s, 15, 30, 7, 22, 5.0, kLeaf, kStemDark);
    leaf(s, 16, 27, 24, 20, 4.5, kLeaf, kStemDark);
    constexpr Rgb kRed = RGB(232, 16, 24), kRedDark = RGB(168, 0, 16), kRedLight = RGB(255, 96, 96);
    const double cx = 15.5, cy = 15.0;
    for (int y = 8; y <= 22; ++y) {
        for (int x = 8; x <= 23; ++x) {
            double dx = x - cx, dy = y - cy;
            double r = std::hypot(dx, dy);
            double angle = std::atan2(dy, dx);
            double reach = 5.2 + 1.8 * std::cos(5.0 * angle + kPi / 2.0);
            if (r > reach) continue;
            Rgb c = kRed;
            if (r > reach - 1.0)
                c = kRedDark;
            else if (dx + dy < -3.0)
                c = kRedLight;
            if (r < 2.0) c = (dx + dy < 0) ? RGB(255, 224, 64) : RGB(200, 150, 0);
            s.PSet(x, y, c);
        }
    }
    return s;
}

}  // namespace rw::sprites

// Sand left by the desert sweep and the frames of the blast.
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

// The centre of a desert cell: the desert sweep takes exactly this grey for sand.
constexpr Rgb kDesertGrey = RGB(189, 189, 189);

}  // namespace

// Sand. It has no white bevel (a click on sand lays a piece without a blast), no colour of the
// vocabulary at its edges (water running onto sand spills), and a grey pebble in the middle whose
// centre is the desert grey the sweep looks for.
Surface desertCell() {
    constexpr Rgb kSand = RGB(222, 196, 134);
    constexpr Rgb kSandDark = RGB(196, 166, 104);
    constexpr Rgb kSandLight = RGB(240, 220, 166);
    constexpr Rgb kEdgeDark = RGB(176, 146, 92);
    Surface s(kCell, kCell, kSand);
    Canvas cv(s);
    // Wind ripples: slanted waves sin(column phase + 0.495 y), the lee side darker.
    std::array<double, kCell> colSin{}, colCos{}, rowSin{}, rowCos{};
    for (int i = 0; i < kCell; ++i) {
        double phase = i * 0.35 * 0.55 + std::sin(i * 0.21) * 1.4;
        colSin[i] = std::sin(phase);
        colCos[i] = std::cos(phase);
        rowSin[i] = std::sin(i * 0.495);
        rowCos[i] = std::cos(i * 0.495);
    }
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            double wave = colSin[x] * rowCos[y] + colCos[x] * rowSin[y];
            Rgb c = wave > 0.82 ? kSandDark : wave < -0.9 ? kSandLight : kSand;
            std::uint32_t h =
                TextureHash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 5u);
            if (h % 23u == 0) c = kSandDark;
            if (h % 29u == 0) c = kSandLight;
            cv.set(x, y, c);
        }
    }
    // A soft sunken frame in sand tones, so desert cells still read as a grid.
    for (int i = 0; i < kCell; ++i) {
        cv.set(i, 0, kEdgeDark);
        cv.set(0, i, kEdgeDark);
        cv.set(i, kCell - 1, kSandLight);
        cv.set(kCell - 1, i, kSandLight);
    }
    // A dry tuft at the lower left and a small cactus at the upper right.
    constexpr Rgb kDryGrass = RGB(150, 128, 56);
    for (int i = 0; i < 4; ++i) s.line(9 + i, 41, 7 + 2 * i, 36 + (i % 2), kDryGrass);
    constexpr Rgb kCactus = RGB(52, 128, 64), kCactusDark = RGB(28, 92, 44);
    s.fillBox(37, 8, 39, 17, kCactus);
    s.line(39, 8, 39, 17, kCactusDark);
    s.fillBox(34, 11, 35, 13, kCactus);
    cv.set(34, 10, kCactus);
    s.fillBox(41, 12, 42, 14, kCactus);
    cv.set(42, 11, kCactus);
    s.line(36, 13, 36, 13, kCactus);
    cv.set(40, 14, kCactus);
    s.line(35, 18, 41, 18, kSandDark);
    // The pebble: a shaded grey stone with its centre pixel exactly desert grey.
    for (int y = 18; y <= 32; ++y) {
        for (int x = 17; x <= 33; ++x) {
            double dx = (x - 25) / 7.5, dy = (y - 25.5) / 5.5;
            double r2 = dx * dx + dy * dy;
            if (r2 > 1.0) {
                if (r2 < 1.45 && dy > 0.2) cv.set(x + 1, y, kSandDark);  // its shadow
                continue;
            }
            double light = 0.5 - 0.35 * dx - 0.45 * dy;
            cv.set(x, y, mix(RGB(120, 116, 110), RGB(226, 224, 218), light + 0.1));
        }
    }
    cv.set(25, 25, kDesertGrey);
    return s;
}

// One frame of the blast: a fireball of the given size on a scorched, sunken cell.
Surface blastFrame(int frame) {
    constexpr Rgb kScorch = RGB(58, 48, 40);
    Surface s(kCell, kCell, kScorch);
    Canvas cv(s);
    const double base = 7.0 + 6.5 * frame;
    const double spikes = 0.28 + 0.06 * frame;
    // The rim of the fireball is base * (1 + spikes * sin(7a + frame) * cos(3a - frame / 2)) at
    // angle a; the angle's multiples come from powers of the unit direction, without trigonometry.
    const std::complex<double> turn7 = std::polar(1.0, static_cast<double>(frame));
    const std::complex<double> turn3 = std::polar(1.0, -0.5 * frame);
    for (int y = kBevelPx; y < kCell - kBevelPx; ++y) {
        for (int x = kBevelPx; x < kCell - kBevelPx; ++x) {
            double dx = x - 24.5, dy = y - 24.5;
            double r = std::sqrt(dx * dx + dy * dy);
            std::complex<double> u(dx / r, dy / r);
            std::complex<double> u2 = u * u, u3 = u2 * u, u7 = u3 * u3 * u;
            double reach = base * (1.0 + spikes * (u7 * turn7).imag() * (u3 * turn3).real());
            double t = r / std::max(reach, 1.0);
            Rgb c;
            if (t < 0.35)
                c = RGB(255, 255, 224);
            else if (t < 0.6)
                c = RGB(255, 236, 64);
            else if (t < 0.82)
                c = RGB(255, 156, 16);
            else if (t < 1.0)
                c = RGB(222, 60, 8);
            else if (t < 1.18 && frame > 0)
                c = RGB(110, 92, 80);  // smoke ring
            else {
                std::uint32_t h =
                    TextureHash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                static_cast<std::uint32_t>(frame) + 40u);
                c = (h % 9u == 0) ? RGB(84, 70, 58) : kScorch;
            }
            cv.set(x, y, c);
        }
    }
    // Flying debris on the later frames: splinters of the piece and its red walls.
    if (frame > 0) {
        for (int i = 0; i < 6 * frame; ++i) {
            std::uint32_t h =
                TextureHash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(frame), 99u);
            double angle = (h % 360u) * kPi / 180.0;
            double r = base + 2.0 + (h >> 9) % 6u;
            int x = static_cast<int>(std::lround(24.5 + r * std::cos(angle)));
            int y = static_cast<int>(std::lround(24.5 + r * std::sin(angle)));
            if (x < 3 || y < 3 || x > 45 || y > 45) continue;
            Rgb c = (h >> 20) & 1u ? RGB(200, 200, 200) : RGB(170, 40, 20);
            s.fillBox(x, y, x + 1, y + ((h >> 22) & 1u), c);
        }
    }
    sunkenBevel(s);
    return s;
}

}  // namespace rw::sprites

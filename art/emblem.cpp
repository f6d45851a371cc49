// The emblem: a raised tile with a water-filled bend and a drop falling into it, as shapes.
#include "art/emblem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "art/colours.h"

namespace rw::sprites {

namespace {

constexpr double kGrid = 32.0;  // design units across the emblem
constexpr double kPi = 3.14159265358979323846;
// The tile sits at (4, 5) and is 26 units square with a bevel of 2.
constexpr double kTileX = 4, kTileY = 5, kTile = 26, kBevel = 2;
constexpr Rgb kFace = RGB(192, 192, 192);
constexpr Rgb kCornerGrey = RGB(192, 192, 192);
constexpr Rgb kWaveLight = RGB(128, 176, 255);
constexpr Rgb kDropShade = RGB(0, 0, 160);
constexpr Rgb kDropGlint = RGB(160, 200, 255);
// The drop: a round foot about (24.5, 7.5) under a point at the top.
constexpr double kDropX = 24.5, kDropY = 7.5, kDropR2 = 12.0;

struct Colour {
    Rgb rgb = 0;
    bool opaque = false;
};

// The colour of the emblem at a point of the design grid (units, not pixels).
Colour At(double u, double v) {
    Colour c;
    // The drop lies over the tile's corner, so it is looked at first.
    if (u >= 18 && u < 30 && v >= 0 && v < 12) {
        const double dx = u - kDropX, dy = v - kDropY;
        const bool inside = dy >= 0 ? dx * dx + dy * dy <= kDropR2
                                    : std::abs(dx) <= 3.5 * (1.0 + dy / 7.0) && dy > -7.0;
        if (inside) {
            c.opaque = true;
            c.rgb = dx + dy > 2.5 ? kDropShade : kWaterBlue;
            if (u >= 22 && u < 23 && v >= 6 && v < 8) c.rgb = kDropGlint;
            return c;
        }
    }
    const double a = u - kTileX, b = v - kTileY;
    if (a < 0 || b < 0 || a >= kTile || b >= kTile) return c;
    c.opaque = true;
    // The bend, from the left edge down to the bottom edge: water between red walls.
    const bool water = (a < 16 && b >= 10 && b < 16) || (a >= 10 && a < 16 && b >= 10);
    const bool wall = (a < 19 && b >= 8 && b < 18) || (a >= 8 && a < 18 && b >= 8);
    const bool light = b >= 12 && b < 13 && a >= 1 && a < 14 && std::fmod(a - 1, 4.0) < 1.0;
    // The bevel: white above and left, grey below and right, split along the corner diagonal.
    const bool topLeft = a < kBevel || b < kBevel;
    const bool bottomRight = a >= kTile - kBevel || b >= kTile - kBevel;
    if (topLeft && bottomRight) {
        const double d = a + b;
        c.rgb = d < kTile - 0.5 ? kBevelWhite : d > kTile + 0.5 ? kBevelGrey : kCornerGrey;
    } else if (topLeft) {
        c.rgb = kBevelWhite;
    } else if (bottomRight) {
        c.rgb = kBevelGrey;
    } else {
        c.rgb = kFace;
    }
    if (water)
        c.rgb = light ? kWaveLight : kWaterBlue;
    else if (wall)
        c.rgb = kWallRed;
    return c;
}

std::uint32_t Pack(double r, double g, double b, double alpha) {
    auto byte = [](double x) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(x + 0.5), 0, 255));
    };
    return byte(alpha * 255) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

Surface Emblem(int sizePx) {
    Surface s(std::max(sizePx, 1), std::max(sizePx, 1), 0);
    const int n = s.width();
    // Small icons take one sample per pixel (crisp, like the window icon); large ones take a
    // grid of samples, which only matters on the drop's curve since every other edge falls on
    // whole pixels at 64, 128 and 256.
    const int samples = n <= 32 ? 1 : 4;
    const double unit = kGrid / n;
    std::uint32_t* p = s.bits();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Colour c =
                        At((x + (sx + 0.5) / samples) * unit, (y + (sy + 0.5) / samples) * unit);
                    if (!c.opaque) continue;
                    ++covered;
                    r += (c.rgb >> 16) & 0xFF;
                    g += (c.rgb >> 8) & 0xFF;
                    b += c.rgb & 0xFF;
                }
            const double alpha = static_cast<double>(covered) / (samples * samples);
            p[static_cast<std::size_t>(y) * n + x] =
                covered ? Pack(r / covered, g / covered, b / covered, alpha) : 0;
        }
    s.markAllDirty();
    return s;
}

std::string EmblemSvg() {
    std::string svg;
    auto add = [&](const char* format, auto... args) {
        char line[256];
        std::snprintf(line, sizeof line, format, args...);
        svg += line;
    };
    auto hex = [](Rgb c) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", c & 0xFFFFFFu);
        return std::string(text);
    };
    auto rect = [&](double x, double y, double w, double h, Rgb c) {
        add("  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\" stroke=\"none\"/>\n",
            x, y, w, h, hex(c).c_str());
    };
    const double X = kTileX, Y = kTileY, T = kTile, B = kBevel;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 32 32\">\n";
    svg += "  <title>Rillowen</title>\n";
    rect(X, Y, T, T, kFace);
    // Bevel: white above and left, grey below and right, meeting on the corner diagonals.
    add("  <polygon points=\"%g,%g %g,%g %g,%g %g,%g %g,%g %g,%g\" fill=\"%s\" stroke=\"none\"/>\n",
        X, Y, X + T, Y, X + T - B, Y + B, X + B, Y + B, X + B, Y + T - B, X, Y + T,
        hex(kBevelWhite).c_str());
    add("  <polygon points=\"%g,%g %g,%g %g,%g %g,%g %g,%g %g,%g\" fill=\"%s\" stroke=\"none\"/>\n",
        X + T, Y, X + T, Y + T, X, Y + T, X + B, Y + T - B, X + T - B, Y + T - B, X + T - B, Y + B,
        hex(kBevelGrey).c_str());
    // Walls, then the water inside them, then the light glints on the water.
    rect(X, Y + 8, 19, 10, kWallRed);
    rect(X + 8, Y + 8, 10, T - 8, kWallRed);
    rect(X, Y + 10, 16, 6, kWaterBlue);
    rect(X + 10, Y + 10, 6, T - 10, kWaterBlue);
    for (int i = 1; i <= 13; i += 4) rect(X + i, Y + 12, 1, 1, kWaveLight);
    // The drop: a point above a round foot, its lower right in shade, a glint on its left.
    // Plain polygons, so that every renderer of icon themes draws it alike.
    std::vector<std::pair<double, double>> drop{{kDropX, kDropY - 7.0}, {kDropX - 3.5, kDropY}};
    const double r = std::sqrt(kDropR2);
    constexpr int kArcPoints = 24;
    for (int i = 0; i <= kArcPoints; ++i) {
        const double angle = kPi - kPi * i / kArcPoints;  // left, through the bottom, to right
        drop.emplace_back(kDropX + r * std::cos(angle), kDropY + r * std::sin(angle));
    }
    drop.emplace_back(kDropX + 3.5, kDropY);
    auto polygon = [&](const std::vector<std::pair<double, double>>& points, Rgb c) {
        svg += "  <polygon points=\"";
        for (const auto& [x, y] : points) add("%.3f,%.3f ", x, y);
        svg.back() = '"';
        add(" fill=\"%s\" stroke=\"none\"/>\n", hex(c).c_str());
    };
    polygon(drop, kWaterBlue);
    // The shade is the part of the drop beyond the line u + v = kShade (one pass of polygon
    // clipping against that half-plane).
    const double kShade = kDropX + kDropY + 2.5;
    std::vector<std::pair<double, double>> shade;
    for (std::size_t i = 0; i < drop.size(); ++i) {
        const auto [ax, ay] = drop[i];
        const auto [bx, by] = drop[(i + 1) % drop.size()];
        const double da = ax + ay - kShade, db = bx + by - kShade;
        if (da > 0) shade.emplace_back(ax, ay);
        if ((da > 0) != (db > 0)) {
            const double t = da / (da - db);
            shade.emplace_back(ax + (bx - ax) * t, ay + (by - ay) * t);
        }
    }
    if (shade.size() >= 3) polygon(shade, kDropShade);
    rect(22, 6, 1, 2, kDropGlint);
    svg += "</svg>\n";
    return svg;
}

}  // namespace rw::sprites

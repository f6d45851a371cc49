// The title artwork of the splash window: landscape, the lettering and the maker's line.
#include "art/parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

#include "art/draw_kit.h"
#include "art/sprites.h"

namespace rw::sprites {

namespace {

// The splash -----------------------------------------------------------------------------------

// Title lettering: strokes of a small vector font, thickened with a round pen.
struct Stroke {
    // A stroke holds at most 12 points; count says how many are in use.
    std::array<float, 2> pts[12];
    int count;
};

// advance is the glyph's own width in font units, before kTitleGap is added; only the first
// strokeCount of the three stroke slots are used, so 'l' uses one.
struct TitleGlyph {
    char ch;
    float advance;
    std::array<Stroke, 3> strokes;
    int strokeCount;
};

// Points of an arc as a polyline: centre, radii, from and to angles in degrees (y down).
Stroke arc(float cx, float cy, float rx, float ry, float from, float to, int n) {
    Stroke st{};
    st.count = n;
    for (int i = 0; i < n; ++i) {
        // Angles are spaced evenly with both ends included. For the bowl of 'R', -90 to 90 in 10
        // points gives steps of 20 degrees, starting at (3.6, 0) above the centre because y grows
        // downward.
        float a = (from + (to - from) * i / (n - 1)) * static_cast<float>(kPi) / 180.0f;
        st.pts[i] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    return st;
}

Stroke poly(std::initializer_list<std::array<float, 2>> points) {
    Stroke st{};
    st.count = 0;
    // The point lists in titleFont have at most six points, well inside the 12 slots.
    for (auto p : points) st.pts[st.count++] = p;
    return st;
}

// Glyphs on a grid where the capital height is 0 to 10 and the x-height starts at 4.
std::array<TitleGlyph, 7> titleFont() {
    // The font is built anew on each call, and drawTitle and titleWidth both look glyphs up by ch.
    // 'i' and 'l' have advance 0, so only kTitleGap spaces them. The dot of 'i' is a two-point
    // stroke on one spot, which makes a zero-length segment that draws as a round dot. The bowl of
    // 'e' runs from 0 to -310 degrees, leaving a 50-degree opening at the lower right.
    return {{
        {'R',
         6.5f,
         {poly({{0, 10}, {0, 0}, {3.6f, 0}}), arc(3.6f, 2.6f, 2.6f, 2.6f, -90, 90, 10),
          poly({{0, 5.2f}, {3.6f, 5.2f}, {6.2f, 10}})},
         3},
        {'i', 0.0f, {poly({{0, 4}, {0, 10}}), poly({{0, 1.1f}, {0, 1.1f}})}, 2},
        {'l', 0.0f, {poly({{0, 0}, {0, 10}})}, 1},
        {'o', 5.6f, {arc(2.8f, 7.0f, 2.8f, 3.0f, 0, 360, 12)}, 1},
        {'w', 7.0f, {poly({{0, 4}, {1.7f, 10}, {3.5f, 5.2f}, {5.3f, 10}, {7.0f, 4}})}, 1},
        {'e', 5.6f, {poly({{0.2f, 7}, {5.6f, 7}}), arc(2.8f, 7.0f, 2.8f, 3.0f, 0, -310, 12)}, 2},
        {'n',
         5.2f,
         {poly({{0, 4}, {0, 10}}),
          poly({{0, 6.4f}, {1.2f, 4.5f}, {2.6f, 4.0f}, {4.1f, 4.4f}, {5.2f, 6.0f}, {5.2f, 10}})},
         2},
    }};
}

// Squared distance from (px, py) to the segment from (ax, ay) by (vx, vy); inv = 1 / |v|^2 or 0.
double segmentDistance2(double px, double py, double ax, double ay, double vx, double vy,
                        double inv) {
    // t is where p projects onto the segment, as a fraction of its length. Clamping makes points
    // beyond an end measure to that end. With inv 0 (a zero-length segment) t is 0, and the result
    // is the squared distance to a.
    double t = std::clamp(((px - ax) * vx + (py - ay) * vy) * inv, 0.0, 1.0);
    double ex = px - (ax + t * vx), ey = py - (ay + t * vy);
    return ex * ex + ey * ey;
}

constexpr double kTitleGap = 2.3;      // between glyphs, in font units
constexpr double kTitleOutline = 2.2;  // dark rim around the strokes, in pixels

// left and top place the font origin in pixels, unit is pixels per font unit, and pen is the
// stroke radius in pixels. The title is built as a distance field: first the segments, then the
// squared distance to the nearest segment for each pixel, then shading chosen by thresholds on
// that distance.
void drawTitle(Surface& s, std::string_view text, int left, int top, double unit, double pen) {
    Canvas cv(s);
    const auto font = titleFont();
    // Lay out the glyphs and collect their segments in pixels.
    struct Seg {
        double ax, ay, bx, by;
    };
    // For "Rillowen" the glyphs yield 50 segments; any segment past the 128th is dropped by the
    // check below.
    std::array<Seg, 128> segs{};
    int n = 0;
    double x = 0;
    for (char ch : text) {
        const TitleGlyph* g = nullptr;
        for (const auto& candidate : font)
            if (candidate.ch == ch) g = &candidate;
        // A character without a glyph, such as a space, adds neither strokes nor advance.
        if (!g) continue;
        for (int k = 0; k < g->strokeCount; ++k) {
            const Stroke& st = g->strokes[k];
            // A stroke of n points gives n-1 segments. A one-point stroke still gives one
            // zero-length segment, because j clamps to 0.
            for (int i = 0; i + 1 < st.count || (st.count == 1 && i == 0); ++i) {
                int j = std::min(i + 1, st.count - 1);
                if (n < static_cast<int>(segs.size()))
                    segs[n++] = {left + (x + st.pts[i][0]) * unit, top + st.pts[i][1] * unit,
                                 left + (x + st.pts[j][0]) * unit, top + st.pts[j][1] * unit};
            }
        }
        // x ends one gap past the last glyph, so the box below reaches a little beyond the
        // letters.
        x += g->advance + kTitleGap;
    }
    // With the splash's pen of 4.6, outline is 6.8, pen2 is 21.16 and outline2 is 46.24. Comparing
    // squared distances avoids a square root per pixel.
    const double outline = pen + kTitleOutline;
    const float pen2 = static_cast<float>(pen * pen),
                outline2 = static_cast<float>(outline * outline);
    const int shadowDx = 5, shadowDy = 5;
    const int w = s.width(), h = s.height();
    // The squared distance of every pixel of the title's box to the nearest stroke.
    int x0 = std::max(0, left - static_cast<int>(outline) - 1);
    int y0 = std::max(0, top - static_cast<int>(outline) - 1);
    // The box grows right and down by the shadow offset so that the shadow fits, and is clamped to
    // the surface.
    int x1 = std::min(w - 1, static_cast<int>(left + x * unit + outline) + shadowDx + 1);
    int y1 = std::min(h - 1, static_cast<int>(top + 10 * unit + outline) + shadowDy + 1);
    int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    // 1e9 stands for far from every stroke.
    std::vector<float> dist(static_cast<std::size_t>(bw) * bh, 1e9f);
    for (int k = 0; k < n; ++k) {
        const Seg& sg = segs[k];
        // Each segment visits only its own bounding box widened by outline, not the whole title
        // box.
        int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(sg.ax, sg.bx) - outline)));
        int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(sg.ax, sg.bx) + outline)));
        int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(sg.ay, sg.by) - outline)));
        int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(sg.ay, sg.by) + outline)));
        const double vx = sg.bx - sg.ax, vy = sg.by - sg.ay, len2 = vx * vx + vy * vy;
        const double inv = len2 > 0 ? 1.0 / len2 : 0.0;
        for (int py = sy0; py <= sy1; ++py)
            for (int px = sx0; px <= sx1; ++px) {
                float d = static_cast<float>(segmentDistance2(px, py, sg.ax, sg.ay, vx, vy, inv));
                float& cell = dist[static_cast<std::size_t>(py - y0) * bw + (px - x0)];
                cell = std::min(cell, d);
            }
    }
    // Pixels outside the box read as far, so the shadow and bevel lookups near its edge see
    // background.
    auto at = [&](int px, int py) {
        if (px < x0 || py < y0 || px > x1 || py > y1) return 1e9f;
        return dist[static_cast<std::size_t>(py - y0) * bw + (px - x0)];
    };
    // Shadow first, then the dark outline, then the letters with a water gradient and a bevel.
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
            if (at(px - shadowDx, py - shadowDy) <= outline2 && at(px, py) > outline2)
                cv.set(px, py, scale(cv.get(px, py), 0.45));
    // t is 0 at the top of the pen-widened capitals and 1 at their bottom. The first half blends
    // from pale to bright cyan, the second half into kWaterBlue.
    const double capTop = top - pen, capBottom = top + 10 * unit + pen;
    for (int py = y0; py <= y1; ++py) {
        double t = (py - capTop) / (capBottom - capTop);
        const Rgb body = t < 0.5 ? mix(RGB(230, 250, 255), RGB(40, 200, 255), t * 2.0)
                                 : mix(RGB(40, 200, 255), kWaterBlue, (t - 0.5) * 2.0);
        const Rgb lit = mix(body, kWhite, 0.65), shaded = scale(body, 0.6);
        for (int px = x0; px <= x1; ++px) {
            float d = at(px, py);
            if (d > outline2) continue;
            // Pixels between the pen radius and the outline radius form the dark rim.
            if (d > pen2) {
                cv.set(px, py, RGB(0, 0, 72));
                continue;
            }
            // Light from the top left: edges facing it are brighter, the others darker.
            Rgb c = body;
            // A pixel whose neighbour 2 up and 2 left is off the stroke faces the light. Failing
            // that, a pixel whose neighbour 2 down and 2 right is off the stroke faces away from
            // it.
            if (at(px - 2, py - 2) > pen2)
                c = lit;
            else if (at(px + 2, py + 2) > pen2)
                c = shaded;
            cv.set(px, py, c);
        }
    }
}

// Sums the advances with a gap only between found glyphs, converts to pixels, and adds the outline
// on both sides. For "Rillowen" at unit 7 and pen 4.6: advances of 29.9 plus 7 gaps of 2.3 give
// 46.0 units, which is 322 pixels, plus 13.6 gives 335.6.
double titleWidth(std::string_view text, double unit, double pen) {
    const auto font = titleFont();
    double x = 0;
    bool any = false;
    for (char ch : text)
        for (const auto& g : font)
            if (g.ch == ch) {
                if (any) x += kTitleGap;
                x += g.advance;
                any = true;
            }
    return x * unit + 2 * (pen + kTitleOutline);
}

}  // namespace

// Paints a fixed scene row by row: sky with sun, far ridges, and near hills with grass and a
// river. Trees, tulips, the title, the maker's line and the frame then go on top, each over what
// came before.
Surface splash() {
    constexpr int W = 407, H = 307;
    constexpr int kHorizon = 186;
    constexpr int kSunX = 92, kSunY = 146;
    Surface s(W, H, 0);
    Canvas cv(s);
    // Mountain ridges and the hills in front of them, as heights per column.
    std::array<int, W> far{}, near{}, snowWobble{};
    for (int x = 0; x < W; ++x) {
        double fx = x;
        // The ridge is a sum of four sines, floored at 8 and at most 95, so far[x] lies between 91
        // and 178. Hill heights run from -1 to 25, which puts near[x] between 167 and 193.
        double ridge = 36 + 24 * std::sin(fx / 37.0 + 0.6) + 13 * std::sin(fx / 13.0 + 1.7) +
                       6 * std::sin(fx / 5.3) + 16 * std::sin(fx / 71.0 + 2.2);
        far[x] = kHorizon - static_cast<int>(std::max(8.0, ridge));
        double hill = 12 + 8 * std::sin(fx / 29.0 + 0.3) + 5 * std::sin(fx / 11.0 + 2.0);
        near[x] = kHorizon + 6 - static_cast<int>(hill);
        // snowWobble is an offset within 4 pixels that ruffles the snow line.
        snowWobble[x] = static_cast<int>(4 * std::sin(fx / 7.0));
    }
    // Colour ramps, looked up by depth below a ridge line.
    std::array<Rgb, H> rockLit{}, rockShade{}, meadow{}, meadowDark{}, meadowLight{};
    // Each ramp has one entry per row, so any depth below a ridge, up to H-1, is a valid index.
    for (int d = 0; d < H; ++d) {
        rockLit[d] = mix(RGB(150, 142, 196), RGB(84, 86, 146), d / 70.0);
        rockShade[d] = mix(RGB(98, 94, 150), RGB(70, 72, 128), d / 70.0);
        meadow[d] = mix(RGB(80, 184, 52), RGB(20, 104, 28), d / 110.0);
        meadowDark[d] = scale(meadow[d], 0.82);
        meadowLight[d] = mix(meadow[d], RGB(150, 220, 90), 0.5);
    }
    // The seed is fixed, so the grass comes out the same on every call; it depends only on the
    // order in which the pixels are visited.
    std::uint32_t grain = 12345u;
    // The river's course: from a spring at the mountain foot down to the lower right edge.
    auto riverCentre = [](int y) {
        // At y 176 the river centre is at x 300; at the bottom row (t of 1) it is near x 315.
        double t = (y - 176) / 130.0;
        return 300.0 + 26.0 * std::sin(t * 5.0) + t * t * 40.0;
    };
    // The half-width grows 0.16 per row: 1.5 at y 176, and 22.3 at the bottom row.
    auto riverHalf = [](int y) { return 1.5 + (y - 176) * 0.16; };
    for (int y = 0; y < H; ++y) {
        // sky runs from 0 at the top to 1 at the horizon; from y 112 the colour turns toward the
        // warm horizon colour.
        double sky = std::clamp(y / static_cast<double>(kHorizon), 0.0, 1.0);
        const Rgb skyColour = sky < 0.6
                                  ? mix(RGB(16, 40, 136), RGB(72, 140, 224), sky / 0.6)
                                  : mix(RGB(72, 140, 224), RGB(255, 200, 150), (sky - 0.6) / 0.4);
        const double rc = riverCentre(y), rh = riverHalf(y);
        // Snow covers rock above y 128, shifted per column by snowWobble.
        const int snowLine = kHorizon - 58;
        for (int x = 0; x < W; ++x) {
            Rgb c = skyColour;
            // The order of the tests makes the near hills cover the far ridges, and the ridges
            // cover the sky.
            if (y >= near[x]) {
                // Grass texture from a cheap running generator: a hash per pixel costs more.
                grain = grain * 1664525u + 1013904223u;
                const std::uint32_t pick = grain >> 26;  // 0 to 63
                // 9 of the 64 values pick the dark shade, 5 pick the light shade, and the other 50
                // pick plain meadow.
                c = pick < 9    ? meadowDark[y - near[x]]
                    : pick < 14 ? meadowLight[y - near[x]]
                                : meadow[y - near[x]];
            } else if (y >= far[x]) {
                // Slopes that face the low sun on the left are lit, the others in shade.
                int slope = far[std::min(x + 2, W - 1)] - far[std::max(x - 2, 0)];
                int depth = y - far[x];
                c = (slope < 0 || depth > 40) ? rockLit[depth] : rockShade[depth];
                if (y < snowLine + snowWobble[x])
                    c = slope < 0 ? RGB(244, 246, 255) : RGB(196, 204, 236);
            } else {
                int dx = x - kSunX, dy = y - kSunY;
                int d2 = dx * dx + dy * dy;
                // The sun is a solid disc of radius 20 with a rim out to 24. Beyond that a glow's
                // weight falls from 0.6 at radius 24 to 0 at radius 60; at radius 42 it is 0.3.
                if (d2 < 20 * 20)
                    c = RGB(255, 240, 120);
                else if (d2 < 24 * 24)
                    c = RGB(255, 200, 80);
                else if (d2 < 60 * 60)
                    c = mix(c, RGB(255, 210, 140), (60 - std::sqrt(d2)) / 36 * 0.6);
            }
            // Water starts at y 176 and appears only on the hills or within 4 rows above their
            // edge. It overwrites whatever colour was chosen above.
            if (y >= 176 && y >= near[x] - 4) {
                double d = std::abs(x - rc);
                if (d <= rh) {
                    c = kWaterBlue;
                    std::uint32_t h = TextureHash(static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y), 8u);
                    if (h % 13u == 0 || (std::abs(x - rc + rh * 0.4) < 0.8 && y % 5 == 0))
                        c = RGB(140, 180, 255);
                } else if (d <= rh + 1.5) {
                    c = RGB(150, 120, 70);  // the banks
                }
            }
            cv.set(x, y, c);
        }
    }
    // Fir trees on either side, kept clear of the middle where the banner shows.
    auto fir = [&](int tx, int base, int height) {
        // Each fir is a triangle whose half-width is two fifths of the depth below the tip, in
        // whole pixels, so a tree 34 high is 27 wide at its base. The right half gets the darker
        // shade.
        int top = base - height;
        for (int y = top; y <= base; ++y) {
            int half = (y - top) * 2 / 5;
            for (int x = tx - half; x <= tx + half; ++x)
                cv.set(x, y, x > tx ? RGB(0, 64, 20) : RGB(16, 104, 36));
        }
        // The trunk is 3 pixels wide and reaches 4 rows below the base.
        s.fillBox(tx - 1, base + 1, tx + 1, base + 4, RGB(96, 56, 24));
    };
    // Each entry is x, base row and height.
    const std::array<std::array<int, 3>, 10> firs{{{22, 230, 34},
                                                   {48, 250, 44},
                                                   {14, 286, 46},
                                                   {76, 296, 40},
                                                   {60, 212, 22},
                                                   {105, 205, 18},
                                                   {372, 222, 28},
                                                   {390, 262, 40},
                                                   {250, 206, 16},
                                                   {226, 200, 12}}};
    // Trees are drawn in table order, so later ones overlap earlier ones.
    for (const auto& f : firs) fir(f[0], f[1], f[2]);
    // Tulips in the foreground, the game's own flowers.
    const std::array<std::array<int, 3>, 6> tulips{{{70, 255, 208},
                                                    {88, 262, 209},
                                                    {78, 270, 210},
                                                    {326, 262, 209},
                                                    {344, 270, 208},
                                                    {360, 258, 207}}};
    // Each entry is x, y and the number handed to Image3Picture.
    for (const auto& t : tulips) s.paint(Image3Picture(t[2]), t[0], t[1]);

    // The title and the maker's line.
    constexpr double kUnit = 7.0, kPen = 4.6;
    const std::string_view title = "Rillowen";
    // The font origin sits pen plus outline in from the title's left edge. With a width of 335.6:
    // (407 - 335.6) / 2 + 6.8 = 42.5, which the cast makes 42.
    int titleLeft =
        static_cast<int>((W - titleWidth(title, kUnit, kPen)) / 2 + kPen + kTitleOutline);
    drawTitle(s, title, titleLeft, 26, kUnit, kPen);
    const std::string_view maker = "Vendel Games";
    int mw = textWidth(maker, 2);
    int mx = (W - mw) / 2;
    // Dark copies at offsets -1 to 2 in each direction make a rim that is heavier to the lower
    // right; the yellow copy is drawn over them.
    for (int oy = -1; oy <= 2; ++oy)
        for (int ox = -1; ox <= 2; ++ox) drawText(s, maker, mx + ox, 120 + oy, RGB(0, 0, 56), 2);
    drawText(s, maker, mx, 120, RGB(255, 236, 96), 2);
    // The frame is drawn last, over the edges of the scene.
    bevel(s, kBevelWhite, kBevelGrey, 2);
    return s;
}

}  // namespace rw::sprites

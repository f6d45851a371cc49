// The interlude window's landscape and bird, painted pixel by pixel with a stroke font for the
// raised words.
#include "art/interlude_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/canvas.h"

namespace rw::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every buffer and loop below assumes the picture is exactly this size: the distance field is
// indexed as y * kW + x, and the landscape keeps one ridge row per column.
constexpr int kW = 400, kH = 300;

// Blends each channel linearly from a to b and rounds to the nearest value. t is clamped, so
// callers may pass ratios outside 0..1 and get the end colours. For example, mix(RGB(0, 0, 0),
// RGB(200, 100, 50), 0.5) gives (100, 50, 25).
Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<int>(ca + (cb - ca) * t + 0.5);
    };
    return RGB(channel(16), channel(8), channel(0));
}

// A blend from black towards c. f = 1 returns c unchanged, and f = 0.55 keeps about 55% of each
// channel, so a channel of 200 becomes 110.
Rgb shade(Rgb c, double f) {
    return mix(0, c, f);
}

// Texture noise from integer positions.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
    // The casts turn negative positions into large unsigned values by wrap-around, so coordinates
    // just off the picture still get a value.
    return TextureHash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
}

// ---- Stroke font ---------------------------------------------------------------------------
//
// Glyphs on a grid where capitals stand from 0 to 10, the x-height starts at 4 and the
// descender reaches 13. Each glyph is a few polylines traced with a round pen.

struct Pt {
    double x, y;
};
using Polyline = std::vector<Pt>;

// advance is the glyph's width in font units, used both to centre the glyph and to space it from
// the next one. 'i' and 'l' have 0, so only kLetterGap separates them from their neighbours. A
// polyline with a single point is drawn as a round dot, as with the dot of the 'i'.
struct Glyph {
    char ch;
    double advance;
    std::vector<Polyline> strokes;
};

// Gives n points evenly spaced from `from` to `to` degrees, both ends included. Every call passes
// n of at least 2. Because y grows downwards, rising angles turn clockwise on screen. 'C' sweeps
// from -40 to -320 through -180, the left side, which leaves its opening on the right.
Polyline Arc(double cx, double cy, double rx, double ry, double from, double to, int n) {
    Polyline p;
    for (int i = 0; i < n; ++i) {
        const double a = (from + (to - from) * i / (n - 1)) * kPi / 180.0;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

// The table is built once, on the first call, and is shared by every later lookup.
const std::vector<Glyph>& Font() {
    static const std::vector<Glyph> glyphs = {
        {'C', 6.4, {Arc(3.6, 5, 3.6, 5, -40, -320, 16)}},
        {'L', 5.0, {{{0, 0}, {0, 10}, {5, 10}}}},
        {'P',
         5.6,
         {{{0, 10}, {0, 0}, {3, 0}}, Arc(3, 2.6, 2.6, 2.6, -90, 90, 10), {{3, 5.2}, {0, 5.2}}}},
        {'a', 5.2, {Arc(2.6, 7, 2.6, 3, 0, 360, 16), {{5.2, 4}, {5.2, 10}}}},
        {'b', 5.6, {{{0, 0}, {0, 10}}, Arc(2.8, 7, 2.8, 3, 0, 360, 16)}},
        {'c', 5.0, {Arc(2.7, 7, 2.7, 3, -40, -320, 14)}},
        {'d', 5.2, {Arc(2.6, 7, 2.6, 3, 0, 360, 16), {{5.2, 0}, {5.2, 10}}}},
        {'e', 5.6, {{{0.2, 7}, {5.6, 7}}, Arc(2.8, 7, 2.8, 3, 0, -310, 14)}},
        {'g',
         5.2,
         {Arc(2.6, 7, 2.6, 3, 0, 360, 16),
          {{5.2, 4}, {5.2, 11.6}},
          Arc(2.6, 11.6, 2.6, 1.6, 0, 160, 8)}},
        {'i', 0.0, {{{0, 4}, {0, 10}}, {{0, 1.2}, {0, 1.2}}}},
        {'k', 4.4, {{{0, 0}, {0, 10}}, {{4.2, 4}, {0, 7.6}}, {{1.4, 6.4}, {4.4, 10}}}},
        {'l', 0.0, {{{0, 0}, {0, 10}}}},
        {'n',
         5.2,
         {{{0, 4}, {0, 10}}, {{0, 6.4}, {1.2, 4.5}, {2.6, 4}, {4.1, 4.4}, {5.2, 6}, {5.2, 10}}}},
        {'o', 5.6, {Arc(2.8, 7, 2.8, 3, 0, 360, 16)}},
        {'r', 3.6, {{{0, 4}, {0, 10}}, {{0, 6.2}, {1.2, 4.6}, {2.6, 4}, {3.8, 4.3}}}},
        {'s',
         4.8,
         {{{4.6, 4.8},
           {3.6, 4.1},
           {1.6, 4.1},
           {0.4, 5.0},
           {0.6, 6.3},
           {2.4, 7.0},
           {4.2, 7.7},
           {4.7, 9.0},
           {3.6, 9.9},
           {1.4, 9.9},
           {0.2, 9.1}}}},
        {'t', 3.4, {{{1.4, 1.4}, {1.4, 8.8}, {2.1, 9.9}, {3.4, 9.9}}, {{0, 4}, {3.2, 4}}}},
        {'v', 5.0, {{{0, 4}, {2.5, 10}, {5, 4}}}},
        {'w', 7.0, {{{0, 4}, {1.7, 10}, {3.5, 5.2}, {5.3, 10}, {7, 4}}}},
        {' ', 1.2, {}},
    };
    return glyphs;
}

// A linear search. A character missing from the table gives nullptr, and TextUnits and LayOut then
// skip it, so it takes up no space at all.
const Glyph* FindGlyph(char ch) {
    for (const Glyph& g : Font())
        if (g.ch == ch) return &g;
    return nullptr;
}

constexpr double kLetterGap = 1.9;  // between glyphs, in font units

double TextUnits(std::string_view text) {
    double w = 0;
    bool first = true;
    for (char ch : text)
        if (const Glyph* g = FindGlyph(ch)) {
            if (!first) w += kLetterGap;
            w += g->advance;
            first = false;
        }
    return w;
}

// End points in pixels of the picture, already placed and rotated.
struct Segment {
    double ax, ay, bx, by;
};

// The segments of a text laid along a circular arc (centre cx, cy; radius r; the text's middle
// at the top of the circle), each letter standing upright on the arc. A radius of 0 lays the
// text on a straight baseline at y = cy.
std::vector<Segment> LayOut(std::string_view text, double cx, double cy, double r, double unit) {
    std::vector<Segment> segs;
    const double total = TextUnits(text);
    // Starting at minus half the width puts the middle of the whole text at position 0, which is
    // the top of the circle or cx on a straight line.
    double pos = -total / 2;  // font units from the middle, along the baseline
    bool first = true;
    for (char ch : text) {
        const Glyph* g = FindGlyph(ch);
        if (!g) continue;
        if (!first) pos += kLetterGap;
        first = false;
        // The centre of this glyph along the baseline. Each glyph is placed and rotated about its
        // own centre.
        const double middle = pos + g->advance / 2;
        double ox, oy, angle;
        if (r > 0) {
            // Turns the distance along the baseline into an angle on the circle: distance in
            // pixels divided by the radius. Angle 0 is the top point (cx, cy - r). For the sky
            // words, cy 400 and r 340 put that point at y = 60.
            angle = middle * unit / r;
            ox = cx + r * std::sin(angle);
            oy = cy - r * std::cos(angle);
        } else {
            angle = 0;
            ox = cx + middle * unit;
            oy = cy;
        }
        const double ca = std::cos(angle), sa = std::sin(angle);
        auto place = [&](Pt p) {
            // Local coordinates, centred across the glyph and with the font baseline (y = 10) at
            // the origin, so capitals reach up to -10 * unit. They are then rotated by the angle
            // so that each letter stands square to the arc.
            const double lx = (p.x - g->advance / 2) * unit, ly = (p.y - 10) * unit;
            return Pt{ox + lx * ca - ly * sa, oy + lx * sa + ly * ca};
        };
        for (const Polyline& line : g->strokes) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                const Pt a = place(line[i]);
                // Neighbouring points form segments, and the last point of a line starts none. A
                // one-point polyline instead gives a segment of zero length, which the distance
                // field treats as a point and so paints as a dot.
                const Pt b = place(line[std::min(i + 1, line.size() - 1)]);
                if (i + 1 < line.size() || line.size() == 1) segs.push_back({a.x, a.y, b.x, b.y});
            }
        }
        pos += g->advance;
    }
    return segs;
}

// Squared distance of every pixel of the picture to the nearest segment, within `reach`.
std::vector<float> DistanceField(const std::vector<Segment>& segs, double reach) {
    // 1e9 stands for "far away". It is larger than any squared reach, so pixels that no segment's
    // box touches always count as outside.
    std::vector<float> field(static_cast<std::size_t>(kW) * kH, 1e9f);
    for (const Segment& s : segs) {
        // Only a box around the segment, widened by reach and clamped to the picture, is visited.
        // Values farther than reach may therefore be too large, but they are only ever compared
        // against thresholds within reach.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.ax, s.bx) - reach)));
        const int x1 = std::min(kW - 1, static_cast<int>(std::ceil(std::max(s.ax, s.bx) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.ay, s.by) - reach)));
        const int y1 = std::min(kH - 1, static_cast<int>(std::ceil(std::max(s.ay, s.by) + reach)));
        const double vx = s.bx - s.ax, vy = s.by - s.ay, len2 = vx * vx + vy * vy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // The projection onto the segment, clamped to its ends. A segment of zero length
                // uses t = 0, which gives the distance to its single point.
                double t = len2 > 0 ? ((x - s.ax) * vx + (y - s.ay) * vy) / len2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = x - (s.ax + t * vx), ey = y - (s.ay + t * vy);
                float& cell = field[static_cast<std::size_t>(y) * kW + x];
                // Keeping the minimum over all segments merges overlapping strokes into one shape.
                cell = std::min(cell, static_cast<float>(ex * ex + ey * ey));
            }
    }
    return field;
}

struct WordStyle {
    double pen;                  // half the stroke width, in pixels
    double outline;              // dark rim outside the stroke
    int depth;                   // extrusion towards the lower right, in pixels
    Rgb top, bottom;             // face gradient
    Rgb side, rim;               // extrusion and outline colours
    double faceTop, faceBottom;  // the y range the face gradient spans
};

// Raised letters: a deep side towards the lower right, a dark rim, and a face lit from the
// upper left.
void PaintWords(Surface& s, const std::vector<Segment>& segs, const WordStyle& st) {
    Canvas cv(s);
    // Squared distance up to pen² marks the letter's stroke, and up to reach² its dark rim. With
    // the sky style, pen is 2.7 and reach is 4.3, so the limits are about 7.29 and 18.49.
    const double reach = st.pen + st.outline;
    const std::vector<float> d = DistanceField(segs, reach + 1);
    // Lookups outside the picture return "far", so the shifted tests below treat the border as
    // empty rather than reading beyond the buffer.
    auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return 1e9f;
        return d[static_cast<std::size_t>(y) * kW + x];
    };
    const float pen2 = static_cast<float>(st.pen * st.pen);
    // Squared distances are compared directly, so no square roots are taken. The shadow pass
    // darkens pixels lying within the outlined letters after they are shifted depth + 3 pixels
    // towards the lower right, except pixels on the letters themselves. It runs first, so the
    // extrusion covers most of it.
    const float out2 = static_cast<float>(reach * reach);
    // A soft cast shadow on the landscape, then the solid side of the letters.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (at(x - st.depth - 3, y - st.depth - 3) <= out2 && at(x, y) > out2)
                cv.set(x, y, shade(cv.get(x, y), 0.55));
    // Stacks copies of the outlined letters shifted k pixels down and right, from the deepest copy
    // to the nearest. Each nearer copy overwrites the one behind it, so the side brightens towards
    // the face. With depth 5, the brightness factor runs from 0.55 at k = 5 up to 0.91 at k = 1.
    for (int k = st.depth; k >= 1; --k) {
        const Rgb side = shade(st.side, 0.55 + 0.45 * (st.depth - k) / st.depth);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float here = at(x - k, y - k);
                if (here <= pen2)
                    cv.set(x, y, side);
                else if (here <= out2)
                    cv.set(x, y, st.rim);
            }
    }
    // The face is painted last and covers the front of the extrusion. t runs from faceTop to
    // faceBottom, so with the sky style row 65 is halfway through the gradient. Rows outside that
    // range get the end colours because mix clamps t.
    for (int y = 0; y < kH; ++y) {
        const double t = (y - st.faceTop) / (st.faceBottom - st.faceTop);
        const Rgb body = mix(st.top, st.bottom, t);
        // Lit is the body colour 60% of the way to white, and dark is 70% of the body colour. They
        // mark the upper-left and lower-right edges of each stroke.
        const Rgb lit = mix(body, RGB(255, 255, 255), 0.6), dark = shade(body, 0.7);
        for (int x = 0; x < kW; ++x) {
            const float here = at(x, y);
            if (here > out2) continue;
            if (here > pen2) {
                cv.set(x, y, st.rim);
                continue;
            }
            Rgb c = body;
            // The upper-left edge wins: a pixel whose neighbour two steps up and left is outside
            // the stroke is lit. Otherwise, if the neighbour two steps down and right is outside,
            // it is darkened.
            if (at(x - 2, y - 2) > pen2)
                c = lit;
            else if (at(x + 2, y + 2) > pen2)
                c = dark;
            // A glint along the middle of each stroke.
            if (here < 0.6f && at(x - 1, y - 1) < pen2 * 0.5f) c = mix(c, RGB(255, 255, 255), 0.25);
            cv.set(x, y, c);
        }
    }
}

// ---- The landscape ---------------------------------------------------------------------------

constexpr int kHorizon = 168;
// The sun's centre lies above the horizon, but it only shows where sky is left. Pixels on
// mountains and hills are decided first, so the ridge hides the lower part of the disc.
constexpr int kSunX = 300, kSunY = 150;

void PaintLandscape(Surface& s) {
    Canvas cv(s);
    // For each column, the first row of the far mountains and of the near hills.
    std::array<int, kW> far{}, near{};
    for (int x = 0; x < kW; ++x) {
        const double fx = x;
        const double ridge = 44 + 22 * std::sin(fx / 41.0 + 0.9) + 11 * std::sin(fx / 15.0 + 2.1) +
                             5 * std::sin(fx / 6.1) + 14 * std::sin(fx / 83.0 + 1.4);
        // The mountains always rise at least 10 rows above the horizon. The highest possible ridge
        // is 44 + 22 + 11 + 5 + 14 = 96, which puts the top row at 72.
        far[x] = kHorizon - static_cast<int>(std::max(10.0, ridge));
        const double hill = 14 + 7 * std::sin(fx / 33.0 + 1.1) + 4 * std::sin(fx / 12.0);
        // The hill height stays between 3 and 25, so the near hill line lies between rows 151 and
        // 173.
        near[x] = kHorizon + 8 - static_cast<int>(hill);
    }
    // The river: from a spring at the foot of the mountains, winding down to the bottom edge.
    auto riverCentre = [](int y) {
        // t runs from 0 at row 150, the spring, to 1 at the bottom edge. At row 300 the centre
        // comes to about 196 + 30 + 30 = 256.
        const double t = (y - 150) / 150.0;
        return 196.0 - 34.0 * std::sin(t * 5.2) + t * t * 30.0;
    };
    // The river is 1 px wide at the spring and widens 0.19 px per row, reaching a half-width of
    // about 29.5 at the bottom.
    auto riverHalf = [](int y) { return 1.0 + (y - 150) * 0.19; };
    for (int y = 0; y < kH; ++y) {
        // 0 at the top row and 1 at the horizon, clamped. Below the horizon the colour is replaced
        // by mountain, hill or river anyway.
        const double sky = std::clamp(y / static_cast<double>(kHorizon), 0.0, 1.0);
        const Rgb skyColour = sky < 0.55
                                  ? mix(RGB(20, 44, 140), RGB(86, 150, 230), sky / 0.55)
                                  : mix(RGB(86, 150, 230), RGB(255, 196, 140), (sky - 0.55) / 0.45);
        const double rc = riverCentre(y), rh = riverHalf(y);
        for (int x = 0; x < kW; ++x) {
            Rgb c = skyColour;
            // The near hills are tested before the far mountains, so they stand in front of them.
            if (y >= near[x]) {
                const int depth = y - near[x];
                const Rgb grass = mix(RGB(96, 196, 60), RGB(18, 100, 30), depth / 120.0);
                // Of the 64 hash values, 8 give a darker speck and 5 a lighter one. The rest stay
                // plain grass, which darkens over 120 rows of depth.
                const std::uint32_t h = hash(x, y, 3u) % 64u;
                c = h < 8    ? shade(grass, 0.8)
                    : h < 13 ? mix(grass, RGB(170, 230, 100), 0.5)
                             : grass;
            } else if (y >= far[x]) {
                // A positive difference means the ridge line drops towards the right, so the slope
                // faces the sun.
                const int slope = far[std::min(x + 2, kW - 1)] - far[std::max(x - 2, 0)];
                const int depth = y - far[x];
                // Slopes that face the sun on the right are lit.
                const bool lit = slope > 0 || depth > 46;
                c = lit ? mix(RGB(166, 150, 200), RGB(90, 86, 150), depth / 70.0)
                        : mix(RGB(104, 96, 156), RGB(70, 70, 128), depth / 70.0);
                // Snow covers the top 9 ± 3 rows, but only on peaks more than 48 rows above the
                // horizon.
                if (depth < 9 + static_cast<int>(3 * std::sin(x / 5.0)) && far[x] < kHorizon - 48)
                    c = lit ? RGB(248, 248, 255) : RGB(198, 204, 238);
            } else {
                // The rising sun and its glow, behind the ridge.
                const double dx = x - kSunX, dy = y - kSunY;
                const double dist = std::sqrt(dx * dx + dy * dy);
                // A disc of radius 24, a ring out to 27, then a glow whose strength falls linearly
                // from 0.65 at distance 27 to 0 at distance 90.
                if (dist < 24)
                    c = mix(RGB(255, 250, 190), RGB(255, 214, 90), dist / 24);
                else if (dist < 27)
                    c = RGB(255, 190, 70);
                else if (dist < 90) {
                    c = mix(c, RGB(255, 214, 150), (90 - dist) / 63 * 0.65);
                    // Rays: wedges of brighter sky.
                    const double a = std::atan2(dy, dx);
                    // Adding 4π makes the angle positive before fmod. This cuts the circle into 16
                    // sectors of π/8, and a ray is the first π/22 of each sector.
                    if (std::fmod(a + 4 * kPi, kPi / 8) < kPi / 22)
                        c = mix(c, RGB(255, 236, 180), (90 - dist) / 63 * 0.5);
                }
            }
            // The river starts at row 150 and is painted over whatever was chosen, including up to
            // 6 rows above the hill line. This lets it emerge just above the grass.
            if (y >= 150 && y >= near[x] - 6) {
                const double dd = std::abs(x - rc);
                if (dd <= rh) {
                    // The water darkens from the centre towards the banks. Beyond its edge, a
                    // strip 1.6 px wide becomes a brown bank.
                    c = mix(RGB(40, 110, 235), RGB(20, 60, 200), dd / (rh + 1));
                    const std::uint32_t h = hash(x, y, 9u);
                    // About one pixel in 17 sparkles. There is also a broken streak at 35% of the
                    // half-width left of the centre, lit on two rows out of every six.
                    if (h % 17u == 0 || (std::abs(x - rc + rh * 0.35) < 0.8 && y % 6 < 2))
                        c = RGB(170, 210, 255);
                } else if (dd <= rh + 1.6) {
                    c = RGB(140, 110, 64);
                }
            }
            cv.set(x, y, c);
        }
    }
    // A few clouds, lit from below by the sun.
    auto cloud = [&](double cx, double cy, double w) {
        // Five overlapping ellipses, flattened to 0.6 of their height. The middle one is the
        // largest and sits highest. best starts at 9, and any value above 1 means "outside".
        for (int y = static_cast<int>(cy - w / 3); y <= cy + w / 5; ++y)
            for (int x = static_cast<int>(cx - w); x <= cx + w; ++x) {
                double best = 9;
                for (int k = -2; k <= 2; ++k) {
                    const double bx = cx + k * w / 3, by = cy - (2 - std::abs(k)) * w / 12;
                    const double r = w / 3.2 * (1 - std::abs(k) * 0.15);
                    const double dx = (x - bx) / r, dy = (y - by) / (r * 0.6);
                    best = std::min(best, dx * dx + dy * dy);
                }
                // The base is cut flat at cy + w/8. The colour shifts from white at the top to
                // peach lower down.
                if (best <= 1 && y <= cy + w / 8)
                    cv.set(
                        x, y,
                        mix(RGB(255, 255, 255), RGB(255, 206, 170), (y - (cy - w / 3)) / (w / 2)));
            }
    };
    cloud(60, 28, 26);
    cloud(352, 46, 20);
    cloud(150, 118, 16);

    // Trees: firs on the slopes, round trees by the river.
    auto fir = [&](int tx, int base, int height) {
        // The half-width grows by 2 px every 5 rows, plus 1 px on two of every six rows, which
        // gives tiered branches. The right half is in shade.
        const int top = base - height;
        for (int y = top; y <= base; ++y) {
            const int half = (y - top) * 2 / 5 + ((y - top) % 6 < 2 ? 1 : 0);
            for (int x = tx - half; x <= tx + half; ++x)
                cv.set(x, y, x > tx ? RGB(0, 64, 24) : RGB(20, 112, 40));
        }
        s.fillBox(tx - 1, base + 1, tx + 1, base + 4, RGB(96, 56, 24));
    };
    auto roundTree = [&](int tx, int base, int r) {
        // The crown is centred r + 4 rows above the base, so it covers the top of the trunk. Its
        // upper left (x + y < -r/2) is lit.
        s.fillBox(tx - 1, base - r, tx + 1, base, RGB(110, 66, 28));
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                if (x * x + y * y > r * r) continue;
                const bool lit = x + y < -r / 2;
                const std::uint32_t h = hash(tx + x, base + y, 5u) % 5u;
                Rgb c = lit ? RGB(90, 180, 60) : RGB(34, 120, 40);
                if (h == 0) c = shade(c, 0.8);
                cv.set(tx + x, base - r - 4 + y, c);
            }
    };
    // Each entry is {x, base row, height}. Trees later in the list are painted over earlier ones.
    const std::array<std::array<int, 3>, 12> firs{{{16, 226, 38},
                                                   {38, 250, 46},
                                                   {10, 292, 44},
                                                   {64, 214, 24},
                                                   {92, 200, 16},
                                                   {110, 194, 12},
                                                   {356, 228, 36},
                                                   {384, 258, 44},
                                                   {392, 204, 22},
                                                   {330, 196, 16},
                                                   {300, 188, 11},
                                                   {70, 298, 34}}};
    for (const auto& f : firs) fir(f[0], f[1], f[2]);
    roundTree(150, 206, 9);
    roundTree(268, 216, 11);
    roundTree(318, 292, 14);
    // Meadow flowers in the foreground.
    for (int i = 0; i < 70; ++i) {
        // The flowers are placed by the hash with seed 21, so they land in the same spots every
        // time. Their rows run from 232 to 297, and flowers within 4 px of the river are dropped,
        // so fewer than 70 may appear.
        const int x = static_cast<int>(hash(i, 1, 21u) % kW);
        const int y = 232 + static_cast<int>(hash(i, 2, 21u) % 66u);
        if (std::abs(x - riverCentre(y)) < riverHalf(y) + 4) continue;
        static constexpr std::array<Rgb, 4> petals{RGB(255, 60, 60), RGB(255, 230, 40),
                                                   RGB(240, 90, 230), RGB(255, 255, 255)};
        const Rgb p = petals[hash(i, 3, 21u) % 4u];
        cv.set(x, y - 1, p);
        cv.set(x - 1, y, p);
        cv.set(x + 1, y, p);
        cv.set(x, y + 1, p);
        cv.set(x, y, RGB(255, 220, 0));
    }
}

// A raised frame around the whole picture.
void Frame(Surface& s) {
    Canvas cv(s);
    // Two rings: the outer ring pure white and dark grey, the inner ring softer. Top and left are
    // light, bottom and right dark. Columns are drawn after rows, so the bottom-left and top-right
    // corners take the column's colour.
    for (int i = 0; i < 2; ++i) {
        for (int x = i; x < kW - i; ++x) {
            cv.set(x, i, i == 0 ? RGB(255, 255, 255) : RGB(224, 224, 224));
            cv.set(x, kH - 1 - i, i == 0 ? RGB(64, 64, 64) : RGB(128, 128, 128));
        }
        for (int y = i; y < kH - i; ++y) {
            cv.set(i, y, i == 0 ? RGB(255, 255, 255) : RGB(224, 224, 224));
            cv.set(kW - 1 - i, y, i == 0 ? RGB(64, 64, 64) : RGB(128, 128, 128));
        }
    }
}

}  // namespace

Surface InterludePicture() {
    Surface s(kW, kH, 0);
    // Order matters here: the words cover the landscape, and the frame is painted last so that
    // nothing covers the border.
    PaintLandscape(s);
    // "Click to begin Level" over the sky, bowed like a rainbow; "Password" on the meadow.
    const WordStyle sky{
        2.7, 1.6, 5, RGB(255, 248, 170), RGB(255, 150, 20), RGB(150, 60, 0), RGB(60, 20, 0),
        30,  100};
    // At 3 px per font unit, capitals stand 30 px tall from the arc's top at y = 60, starting at
    // row 30. This matches faceTop.
    PaintWords(s, LayOut("Click to begin Level", 200, 400, 340, 3.0), sky);
    const WordStyle meadow{
        3.0, 1.8, 5, RGB(210, 245, 255), RGB(40, 150, 255), RGB(0, 40, 120), RGB(0, 16, 60),
        206, 250};
    // With no radius, the baseline is straight at y = 248. At 4.2 px per unit, capitals run from
    // about 206 to 248, which is the range of the face gradient.
    PaintWords(s, LayOut("Password", 200, 248, 0, 4.2), meadow);
    Frame(s);
    return s;
}

Surface BirdFrame(int wing, bool facingRight) {
    constexpr int kSize = 32;
    Surface s(kSize, kSize, 0);
    // The surface is first cleared to transparent. Then only the pixels marked in `on` are copied
    // onto it.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) s.setTransparent(x, y);
    // Drawn facing left; mirrored at the end for the right-hand frames.
    std::array<std::array<Rgb, kSize>, kSize> px{};
    std::array<std::array<bool, kSize>, kSize> on{};
    // Drawing goes to a private 32 x 32 buffer, so the outline pass below can check which
    // neighbours are filled. put drops any point outside the grid.
    auto put = [&](int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        px[y][x] = c;
        on[y][x] = true;
    };
    constexpr Rgb kWhiteFeather = RGB(255, 255, 255), kShadow = RGB(200, 208, 224);
    constexpr Rgb kLine = RGB(70, 80, 110);
    // Tail: a fan behind the body.
    for (int y = 14; y <= 19; ++y)
        for (int x = 23; x <= 29; ++x)
            if (std::abs(y - 16.5) <= (x - 22) * 0.5) put(x, y, kShadow);
    // Body: an ellipse, white above, a little grey below.
    for (int y = 11; y <= 21; ++y)
        for (int x = 7; x <= 26; ++x) {
            const double dx = (x - 16.5) / 9.5, dy = (y - 16) / 4.6;
            if (dx * dx + dy * dy <= 1) put(x, y, y > 17 ? kShadow : kWhiteFeather);
        }
    // Head and beak.
    for (int y = 8; y <= 16; ++y)
        for (int x = 3; x <= 11; ++x) {
            const double dx = x - 7, dy = y - 12;
            if (dx * dx + dy * dy <= 13) put(x, y, kWhiteFeather);
        }
    // The beak joins the head: a short wedge, lighter above.
    for (int x = 0; x <= 3; ++x) put(x, 12, RGB(255, 170, 0));
    for (int x = 1; x <= 3; ++x) put(x, 13, RGB(214, 116, 0));
    put(6, 11, RGB(0, 0, 0));
    // The wing, from the shoulder at (15, 14): up, level or down.
    const double tipY = wing == 0 ? 1.0 : wing == 1 ? 13.0 : 28.0;
    const double tipX = wing == 1 ? 26.0 : 21.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 10; x < kSize; ++x) {
            // A triangle shoulder front (12, 14), shoulder back (20, 14), tip.
            const double ax = 12, ay = 14, bx = 20, by = 14;
            // The sign of this cross product shows which side of the edge from (x1, y1) to (x2,
            // y2) the pixel lies on.
            auto side = [&](double x1, double y1, double x2, double y2) {
                return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
            };
            const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, tipX, tipY),
                         d3 = side(tipX, tipY, ax, ay);
            // A pixel is inside the triangle, edges included, when the three signs do not mix.
            // Inside pixels on every fifth diagonal get the shadow colour as hatching.
            const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) put(x, y, (y + x) % 5 == 0 ? kShadow : kWhiteFeather);
        }
    // A dark outline so the white bird shows against a pale sky.
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && on[y][x];
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!filled(x, y)) continue;
            // Pixels are mirrored only as they are copied out. The edge tests stay in the
            // left-facing layout.
            const int tx = facingRight ? kSize - 1 - x : x;
            const bool edge =
                !filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1);
            // Only white and shadow pixels can become outline. The beak and the eye keep their
            // colours even where they form the border.
            const bool keep = px[y][x] != kWhiteFeather && px[y][x] != kShadow;
            s.PSet(tx, y, edge && !keep ? kLine : px[y][x]);
        }
    return s;
}

}  // namespace rw::art

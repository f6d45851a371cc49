// The game's artwork, drawn by code: cell sprites that keep the pixel contract, plants, icons.
#include "art/sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <future>
#include <string_view>

#include "board/colours.h"
#include "toolkit/canvas.h"

namespace rw::sprites {

namespace {

constexpr int kCell = kCellPx;
constexpr int kBevelPx = 2;
constexpr double kPi = 3.14159265358979323846;

// The face of a raised piece. Only its edges, its channel and its centre are read by the rules,
// so the face may use any colour outside the vocabulary.
constexpr Rgb kFace = kLightGrey;
constexpr Rgb kFaceShadow = RGB(150, 150, 150);
constexpr Rgb kFaceLight = RGB(226, 226, 226);

// The centre of a desert cell: the desert sweep takes exactly this grey for sand.
constexpr Rgb kDesertGrey = RGB(189, 189, 189);

Rgb mix(Rgb a, Rgb b, double t) {
    const int f = std::clamp(static_cast<int>(t * 256.0 + 0.5), 0, 256);
    auto channel = [&](int shift) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        return ca + ((cb - ca) * f) / 256;
    };
    return RGB(channel(16), channel(8), channel(0));
}

Rgb scale(Rgb c, double f) {
    return mix(0, c, f);
}

// Bevels ------------------------------------------------------------------------------------

// A bevel of kBevelPx pixels: top and left in `topLeft`, bottom and right in `bottomRight`.
// Where the two bands meet on the anti-diagonal (top right, bottom left) the pixel is light grey,
// as in the classic window frame.
void bevel(Surface& s, Rgb topLeft, Rgb bottomRight, int thickness = kBevelPx) {
    Canvas cv(s);
    const int w = s.width(), h = s.height();
    for (int y = 0; y < h; ++y) {
        const bool edgeRow = y < thickness || y >= h - thickness;
        for (int x = 0; x < w; ++x) {
            // Between the side bands of an inner row there is nothing to draw.
            if (!edgeRow && x == thickness && w - thickness > x) x = w - thickness;
            bool tl = x < thickness || y < thickness;
            bool br = x >= w - thickness || y >= h - thickness;
            if (!tl && !br) continue;
            Rgb colour = tl ? topLeft : bottomRight;
            if (tl && br) {
                // The top-right and bottom-left corner blocks are split along their diagonal.
                int diagonal = y < thickness ? w - 1 : h - 1;
                colour = x + y < diagonal ? topLeft : x + y > diagonal ? bottomRight : kLightGrey;
            }
            cv.set(x, y, colour);
        }
    }
}

void raisedBevel(Surface& s) {
    bevel(s, kBevelWhite, kBevelGrey);
}
void sunkenBevel(Surface& s) {
    bevel(s, kBevelGrey, kBevelWhite);
}

// Embossing of the face around anything raised above it (walls, rims): a light rim on the side
// that faces the light (top left) and a shadow on the far side. Only face pixels change.
template <typename IsRaised>
void emboss(Surface& s, IsRaised raised) {
    Canvas cv(s);
    const int w = s.width(), h = s.height();
    // Ask once per pixel; the neighbour tests below then only look the answers up.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<std::size_t>(y) * w + x] = raised(x, y) ? 1 : 0;
    auto up = [&](int x, int y) { return mask[static_cast<std::size_t>(y) * w + x] != 0; };
    for (int y = kBevelPx; y < h - kBevelPx; ++y) {
        for (int x = kBevelPx; x < w - kBevelPx; ++x) {
            if (up(x, y) || cv.get(x, y) != kFace) continue;
            if (up(x - 1, y) || up(x, y - 1) || up(x - 1, y - 1))
                cv.set(x, y, kFaceShadow);
            else if (up(x + 1, y) || up(x, y + 1) || up(x + 1, y + 1))
                cv.set(x, y, kFaceLight);
        }
    }
}

// Pixel fonts -------------------------------------------------------------------------------

struct Glyph {
    char ch;
    std::array<std::string_view, 7> rows;
};

// A 5 x 7 font, only the letters the artwork needs.
constexpr std::array<Glyph, 16> kFont{{
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'v', {".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

const Glyph* findGlyph(char ch) {
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Draws one glyph with its top-left at (x, y), each font pixel a size x size block.
void drawGlyph(Surface& s, char ch, int x, int y, Rgb colour, int size = 1) {
    const Glyph* g = findGlyph(ch);
    if (!g) return;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (g->rows[row][col] == '#')
                s.fillBox(x + col * size, y + row * size, x + col * size + size - 1,
                          y + row * size + size - 1, colour);
}

int textWidth(std::string_view text, int size) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * size - size;
}

void drawText(Surface& s, std::string_view text, int x, int y, Rgb colour, int size = 1) {
    for (char ch : text) {
        drawGlyph(s, ch, x, y, colour, size);
        x += 6 * size;
    }
}

// Channel pieces ----------------------------------------------------------------------------

enum Side : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The channel geometry: a black band at offsets 20 to 29 between walls at 17 to 19 and 30 to
// 32, running from the hub in the middle to every open side.
constexpr int kBandLo = 20, kBandHi = 29, kWallLo = 17, kWallHi = 32;

bool inBand(int v) {
    return v >= kBandLo && v <= kBandHi;
}
bool inWallSpan(int v) {
    return v >= kWallLo && v <= kWallHi;
}

bool channelBlack(unsigned open, int x, int y) {
    if ((open & kLeft) && x <= kBandHi && inBand(y)) return true;
    if ((open & kRight) && x >= kBandLo && inBand(y)) return true;
    if ((open & kTop) && y <= kBandHi && inBand(x)) return true;
    if ((open & kBottom) && y >= kBandLo && inBand(x)) return true;
    return false;
}

bool channelArea(unsigned open, int x, int y) {
    if (inWallSpan(x) && inWallSpan(y)) return true;
    if ((open & kLeft) && x <= kWallHi && inWallSpan(y)) return true;
    if ((open & kRight) && x >= kWallLo && inWallSpan(y)) return true;
    if ((open & kTop) && y <= kWallHi && inWallSpan(x)) return true;
    if ((open & kBottom) && y >= kWallLo && inWallSpan(x)) return true;
    return false;
}

bool channelWall(unsigned open, int x, int y) {
    return channelArea(open, x, y) && !channelBlack(open, x, y);
}

Surface channelPiece(unsigned open) {
    Surface s(kCell, kCell, kFace);
    emboss(s, [open](int x, int y) { return channelArea(open, x, y); });
    raisedBevel(s);
    Canvas cv(s);
    // The channel goes through the bevel to the edge on its open sides: the flow reads it there.
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (channelBlack(open, x, y))
                cv.set(x, y, kChannelBlack);
            else if (channelWall(open, x, y))
                cv.set(x, y, kWallRed);
    return s;
}

// BONUS: the word on both sides of a straight channel and a water wave in it. Along the centre
// line the wave touches every fourth pixel (offsets 1, 5, ..., 49), and only those: the flow
// pays for each step onto water, so the count of blue pixels on that line is the bonus.
Surface bonusPiece(bool vertical) {
    Surface s = channelPiece(vertical ? (kTop | kBottom) : (kLeft | kRight));
    Canvas cv(s);
    auto put = [&](int along, int across, Rgb c) {
        if (vertical)
            cv.set(across, along, c);
        else
            cv.set(along, across, c);
    };
    // The wave: a sine of period 8 about the centre line, drawn with a two-pixel pen.
    for (int step = 0; step <= 49 * 8; ++step) {
        double t = step / 8.0;
        double a = 25.0 + 3.4 * std::sin(2.0 * kPi * (t - 1.0) / 8.0);
        int along = static_cast<int>(std::lround(t));
        int across = static_cast<int>(std::lround(a));
        across = std::clamp(across, kBandLo, kBandHi);
        put(along, across, kWaterBlue);
        int second = std::clamp(static_cast<int>(std::lround(a + (a >= 25.0 ? 0.7 : -0.7))),
                                kBandLo, kBandHi);
        put(along, second, kWaterBlue);
    }
    for (int along = 0; along < kCell; ++along)
        put(along, 25, (along % 4 == 1) ? kWaterBlue : kChannelBlack);

    // The lettering, engraved in navy, reading across the piece on each side.
    constexpr Rgb kInk = kNavy;
    constexpr Rgb kInkShadow = kWhite;
    const std::string_view word = "BONUS";
    if (vertical) {
        // Letters stacked top to bottom, centred in the faces 2..16 and 33..47.
        for (int i = 0; i < 5; ++i) {
            int y = 4 + i * 9;
            for (int xLeft : {7, 38}) {
                drawGlyph(s, word[i], xLeft + 1, y + 1, kInkShadow);
                drawGlyph(s, word[i], xLeft, y, kInk);
            }
        }
    } else {
        int width = textWidth(word, 1);
        int x = (kCell - width) / 2;
        for (int y : {6, 37}) {
            drawText(s, word, x + 1, y + 1, kInkShadow);
            drawText(s, word, x, y, kInk);
        }
    }
    return s;
}

// Basins and sources ------------------------------------------------------------------------

double dist2(double x, double y, double cx, double cy) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

// The basin's dry disc. Radius 17 about the sample centre (25, 25), reaching out to sqrt(313):
// the flow recognises the middle of a basin by three samples 12 or 13 pixels off the centre
// line on either side, and going up they sit at (13, 12) from the centre.
constexpr int kBasinBlackR2 = 313;
constexpr double kBasinRimR = 22.6;

Surface basinPiece(bool horizontal) {
    Surface s(kCell, kCell, kFace);
    // Openings 12 pixels wide (19 to 30) lined by three-pixel walls.
    auto openingBlack = [horizontal](int x, int y) {
        int across = horizontal ? y : x;
        return across >= 19 && across <= 30;
    };
    auto openingArea = [horizontal](int x, int y) {
        int across = horizontal ? y : x;
        return across >= 16 && across <= 33;
    };
    auto inRim = [](int x, int y) { return dist2(x, y, 25, 25) <= kBasinRimR * kBasinRimR; };
    auto raised = [&](int x, int y) { return inRim(x, y) || openingArea(x, y); };
    emboss(s, raised);
    raisedBevel(s);
    Canvas cv(s);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            int d2 = (x - 25) * (x - 25) + (y - 25) * (y - 25);
            if (d2 <= kBasinBlackR2 || openingBlack(x, y))
                cv.set(x, y, kChannelBlack);
            else if (inRim(x, y) || openingArea(x, y))
                cv.set(x, y, kWallRed);
        }
    }
    return s;
}

// A source: a basin full of water with one outlet. The geometry is symmetric about 24.5, like
// the channel band, so that the water along the centre line runs from offset 6 to 43 whichever
// way the outlet faces, and the last six pixels before the open edge are dry.
Surface sourcePiece(unsigned outlet) {
    Surface s(kCell, kCell, kFace);
    constexpr double c = 24.5;
    constexpr double kWaterR = 19.0, kRimR = 22.5;
    auto inRim = [&](int x, int y) { return dist2(x, y, c, c) <= kRimR * kRimR; };
    auto raised = [&](int x, int y) { return inRim(x, y) || channelArea(outlet, x, y); };
    emboss(s, raised);
    raisedBevel(s);
    Canvas cv(s);
    // Distance from the outlet edge along the outlet's axis, and the offset across it.
    auto fromOutlet = [outlet](int x, int y) {
        switch (outlet) {
            case kRight:
                return 49 - x;
            case kLeft:
                return x;
            case kBottom:
                return 49 - y;
            default:
                return y;
        }
    };
    auto across = [outlet](int x, int y) { return (outlet & (kLeft | kRight)) ? y : x; };
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            int a = across(x, y), d = fromOutlet(x, y);
            bool outletBand = inBand(a) && d <= 24;
            bool outletWall = inWallSpan(a) && !inBand(a) && d <= 24;
            if (outletBand)
                cv.set(x, y, d <= 5 ? kChannelBlack : kWaterBlue);
            else if (dist2(x, y, c, c) <= kWaterR * kWaterR)
                cv.set(x, y, kWaterBlue);
            else if (outletWall || inRim(x, y))
                cv.set(x, y, kWallRed);
        }
    }
    return s;
}

// Grass, the red square, desert, blast --------------------------------------------------------

// Open grass. The desert sweep reads the centre and expects grass green there, the flow and the
// click read the edges (the bevel), and nothing else of an empty cell is ever read; so a few
// darker and lighter blades may stand anywhere except in the middle, which stays plain.
Surface grassCell() {
    Surface s(kCell, kCell, kGrassGreen);
    constexpr Rgb kBladeDark = RGB(0, 98, 0);
    constexpr Rgb kBladeLight = RGB(40, 156, 24);
    for (int tuft = 0; tuft < 60; ++tuft) {
        std::uint32_t h = TextureHash(static_cast<std::uint32_t>(tuft), 7u, 11u);
        int x = 3 + static_cast<int>(h % 44u);
        int y = 4 + static_cast<int>((h >> 8) % 43u);
        if (std::abs(x - 25) <= 6 && std::abs(y - 25) <= 6) continue;
        int lean = static_cast<int>((h >> 16) % 3u) - 1;
        Rgb c = (h >> 20) & 1u ? kBladeDark : kBladeLight;
        s.PSet(x, y, c);
        s.PSet(x, y - 1, c);
        s.PSet(x + lean, y - 2, c);
        if ((h >> 21) & 1u) s.PSet(x + 1, y, kBladeDark);
    }
    sunkenBevel(s);
    return s;
}

// The hole of the sliding puzzle: the rules find it by its wall-red centre.
Surface redSquare() {
    Surface s(kCell, kCell, kWallRed);
    sunkenBevel(s);
    return s;
}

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

// Plants -------------------------------------------------------------------------------------

constexpr int kIconPx = 32;
constexpr Rgb kStem = RGB(0, 150, 0);
constexpr Rgb kStemDark = RGB(0, 96, 0);
constexpr Rgb kLeaf = RGB(48, 176, 32);
constexpr Rgb kLeafLight = RGB(128, 224, 80);

Surface transparentIcon(int size) {
    Surface s(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) s.setTransparent(x, y);
    return s;
}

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

struct Petals {
    Rgb light, main, dark;
};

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

// The status icon: one cell to fill, a small horizontal channel piece.
Surface statusIcon() {
    Surface s(14, 14, kFace);
    bevel(s, kBevelWhite, kBevelGrey, 1);
    s.fillBox(0, 3, 13, 4, kWallRed);
    s.fillBox(0, 9, 13, 10, kWallRed);
    s.fillBox(0, 5, 13, 8, kChannelBlack);
    return s;
}

// Scenery --------------------------------------------------------------------------------------

Surface scenery() {
    Surface s(kCell, kCell, kPortalCyan);
    Canvas cv(s);
    // Sky: a deeper blue overhead fading to cyan at the mountains.
    for (int y = 2; y < 24; ++y)
        for (int x = 2; x < 48; ++x)
            cv.set(x, y, mix(RGB(64, 160, 255), kPortalCyan, (y - 2) / 12.0));
    // A small cloud.
    for (int x = 30; x <= 40; ++x) cv.set(x, 6, kWhite);
    for (int x = 32; x <= 37; ++x) cv.set(x, 5, kWhite);
    for (int x = 33; x <= 35; ++x) cv.set(x, 4, kWhite);
    // The sun, upper left.
    for (int y = 3; y <= 15; ++y)
        for (int x = 3; x <= 17; ++x) {
            double d2v = dist2(x, y, 10, 9);
            if (d2v <= 16.0)
                cv.set(x, y, RGB(255, 255, 0));
            else if (d2v <= 26.0)
                cv.set(x, y, RGB(255, 200, 0));
        }
    // Mountains: two grey peaks, shaded on their right flanks, with snow.
    constexpr Rgb kRock = kLightGrey, kRockShade = RGB(140, 140, 150);
    auto peak = [&](int px, int py, int base) {
        for (int y = py; y <= base; ++y) {
            int half = (y - py) * 3 / 2;
            for (int x = px - half; x <= px + half; ++x) {
                if (x < 2 || x > 47) continue;
                Rgb c = x > px + (y - py) / 4 ? kRockShade : kRock;
                if (y < py + 3) c = kWhite;
                cv.set(x, y, c);
            }
        }
    };
    peak(38, 9, 23);
    peak(22, 6, 23);
    // Meadow with a darker rim along the mountain foot.
    for (int y = 24; y < 48; ++y)
        for (int x = 2; x < 48; ++x)
            cv.set(x, y, mix(RGB(24, 176, 24), RGB(0, 120, 0), (y - 24) / 23.0));
    for (int x = 2; x < 48; ++x) cv.set(x, 24, RGB(0, 110, 0));
    // The stream: it springs at the mountain foot in the middle and winds down into a pond.
    for (int y = 24; y <= 38; ++y) {
        double cx = 25.0 + 3.0 * std::sin((y - 24) / 4.0);
        int x0 = static_cast<int>(std::floor(cx - 0.5 - (y - 24) / 14.0));
        int x1 = static_cast<int>(std::ceil(cx + 0.5));
        for (int x = x0; x <= x1; ++x) cv.set(x, y, kWaterBlue);
    }
    for (int y = 35; y <= 45; ++y)
        for (int x = 16; x <= 44; ++x) {
            double dx = (x - 30.0) / 12.5, dy = (y - 40.5) / 4.8;
            double r2 = dx * dx + dy * dy;
            if (r2 <= 1.0)
                cv.set(x, y, kWaterBlue);
            else if (r2 <= 1.3)
                cv.set(x, y, RGB(150, 120, 60));  // a muddy bank
        }
    for (int x = 24; x <= 29; ++x) cv.set(x, 39, RGB(120, 160, 255));  // light on the pond
    // Fir trees: dark green cones on brown trunks.
    auto fir = [&](int tx, int top, int height) {
        for (int y = top; y < top + height; ++y) {
            int half = (y - top) / 2;
            for (int x = tx - half; x <= tx + half; ++x)
                cv.set(x, y, x > tx ? RGB(0, 72, 16) : RGB(0, 100, 24));
        }
        s.line(tx, top + height, tx, top + height + 1, RGB(110, 60, 20));
    };
    fir(7, 22, 9);
    fir(12, 27, 10);
    fir(6, 33, 9);
    fir(43, 24, 9);
    fir(39, 28, 7);
    raisedBevel(s);
    // The rules read these two: the centre as water, three above it as light grey rock.
    cv.set(25, 25, kWaterBlue);
    cv.set(25, 22, kLightGrey);
    return s;
}

// Menu pictures --------------------------------------------------------------------------------

constexpr int kMenuPx = 13;

// Small pictures drawn as maps of characters; '.' is left as it is.
struct Ink {
    char key;
    Rgb colour;
};

void drawMap(Surface& s, const std::array<std::string_view, kMenuPx>& rows,
             std::initializer_list<Ink> palette) {
    for (int y = 0; y < kMenuPx; ++y)
        for (int x = 0; x < kMenuPx && x < static_cast<int>(rows[y].size()); ++x)
            for (const Ink& ink : palette)
                if (rows[y][x] == ink.key) s.PSet(x, y, ink.colour);
}

void speaker(Surface& s, bool waves) {
    drawMap(s,
            {".............", "......K......", ".....KK......", "....KYK....B.", "KKKKYYK.B...B",
             "KYYYYYK..B..B", "KYYYYYK..B..B", "KYYYYyK..B..B", "KyyyyyK..B..B", "KKKKyyK.B...B",
             "....KyK....B.", ".....KK......", "......K......"},
            {{'K', RGB(0, 0, 0)},
             {'Y', RGB(255, 255, 0)},
             {'y', RGB(200, 168, 0)},
             {'B', waves ? RGB(0, 0, 160) : kWhite}});
}

Surface menuPicture(int number) {
    if (number < 1 || number > 12) return Surface();
    Surface s(kMenuPx, kMenuPx, kWhite);
    switch (number) {
        case 1: {  // pause: two bars
            constexpr Rgb kBar = RGB(0, 0, 128), kBarLight = RGB(64, 96, 224);
            for (int x0 : {3, 7}) {
                s.fillBox(x0, 2, x0 + 2, 10, kBar);
                s.line(x0, 2, x0, 10, kBarLight);
            }
            break;
        }
        case 2: {  // top scores: a golden cup
            constexpr Rgb kGold = RGB(255, 200, 0), kGoldDark = RGB(176, 120, 0),
                          kGoldLight = RGB(255, 248, 160);
            for (int y = 1; y <= 6; ++y) {
                int half = y <= 4 ? 4 : 4 - (y - 4);
                s.fillBox(6 - half, y, 6 + half, y, kGold);
                s.PSet(6 + half, y, kGoldDark);
            }
            s.line(3, 2, 3, 4, kGoldLight);
            s.PSet(1, 2, kGoldDark);
            s.PSet(0, 3, kGoldDark);
            s.PSet(1, 4, kGoldDark);
            s.PSet(11, 2, kGoldDark);
            s.PSet(12, 3, kGoldDark);
            s.PSet(11, 4, kGoldDark);
            s.line(6, 7, 6, 8, kGoldDark);
            s.fillBox(4, 9, 8, 9, kGold);
            s.fillBox(3, 10, 9, 11, kGoldDark);
            s.line(4, 10, 8, 10, kGold);
            break;
        }
        case 3: {  // quit: an open door with light falling out
            constexpr Rgb kFrame = RGB(96, 48, 16), kDoor = RGB(176, 104, 40),
                          kDoorDark = RGB(128, 72, 24);
            s.fillBox(2, 1, 9, 12, kFrame);
            s.fillBox(3, 2, 8, 12, RGB(255, 240, 160));  // the bright doorway
            for (int x = 3; x <= 6; ++x) {
                int top = 2 + (x - 3), bottom = 12 - (x - 3) / 2;
                s.fillBox(x, top, x, bottom, x == 6 ? kDoorDark : kDoor);
            }
            s.PSet(5, 7, RGB(255, 220, 0));
            s.line(0, 12, 12, 12, RGB(96, 96, 96));
            break;
        }
        case 4:
            speaker(s, true);
            break;
        case 5:
            speaker(s, false);
            break;
        case 6: {  // a musical note
            constexpr Rgb kInk = kChannelBlack;
            s.fillBox(2, 9, 5, 10, kInk);
            s.fillBox(3, 8, 5, 11, kInk);
            s.PSet(2, 11, kWhite);
            s.line(6, 1, 6, 10, kInk);
            s.line(7, 1, 9, 3, kInk);
            s.line(7, 2, 10, 5, kInk);
            s.PSet(10, 6, kInk);
            break;
        }
        case 7:
            break;  // empty: the music is off
        case 8: {   // reset: a circular arrow turning clockwise
            constexpr Rgb kArrow = RGB(0, 128, 0), kArrowLight = RGB(64, 200, 64);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double dx = x - 6.0, dy = y - 6.5;
                    double r = std::sqrt(dx * dx + dy * dy);
                    double angle = std::atan2(dy, dx) * 180.0 / kPi;
                    if (r >= 3.2 && r <= 5.3 && !(angle > -100 && angle < -20))
                        s.PSet(x, y, r < 4.2 ? kArrowLight : kArrow);
                }
            s.line(6, 0, 6, 4, kArrow);
            s.line(7, 1, 7, 3, kArrow);
            s.PSet(8, 2, kArrow);
            break;
        }
        case 9: {  // web: a globe
            constexpr Rgb kSea = RGB(32, 96, 224), kLand = RGB(32, 176, 48),
                          kGrid = RGB(160, 208, 255);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double d = std::hypot(x - 6.0, y - 6.0);
                    if (d > 5.8) continue;
                    Rgb c = kSea;
                    bool land = (x >= 2 && x <= 5 && y >= 2 && y <= 6 && x + y <= 9) ||
                                (x >= 7 && x <= 10 && y >= 6 && y <= 10 && x - y >= -2) ||
                                (x >= 7 && x <= 9 && y == 2);
                    if (land) c = kLand;
                    if (y == 6 && !land) c = kGrid;  // the equator, over the sea only
                    if (d > 5.3) c = RGB(0, 48, 144);
                    s.PSet(x, y, c);
                }
            s.PSet(4, 3, kWhite);
            break;
        }
        case 10: {  // help: a closed book with a question mark
            constexpr Rgb kCover = RGB(0, 64, 160), kSpine = RGB(0, 32, 96),
                          kPages = RGB(240, 232, 200);
            s.fillBox(2, 1, 10, 11, kCover);
            s.fillBox(2, 1, 3, 11, kSpine);
            s.fillBox(4, 11, 11, 12, kPages);
            s.line(11, 2, 11, 11, kPages);
            constexpr Rgb kMark = RGB(255, 255, 0);
            s.line(5, 3, 8, 3, kMark);
            s.PSet(9, 4, kMark);
            s.PSet(9, 5, kMark);
            s.line(8, 6, 7, 6, kMark);
            s.PSet(7, 7, kMark);
            s.PSet(7, 9, kMark);
            s.PSet(5, 4, kMark);
            break;
        }
        case 11: {  // search: a magnifying glass
            constexpr Rgb kRim = RGB(64, 64, 64), kGlass = RGB(176, 224, 255),
                          kHandle = RGB(128, 64, 16);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double d = std::hypot(x - 5.0, y - 5.0);
                    if (d <= 3.0)
                        s.PSet(x, y, kGlass);
                    else if (d <= 4.4)
                        s.PSet(x, y, kRim);
                }
            s.PSet(4, 3, kWhite);
            s.PSet(3, 4, kWhite);
            for (int i = 0; i < 4; ++i) {
                s.fillBox(8 + i, 8 + i, 9 + i, 9 + i, kHandle);
            }
            break;
        }
        case 12: {  // new game and about: a drop of water
            constexpr Rgb kDark = RGB(0, 0, 160), kLight = RGB(128, 176, 255);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double dx = x - 6.0, dy = y - 8.0;
                    bool inside = dy >= 0 ? dx * dx + dy * dy < 16.0
                                          : std::abs(dx) <= 4.0 * (1.0 + dy / 7.5) && dy > -7.5;
                    if (!inside) continue;
                    Rgb c = kWaterBlue;
                    if (dx + dy > 3.0) c = kDark;
                    s.PSet(x, y, c);
                }
            s.line(4, 7, 4, 9, kLight);
            s.PSet(5, 10, kLight);
            break;
        }
        default:
            break;
    }
    return s;
}

// Program icon -------------------------------------------------------------------------------

// The emblem: a raised tile with a water-filled bend, the game's own piece in small.
Surface programIcon() {
    Surface s = transparentIcon(kIconPx);
    Surface tile(26, 26, kFace);
    bevel(tile, kBevelWhite, kBevelGrey, 2);
    // A bend from the left edge down to the bottom edge, full of water, between red walls.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
            bool black = (x <= 15 && y >= 10 && y <= 15) || (x >= 10 && x <= 15 && y >= 10);
            bool wall = (x <= 18 && y >= 8 && y <= 17) || (x >= 8 && x <= 17 && y >= 8);
            if (black)
                tile.PSet(x, y, kWaterBlue);
            else if (wall)
                tile.PSet(x, y, kWallRed);
        }
    for (int x = 1; x <= 13; x += 4) tile.PSet(x, 12, RGB(128, 176, 255));
    s.paint(tile, 4, 5);
    // A drop falling into the bend.
    for (int y = 0; y < 12; ++y)
        for (int x = 18; x < 30; ++x) {
            double dx = x - 24.0, dy = y - 7.0;
            bool inside = dy >= 0 ? dx * dx + dy * dy <= 12.0
                                  : std::abs(dx) <= 3.5 * (1.0 + dy / 7.0) && dy > -7.0;
            if (inside) s.PSet(x, y, dx + dy > 2.5 ? RGB(0, 0, 160) : kWaterBlue);
        }
    s.PSet(22, 6, RGB(160, 200, 255));
    s.PSet(22, 7, RGB(160, 200, 255));
    return s;
}

// The splash -----------------------------------------------------------------------------------

// Title lettering: strokes of a small vector font, thickened with a round pen.
struct Stroke {
    std::array<float, 2> pts[12];
    int count;
};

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
        float a = (from + (to - from) * i / (n - 1)) * static_cast<float>(kPi) / 180.0f;
        st.pts[i] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    return st;
}

Stroke poly(std::initializer_list<std::array<float, 2>> points) {
    Stroke st{};
    st.count = 0;
    for (auto p : points) st.pts[st.count++] = p;
    return st;
}

// Glyphs on a grid where the capital height is 0 to 10 and the x-height starts at 4.
std::array<TitleGlyph, 7> titleFont() {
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
    double t = std::clamp(((px - ax) * vx + (py - ay) * vy) * inv, 0.0, 1.0);
    double ex = px - (ax + t * vx), ey = py - (ay + t * vy);
    return ex * ex + ey * ey;
}

constexpr double kTitleGap = 2.3;      // between glyphs, in font units
constexpr double kTitleOutline = 2.2;  // dark rim around the strokes, in pixels

void drawTitle(Surface& s, std::string_view text, int left, int top, double unit, double pen) {
    Canvas cv(s);
    const auto font = titleFont();
    // Lay out the glyphs and collect their segments in pixels.
    struct Seg {
        double ax, ay, bx, by;
    };
    std::array<Seg, 128> segs{};
    int n = 0;
    double x = 0;
    for (char ch : text) {
        const TitleGlyph* g = nullptr;
        for (const auto& candidate : font)
            if (candidate.ch == ch) g = &candidate;
        if (!g) continue;
        for (int k = 0; k < g->strokeCount; ++k) {
            const Stroke& st = g->strokes[k];
            for (int i = 0; i + 1 < st.count || (st.count == 1 && i == 0); ++i) {
                int j = std::min(i + 1, st.count - 1);
                if (n < static_cast<int>(segs.size()))
                    segs[n++] = {left + (x + st.pts[i][0]) * unit, top + st.pts[i][1] * unit,
                                 left + (x + st.pts[j][0]) * unit, top + st.pts[j][1] * unit};
            }
        }
        x += g->advance + kTitleGap;
    }
    const double outline = pen + kTitleOutline;
    const float pen2 = static_cast<float>(pen * pen),
                outline2 = static_cast<float>(outline * outline);
    const int shadowDx = 5, shadowDy = 5;
    const int w = s.width(), h = s.height();
    // The squared distance of every pixel of the title's box to the nearest stroke.
    int x0 = std::max(0, left - static_cast<int>(outline) - 1);
    int y0 = std::max(0, top - static_cast<int>(outline) - 1);
    int x1 = std::min(w - 1, static_cast<int>(left + x * unit + outline) + shadowDx + 1);
    int y1 = std::min(h - 1, static_cast<int>(top + 10 * unit + outline) + shadowDy + 1);
    int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    std::vector<float> dist(static_cast<std::size_t>(bw) * bh, 1e9f);
    for (int k = 0; k < n; ++k) {
        const Seg& sg = segs[k];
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
    auto at = [&](int px, int py) {
        if (px < x0 || py < y0 || px > x1 || py > y1) return 1e9f;
        return dist[static_cast<std::size_t>(py - y0) * bw + (px - x0)];
    };
    // Shadow first, then the dark outline, then the letters with a water gradient and a bevel.
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
            if (at(px - shadowDx, py - shadowDy) <= outline2 && at(px, py) > outline2)
                cv.set(px, py, scale(cv.get(px, py), 0.45));
    const double capTop = top - pen, capBottom = top + 10 * unit + pen;
    for (int py = y0; py <= y1; ++py) {
        double t = (py - capTop) / (capBottom - capTop);
        const Rgb body = t < 0.5 ? mix(RGB(230, 250, 255), RGB(40, 200, 255), t * 2.0)
                                 : mix(RGB(40, 200, 255), kWaterBlue, (t - 0.5) * 2.0);
        const Rgb lit = mix(body, kWhite, 0.65), shaded = scale(body, 0.6);
        for (int px = x0; px <= x1; ++px) {
            float d = at(px, py);
            if (d > outline2) continue;
            if (d > pen2) {
                cv.set(px, py, RGB(0, 0, 72));
                continue;
            }
            // Light from the top left: edges facing it are brighter, the others darker.
            Rgb c = body;
            if (at(px - 2, py - 2) > pen2)
                c = lit;
            else if (at(px + 2, py + 2) > pen2)
                c = shaded;
            cv.set(px, py, c);
        }
    }
}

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
        double ridge = 36 + 24 * std::sin(fx / 37.0 + 0.6) + 13 * std::sin(fx / 13.0 + 1.7) +
                       6 * std::sin(fx / 5.3) + 16 * std::sin(fx / 71.0 + 2.2);
        far[x] = kHorizon - static_cast<int>(std::max(8.0, ridge));
        double hill = 12 + 8 * std::sin(fx / 29.0 + 0.3) + 5 * std::sin(fx / 11.0 + 2.0);
        near[x] = kHorizon + 6 - static_cast<int>(hill);
        snowWobble[x] = static_cast<int>(4 * std::sin(fx / 7.0));
    }
    // Colour ramps, looked up by depth below a ridge line.
    std::array<Rgb, H> rockLit{}, rockShade{}, meadow{}, meadowDark{}, meadowLight{};
    for (int d = 0; d < H; ++d) {
        rockLit[d] = mix(RGB(150, 142, 196), RGB(84, 86, 146), d / 70.0);
        rockShade[d] = mix(RGB(98, 94, 150), RGB(70, 72, 128), d / 70.0);
        meadow[d] = mix(RGB(80, 184, 52), RGB(20, 104, 28), d / 110.0);
        meadowDark[d] = scale(meadow[d], 0.82);
        meadowLight[d] = mix(meadow[d], RGB(150, 220, 90), 0.5);
    }
    std::uint32_t grain = 12345u;
    // The river's course: from a spring at the mountain foot down to the lower right edge.
    auto riverCentre = [](int y) {
        double t = (y - 176) / 130.0;
        return 300.0 + 26.0 * std::sin(t * 5.0) + t * t * 40.0;
    };
    auto riverHalf = [](int y) { return 1.5 + (y - 176) * 0.16; };
    for (int y = 0; y < H; ++y) {
        double sky = std::clamp(y / static_cast<double>(kHorizon), 0.0, 1.0);
        const Rgb skyColour = sky < 0.6
                                  ? mix(RGB(16, 40, 136), RGB(72, 140, 224), sky / 0.6)
                                  : mix(RGB(72, 140, 224), RGB(255, 200, 150), (sky - 0.6) / 0.4);
        const double rc = riverCentre(y), rh = riverHalf(y);
        const int snowLine = kHorizon - 58;
        for (int x = 0; x < W; ++x) {
            Rgb c = skyColour;
            if (y >= near[x]) {
                // Grass texture from a cheap running generator: a hash per pixel costs more.
                grain = grain * 1664525u + 1013904223u;
                const std::uint32_t pick = grain >> 26;  // 0 to 63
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
                if (d2 < 20 * 20)
                    c = RGB(255, 240, 120);
                else if (d2 < 24 * 24)
                    c = RGB(255, 200, 80);
                else if (d2 < 60 * 60)
                    c = mix(c, RGB(255, 210, 140), (60 - std::sqrt(d2)) / 36 * 0.6);
            }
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
        int top = base - height;
        for (int y = top; y <= base; ++y) {
            int half = (y - top) * 2 / 5;
            for (int x = tx - half; x <= tx + half; ++x)
                cv.set(x, y, x > tx ? RGB(0, 64, 20) : RGB(16, 104, 36));
        }
        s.fillBox(tx - 1, base + 1, tx + 1, base + 4, RGB(96, 56, 24));
    };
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
    for (const auto& f : firs) fir(f[0], f[1], f[2]);
    // Tulips in the foreground, the game's own flowers.
    const std::array<std::array<int, 3>, 6> tulips{{{70, 255, 208},
                                                    {88, 262, 209},
                                                    {78, 270, 210},
                                                    {326, 262, 209},
                                                    {344, 270, 208},
                                                    {360, 258, 207}}};
    for (const auto& t : tulips) s.paint(Image3Picture(t[2]), t[0], t[1]);

    // The title and the maker's line.
    constexpr double kUnit = 7.0, kPen = 4.6;
    const std::string_view title = "Rillowen";
    int titleLeft =
        static_cast<int>((W - titleWidth(title, kUnit, kPen)) / 2 + kPen + kTitleOutline);
    drawTitle(s, title, titleLeft, 26, kUnit, kPen);
    const std::string_view maker = "Vendel Games";
    int mw = textWidth(maker, 2);
    int mx = (W - mw) / 2;
    for (int oy = -1; oy <= 2; ++oy)
        for (int ox = -1; ox <= 2; ++ox) drawText(s, maker, mx + ox, 120 + oy, RGB(0, 0, 56), 2);
    drawText(s, maker, mx, 120, RGB(255, 236, 96), 2);
    bevel(s, kBevelWhite, kBevelGrey, 2);
    return s;
}

}  // namespace

const std::vector<int>& Image3Indices() {
    static const std::vector<int> indices{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                                          10,  11,  12,  20,  100, 101, 102, 103, 200, 201,
                                          202, 205, 206, 207, 208, 209, 210, 300};
    return indices;
}

Surface Image3Picture(int index) {
    switch (index) {
        case 0:
            return grassCell();
        case 1:
            return channelPiece(kTop | kBottom);
        case 2:
            return channelPiece(kLeft | kRight);
        case 3:
            return channelPiece(kLeft | kRight | kTop | kBottom);
        case 4:
            return channelPiece(kLeft | kBottom);
        case 5:
            return channelPiece(kRight | kBottom);
        case 6:
            return channelPiece(kTop | kRight);
        case 7:
            return channelPiece(kLeft | kTop);
        case 8:
            return basinPiece(true);
        case 9:
            return basinPiece(false);
        case 10:
            return bonusPiece(true);
        case 11:
            return bonusPiece(false);
        case 12:
            return redSquare();
        case 20:
            return desertCell();
        case 100:
            return sourcePiece(kRight);
        case 101:
            return sourcePiece(kLeft);
        case 102:
            return sourcePiece(kBottom);
        case 103:
            return sourcePiece(kTop);
        case 200:
        case 201:
        case 202:
            return blastFrame(index - 200);
        case 205:
            return sprout();
        case 206:
            return youngPlant();
        case 207:
            return roundFlower();
        case 208:
            return tulip({RGB(255, 255, 160), RGB(255, 232, 0), RGB(200, 150, 0)});
        case 209:
            return tulip({RGB(255, 150, 255), RGB(240, 0, 220), RGB(150, 0, 140)});
        // A cyan a shade off the portal colour: the icons never carry a colour the flow reads.
        case 210:
            return tulip({RGB(180, 255, 255), RGB(0, 228, 232), RGB(0, 140, 160)});
        case 300:
            return statusIcon();
        default:
            return Surface();
    }
}

Surface Scenery() {
    return scenery();
}

Surface MenuPicture(int number) {
    return menuPicture(number);
}

namespace {
std::shared_future<Surface>& preparedSplash() {
    static std::shared_future<Surface> picture;
    return picture;
}
}  // namespace

void PrepareSplashPicture() {
    if (!preparedSplash().valid())
        preparedSplash() = std::async(std::launch::async, splash).share();
}

std::shared_future<Surface> PreparedSplashPicture() {
    return preparedSplash();
}

Surface SplashPicture() {
    // Taken once: later calls draw a picture of their own.
    if (!preparedSplash().valid()) return splash();
    Surface picture = preparedSplash().get();
    preparedSplash() = {};
    return picture;
}

Surface ProgramIcon() {
    return programIcon();
}

}  // namespace rw::sprites

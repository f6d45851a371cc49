// The drawing kit's blends, bevels and pixel font.
#include "art/draw_kit.h"

#include <algorithm>
#include <array>

namespace rw::sprites {

namespace {

// Pixel fonts -------------------------------------------------------------------------------

struct Glyph {
    // The character a lookup matches; in findGlyph's scan the first entry with it wins.
    char ch;
    // Seven rows of five characters, top row first; '#' is an inked pixel and anything else is
    // left undrawn.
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

// Linear scan of kFont; a character without an entry yields null, so drawGlyph draws nothing for
// it.
const Glyph* findGlyph(char ch) {
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

}  // namespace

// Turns t into a fixed-point weight f from 0 to 256, clamped so t outside 0 to 1 never
// extrapolates, then moves each channel by (cb - ca) * f / 256. Example: channels 0 and 200 with t
// 0.5 give f 128 and 0 + 200 * 128 / 256 = 100; t 1 gives f 256 and exactly cb.
Rgb mix(Rgb a, Rgb b, double t) {
    const int f = std::clamp(static_cast<int>(t * 256.0 + 0.5), 0, 256);
    auto channel = [&](int shift) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        return ca + ((cb - ca) * f) / 256;
    };
    return RGB(channel(16), channel(8), channel(0));
}

// A blend from black towards c, so f 0 gives black and f 1 returns c unchanged.
Rgb scale(Rgb c, double f) {
    return mix(0, c, f);
}

// Walks every row but, for rows inside the top and bottom bands, skips straight from the left band
// to the right band. A pixel in both bands takes its colour from its side of the corner's
// anti-diagonal. Example: width 50, thickness 2: (49, 0) and (48, 1) sum to 49, the diagonal, and
// turn light grey, while (49, 1) sums to 50 and takes bottomRight.
void bevel(Surface& s, Rgb topLeft, Rgb bottomRight, int thickness) {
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

// Draws one glyph with its top-left at (x, y), each font pixel a size x size block.
void drawGlyph(Surface& s, char ch, int x, int y, Rgb colour, int size) {
    const Glyph* g = findGlyph(ch);
    if (!g) return;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (g->rows[row][col] == '#')
                s.fillBox(x + col * size, y + row * size, x + col * size + size - 1,
                          y + row * size + size - 1, colour);
}

// Each glyph takes five font pixels plus one of gap, all times size, and the last gap is dropped.
// Example: five characters at size 2 give 5 * 12 - 2 = 58.
int textWidth(std::string_view text, int size) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * size - size;
}

void drawText(Surface& s, std::string_view text, int x, int y, Rgb colour, int size) {
    // Advances by the same step even for a character the font lacks, so the result always spans
    // textWidth.
    for (char ch : text) {
        drawGlyph(s, ch, x, y, colour, size);
        x += 6 * size;
    }
}

// No square root is taken, so callers compare it against squared radii.
double dist2(double x, double y, double cx, double cy) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

Surface transparentIcon(int size) {
    // The fill colour 0 only matters until every pixel is marked transparent below.
    Surface s(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) s.setTransparent(x, y);
    return s;
}

}  // namespace rw::sprites

// The small drawing kit every picture of the game shares: the raised face's colours, blends,
// bevels, embossing and a pixel font.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "art/colours.h"
#include "toolkit/canvas.h"
#include "toolkit/surface.h"

namespace rw::sprites {

constexpr int kCell = kCellPx;
constexpr int kBevelPx = 2;
constexpr double kPi = 3.14159265358979323846;

// The face of a raised piece. Only its edges, its channel and its centre are read by the rules,
// so the face may use any colour outside the vocabulary.
constexpr Rgb kFace = kLightGrey;
constexpr Rgb kFaceShadow = RGB(150, 150, 150);
constexpr Rgb kFaceLight = RGB(226, 226, 226);
// Plants and icons are drawn on a 32-pixel square with a transparent background.
constexpr int kIconPx = 32;

// A blend of a towards b by t (0 to 1).
Rgb mix(Rgb a, Rgb b, double t);
// A colour darkened towards black by f (1 leaves it as it is).
Rgb scale(Rgb c, double f);

// A bevel of kBevelPx pixels: top and left in `topLeft`, bottom and right in `bottomRight`.
// Where the two bands meet on the anti-diagonal (top right, bottom left) the pixel is light grey,
// as in the classic window frame.
void bevel(Surface& s, Rgb topLeft, Rgb bottomRight, int thickness = kBevelPx);
void raisedBevel(Surface& s);
void sunkenBevel(Surface& s);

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

// The pixel font (5 x 7, only the letters the artwork needs). Draws one glyph with its top-left
// at (x, y), each font pixel a size x size block.
void drawGlyph(Surface& s, char ch, int x, int y, Rgb colour, int size = 1);
int textWidth(std::string_view text, int size);
void drawText(Surface& s, std::string_view text, int x, int y, Rgb colour, int size = 1);

// Squared distance from (x, y) to (cx, cy).
double dist2(double x, double y, double cx, double cy);
// A square picture of the given size with every pixel transparent.
Surface transparentIcon(int size);

}  // namespace rw::sprites

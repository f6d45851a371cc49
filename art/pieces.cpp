// The cell sprites the rules read: channel pieces, BONUS channels, basins, sources, grass, the
// sliding puzzle's hole, the status icon and the scenery fixture.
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

}  // namespace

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

}  // namespace rw::sprites

// Tests of the drawn artwork: every pixel rule the board's rules rely on, sprite by sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art/colours.h"
#include "art/sprites.h"
#include "tests/art/sprite_checks.h"

namespace rw {
namespace {

using namespace sprite_checks;
using sprites::Image3Picture;

// The set comparison would still pass if Image3Indices listed an index twice, so the count is
// checked as well. The plant pictures 205 to 210 are 32 square, the status icon 300 is 14 square,
// and every other index is 50 square.
TEST(SpriteSizes, EveryPictureHasItsSize) {
    const std::set<int> expected{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                                 10,  11,  12,  20,  100, 101, 102, 103, 200, 201,
                                 202, 205, 206, 207, 208, 209, 210, 300};
    const auto& indices = sprites::Image3Indices();
    EXPECT_EQ(std::set<int>(indices.begin(), indices.end()), expected);
    EXPECT_EQ(indices.size(), expected.size()) << "an index is listed twice";
    for (int index : indices) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        // For example, 207 gives 32, 300 gives 14, and 20 and 103 give 50.
        int size = index == 300 ? 14 : (index >= 205 && index <= 210) ? 32 : 50;
        EXPECT_EQ(s.width(), size);
        EXPECT_EQ(s.height(), size);
    }
    EXPECT_EQ(sprites::Scenery().width(), 50);
    EXPECT_EQ(sprites::Scenery().height(), 50);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sprites::MenuPicture(n).width(), 13);
        EXPECT_EQ(sprites::MenuPicture(n).height(), 13);
    }
    EXPECT_EQ(sprites::SplashPicture().width(), 407);
    EXPECT_EQ(sprites::SplashPicture().height(), 307);
    EXPECT_EQ(sprites::ProgramIcon().width(), 32);
    EXPECT_EQ(sprites::ProgramIcon().height(), 32);
}

// Each number lies just outside a listed range or in a gap between listed indices, such as 203 and
// 204 between 202 and 205. Each must give a zero-width surface, and MenuPicture accepts only 1 to
// 12.
TEST(SpriteSizes, UnknownNumbersGiveNoPicture) {
    for (int index : {-1, 13, 19, 21, 99, 104, 199, 203, 204, 211, 299, 301}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Image3Picture(index).width(), 0);
    }
    for (int n : {0, 13, -4}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sprites::MenuPicture(n).width(), 0);
    }
}

// Two separate draws of the same picture must compare equal under Surface's ==, so drawing may
// keep no state between calls and may not vary from run to run.
TEST(SpriteSizes, DrawingIsDeterministic) {
    for (int index : sprites::Image3Indices()) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Image3Picture(index) == Image3Picture(index));
    }
    EXPECT_TRUE(sprites::Scenery() == sprites::Scenery());
    EXPECT_TRUE(sprites::SplashPicture() == sprites::SplashPicture());
}

TEST(SpriteSizes, SplashPictureDrawnAheadIsTheSamePicture) {
    const Surface drawnHere = sprites::SplashPicture();
    sprites::PrepareSplashPicture();
    sprites::PrepareSplashPicture();  // a second request while one is under way changes nothing
    const Surface drawnAhead = sprites::SplashPicture();
    EXPECT_TRUE(drawnAhead == drawnHere);
    // Beyond equal pixels, the prepared picture must carry the same dirty rectangle as one drawn
    // on the spot, so the rectangles are compared field by field.
    const Rect a = drawnAhead.dirty(), b = drawnHere.dirty();
    EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom),
              std::tie(b.left, b.top, b.right, b.bottom));
    // Taken once; the next one is drawn on the spot again.
    EXPECT_TRUE(sprites::SplashPicture() == drawnHere);
}

// Bevels -------------------------------------------------------------------------------------

struct Raised {
    std::string name;
    Surface picture;
    // An index of -1 matches no piece, so openSides gives 0 and inOpening is always false: every
    // edge pixel of the scenery must be bevel.
    int index;  // -1 for the scenery
};

// These are the channels 1 to 11 (the basins 8 and 9 among them), the four sources and the
// scenery, each paired with the index that inOpening needs.
std::vector<Raised> raisedPictures() {
    std::vector<Raised> all;
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 101, 102, 103})
        all.push_back({"Image3(" + std::to_string(index) + ")", Image3Picture(index), index});
    all.push_back({"scenery", sprites::Scenery(), -1});
    return all;
}

// The top row and left column run 0 to 48 and the bottom row and right column run 1 to 49. The
// corners (49,0) and (0,49) therefore fall in neither band and are checked on their own below.
TEST(SpriteBevel, RaisedPiecesAreWhiteAboveAndLeftGreyBelowAndRight) {
    for (const Raised& r : raisedPictures()) {
        SCOPED_TRACE(r.name);
        const Surface& s = r.picture;
        EXPECT_EQ(s.Point(0, 0), kBevelWhite);
        for (int i = 0; i < 49; ++i) {
            // Pixels inside an open side's opening are skipped. For piece 2 (open left and right),
            // x 0 at y 25 is in the left opening and is not checked as bevel.
            if (!inOpening(r.index, kT, i)) {
                EXPECT_EQ(s.Point(i, 0), kBevelWhite) << "row 0, x " << i;
            }
            if (!inOpening(r.index, kL, i)) {
                EXPECT_EQ(s.Point(0, i), kBevelWhite) << "column 0, y " << i;
            }
        }
        for (int i = 1; i < 50; ++i) {
            if (!inOpening(r.index, kB, i)) {
                EXPECT_EQ(s.Point(i, 49), kBevelGrey) << "row 49, x " << i;
            }
            if (!inOpening(r.index, kR, i)) {
                EXPECT_EQ(s.Point(49, i), kBevelGrey) << "column 49, y " << i;
            }
        }
        // The two corners where the bands meet may be white or light grey, never anything else.
        for (auto [x, y] : {std::pair{49, 0}, std::pair{0, 49}}) {
            Rgb c = s.Point(x, y);
            EXPECT_TRUE(c == kBevelWhite || c == kLightGrey) << x << "," << y << " " << hex(c);
        }
    }
}

TEST(SpriteBevel, SunkenCellsAreGreyAboveAndLeftWhiteBelowAndRight) {
    for (int index : {0, 12, 200, 201, 202}) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        // These cells are grass 0, the red square 12 and the blast frames 200 to 202. Their bevel
        // is two pixels deep, and the light falls the opposite way to the raised pieces.
        EXPECT_EQ(s.Point(0, 0), kBevelGrey);
        // The corner blocks where a grey and a white band cross are left out: both bands
        // claim them.
        for (int band : {0, 1}) {
            for (int i = 0; i <= 47; ++i) {
                EXPECT_EQ(s.Point(i, band), kBevelGrey) << "row " << band << ", x " << i;
                EXPECT_EQ(s.Point(band, i), kBevelGrey) << "column " << band << ", y " << i;
            }
        }
        for (int band : {48, 49}) {
            for (int i = 2; i <= 49; ++i) {
                EXPECT_EQ(s.Point(i, band), kBevelWhite) << "row " << band << ", x " << i;
                EXPECT_EQ(s.Point(band, i), kBevelWhite) << "column " << band << ", y " << i;
            }
        }
    }
}

// Channels -----------------------------------------------------------------------------------

// The colour a BONUS piece must show on its centre line at `along`, or none for other pieces.
std::optional<Rgb> waveAt(int index, int along) {
    if (index != 10 && index != 11) return std::nullopt;
    return along % 4 == 1 ? kWaterBlue : kChannelBlack;
}

// For each open side, this covers the six pixels nearest the edge across 17 to 32. The middle ten
// (20 to 29) must be channel black, and three pixels of wall red stand on each side of them.
// `along` is the coordinate along the channel: on the right side, depth 0 gives x 49 and along 49.
TEST(SpriteChannel, BandsRunThroughTheBevelToEveryOpenEdge) {
    for (const Piece& p : kChannels) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        for (unsigned side : {kL, kR, kT, kB}) {
            if (!(p.open & side)) continue;
            // depth: pixels in from the edge, through the two bevel rows and beyond.
            for (int depth = 0; depth <= 5; ++depth) {
                for (int across = 17; across <= 32; ++across) {
                    int x = 0, y = 0, along = 0;
                    switch (side) {
                        case kL:
                            x = depth, y = across, along = depth;
                            break;
                        case kR:
                            x = 49 - depth, y = across, along = 49 - depth;
                            break;
                        case kT:
                            x = across, y = depth, along = depth;
                            break;
                        default:
                            x = across, y = 49 - depth, along = 49 - depth;
                            break;
                    }
                    const bool band = across >= 20 && across <= 29;
                    Rgb expected = band ? kChannelBlack : kWallRed;
                    // Only the centre line takes the wave colour; value_or keeps black for the
                    // pieces that are not BONUS pieces.
                    if (across == 25) expected = waveAt(p.index, along).value_or(expected);
                    Rgb got = s.Point(x, y);
                    // Off the centre line the BONUS wave may take any shape inside the band.
                    if (band && across != 25 && waveAt(p.index, along) && got == kWaterBlue)
                        continue;
                    EXPECT_EQ(got, expected)
                        << "side " << side << " at " << x << "," << y << " got " << hex(got);
                }
            }
        }
    }
}

// Open sides must show channel black at their midpoints, or the wave colour on BONUS pieces, and
// closed sides must show their bevel. For piece 11 (open left and right), the left midpoint at
// along 0 is black, the right one at along 49 is water, and the top is bevel white.
TEST(SpriteChannel, EdgeMidpointsTellOpenFromClosed) {
    struct Mid {
        unsigned side;
        int x, y, along;
        Rgb closed;
    };
    const Mid mids[] = {{kT, 25, 0, 0, kBevelWhite},
                        {kB, 25, 49, 49, kBevelGrey},
                        {kL, 0, 25, 0, kBevelWhite},
                        {kR, 49, 25, 49, kBevelGrey}};
    for (const auto* table : {&kChannels, &kBasins}) {
        for (const Piece& p : *table) {
            SCOPED_TRACE(p.index);
            Surface s = Image3Picture(p.index);
            for (const Mid& m : mids) {
                Rgb expected =
                    (p.open & m.side) ? waveAt(p.index, m.along).value_or(kChannelBlack) : m.closed;
                EXPECT_EQ(s.Point(m.x, m.y), expected) << "midpoint " << m.x << "," << m.y;
            }
        }
    }
}

// Outside its channel a piece shows none of the colours the flow reacts to: its crossing
// samples (20 off the centre line) must not read water, its basin samples must not read black.
TEST(SpriteChannel, FaceOutsideTheChannelCarriesNoFlowColour) {
    // The channel region is the square 17 to 32 on both axes, plus a strip 17 to 32 wide from that
    // square to each open edge. For piece 4 (open left and bottom), (40,25) lies outside the
    // channel, so it may not be wall red.
    for (const Piece& p : kChannels) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        auto inWalls = [](int v) { return v >= 17 && v <= 32; };
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                bool channel = (inWalls(x) && inWalls(y)) ||
                               ((p.open & kL) && x <= 32 && inWalls(y)) ||
                               ((p.open & kR) && x >= 17 && inWalls(y)) ||
                               ((p.open & kT) && y <= 32 && inWalls(x)) ||
                               ((p.open & kB) && y >= 17 && inWalls(x));
                Rgb c = s.Point(x, y);
                if (channel) {
                    EXPECT_TRUE(c == kChannelBlack || c == kWallRed || c == kWaterBlue)
                        << x << "," << y << " " << hex(c);
                } else {
                    EXPECT_TRUE(c != kChannelBlack && c != kWaterBlue && c != kWallRed &&
                                c != kPortalCyan)
                        << x << "," << y << " " << hex(c);
                }
            }
    }
}

// Cells that are not pieces -----------------------------------------------------------------

TEST(SpriteCells, GrassIsGrassGreenWhereTheRulesLook) {
    // Only the middle 2 to 47 is checked, since the two-pixel bevel belongs to the sunken test.
    // Every pixel there must be green-dominant and may use no vocabulary colour other than grass
    // green.
    Surface s = Image3Picture(0);
    EXPECT_EQ(s.Point(25, 25), kGrassGreen);
    for (int y = 2; y < 48; ++y)
        for (int x = 2; x < 48; ++x) {
            Rgb c = s.Point(x, y);
            // Blades are shades of green; nothing the flow or the sweeps react to.
            EXPECT_TRUE(c == kGrassGreen || !isVocabulary(c)) << x << "," << y << " " << hex(c);
            // Rgb keeps red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
            int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            EXPECT_TRUE(g > r && g > b) << "not green at " << x << "," << y;
        }
}

TEST(SpriteCells, RedSquareFaceIsWallRed) {
    // The face inside the two-pixel bevel must be wall red throughout; the bevel itself is covered
    // by the sunken-cell test.
    Surface s = Image3Picture(12);
    for (int y = 2; y < 48; ++y)
        for (int x = 2; x < 48; ++x) EXPECT_EQ(s.Point(x, y), kWallRed) << x << "," << y;
}

TEST(SpriteCells, DesertReadsAsSandToEveryRule) {
    // The centre may be either kDesertGrey or kLightGrey.
    Surface s = Image3Picture(20);
    // A click lays a piece on sand without a blast.
    EXPECT_NE(s.Point(0, 0), kBevelWhite);
    // Water running onto sand spills.
    for (auto [x, y] : {std::pair{25, 0}, std::pair{25, 49}, std::pair{0, 25}, std::pair{49, 25}}) {
        Rgb c = s.Point(x, y);
        EXPECT_TRUE(c != kChannelBlack && c != kWallRed && c != kWaterBlue && c != kPortalCyan)
            << x << "," << y << " " << hex(c);
    }
    // The desert sweep recognises desert by its centre.
    Rgb centre = s.Point(25, 25);
    EXPECT_TRUE(centre == kDesertGrey || centre == kLightGrey) << hex(centre);
    // No water anywhere: a click must never be refused on sand, nor a flower grown.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_NE(s.Point(x, y), kWaterBlue) << x << "," << y;
}

TEST(SpriteCells, BlastFramesGrowAndReadAsADryPiece) {
    int previous = 0;
    for (int index : {200, 201, 202}) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        Rgb centre = s.Point(25, 25);
        // A blast cut short by a spill is swept like a dry piece: neither water, grass nor sand.
        EXPECT_TRUE(centre != kWaterBlue && centre != kGrassGreen && centre != kDesertGrey &&
                    centre != kLightGrey)
            << hex(centre);
        // The sample three pixels above the centre must not be water, so no flower grows on a
        // blast frame.
        EXPECT_NE(s.Point(25, 22), kWaterBlue);
        // The fireball: the run of fiery pixels (strong red) to the right of the centre.
        int reach = 0;
        while (reach < 24 && ((s.Point(25 + reach, 25) >> 16) & 0xFF) >= 200) ++reach;
        // Reach counts the pixels with red at 200 or more, going right from the centre, and stops
        // at 24, so the last pixel read is x 48. Since previous starts at 0, frame 200 needs at
        // least one fiery pixel, and each later frame must reach further than the one before.
        EXPECT_GT(reach, previous);
        previous = reach;
    }
}

// Transparent pixels are skipped, since their stored colour is never shown.
TEST(SpriteCells, NoCellSpriteContainsPortalCyan) {
    for (int index : sprites::Image3Indices()) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (!s.transparentAt(x, y)) {
                    ASSERT_NE(s.Point(x, y), kPortalCyan) << x << "," << y;
                }
    }
}

// In each of the 14 columns, every pixel between the first and last black must be black, which
// makes a single band. There must be a red pixel just above and just below it. A column with no
// black leaves firstBlack at -1 and fails the first assertion.
TEST(SpriteCells, StatusIconIsASmallHorizontalChannel) {
    Surface s = Image3Picture(300);
    for (int x = 0; x < 14; ++x) {
        SCOPED_TRACE(x);
        // A black band across the whole icon, with a red wall above and below it.
        int firstBlack = -1, lastBlack = -1;
        for (int y = 0; y < 14; ++y)
            if (s.Point(x, y) == kChannelBlack) {
                if (firstBlack < 0) firstBlack = y;
                lastBlack = y;
            }
        // A first black at row 1 or later and a last at row 12 or earlier leave room for the red
        // pixels inside the 14 rows.
        ASSERT_GE(firstBlack, 1);
        EXPECT_LE(lastBlack, 12);
        EXPECT_EQ(s.Point(x, firstBlack - 1), kWallRed);
        EXPECT_EQ(s.Point(x, lastBlack + 1), kWallRed);
        for (int y = firstBlack; y <= lastBlack; ++y) EXPECT_EQ(s.Point(x, y), kChannelBlack);
    }
    EXPECT_EQ(s.Point(6, 0), kBevelWhite);
    EXPECT_EQ(s.Point(6, 13), kBevelGrey);
}

// Plants -------------------------------------------------------------------------------------

bool greenish(Rgb c) {
    // Green must be strictly greater than both red and blue, so a grey, whose channels are equal,
    // is never greenish.
    int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > r && g > b;
}

// For the plant pictures 205 to 210, all four corners must be transparent. At least one opaque
// green pixel on row 31 shows that the stem reaches the bottom.
TEST(SpritePlants, TransparentBackgroundAndAStemToTheBottom) {
    for (int index = 205; index <= 210; ++index) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
            EXPECT_TRUE(s.transparentAt(x, y)) << x << "," << y;
        bool stem = false;
        for (int x = 0; x < 32; ++x)
            stem = stem || (!s.transparentAt(x, 31) && greenish(s.Point(x, 31)));
        EXPECT_TRUE(stem) << "no green stem on the bottom row";
    }
}

TEST(SpritePlants, FlowersBloomInTheirColours) {
    struct Bloom {
        int index;
        bool (*hue)(int r, int g, int b);
        bool tulip;
    };
    // Each hue test takes the red, green and blue channels, 0 to 255. For example, 207 needs red
    // at 200 or more with green and blue at most 80.
    const Bloom blooms[] = {
        {207, [](int r, int g, int b) { return r >= 200 && g <= 80 && b <= 80; }, false},
        {208, [](int r, int g, int b) { return r >= 200 && g >= 180 && b <= 100; }, true},
        {209, [](int r, int g, int b) { return r >= 200 && b >= 180 && g <= 100; }, true},
        {210, [](int r, int g, int b) { return g >= 200 && b >= 200 && r <= 100; }, true},
    };
    for (const Bloom& bloom : blooms) {
        SCOPED_TRACE(bloom.index);
        Surface s = Image3Picture(bloom.index);
        // The opaque pixels that are not greenish make up the bloom: their rows set top and
        // bottom, and at least one must pass the hue test. If there are none, top stays 32 and
        // coloured stays false, so the checks fail.
        int top = 32, bottom = -1;
        bool coloured = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (s.transparentAt(x, y)) continue;
                Rgb c = s.Point(x, y);
                if (greenish(c)) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                coloured = coloured || bloom.hue((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            }
        EXPECT_TRUE(coloured);
        if (bloom.tulip) {
            // The life icons: the bloom over about rows 15 to 21, so it shows in the top bar.
            EXPECT_GE(top, 14);
            EXPECT_LE(top, 16);
            EXPECT_GE(bottom, 20);
            EXPECT_LE(bottom, 22);
        }
    }
}

TEST(SpritePlants, GrowthStagesDiffer) {
    Surface sprout = Image3Picture(205), young = Image3Picture(206);
    // The height is 32 minus the first row from the top that holds an opaque pixel: a first opaque
    // pixel at row 10 gives 22, and an empty picture gives 0.
    auto height = [](const Surface& s) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!s.transparentAt(x, y)) return 32 - y;
        return 0;
    };
    EXPECT_GT(height(young), height(sprout));
    EXPECT_GT(height(Image3Picture(208)), height(sprout));
}

// Scenery ------------------------------------------------------------------------------------

TEST(SpriteScenery, CentreIsWaterAndTheSampleAboveIsLightGrey) {
    // The scenery must hold water at its centre and light grey at (25,22). Its edges from 1 to 48
    // must be bevel alone, and some portal cyan must show in rows 2 to 19.
    Surface s = sprites::Scenery();
    EXPECT_EQ(s.Point(25, 25), kWaterBlue);
    EXPECT_EQ(s.Point(25, 22), kLightGrey);
    // The water meets its bevel first: nothing but bevel on the edges.
    for (int i = 1; i < 49; ++i) {
        EXPECT_EQ(s.Point(i, 0), kBevelWhite);
        EXPECT_EQ(s.Point(0, i), kBevelWhite);
        EXPECT_EQ(s.Point(i, 49), kBevelGrey);
        EXPECT_EQ(s.Point(49, i), kBevelGrey);
    }
    bool cyanSky = false;
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < 48; ++x) cyanSky = cyanSky || s.Point(x, y) == kPortalCyan;
    EXPECT_TRUE(cyanSky);
}

// Menu pictures, icon, splash -----------------------------------------------------------------

TEST(SpriteMenu, PicturesAreDistinctAndSoundPairsDifferOnlyByWaves) {
    // Menu pictures 1 to 12 must all differ from each other, and only picture 7 may be blank,
    // meaning every pixel is kWhite. pictures[3], [4] and [5] are numbers 4, 5 and 6.
    std::vector<Surface> pictures;
    for (int n = 1; n <= 12; ++n) pictures.push_back(sprites::MenuPicture(n));
    auto blank = [](const Surface& s) {
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                if (s.Point(x, y) != kWhite) return false;
        return true;
    };
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(blank(pictures[n - 1]), n == 7) << "only the music-off picture is empty";
        for (int m = n + 1; m <= 12; ++m) EXPECT_FALSE(pictures[n - 1] == pictures[m - 1]) << m;
    }
    // Sound on and off: the same yellow loudspeaker, the waves only in the first.
    const Surface& on = pictures[3];
    // Every pixel that is not white in the sound-off picture must match the sound-on picture. The
    // sound-on picture must also have a pixel that is not white where sound-off is white: those
    // are the waves.
    const Surface& off = pictures[4];
    bool yellow = false, extra = false;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            yellow = yellow || off.Point(x, y) == RGB(255, 255, 0);
            if (off.Point(x, y) != kWhite) {
                EXPECT_EQ(on.Point(x, y), off.Point(x, y)) << x << "," << y;
            }
            extra = extra || (off.Point(x, y) == kWhite && on.Point(x, y) != kWhite);
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(extra) << "the sound-on picture shows no waves";
    // Music on: a black note.
    bool black = false;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) black = black || pictures[5].Point(x, y) == kChannelBlack;
    EXPECT_TRUE(black);
}

// The four corners of the program icon must be transparent and the middle pixel (16,16) must be
// opaque.
TEST(SpriteIcon, ProgramIconHasATransparentSurround) {
    Surface s = sprites::ProgramIcon();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
        EXPECT_TRUE(s.transparentAt(x, y)) << x << "," << y;
    EXPECT_FALSE(s.transparentAt(16, 16));
}

// The splash picture is 407 by 307. Every pixel of the banner area, x 125 to 275 and y 245 to 285,
// must be greenish. Points on the top and left edges must be bevel white, and points on the bottom
// and right edges bevel grey.
TEST(SpriteSplash, BannerPlaceIsOpenMeadowAndTheFrameIsRaised) {
    Surface s = sprites::SplashPicture();
    // The game-over banner sits centred on x 200 from y 250: nothing busy may stand there.
    for (int y = 245; y <= 285; ++y)
        for (int x = 125; x <= 275; ++x)
            ASSERT_TRUE(greenish(s.Point(x, y))) << x << "," << y << " " << hex(s.Point(x, y));
    EXPECT_EQ(s.Point(0, 0), kBevelWhite);
    EXPECT_EQ(s.Point(406, 306), kBevelGrey);
    EXPECT_EQ(s.Point(200, 0), kBevelWhite);
    EXPECT_EQ(s.Point(406, 150), kBevelGrey);
}

}  // namespace
}  // namespace rw

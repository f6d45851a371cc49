// Tests of the drawn pieces as the water meets them: a walk of the front through every channel,
// basin and source, with the samples the flow takes.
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

// A walk of the water front through one piece, with the samples the flow takes.
enum Dir { kRight, kLeft, kDown, kUp };

struct Front {
    int x, y;
    Dir dir;
};

void step(Front& f) {
    switch (f.dir) {
        case kRight:
            ++f.x;
            break;
        case kLeft:
            --f.x;
            break;
        case kDown:
            ++f.y;
            break;
        case kUp:
            --f.y;
            break;
    }
}

bool inside(int x, int y) {
    return x >= 0 && y >= 0 && x < 50 && y < 50;
}

// The three basin samples after a move, as the flow takes them.
std::array<std::pair<int, int>, 3> basinSamples(const Front& f) {
    switch (f.dir) {
        case kRight:
        case kLeft:
            return {{{f.x + 12, f.y - 12}, {f.x - 12, f.y + 12}, {f.x, f.y - 10}}};
        case kDown:
            return {{{f.x + 12, f.y - 12}, {f.x - 12, f.y + 12}, {f.x - 10, f.y}}};
        default:
            return {{{f.x + 13, f.y - 12}, {f.x - 13, f.y + 12}, {f.x - 10, f.y}}};
    }
}

// Whether the samples show the middle of a basin; samples outside the cell count as unknown,
// so a piece must rule it out by its own pixels.
bool basinMiddle(const Surface& s, const Front& f) {
    for (auto [x, y] : basinSamples(f))
        if (inside(x, y) && s.Point(x, y) != kChannelBlack) return false;
    return true;
}

Front entry(unsigned side) {
    switch (side) {
        case kL:
            return {-1, 25, kRight};
        case kR:
            return {50, 25, kLeft};
        case kT:
            return {25, -1, kDown};
        default:
            return {25, 50, kUp};
    }
}

Dir towards(unsigned side) {
    switch (side) {
        case kL:
            return kLeft;
        case kR:
            return kRight;
        case kT:
            return kUp;
        default:
            return kDown;
    }
}

// Walks the front from an open side until it leaves the cell, turning at walls as the flow
// does. Returns the direction it leaves in; fails the test on a pixel the flow would spill at.
std::optional<Dir> walk(const Surface& s, unsigned fromSide, int index) {
    Front f = entry(fromSide);
    int turns = 0;
    for (int guard = 0; guard < 200; ++guard) {
        step(f);
        if (!inside(f.x, f.y)) return f.dir;
        Rgb c = s.Point(f.x, f.y);
        if (c == kChannelBlack || c == kWaterBlue) {
            EXPECT_FALSE(basinMiddle(s, f)) << "a basin read at " << f.x << "," << f.y;
            continue;
        }
        if (c != kWallRed || ++turns > 1) {
            ADD_FAILURE() << "spills at " << f.x << "," << f.y << " on " << hex(c);
            return std::nullopt;
        }
        // The wall stands five pixels past the centre line: offset 30 ahead, 19 behind.
        int ahead = (f.dir == kRight || f.dir == kLeft) ? f.x : f.y;
        EXPECT_EQ(ahead, (f.dir == kRight || f.dir == kDown) ? 30 : 19) << "piece " << index;
        struct Turn {
            int tx, ty;
            Dir to;
            int nx, ny;
        };
        Turn first{}, second{};
        switch (f.dir) {
            case kRight:
                first = {f.x - 5, f.y + 10, kDown, f.x - 5, f.y + 4};
                second = {f.x - 5, f.y - 10, kUp, f.x - 5, f.y - 5};
                break;
            case kLeft:
                first = {f.x + 5, f.y + 10, kDown, f.x + 6, f.y + 4};
                second = {f.x + 5, f.y - 10, kUp, f.x + 6, f.y - 5};
                break;
            case kDown:
                first = {f.x + 10, f.y - 5, kRight, f.x + 4, f.y - 5};
                second = {f.x - 10, f.y - 5, kLeft, f.x - 5, f.y - 5};
                break;
            case kUp:
                first = {f.x + 10, f.y + 5, kRight, f.x + 4, f.y + 6};
                second = {f.x - 10, f.y + 5, kLeft, f.x - 5, f.y + 6};
                break;
        }
        const Turn* t = s.Point(first.tx, first.ty) == kChannelBlack     ? &first
                        : s.Point(second.tx, second.ty) == kChannelBlack ? &second
                                                                         : nullptr;
        if (!t) {
            ADD_FAILURE() << "no way on at " << f.x << "," << f.y;
            return std::nullopt;
        }
        f = {t->nx, t->ny, t->to};
    }
    ADD_FAILURE() << "the walk never left the cell";
    return std::nullopt;
}

TEST(SpriteChannel, WaterFromEveryOpenSideLeavesByTheOtherOnes) {
    for (const Piece& p : kChannels) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        for (unsigned from : {kL, kR, kT, kB}) {
            if (!(p.open & from)) continue;
            SCOPED_TRACE(from);
            std::optional<Dir> out = walk(s, from, p.index);
            ASSERT_TRUE(out.has_value());
            unsigned rest = p.open & ~from;
            if (p.index == 3) {
                // The cross: straight on, to the opposite side.
                unsigned opposite = from == kL ? kR : from == kR ? kL : from == kT ? kB : kT;
                EXPECT_EQ(*out, towards(opposite));
            } else {
                EXPECT_EQ(*out, towards(rest));
            }
        }
    }
}

TEST(SpriteChannel, BonusWaveTouchesEveryFourthPixelOfTheCentreLine) {
    for (int index : {10, 11}) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        for (int along = 0; along < 50; ++along) {
            int x = index == 10 ? 25 : along, y = index == 10 ? along : 25;
            EXPECT_EQ(s.Point(x, y), along % 4 == 1 ? kWaterBlue : kChannelBlack) << along;
        }
        EXPECT_EQ(s.Point(25, 25), kWaterBlue);
    }
}

TEST(SpriteChannel, PlainPiecesAreDryAndBlackAtTheCentre) {
    for (int index = 1; index <= 9; ++index) {
        SCOPED_TRACE(index);
        Surface s = Image3Picture(index);
        EXPECT_EQ(s.Point(25, 25), kChannelBlack);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) ASSERT_NE(s.Point(x, y), kWaterBlue) << x << "," << y;
    }
}

// Basins -------------------------------------------------------------------------------------

TEST(SpriteBasin, DiscRimAndOpenings) {
    for (const Piece& p : kBasins) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        const bool horizontal = p.open & kL;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                int d2 = (x - 25) * (x - 25) + (y - 25) * (y - 25);
                int across = horizontal ? y : x;
                if (d2 <= 17 * 17) {
                    EXPECT_EQ(s.Point(x, y), kChannelBlack) << x << "," << y;
                }
                // The rim, away from the openings: red all round, about five pixels deep.
                bool openingSide = across >= 16 && across <= 33;
                if (!openingSide && d2 >= 19 * 19 && d2 <= 22 * 22) {
                    EXPECT_EQ(s.Point(x, y), kWallRed) << "rim at " << x << "," << y;
                }
                // The openings: black, 12 pixels wide, from the disc out to the edges.
                if (across >= 19 && across <= 30) {
                    EXPECT_EQ(s.Point(x, y), kChannelBlack) << "opening at " << x << "," << y;
                }
            }
    }
}

TEST(SpriteBasin, TheMiddleIsFoundOnlyNearTheCentre) {
    for (const Piece& p : kBasins) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        for (unsigned from : {kL, kR, kT, kB}) {
            if (!(p.open & from)) continue;
            SCOPED_TRACE(from);
            Front f = entry(from);
            std::vector<int> found;
            for (int i = 0; i < 50; ++i) {
                step(f);
                ASSERT_EQ(s.Point(f.x, f.y), kChannelBlack) << f.x << "," << f.y;
                bool all = true;
                for (auto [x, y] : basinSamples(f)) all = all && s.Point(x, y) == kChannelBlack;
                if (all) found.push_back((f.dir == kRight || f.dir == kLeft) ? f.x : f.y);
            }
            ASSERT_FALSE(found.empty()) << "the flow would pass the basin without filling it";
            EXPECT_TRUE(std::find(found.begin(), found.end(), 25) != found.end());
            for (int at : found) EXPECT_TRUE(at >= 23 && at <= 27) << "middle found at " << at;
        }
    }
}

// Sources ------------------------------------------------------------------------------------

TEST(SpriteSource, OutletRunsWaterThenDryChannelToItsEdge) {
    for (const Piece& p : kSources) {
        SCOPED_TRACE(p.index);
        Surface s = Image3Picture(p.index);
        // `fromEdge` counts pixels from the outlet's edge along the centre line.
        auto at = [&](int fromEdge) {
            switch (p.open) {
                case kR:
                    return s.Point(49 - fromEdge, 25);
                case kL:
                    return s.Point(fromEdge, 25);
                case kB:
                    return s.Point(25, 49 - fromEdge);
                default:
                    return s.Point(25, fromEdge);
            }
        };
        for (int d = 0; d <= 5; ++d) EXPECT_EQ(at(d), kChannelBlack) << d;
        for (int d = 6; d <= 43; ++d) EXPECT_EQ(at(d), kWaterBlue) << d;
        EXPECT_EQ(s.Point(25, 25), kWaterBlue);
        // The flower sweep samples three above the centre: the source grows a flower.
        EXPECT_EQ(s.Point(25, 22), kWaterBlue);
        // The outlet's channel meets the edge like any other channel.
        for (int across = 17; across <= 32; ++across) {
            Rgb expected = (across >= 20 && across <= 29) ? kChannelBlack : kWallRed;
            int x = p.open == kR ? 49 : p.open == kL ? 0 : across;
            int y = p.open == kB ? 49 : p.open == kT ? 0 : across;
            EXPECT_EQ(s.Point(x, y), expected) << x << "," << y;
        }
    }
}

TEST(SpriteSource, OutletsMirrorEachOther) {
    Surface right = Image3Picture(100), left = Image3Picture(101);
    Surface down = Image3Picture(102), up = Image3Picture(103);
    // Along the centre line the pictures agree when read from their outlets, through the water
    // and the rim; beyond it the face is lit from the top left, so the far sides differ.
    for (int d = 0; d <= 46; ++d) {
        SCOPED_TRACE(d);
        Rgb r = right.Point(49 - d, 25);
        EXPECT_EQ(left.Point(d, 25), r);
        EXPECT_EQ(down.Point(25, 49 - d), r);
        EXPECT_EQ(up.Point(25, d), r);
    }
}

}  // namespace
}  // namespace rw

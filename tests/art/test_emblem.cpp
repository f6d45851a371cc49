// The program's emblem: the window icon pixel for pixel at 32, and sharp at every icon size.
#include <gtest/gtest.h>

#include <string>

#include "art/emblem.h"
#include "art/sprites.h"

namespace rw::test {
namespace {

std::uint32_t Alpha(const Surface& s, int x, int y) {
    return s.bits()[static_cast<std::size_t>(y) * s.width() + x] >> 24;
}

TEST(Emblem, At32PixelsItIsTheWindowIcon) {
    const Surface icon = sprites::ProgramIcon();
    const Surface emblem = sprites::Emblem(32);
    ASSERT_EQ(emblem.width(), icon.width());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            ASSERT_EQ(Alpha(emblem, x, y) != 0, !icon.transparentAt(x, y));
            if (!icon.transparentAt(x, y)) {
                ASSERT_EQ(emblem.Point(x, y), icon.Point(x, y));
            }
        }
}

TEST(Emblem, LargeSizesAreDrawnNotMagnifiedWithBlur) {
    const Surface small = sprites::Emblem(32);
    for (int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const Surface big = sprites::Emblem(size);
        ASSERT_EQ(big.width(), size);
        const int k = size / 32;
        // Away from the drop's curve every edge falls on whole pixels: each design unit is a
        // solid k x k block of exactly the small icon's colour, with no blended seam.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int u = x / k, v = y / k;
                if (u >= 17 && v < 12) continue;  // the drop
                const bool corner = (u == 28 || u == 29) && (v == 5 || v == 6);
                const bool corner2 = (u == 4 || u == 5) && (v == 29 || v == 30);
                if (corner || corner2) continue;  // the bevel's diagonal, drawn finer
                ASSERT_EQ(Alpha(big, x, y), Alpha(small, u, v)) << x << "," << y;
                if (Alpha(small, u, v)) {
                    ASSERT_EQ(big.Point(x, y), small.Point(u, v)) << x << "," << y;
                }
            }
        // The drop's edge is smoothed: some pixels there are partly transparent.
        int partial = 0;
        for (int y = 0; y < size * 12 / 32; ++y)
            for (int x = size * 18 / 32; x < size * 30 / 32; ++x)
                if (Alpha(big, x, y) != 0 && Alpha(big, x, y) != 255) ++partial;
        EXPECT_GT(partial, 0);
    }
}

TEST(Emblem, SmallSizesHaveNoHalfTransparentPixels) {
    for (int size : {16, 32}) {
        const Surface s = sprites::Emblem(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const auto a = Alpha(s, x, y);
                ASSERT_TRUE(a == 0 || a == 255) << size << ": " << x << "," << y;
            }
        // The corners are background, the tile's middle is not.
        EXPECT_EQ(Alpha(s, 0, 0), 0u);
        EXPECT_EQ(Alpha(s, size / 2, size * 3 / 4), 255u);
    }
}

TEST(Emblem, ScalableVersionUsesTheSameColours) {
    const std::string svg = sprites::EmblemSvg();
    EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
    for (const char* colour : {"#0000ff", "#800000", "#ffffff", "#808080", "#c0c0c0"})
        EXPECT_NE(svg.find(std::string("fill=\"") + colour + "\""), std::string::npos) << colour;
    EXPECT_EQ(svg.find("NaN"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

}  // namespace
}  // namespace rw::test

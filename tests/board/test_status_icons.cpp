// Tests of the status bar's goal icons: the cached strip gives exactly the pixels of painting
// the icons one by one, and the sprite painting it rests on keeps every transparent pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/status_icons.h"
#include "support/game_fixture.h"
#include "toolkit/surface.h"

namespace rw {
namespace {

constexpr Rgb kBar = RGB(192, 192, 192);

// An icon with a transparent border and a few transparent pixels inside, in several colours.
Surface MakeIcon(int w, int h, Rgb ink) {
    Surface icon(w, h, ink);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || (x + 2 * y) % 5 == 0) icon.setTransparent(x, y);
            if ((x * y) % 7 == 3) icon.PSet(x, y, RGB(x * 9, y * 11, 200));
        }
    return icon;
}

// What the bar shows when every icon is painted on its own, leftmost first.
Surface OneByOne(int barW, int barH, const Surface& icon, int count, int right, int pitch, int y,
                 Rgb background) {
    Surface bar(barW, barH, background);
    for (int k = count; k >= 1; --k) bar.paint(icon, right - pitch * k, y);
    return bar;
}

// The first differing pixel, for a readable failure.
std::string FirstDifference(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.Point(x, y) != b.Point(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "none";
}

TEST(StatusIconRow, GivesThePixelsOfPaintingEachIcon) {
    const Surface icon = MakeIcon(14, 14, RGB(0, 0, 255));
    const Surface wide = MakeIcon(20, 14, RGB(0, 128, 0));  // overlaps its neighbours
    const Surface tall = MakeIcon(14, 30, RGB(255, 0, 0));  // runs off the bar's bottom
    const struct {
        const char* name;
        const Surface* icon;
        int count, right, pitch, y;
        Rgb background;
    } cases[] = {
        {"none", &icon, 0, 581, 14, 2, kBar},
        {"negative count", &icon, -3, 581, 14, 2, kBar},
        {"one", &icon, 1, 581, 14, 2, kBar},
        {"two", &icon, 2, 581, 14, 2, kBar},
        {"fewer again (cached strip)", &icon, 1, 581, 14, 2, kBar},
        {"forty-one, the last whole one", &icon, 41, 581, 14, 2, kBar},
        {"forty-two, cut at the left edge", &icon, 42, 581, 14, 2, kBar},
        {"far more than fit", &icon, 32767, 581, 14, 2, kBar},
        {"other background", &icon, 20, 581, 14, 2, RGB(0, 0, 128)},
        {"other right end", &icon, 20, 300, 14, 2, RGB(0, 0, 128)},
        {"other pitch", &icon, 20, 581, 16, 2, RGB(0, 0, 128)},
        {"above the top", &icon, 5, 581, 14, -4, kBar},
        {"overlapping icons", &wide, 12, 581, 14, 2, kBar},
        {"taller than the bar", &tall, 7, 581, 14, 2, kBar},
        {"back to the first icon", &icon, 7, 581, 14, 2, kBar},
    };
    StatusIconRow row;  // one row through every case, as the game keeps one
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface bar(587, 22, c.background);
        row.paint(bar, *c.icon, c.count, c.right, c.pitch, c.y, c.background);
        const Surface want =
            OneByOne(587, 22, *c.icon, c.count, c.right, c.pitch, c.y, c.background);
        EXPECT_TRUE(bar == want) << "first difference at " << FirstDifference(bar, want);
    }
}

TEST(StatusIconRow, FollowsAChangeOfTheIconsPixels) {
    Surface icon = MakeIcon(14, 14, RGB(0, 0, 255));
    StatusIconRow row;
    Surface bar(587, 22, kBar);
    row.paint(bar, icon, 3, 581, 14, 2, kBar);
    icon.PSet(5, 5, RGB(255, 255, 0));
    Surface again(587, 22, kBar);
    row.paint(again, icon, 3, 581, 14, 2, kBar);
    EXPECT_EQ(again.Point(581 - 14 + 5, 7), RGB(255, 255, 0));
    EXPECT_TRUE(again == OneByOne(587, 22, icon, 3, 581, 14, 2, kBar));
}

TEST(SurfacePaint, WideRowsKeepEveryTransparentPixel) {
    // Rows long enough to be copied several pixels at a time, at every alignment.
    for (int width : {1, 3, 4, 7, 8, 15, 16, 17, 33, 64}) {
        for (int x : {-5, 0, 1, 2, 3, 9}) {
            SCOPED_TRACE(std::to_string(width) + " wide at " + std::to_string(x));
            const Surface picture = MakeIcon(width, 3, RGB(10, 20, 30));
            Surface s(80, 5, kBar);
            s.paint(picture, x, 1);
            for (int py = 0; py < 3; ++py)
                for (int px = 0; px < width; ++px) {
                    const int sx = x + px;
                    if (sx < 0 || sx >= 80) continue;
                    const Rgb want = picture.transparentAt(px, py) ? kBar : picture.Point(px, py);
                    ASSERT_EQ(s.Point(sx, 1 + py), want) << px << "," << py;
                }
            EXPECT_EQ(s.Point(0, 0), kBar);
            EXPECT_EQ(s.Point(0, 4), kBar);
        }
    }
}

class StatusBarIcons : public test::GameFixture {};

TEST_F(StatusBarIcons, ShowStatusPaintsOneIconPerCellToFill) {
    start();
    for (const std::int16_t cellsToGo : {5, 1, 0, -3, 300}) {
        main().cellsToGo = cellsToGo;
        main().ShowStatus();
        const Surface want = OneByOne(main().Picture2(2).Width(), main().Picture2(2).Height(),
                                      main().Image3(300).Picture, cellsToGo, 581, 14, 2,
                                      main().Picture2(2).BackColor);
        EXPECT_TRUE(main().Picture2(2).surface == want) << cellsToGo;
    }
}

}  // namespace
}  // namespace rw

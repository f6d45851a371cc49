// The end of a level on the board: the splash at the water front, the desert sweep that blasts
// the dry pieces and parches the grass, and the flower sweep along the water when the goal was
// met. Whichever sweep ends last hands over to EndLevel.
#include <algorithm>
#include <cstdint>

#include "art/colours.h"
#include "game/frm_main.h"
#include "toolkit/basic.h"
#include "windows/frm_level.h"

namespace rw {

namespace {

// The desert reads as light grey at a cell's centre, or as the sand picture's own grey.
constexpr Rgb kDesertLight = RGB(192, 192, 192);
constexpr Rgb kDesertSand = RGB(189, 189, 189);

constexpr int kSplashTicks = 10;  // discs of radius 0 to 9
constexpr int kPenaltyPerBlast = 100;

}  // namespace

void frmMain::Timer4_Timer() {
    if (paused) return;
    const int r = splashRadius, x = flowX, y = flowY;
    auto disc = [&](int cx, int cy) { surface.circle(cx, cy, r, ForeColor, FillColor); };
    // Three discs reach r pixels ahead of the front, straight on and to either side; for three
    // directions the first is drawn once more a pixel further on.
    if (flowDirection == Flow::Right) {
        disc(x + r - 1, y - r);
        disc(x + 2 * r, y);
        disc(x + r - 1, y + r);
        disc(x + r, y - r);
    } else if (flowDirection == Flow::Left) {
        disc(x - r + 1, y - r);
        disc(x - 2 * r, y);
        disc(x - r + 1, y + r);
        disc(x - r, y - r);
    } else if (flowDirection == Flow::Down) {
        disc(x - r, y + r);
        disc(x, y + 2 * r);
        disc(x + r, y + r - 1);
    } else if (flowDirection == Flow::Up) {
        disc(x - r, y - r + 1);
        disc(x, y - 2 * r);
        disc(x + r, y - r + 1);
        disc(x - r, y - r);
    }
    splashRadius = Wrap16(splashRadius + 1);
    if (splashRadius != kSplashTicks) return;

    // The sweeps start: the desert at the board's top-left cell, the flowers at the right end
    // of the bottom row.
    desertLeft = 75;
    desertTop = 30;
    Timer5.setEnabled(true);
    sweepY = 352;
    flowerLeft = 600;
    if (cellsToGo < 1) {
        Timer6.setEnabled(true);
        statusText = "  Flowers are growing in your garden!";
    } else {
        statusText = "  The desert is spreading!";
    }
    ShowStatus();
    Timer4.setEnabled(false);
}

void frmMain::Timer5_Timer() {
    if (paused) return;
    const int left = desertLeft, top = desertTop;
    const Surface& desert = Image3(20).Picture;
    if (desertStep == DesertStep::Explode) {
        if (!Timer6.Enabled()) PlayEffect("/explode.wav");
        surface.paint(Image3(202).Picture, left, top);
        desertStep = DesertStep::Parch;
        return;
    }
    if (desertStep == DesertStep::Parch) {
        surface.paint(desert, left, top);
        desertStep = DesertStep::Look;
        return;
    }

    const Rgb centre = surface.Point(left + 25, top + 25);
    if (centre == kWaterBlue || centre == kDesertLight || centre == kDesertSand) {
        // Water and desert stay as they are.
    } else if (centre == kGrassGreen || slideMode) {
        surface.paint(desert, left, top);
    } else {
        // A dry piece: it is blasted away, and the player pays for it.
        surface.paint(Image3(200).Picture, left, top);
        const std::int64_t charged = static_cast<std::int64_t>(score) - kPenaltyPerBlast;
        score = static_cast<std::int32_t>(std::max<std::int64_t>(charged, 0));
        showScore();
        desertStep = DesertStep::Explode;
        return;
    }

    desertLeft = Wrap16(desertLeft + kCellPx);
    if (desertLeft < 550) return;
    desertLeft = 75;
    desertTop = Wrap16(desertTop + kCellPx);
    if (desertTop <= 335) return;

    // Past the last row.
    desertTop = 0;
    // A new game chosen while the events run sets up a fresh level: that level has not ended.
    if (!DoEventsKeepsLevel()) return;
    // The sweep stops before it hands over, so that while the interlude waits for its click no
    // tick of this timer is left running.
    const bool last = !Timer6.Enabled() && !frmLevel_.Visible;
    Timer5.setEnabled(false);
    if (last) EndLevel();
}

void frmMain::Timer6_Timer() {
    if (paused) return;
    const int flowerX = flowerLeft - sproutOffset + 5, flowerY = sweepY - 10;
    if (flowerStep == FlowerStep::Bud) {
        surface.paint(Image3(206).Picture, flowerX, flowerY);
        flowerStep = FlowerStep::Bloom;
        PlayEffect("/flower.wav");
        return;
    }
    if (flowerStep == FlowerStep::Bloom) {
        // One of the four flowers, 207 to 210.
        const int flower = Int(services_.Rnd() * 4) + 207;
        surface.paint(Image3(flower).Picture, flowerX, flowerY);
        flowerStep = FlowerStep::Look;
        return;
    }

    if (flowerLeft == 50) {
        flowerLeft = 600;
        sweepY = Wrap16(sweepY - kCellPx);
        if (!Timer5.Enabled() && sweepY < 50) {
            Timer6.setEnabled(false);
            EndLevel();
            // The next level (or the idle board after a game over) is set up now; nothing of
            // the ended sweep may touch it.
            return;
        }
    }
    flowerLeft = Wrap16(flowerLeft - kCellPx);
    if (surface.Point(flowerLeft, sweepY) != kWaterBlue) return;
    // Mostly a few pixels left of the water's edge, now and then a little way off.
    sproutOffset = static_cast<std::int16_t>(Int(services_.Rnd() * 10));
    if (sproutOffset > 5) sproutOffset = 30;
    surface.paint(Image3(205).Picture, flowerLeft - sproutOffset + 5, sweepY - 10);
    flowerStep = FlowerStep::Bud;
}

}  // namespace rw

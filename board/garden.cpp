// The end of a level on the board: the splash at the water front, the desert sweep that blasts
// the dry pieces and parches the grass, and the flower sweep along the water when the goal was
// met. Whichever sweep ends last hands over to EndLevel.
#include <algorithm>
#include <cstdint>

#include "board/colours.h"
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
    const int r = spreadStep, x = flowX, y = flowY;
    auto disc = [&](int cx, int cy) { surface.circle(cx, cy, r, ForeColor, FillColor); };
    // Three discs reach r pixels ahead of the front, straight on and to either side; for three
    // directions the first is drawn once more a pixel further on.
    const std::string& tag = Image3(0).Tag;
    if (tag == "1") {
        disc(x + r - 1, y - r);
        disc(x + 2 * r, y);
        disc(x + r - 1, y + r);
        disc(x + r, y - r);
    } else if (tag == "2") {
        disc(x - r + 1, y - r);
        disc(x - 2 * r, y);
        disc(x - r + 1, y + r);
        disc(x - r, y - r);
    } else if (tag == "3") {
        disc(x - r, y + r);
        disc(x, y + 2 * r);
        disc(x + r, y + r - 1);
    } else if (tag == "4") {
        disc(x - r, y - r + 1);
        disc(x, y - 2 * r);
        disc(x + r, y - r + 1);
        disc(x - r, y - r);
    }
    spreadStep = Wrap16(spreadStep + 1);
    if (spreadStep != kSplashTicks) return;

    spreadStep = 75;
    colX = 30;
    Timer5.setEnabled(true);
    sweepY = 352;
    tileIndex = 600;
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
    const int left = spreadStep, top = colX;
    const Surface& desert = Image3(20).Picture;
    if (Timer5.Tag == "1") {
        if (!Timer6.Enabled()) PlayEffect("/explode.wav");
        surface.paint(Image3(202).Picture, left, top);
        Timer5.Tag = "2";
        return;
    }
    if (Timer5.Tag == "2") {
        surface.paint(desert, left, top);
        Timer5.Tag = "0";
        return;
    }
    if (Timer5.Tag != "0") return;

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
        Timer5.Tag = "1";
        return;
    }

    spreadStep = Wrap16(spreadStep + kCellPx);
    if (spreadStep < 550) return;
    spreadStep = 75;
    colX = Wrap16(colX + kCellPx);
    if (colX <= 335) return;

    // Past the last row.
    colX = 0;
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
    const int flowerX = tileIndex - flowX + 5, flowerY = sweepY - 10;
    if (Timer6.Tag == "1") {
        surface.paint(Image3(206).Picture, flowerX, flowerY);
        Timer6.Tag = "2";
        PlayEffect("/flower.wav");
        return;
    }
    if (Timer6.Tag == "2") {
        flowY = static_cast<std::int16_t>(Int(services_.Rnd() * 4) + 207);
        surface.paint(Image3(flowY).Picture, flowerX, flowerY);
        Timer6.Tag = "0";
        return;
    }
    if (Timer6.Tag != "0") return;

    if (tileIndex == 50) {
        tileIndex = 600;
        sweepY = Wrap16(sweepY - kCellPx);
        if (!Timer5.Enabled() && sweepY < 50) {
            Timer6.setEnabled(false);
            EndLevel();
            // The next level (or the idle board after a game over) is set up now; nothing of
            // the ended sweep may touch it.
            return;
        }
    }
    tileIndex = Wrap16(tileIndex - kCellPx);
    if (surface.Point(tileIndex, sweepY) != kWaterBlue) return;
    flowX = static_cast<std::int16_t>(Int(services_.Rnd() * 10));
    if (flowX > 5) flowX = 30;
    surface.paint(Image3(205).Picture, tileIndex - flowX + 5, sweepY - 10);
    Timer6.Tag = "1";
}

}  // namespace rw

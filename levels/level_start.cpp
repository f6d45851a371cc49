// StartLevel: turns whatever is on the screen into a fresh level waiting for its start delay.
#include <algorithm>
#include <cstdint>

#include "art/colours.h"
#include "game/frm_main.h"
#include "levels/levels.h"
#include "toolkit/basic.h"

namespace rw {

namespace {
// A timer interval computed from the level number; a level far outside the game's range still
// gives an interval, not an overflow.
int IntervalMs(std::int64_t ms) {
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT32_MAX));
}
}  // namespace

void frmMain::StartLevel() {
    // Whatever still works on the level before (a spill half done behind a menu command) stops.
    NewLevelGeneration();
    services_.Randomize();
    auto R = [this] { return services_.Rnd(); };

    surface.clear(BackColor);
    ForeColor = kNavy;
    FillColor = kNavy;
    DrawSurround();

    // Portals: one column and one row may get a cyan mark at both ends.
    // A draw past the board's last column or row leaves that pair out.
    if (levelNumber == 4 || levelNumber > 7) {
        const int column = 75 + 50 * Int(R() * 19);
        const int row = 30 + 50 * Int(R() * 13);
        if (column < 570) {
            surface.fillBox(column, 25, column + 50, 29, kPortalCyan);
            surface.fillBox(column, 380, column + 50, 384, kPortalCyan);
        }
        if (row < 375) {
            surface.fillBox(70, row, 74, row + 50, kPortalCyan);
            surface.fillBox(575, row, 579, row + 50, kPortalCyan);
        }
    }

    ForeColor = kWaterBlue;
    FillColor = kWaterBlue;
    fillCount = -25;
    if (levelNumber <= 10) {
        Timer2.setInterval(IntervalMs(100 - 4 * std::int64_t{levelNumber}));
        flowSteps = 1;
    } else {
        Timer2.setInterval(75);
        flowSteps = 2;
    }
    Command1.Enabled = true;

    GrassBoard();
    for (int place = 1; place <= 5; ++place)
        Picture2(3).surface.paint(Image3(Int(R() * 7) + 1).Picture, 0, 50 * (place - 1));

    // The source cell: its top-left corner.
    int sourceLeft = 0, sourceTop = 0;
    if (IsBonusLevel(levelNumber)) {
        sourceLeft = 175 + 50 * Int(R() * 6);
        sourceTop = 130 + 50 * Int(R() * 3);
        cellsToGo = 0;
        Timer3.setInterval(20000);
        slideMode = True;
        PlaceFixtures(sourceLeft, sourceTop);
        statusText = levelNumber == 0 ? "  Begining Bonus Practice Level."
                                      : "  Begining Bonus Giving Level.";
    } else {
        sourceLeft = 125 + 50 * Int(R() * 8);
        sourceTop = 80 + 50 * Int(R() * 5);
        slideMode = False;
        if (levelNumber > 5) PlaceFixtures(sourceLeft, sourceTop);
        if (levelNumber < 15) {
            cellsToGo = Wrap16(std::int64_t{levelNumber} + 5);
            Timer3.setInterval(IntervalMs(20000 - 1000 * std::int64_t{levelNumber}));
        } else {
            cellsToGo = 20;
            Timer3.setInterval(12000);
        }
        statusText = "  Begining Giving Level " + std::to_string(levelNumber) + ".";
    }
    ShowStatus();

    // The source's four pictures (100 to 103) send the water right, left, down and up.
    const int source = Int(R() * 4) + 100;
    surface.paint(Image3(source).Picture, sourceLeft, sourceTop);

    readBestScore();

    flowDirection = static_cast<Flow>(source - 99);
    flowY = static_cast<std::int16_t>(sourceTop + 25);
    flowX = static_cast<std::int16_t>(sourceLeft + 25);
    crossSteps = 0;
    incomingPiece = 0;
    blastPending = False;

    // Only the start delay runs. A ripple of the level before ends here as if it had run its
    // course, without paying or charging: left running, it would charge the new score and
    // start the water before the delay is over.
    if (Timer7.Enabled()) {
        Timer7.setEnabled(false);
        rippleRadius = 1;
    }
    Timer1.setInterval(25);
    for (Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6}) t->setEnabled(false);
    queueFrame = 0;
    desertStep = DesertStep::Look;
    flowerStep = FlowerStep::Look;
    Timer3.setEnabled(true);
}

}  // namespace rw

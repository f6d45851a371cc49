// The water flow: one tick of Timer2 moves the front pixel by pixel and decides, from the
// colours it reads, to paint, turn, fill a basin, cross water, pass a portal or spill.
#include <array>

#include "art/colours.h"
#include "game/frm_main.h"

namespace rw {

namespace {

struct Offset {
    int dx, dy;
};
using Flow = frmMain::Flow;
struct Turn {
    Offset test;
    Flow to;
    Offset front;  // where the front stands in the new direction
};
// What one step reads and does for one direction; every offset is from the front after its move.
struct DirectionRule {
    Offset move;
    Offset boxFrom, boxTo;          // the water bar painted onto a dry channel
    Offset basinA, basinB, basinD;  // all three black: the middle of a basin
    Turn first, second;
    Offset crossA, crossB;  // both blue: the crossing channel is wet already
    Offset portalJump;
};

constexpr std::array<DirectionRule, 4> kRules = {{
    // Right
    {{1, 0},
     {0, -5},
     {-1, 4},
     {12, -12},
     {-12, 12},
     {0, -10},
     {{-5, 10}, Flow::Down, {-5, 4}},
     {{-5, -10}, Flow::Up, {-5, -5}},
     {0, -20},
     {0, 20},
     {-500, 0}},
    // Left
    {{-1, 0},
     {0, -5},
     {1, 4},
     {12, -12},
     {-12, 12},
     {0, -10},
     {{5, 10}, Flow::Down, {6, 4}},
     {{5, -10}, Flow::Up, {6, -5}},
     {0, -20},
     {0, 20},
     {500, 0}},
    // Down
    {{0, 1},
     {-5, 0},
     {4, -1},
     {12, -12},
     {-12, 12},
     {-10, 0},
     {{10, -5}, Flow::Right, {4, -5}},
     {{-10, -5}, Flow::Left, {-5, -5}},
     {-20, 0},
     {20, 0},
     {0, -350}},
    // Up
    {{0, -1},
     {-5, 0},
     {4, 1},
     {13, -12},
     {-13, 12},
     {-10, 0},
     {{10, 5}, Flow::Right, {4, 6}},
     {{-10, 5}, Flow::Left, {-5, 6}},
     {-20, 0},
     {20, 0},
     {0, 350}},
}};

}  // namespace

void frmMain::Timer2_Timer() {
    if (paused) return;
    const int steps = flowSteps + 1;
    // A spill lets other events run; a new level started there ends this tick where it stands.
    const LevelWatch level(*this);
    for (int step = 0; step < steps && !level.changed(); ++step) {
        // Cell count: every 50 pixels of progress is a filled cell.
        fillCount = static_cast<std::int16_t>(fillCount + 1);
        if (fillCount >= 50) {
            addScore(50);
            if (cellsToGo < 1 || !Command1.Enabled) addScore(50);
            fillCount = 0;
            showScore();
            cellsToGo = static_cast<std::int16_t>(cellsToGo - 1);
            if (cellsToGo == 0) PlayEffect("/bird.wav");
            ShowStatus();
        }

        // A turn changes the direction in the middle of a tick.
        if (flowDirection == Flow::None) continue;
        const DirectionRule& rule = kRules[static_cast<int>(flowDirection) - 1];
        flowX = static_cast<std::int16_t>(flowX + rule.move.dx);
        flowY = static_cast<std::int16_t>(flowY + rule.move.dy);
        const int x = flowX, y = flowY;
        auto at = [&](Offset o) { return surface.Point(x + o.dx, y + o.dy); };
        const Rgb c = surface.Point(x, y);

        if (c == kChannelBlack) {
            surface.fillBox(x + rule.boxFrom.dx, y + rule.boxFrom.dy, x + rule.boxTo.dx,
                            y + rule.boxTo.dy, ForeColor);
            if (at(rule.basinA) == kChannelBlack && at(rule.basinB) == kChannelBlack &&
                at(rule.basinD) == kChannelBlack) {
                Timer2.setEnabled(false);
                PlayEffect("/water.wav");
                Timer7.setEnabled(true);
            }
        } else if (c == kWallRed) {
            const Turn* turn = at(rule.first.test) == kChannelBlack    ? &rule.first
                               : at(rule.second.test) == kChannelBlack ? &rule.second
                                                                       : nullptr;
            if (turn) {
                flowDirection = turn->to;
                flowX = static_cast<std::int16_t>(x + turn->front.dx);
                flowY = static_cast<std::int16_t>(y + turn->front.dy);
            } else {
                SpillWater();
            }
        } else if (c == kWaterBlue) {
            if (fillCount > 0) {
                addScore(50);
                showScore();
            }
            if (at(rule.crossA) == kWaterBlue && at(rule.crossB) == kWaterBlue)
                crossSteps = static_cast<std::int16_t>(crossSteps + 1);
            if (crossSteps > 45) {
                addScore(10000);
                crossSteps = 0;
                showScore();
            }
            if (fillCount > 0) PlayEffect("/bonus.wav");
        } else if (c == kPortalCyan) {
            flowX = static_cast<std::int16_t>(x + rule.portalJump.dx);
            flowY = static_cast<std::int16_t>(y + rule.portalJump.dy);
            addScore(200);
            showScore();
        } else {
            SpillWater();
        }
    }
}

void frmMain::SpillWater() {
    Command1.Enabled = false;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    // Other windows stay live meanwhile. A command run here that started a new level has made
    // this spill part of a level that is gone: the new level is left exactly as it began.
    if (!DoEventsKeepsLevel()) return;
    StopMusic();
    splashRadius = 0;
    Timer4.setEnabled(true);
    statusText = "  Water has spilled.";
    ShowStatus();
    PlayEffect("/water.wav");
}

}  // namespace rw

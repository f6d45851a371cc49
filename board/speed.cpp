// Super speed (the ">>>" button) and the basin ripple of Timer7.
#include <algorithm>

#include "game/frm_main.h"

namespace rw {

namespace {
// The sequencer position as the 16-bit value the music switch works with; a position beyond
// that range is held at its end instead of stopping the game.
std::int16_t Position16(std::int32_t position) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(position, -32768, 32767));
}
}  // namespace

void frmMain::Command1_Click() {
    statusText = "  Super Speed!";
    ShowStatus();
    PlayEffect("/flower.wav");
    Timer2.setInterval(25);
    flowSteps = 4;
    Timer3.setEnabled(false);
    if (!Timer7.Enabled()) Timer2.setEnabled(true);

    std::int16_t position = Position16(MMControl1.Position());
    if (position > 321) position = static_cast<std::int16_t>(position - 320);
    PlaySong("/giving.mid", position);
    Command1.Enabled = false;
}

void frmMain::Timer7_Timer() {
    if (paused) return;
    rippleRadius = static_cast<std::int16_t>(rippleRadius + 1);
    int cx = flowX, cy = flowY;
    bool draw = true;
    if (flowDirection == Flow::Right || flowDirection == Flow::Up) {
        cx = flowX - 1;
    } else if (flowDirection == Flow::Down) {
        cx = flowX - 1;
        cy = flowY - 1;
    } else if (flowDirection != Flow::Left) {
        draw = false;
    }
    if (draw) surface.circle(cx, cy, rippleRadius, ForeColor, FillColor);

    if (rippleRadius == 18) {
        Timer2.setEnabled(true);
        addScore(cellsToGo > 0 ? -400 : 100);
        showScore();
        Timer7.setEnabled(false);
        rippleRadius = 1;
    }
}

}  // namespace rw

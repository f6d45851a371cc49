// Pausing by itself when the player leaves the game while a level is under way.
#pragma once

namespace rw {

class frmMain;

// True while leaving the game would cost the player: the water runs (or ripples in a basin), or
// the level's start delay counts down. Not while a modal box of the game already holds play.
bool LevelIsRunning(const frmMain& form);

// The player has left the game (window minimised or hidden, or another program has the focus):
// pause exactly as the Pause command does, when a level is running and nothing holds it yet.
// True when it paused (the pause box has been shown and closed again by then).
bool AutoPause(frmMain& form);

}  // namespace rw

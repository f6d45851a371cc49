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

// The window went out of sight (minimised or hidden): a box opened now would stand alone on the
// desktop, so play is held as the pause box holds it, and the box itself waits for the player.
// True when it holds; then ShowHeldPause must follow once the window is back.
bool HoldWhileAway(frmMain& form);
// The window is back: the pause box of a held level shows now, and play goes on once it closes.
void ShowHeldPause(frmMain& form);

}  // namespace rw

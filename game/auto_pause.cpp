// Auto-pause: the same pause box as the Pause command, opened for a player who went away.
#include "game/auto_pause.h"

#include "game/frm_main.h"

namespace rw {

bool LevelIsRunning(const frmMain& form) {
    if (form.paused != False) return false;
    return form.Timer2.Enabled() || form.Timer3.Enabled() || form.Timer7.Enabled();
}

bool AutoPause(frmMain& form) {
    if (!LevelIsRunning(form)) return false;
    form.mnuPause_Click();
    return true;
}

bool HoldWhileAway(frmMain& form) {
    if (!LevelIsRunning(form)) return false;
    form.paused = True;
    return true;
}

void ShowHeldPause(frmMain& form) {
    form.paused = False;
    form.mnuPause_Click();
}

}  // namespace rw

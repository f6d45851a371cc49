// The Pause command: every timer stands still while the pause box is open.
#include "app/frm_main.h"

namespace rw {

void frmMain::mnuPause_Click() {
    paused = True;
    services_.MsgBox("GAME PAUSED...\r\n\r\nPress any key or OK to continue.", mb::Exclamation,
                     Caption);
    paused = False;
}

}  // namespace rw

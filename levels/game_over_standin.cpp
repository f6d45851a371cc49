// The end of a game for now: the game stops cleanly and the window waits for a new game.
// The banner and the Top Ten entry take its place later.
#include "app/frm_main.h"

namespace rw {

void frmMain::GameOver() {
    // Whatever still works on the level that was lost stops here.
    NewLevelGeneration();
    Picture2(0).Cls();
    statusText = "  Game Over!";
    ShowStatus();
    GrassBoard();
    statusText = "  Let's play again!";
    ShowStatus();
    Label1(2).Caption = "00";
}

}  // namespace rw

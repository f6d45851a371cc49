// The end of play on the main window: Pause, Quit, and the shutdown that every way out runs
// (the Quit command, the close box, the desktop ending the session).
#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "toolkit/basic.h"

namespace rw {

void frmMain::mnuPause_Click() {
    paused = True;
    services_.MsgBox("GAME PAUSED...\r\n\r\nPress any key or OK to continue.", mb::Exclamation,
                     Caption);
    paused = False;
}

void frmMain::mnuQuit_Click() {
    // No pause here: the water runs on behind the question.
    const int answer = services_.MsgBox("Do you really want to Quit?",
                                        mb::YesNo | mb::Question | mb::DefaultButton2, Caption);
    if (answer != mb::AnswerNo) Unload();
}

void frmMain::Unload() {
    // Once the shutdown has begun nothing may start it again: a second request (another
    // signal, the close box clicked twice) finds the settings already being written.
    if (unloading_) return;
    unloading_ = true;
    int cancel = 0;
    Form_Unload(cancel);
}

void frmMain::Form_Unload(int&) {
    Visible = false;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
    Timer5.setEnabled(false);
    // A Top Ten window still open (a new entry on view) writes its table as its own closing
    // would: however the game ends, a score just entered is kept.
    frmHigh_.Unload();
    ini_.WriteIni(kIniFile, kGameSection, "Sound On", BoolText(mnuSound.Checked));
    ini_.WriteIni(kIniFile, kGameSection, "Music On", BoolText(mnuMusic.Checked));
    // The score of an unfinished level still counts as the level's best when it beats it.
    if (bestScore < score) beatBestScore();
    StopMusic();
    services_.End();
}

void frmMain::Form_Terminate() {
    mnuQuit_Click();
}

}  // namespace rw

// The Game menu's Top Scores and Reset Top Scores commands.
#include "game/frm_main.h"
#include "scores/frm_high.h"

namespace rw {

void frmMain::mnuTopScores_Click() {
    paused = True;
    frmHigh_.Load();
    services_.ShowModal(frmHigh_);
    paused = False;
}

void frmMain::mnuResetScores_Click() {
    // The game is not paused while the question is up.
    const int answer = services_.MsgBox("Are you sure you want to reset the Top Ten Scores Table?",
                                        mb::YesNo | mb::Question | mb::DefaultButton2, Caption);
    if (answer == mb::AnswerNo) return;
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        const std::string place = std::to_string(n);
        ini_.WriteIni(kIniFile, kGameSection, "Player " + place, "");
        ini_.WriteIni(kIniFile, kGameSection, "Score " + place, "");
    }
    mnuTopScores_Click();
}

}  // namespace rw

// EndLevel: after the garden or the desert, the level's best score is kept, the level advances
// or a life is lost, and the interlude window leads into the next level.
#include "game/frm_main.h"
#include "toolkit/basic.h"
#include "windows/frm_level.h"

namespace rw {

namespace {
constexpr int kBonusPracticeChoice = 40;
constexpr int kLevelEndMusicFrom = 510;
}  // namespace

void frmMain::EndLevel() {
    // The boxes and the interlude below are modal but do not set `paused`; should a command run
    // behind them start another level, this one's end goes no further.
    const LevelWatch level(*this);
    const bool practice = mnuLevelChoice(kBonusPracticeChoice).Checked;
    if (practice) {
        statusText = "  Bonus Practice Level complete.";
        ShowStatus();
    }

    // A level's best score is beaten only by a higher one, on a won or a lost level alike.
    if (score > 0 && Int(bestScore) < score) {
        beatBestScore();
        services_.MsgBox("Congratulations!!!  You just got\r\nthe new High Score for this level...",
                         mb::Exclamation, Caption);
        if (level.changed()) return;
    }

    // Bonus Practice ends here and waits for a menu command.
    if (practice) return;

    if (cellsToGo < 1) {
        levelNumber = levelNumber + 1;
        showLevel();
    } else {
        lives = Wrap16(lives - 1);
        showLives(kLivesTopAfterLossPx);
        // No life left (never fewer than none, whatever the game started with).
        if (lives < 1) {
            GameOver();
            return;
        }
    }

    // The opening piece, resumed a little way in.
    PlaySong("/Rillowen.mid", kLevelEndMusicFrom);
    frmLevel_.ShowModal(levelNumber);
    if (level.changed()) return;
    StopMusic();
    StartLevel();
}

}  // namespace rw

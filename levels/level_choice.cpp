// Starting a game: the level choice with its passwords, New Game, the new-game picture button
// and the difficulty.
#include <array>
#include <utility>

#include "game/frm_main.h"
#include "levels/levels.h"
#include "toolkit/basic.h"

namespace rw {

namespace {
// Menu indices of the level choices: levels 1, 5, 9, … 38 and Bonus Practice at 40; index 39 is
// the separator and is left out.
constexpr std::array<int, 13> kChoiceIndices = {1, 5, 9, 13, 17, 20, 23, 26, 29, 32, 35, 38, 40};
}  // namespace

// Looks the index up in the table; indices 1 and 40, and any index not listed, get an empty
// string.
std::string LevelPassword(int level) {
    static const std::array<std::pair<int, const char*>, 11> passwords = {{
        {5, "Still Water Runs Deep In The Well."},
        {9, "A quiet brook can wear the hardest rock."},
        {13, "Rain falls alike on the rose and the weed."},
        {17, "Every river was once a tiny trickle that never quit."},
        {20, "Deep roots fear no frost."},
        {23, "The patient gardener waters the seed long before it blossoms."},
        {26, "A shared cup of water tastes sweeter than nectar."},
        {29, "Inmwb qzf rtdzm chcar, ktx nukogef gedz lhtmpm."},
        {32, "Small Streams Run Far."},
        {35, "Every drop fills a pail."},
        {38, "Gv hewt xy hvkc, kuhsxyc rqxah, bvubi lvqqgki a purpose."},
    }};
    for (const auto& [index, line] : passwords)
        if (index == level) return line;
    return {};
}

// paused stays True through every box so the flow waits, and each way out before StartLevel sets
// it back to False.
void frmMain::mnuLevelChoice_Click(int Index) {
    paused = True;
    if (levelNumber != 0) {
        const int answer = services_.MsgBox("Do you really wish to start a new game?",
                                            mb::YesNo | mb::Question | mb::DefaultButton2, Caption);
        if (answer == mb::AnswerNo) {
            paused = False;
            return;
        }
    }
    // Only levels past the first ask for a password; an empty answer or Cancel quietly leaves the
    // running game as it is.
    if (Index >= 2 && Index <= 39) {
        const std::string typed =
            services_.InputBox("Starting Level Selection.\r\n\r\nEnter Level " +
                                   std::to_string(Index) + "'s Password below.",
                               Caption, Caption);
        if (typed.empty()) {
            paused = False;
            return;
        }
        // The match ignores case, so "still water runs deep in the well." opens level 5.
        if (LCase(typed) != LCase(LevelPassword(Index))) {
            services_.MsgBox("Sorry.  That is incorrect.", mb::Exclamation, Caption);
            paused = False;
            return;
        }
    }
    if (Index == 40) {
        levelNumber = 0;
        showLevel();
    }
    // Unchecks every choice first so only the chosen one stays checked, which mnuNewGame_Click
    // depends on.
    for (int i : kChoiceIndices) mnuLevelChoice(i).Checked = false;
    mnuLevelChoice(Index).Checked = true;
    if (Index < 40) {
        levelNumber = Index;
        showLevel();
        // A game always starts with lives: a stored difficulty that names no item (the
        // set-up then checks none) plays as Easy, and the menu says so.
        if (!mnuDiffEMH(1).Checked && !mnuDiffEMH(2).Checked && !mnuDiffEMH(3).Checked)
            mnuDiffEMH(1).Checked = true;
        // Easy gives 3 lives, Medium 2, Hard 1; with Medium checked the loop sets lives to 2.
        const std::int16_t livesByDifficulty[] = {3, 2, 1};
        for (int d = 1; d <= 3; ++d)
            if (mnuDiffEMH(d).Checked) lives = livesByDifficulty[d - 1];
        showLives(kLivesTopAtStartPx);
    }
    clearScore();
    MMControl1.FileName = services_.AppPath() + "/Rillowen.mid";
    StopMusic();
    paused = False;
    StartLevel();
}

// Replays the checked choice, with its confirmation and password; when no choice is checked
// nothing happens.
void frmMain::mnuNewGame_Click() {
    for (int i : kChoiceIndices)
        if (mnuLevelChoice(i).Checked) mnuLevelChoice_Click(i);
}

// While the new-game button is held it takes border style 1.
void frmMain::Picture2_MouseDown(int Index, int, int, double, double) {
    if (Index == 1) Picture2(1).BorderStyle = 1;
}

void frmMain::Picture2_MouseUp(int Index, int, int, double, double) {
    if (Index != 1) return;
    Picture2(1).BorderStyle = 0;
    // The release flattens the button and then starts a new game.
    mnuNewGame_Click();
}

void frmMain::mnuDiffEMH_Click(int Index) {
    for (int i = 1; i <= 3; ++i) mnuDiffEMH(i).Checked = false;
    mnuDiffEMH(Index).Checked = true;
    // Stores the index as the "Start Level" value that Form_Load reads back to check the item.
    ini_.WriteIni(kIniFile, kGameSection, "Start Level", std::to_string(Index));
}

}  // namespace rw

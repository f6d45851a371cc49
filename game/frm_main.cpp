// The game window's controls, menus and timers as they stand at design time.
#include "game/frm_main.h"

#include <limits>

#include "art/colours.h"
#include "art/sprites.h"
#include "toolkit/basic.h"
#include "windows/frm_level.h"

namespace rw {

// Timer1 to Timer7 share the one clock, each with its own interval, and only get their handlers
// below, after the surface, controls and menus are built.
frmMain::frmMain(Services& services, Clock& clock, IniStore& ini, frmLevel& level,
                 frmSplash& banner, frmHigh& high)
    : MMControl1(services),
      Timer1(clock, 20),
      Timer2(clock, 250),
      Timer3(clock, 5000),
      Timer4(clock, 100),
      Timer5(clock, 25),
      Timer6(clock, 10),
      Timer7(clock, 150),
      services_(services),
      ini_(ini),
      frmLevel_(level),
      banner_(banner),
      frmHigh_(high) {
    surface.clear(BackColor);
    ForeColor = kNavy;
    FillColor = kNavy;
    setUpControls();
    setUpMenus();
    Timer1.handler = [this] { Timer1_Timer(); };
    Timer2.handler = [this] { Timer2_Timer(); };
    Timer3.handler = [this] { Timer3_Timer(); };
    Timer7.handler = [this] { Timer7_Timer(); };
    Timer4.handler = [this] { Timer4_Timer(); };
    Timer5.handler = [this] { Timer5_Timer(); };
    Timer6.handler = [this] { Timer6_Timer(); };
    // The level form plays its effects through this window; the lambda holds `this`, so the level
    // form must not call it once this window is gone.
    frmLevel_.playEffect = [this](const std::string& file) { PlayEffect(file); };
}

void frmMain::setUpControls() {
    // Top bar: captions in navy, numbers in dark red, all 10-point bold.
    const Font barFont{100, true};
    // One row per top-bar label, in Label1 indices 0 to 5: 2 holds the level number, 3 the score
    // and 5 the best score, which the show and score methods below rewrite.
    const struct {
        int index;
        const char* caption;
        bool autoSize;
        Align align;
        int width;
        Rgb colour;
    } labels[] = {
        {0, "", true, Align::Left, 60, kNavy},
        {1, "Giving Score:", true, Align::Left, 90, kNavy},
        {2, "00", false, Align::Right, 20, RGB(128, 0, 0)},
        {3, "000000", false, Align::Left, 64, RGB(128, 0, 0)},
        {4, "High Score:", true, Align::Left, 80, kNavy},
        {5, "000000", false, Align::Right, 56, RGB(128, 0, 0)},
    };
    for (const auto& l : labels) {
        Label& label = Label1.add(l.index);
        label.metrics = &services_;
        label.Caption = l.caption;
        label.AutoSize = l.autoSize;
        label.Alignment = l.align;
        label.DesignWidth = l.width;
        label.ForeColor = l.colour;
        label.FontStyle = barFont;
        // Every label sits 3 pixels from the top, whatever its font.
        label.Top = 3;
    }
    // Label1(0) starts in the status bar's font: the welcome text is measured with it.
    Label1(0).FontStyle = Font{90, false};

    // Pictures 0 and 2 are grey bars the full form width and 22 high; 1 and 3 stand at the queue's
    // left edge; 4 is 50 by 50 and starts hidden.
    for (int i = 0; i <= 4; ++i) Picture2.add(i);
    Picture2(0).BackColor = kLightGrey;
    Picture2(0).setSize(kFormWidthPx, 22);
    Picture2(1).Picture = sprites::Scenery();
    Picture2(1).setSize(50, 50);
    // The scenery is drawn into the picture's surface once here; nothing in this file paints it
    // again.
    Picture2(1).surface.paint(Picture2(1).Picture, 0, 0);
    Picture2(1).Left = kQueueLeftPx;
    Picture2(2).BackColor = kLightGrey;
    Picture2(2).ForeColor = RGB(0, 0, 0);
    Picture2(2).setSize(kFormWidthPx, 22);
    Picture2(3).setSize(50, 250);
    Picture2(3).Left = kQueueLeftPx;
    Picture2(4).setSize(50, 50);
    Picture2(4).Visible = false;

    // Image3 holds every sprite the sprites module lists; showLives draws lives from index 208
    // upward.
    for (int index : sprites::Image3Indices())
        Image3.add(index).Picture = sprites::Image3Picture(index);

    // No level runs yet: the speed button waits for the first level start to enable it.
    Command1.Caption = ">>>";
    Command1.Enabled = false;
    Command1.Click = [this] { Command1_Click(); };
}

void frmMain::setUpMenus() {
    mnuDiffEMH.add(1).Caption = "&Easy";
    mnuDiffEMH.add(2).Caption = "&Medium";
    mnuDiffEMH.add(3).Caption = "&Hard";
    for (int i = 1; i <= 3; ++i) mnuDiff.items.push_back(&mnuDiffEMH(i));
    // Only these twelve levels can be picked from the menu, and level 1 starts checked.
    for (int level : {1, 5, 9, 13, 17, 20, 23, 26, 29, 32, 35, 38}) {
        MenuItem& item = mnuLevelChoice.add(level);
        item.Caption = "Giving Level " + std::to_string(level);
        item.Checked = level == 1;
    }
    // Index 39 is a separator and 40 is the bonus practice.
    mnuLevelChoice.add(39).Caption = "-";
    mnuLevelChoice.add(40).Caption = "Bonus Practice";
    for (auto& [index, item] : mnuLevelChoice) mnuLevel.items.push_back(&item);

    mnuGame.items = {&mnuNewGame,     &mnuPause, &mnuL2,  &mnuTopScores,
                     &mnuResetScores, &mnuL1,    &mnuQuit};
    mnuOptions.items = {&mnuSound, &mnuMusic, &mnuVol, &mnuDiff, &mnuOptionsBar, &mnuOptionsWeb};
    mnuHelp.items = {&mnuSing,    &mnuHelpContents, &mnuHelpSearch,
                     &mnuHelpHow, &mnuHelpBar1,     &mnuAbout};
    menuBar = {&mnuGame, &mnuOptions, &mnuLevel, &mnuHelp};

    // Every command of the menus and the handler its Click runs, in one place.
    const struct {
        MenuItem& item;
        void (frmMain::*click)();
    } commands[] = {
        {mnuNewGame, &frmMain::mnuNewGame_Click},
        {mnuPause, &frmMain::mnuPause_Click},
        {mnuTopScores, &frmMain::mnuTopScores_Click},
        {mnuResetScores, &frmMain::mnuResetScores_Click},
        {mnuQuit, &frmMain::mnuQuit_Click},
        {mnuSound, &frmMain::mnuSound_Click},
        {mnuMusic, &frmMain::mnuMusic_Click},
        {mnuVol, &frmMain::mnuVol_Click},
        {mnuOptionsWeb, &frmMain::mnuOptionsWeb_Click},
        {mnuSing, &frmMain::mnuSing_Click},
        {mnuHelpContents, &frmMain::mnuHelpContents_Click},
        {mnuHelpSearch, &frmMain::mnuHelpSearch_Click},
        {mnuHelpHow, &frmMain::mnuHelpHow_Click},
        {mnuAbout, &frmMain::mnuAbout_Click},
    };
    // The member pointer is captured by value, so each item calls its own handler on this window.
    for (const auto& command : commands)
        command.item.Click = [this, click = command.click] { (this->*click)(); };
    // The numbered items pass their index, as their handlers expect; a separator runs nothing.
    const struct {
        ControlArray<MenuItem>& items;
        void (frmMain::*click)(int);
    } numbered[] = {
        {mnuDiffEMH, &frmMain::mnuDiffEMH_Click},
        {mnuLevelChoice, &frmMain::mnuLevelChoice_Click},
    };
    // The index is captured per item, so picking "Giving Level 13" calls mnuLevelChoice_Click(13)
    // and "&Hard" calls mnuDiffEMH_Click(3).
    for (const auto& array : numbered)
        for (auto& [index, item] : array.items)
            if (!item.isSeparator())
                item.Click = [this, click = array.click, i = index] { (this->*click)(i); };
}

// For example, 2147483647 plus 1 gives 0x80000000 unsigned, which converts back to -2147483648.
void frmMain::addScore(std::int32_t points) {
    // The score is a 32-bit counter; it wraps rather than invoking undefined behaviour.
    score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score) +
                                      static_cast<std::uint32_t>(points));
}

// LevelWatch records the level before the pending events are handled; the result is false when a
// handler run meanwhile changed it, so the caller's work on the old level should stop.
bool frmMain::DoEventsKeepsLevel() {
    const LevelWatch level(*this);
    services_.DoEvents();
    return !level.changed();
}

// A lone "0" is put in front of any number: level 5 shows "05", level 13 shows "013".
void frmMain::showLevel() {
    Label1(2).Caption = "0" + std::to_string(levelNumber);
}

void frmMain::showScore() {
    Label1(3).Caption = std::to_string(score);
}

// Life k is drawn 22 pixels right of life k-1: three lives put sprites 208, 209 and 210 at x 0, 22
// and 44. Drawing stops early at the first sprite index Image3 lacks.
void frmMain::showLives(int iconTop) {
    constexpr int kSpacingPx = 22;
    Picture2(0).Cls();
    for (int k = 1; k <= lives && Image3.contains(207 + k); ++k)
        Picture2(0).surface.paint(Image3(207 + k).Picture, kSpacingPx * (k - 1), iconTop);
}

// The label goes back to six zeros, the same text setUpControls gave it.
void frmMain::clearScore() {
    score = 0;
    Label1(3).Caption = "000000";
}

// Each level keeps its own best score in the settings file, under the key bestScoreKey gives.
void frmMain::readBestScore() {
    const double stored = Val(ini_.ReadIni(kIniFile, kGameSection, bestScoreKey()));
    Label1(5).Caption = "000000" + NumberText(stored);
    // What the label's number is: its leading zeros swallow a minus sign (a negative stored
    // value counts as none), and it carries 15 significant digits.
    bestScore = stored < 0 ? 0 : Val(NumberText(stored));
}

// The stored and shown best become the current score; unlike readBestScore, the label gets no
// leading zeros.
void frmMain::beatBestScore() {
    bestScore = score;
    ini_.WriteIni(kIniFile, kGameSection, bestScoreKey(), std::to_string(score));
    Label1(5).Caption = std::to_string(score);
}

// Built like the level label: level 5 reads and writes "Level 05", level 13 "Level 013".
std::string frmMain::bestScoreKey() const {
    return "Level 0" + std::to_string(levelNumber);
}

}  // namespace rw

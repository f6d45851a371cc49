// The game window: its controls, its state record and its event handlers. The handlers are
// defined in the folder of the concern they belong to; this header shows the whole window.
#pragma once

#include <cstdint>
#include <string>

#include "board/status_icons.h"
#include "settings/settings.h"
#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/surface.h"
#include "toolkit/timer.h"
#include "windows/frm_about.h"

namespace rw {

class frmLevel;
class frmHigh;
class frmSplash;

// Booleans of the state record are 16-bit: True is -1, False is 0.
using VBool = std::int16_t;
constexpr VBool True = -1;
constexpr VBool False = 0;

// Layout of the window's drawing surface (the client area below the menu bar), in pixels.
constexpr int kFormWidthPx = 587;
constexpr int kFormHeightPx = 414;
constexpr int kQueueLeftPx = 9;

class frmMain : public Control {
  public:
    // The other windows the game window opens: the interlude between levels, the splash that
    // comes back as the game-over banner, and the Top Ten. They may still be under
    // construction: nothing of them is used before the game window loads.
    frmMain(Services& services, Clock& clock, IniStore& ini, frmLevel& level, frmSplash& banner,
            frmHigh& high);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // ---- Window -------------------------------------------------------------------------
    Property<std::string> Caption{this, "Vendel Games - Rillowen"};
    Property<bool> Visible{this, false};
    Property<int> MousePointer{this, 0};           // 0 default arrow, 2 crosshair
    Surface surface{kFormWidthPx, kFormHeightPx};  // the board and its surround, as pixels
    Rgb ForeColor = RGB(255, 255, 255);            // drawing colour
    Rgb FillColor = RGB(255, 255, 255);
    Rgb BackColor = RGB(0, 0, 128);

    // ---- Controls -----------------------------------------------------------------------
    ControlArray<Label> Label1;          // 0..5 on the top bar
    ControlArray<PictureBox> Picture2;   // 0 top bar, 1 new-game button, 2 status, 3 queue, 4 hold
    ControlArray<PictureHolder> Image3;  // the sprites
    CommandButton Command1;              // ">>>"
    MMControl MMControl1;
    // The seven timers, by what each one drives.
    Timer Timer1;  // the queue's scroll after a move, and the blast of a replaced piece
    Timer Timer2;  // the water flow
    Timer Timer3;  // the start delay
    Timer Timer4;  // the splash at the water front after a spill
    Timer Timer5;  // the desert sweep
    Timer Timer6;  // the flower sweep
    Timer Timer7;  // the ripple in a basin

    // ---- Menus --------------------------------------------------------------------------
    MenuItem mnuGame{"&Game"};
    MenuItem mnuNewGame{"&New Game", "F2"};
    MenuItem mnuPause{"&Pause", "F3"};
    MenuItem mnuL2{"-"};
    MenuItem mnuTopScores{"&Top Scores", "F4"};
    MenuItem mnuResetScores{"&Reset Top Scores"};
    MenuItem mnuL1{"-"};
    MenuItem mnuQuit{"&Quit"};
    MenuItem mnuOptions{"&Options"};
    MenuItem mnuSound{"&Sound", "F5", true};
    MenuItem mnuMusic{"&Music", "F6", true};
    MenuItem mnuVol{"&Volume Control", "F7"};
    MenuItem mnuDiff{"&Difficulty"};
    ControlArray<MenuItem> mnuDiffEMH;  // 1 Easy, 2 Medium, 3 Hard
    MenuItem mnuOptionsBar{"-"};
    MenuItem mnuOptionsWeb{"&Vendel Games Web", "F8"};
    MenuItem mnuLevel{"&Start Level"};
    ControlArray<MenuItem>
        mnuLevelChoice;  // 1, 5, 9, ... 38 Giving Levels, 39 "-", 40 Bonus Practice
    MenuItem mnuHelp{"&Help"};
    MenuItem mnuSing{"Sing Along...", "F9"};
    MenuItem mnuHelpContents{"&Contents"};
    MenuItem mnuHelpSearch{"&Search For Help On..."};
    MenuItem mnuHelpHow{"&How to Use Help..."};
    MenuItem mnuHelpBar1{"-"};
    MenuItem mnuAbout{"&About Rillowen...", "F12"};
    std::vector<MenuItem*> menuBar;  // Game, Options, Start Level, Help

    // ---- State record -------------------------------------------------------------------
    // Where the water runs (formerly the Tag text of Image3(0), "1" to "4").
    enum class Flow : std::int8_t { None = 0, Right = 1, Left = 2, Down = 3, Up = 4 };
    // The desert sweep's stages on a cell (formerly Timer5's Tag, "0" to "2"): look at the next
    // cell; the blast of a dry piece goes off; the crater turns to sand.
    enum class DesertStep : std::int8_t { Look = 0, Explode = 1, Parch = 2 };
    // The flower sweep's stages (formerly Timer6's Tag, "0" to "2"): look for water at the next
    // place; a sprout stands there and buds; the bud blooms.
    enum class FlowerStep : std::int8_t { Look = 0, Bud = 1, Bloom = 2 };

    VBool paused = False;
    std::int16_t crossSteps = 0;
    std::string statusText;
    std::int16_t cellsToGo = 0;
    VBool blastPending = False;
    std::int16_t flowX = 0;  // the water front
    std::int16_t flowY = 0;
    Flow flowDirection = Flow::None;
    // Timer1's frame of the queue scroll, 1 to 5 while it runs (formerly Timer1's Tag), and the
    // picture number of the piece that scrolls in (formerly colX).
    std::int32_t queueFrame = 0;
    std::int16_t incomingPiece = 0;
    // The splash's radius, tick by tick (formerly spreadStep).
    std::int16_t splashRadius = 0;
    // The desert sweep's cell, row by row from the top left where the splash hands it over
    // (formerly spreadStep and colX), and its stage there.
    std::int16_t desertLeft = 0;
    std::int16_t desertTop = 0;
    DesertStep desertStep = DesertStep::Look;
    // The flower sweep's place along the row sweepY, right to left (formerly tileIndex); how
    // far left of it a sprout grows (formerly flowX, in the sweep); and its stage.
    std::int16_t flowerLeft = 0;
    std::int16_t sproutOffset = 0;
    FlowerStep flowerStep = FlowerStep::Look;
    std::int16_t rippleRadius = 0;
    std::int16_t sweepY = 0;
    std::int16_t clickX = 0;
    std::int16_t clickY = 0;
    std::int16_t flowSteps = 0;
    std::int16_t fillCount = 0;
    std::int16_t lives = 0;
    VBool slideMode = False;
    std::int32_t score = 0;
    // The level being played, 1 upward; 0 for Bonus Practice and while no game runs.
    std::int32_t levelNumber = 0;
    // The best score of the level being played, as its label reads the settings file's value.
    double bestScore = 0;

    // ---- The top bar's numbers (game/frm_main.cpp) ----------------------------------------
    // Label1(2): "0" and the level's digits ("01", "010"; "00" for none).
    void showLevel();
    // Label1(3): the score as plain digits; a new game's score shows as "000000" (clearScore).
    void showScore();
    void clearScore();
    // Label1(5): the best score behind the label's leading zeros as the settings file gave it at
    // the level's start (readBestScore), as plain digits once the player has beaten it.
    void readBestScore();
    void beatBestScore();
    // The settings key of the level's best score: "Level 01", "Level 010", "Level 00".
    std::string bestScoreKey() const;
    // The left end of the bar: one life icon per life, 22 pixels apart, their tops at `iconTop`
    // (a new game draws them at kLivesTopAtStartPx, a lost level one pixel higher).
    void showLives(int iconTop);
    static constexpr int kLivesTopAtStartPx = -11;
    static constexpr int kLivesTopAfterLossPx = -12;

    // ---- Set-up (game/frm_main_load.cpp) -------------------------------------------------
    void Form_Load();

    // ---- Board (board/) -----------------------------------------------------------------
    void ShowStatus();
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Timer1_Timer();  // queue scroll and blast
    void Timer2_Timer();  // the water flow
    void SpillWater();
    void Command1_Click();
    void Timer7_Timer();  // basin ripple
    // Furnishes the board around the source cell whose top-left corner is given.
    void PlaceFixtures(int sourceLeft, int sourceTop);
    void Timer4_Timer();  // the splash at the water front after a spill
    void Timer5_Timer();  // the desert sweep
    void Timer6_Timer();  // the flower sweep

    // ---- Levels (levels/) ---------------------------------------------------------------
    void StartLevel();
    void mnuLevelChoice_Click(int Index);
    void mnuNewGame_Click();
    void mnuDiffEMH_Click(int Index);
    void Picture2_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void Picture2_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void EndLevel();

    // ---- Sound and music (media/) -------------------------------------------------------
    void PlayEffect(const std::string& file);  // the one sound rule: only while mnuSound is checked
    void Timer3_Timer();                       // the start delay
    void mnuSound_Click();
    void mnuMusic_Click();
    void mnuVol_Click();
    void mnuSing_Click();  // the sing-along of the title song
    // The words of the title song as the sing-along shows them: 20 lines joined by CR LF.
    static std::string SingAlongWords();
    // What a song does before it opens: stop and close whatever the sequencer holds, or nothing
    // (the opening music finds the sequencer holding nothing yet).
    enum class SongCut { StopFirst, NothingToStop };
    // The music rule: only while mnuMusic is checked, the song `file` of the program's folder
    // ("/name.mid") is opened and played from `from`.
    void PlaySong(const std::string& file, std::int32_t from = MMControl::kNoFrom,
                  SongCut cut = SongCut::StopFirst);
    // Stops and closes the sequencer, whatever the music switch says.
    void StopMusic();

    // ---- Scores and the end of play (scores/, game/shutdown.cpp) --------------------------
    void GameOver();
    void mnuTopScores_Click();
    void mnuResetScores_Click();
    void mnuPause_Click();
    void mnuQuit_Click();
    // Unloads the window: the shutdown runs and the program ends.
    void Unload();
    void Form_Unload(int& Cancel);
    void Form_Terminate();
    // Where the window stands on the screen (outer frame), kept current by the view.
    int Left = 0, Top = 0, Width = kFormWidthPx, Height = kFormHeightPx;

    // ---- Commands that run in the middle of others --------------------------------------
    // A handler that lets other events run before it has finished (a pending-event pass, or a
    // modal box or window opened without `paused`) may find that a menu command has started a
    // new level, or ended the game, in the meantime. The rule: such a handler takes a
    // LevelWatch before it lets events run, and once changed() says the level it worked on is
    // gone, it stops where it stands and touches nothing of the new level.
    class LevelWatch {
      public:
        explicit LevelWatch(const frmMain& form)
            : form_(form), generation_(form.levelGeneration_) {}
        bool changed() const { return form_.levelGeneration_ != generation_; }

      private:
        const frmMain& form_;
        std::uint32_t generation_;
    };
    // Starts a new generation: whatever still works on the level before will stop. StartLevel
    // calls it; so does the end of a game.
    void NewLevelGeneration() { ++levelGeneration_; }
    // Processes pending events; false when a new level started (or the game ended) meanwhile.
    bool DoEventsKeepsLevel();
    // True once the set-up has run to its end.
    bool Loaded() const { return loaded_; }

    // ---- Help, About and the web launcher (media/help.cpp) -------------------------------
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpHow_Click();
    void mnuOptionsWeb_Click();
    void mnuAbout_Click();
    frmAbout& aboutBox() { return aboutBox_; }

    // Draws the navy surround of the board, its white lines and the frames of the new-game
    // button and the queue, in the current drawing colour.
    void DrawSurround();
    // Paints the grass sprite on all 70 cells.
    void GrassBoard();

  private:
    void setUpControls();
    void setUpMenus();
    void addScore(std::int32_t points);  // 32-bit wrap, no undefined behaviour

    std::uint32_t levelGeneration_ = 0;
    bool loaded_ = false;

    Services& services_;
    IniStore& ini_;
    frmLevel& frmLevel_;
    frmSplash& banner_;  // the splash window, shown again as the game-over banner
    frmHigh& frmHigh_;
    bool unloading_ = false;

    StatusIconRow statusIcons_;  // ShowStatus's goal icons, painted once and copied

    // Help, About and the web launcher.
    void openHelp(int command);
    frmAbout aboutBox_{services_, ini_, Caption};  // after services_ and ini_: it uses both
};

}  // namespace rw

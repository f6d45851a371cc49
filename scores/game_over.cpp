// Game over: the banner, the search of the Top Ten table, the entry of a new name, and the
// main window left idle for the next game.
#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "toolkit/basic.h"
#include "windows/frm_splash.h"

namespace rw {

namespace {
constexpr Rgb kEntryYellow = RGB(255, 255, 0);
}  // namespace

void frmMain::GameOver() {
    frmHigh& high = frmHigh_;
    frmSplash& banner = banner_;
    // The game is over: whatever still works on its last level stops when it next looks.
    NewLevelGeneration();
    // The banner, the name box and the Top Ten window below are modal but do not set `paused`;
    // should a command behind them start a new game, this game over leaves that game alone.
    const LevelWatch game(*this);

    // No life icon is left: the top bar is cleared.
    Picture2(0).Cls();

    // A Top Ten window still open is hidden before the banner shows.
    if (high.loaded() && high.Visible) high.Visible = false;

    // The banner stands in the middle of the main window.
    banner.Left = Left + (Width - banner.Width) / 2;
    banner.Top = Top + (Height - banner.Height) / 2;

    // The status bar says the game is over.
    statusText = "  Game Over!";
    ShowStatus();

    // Start-up left the banner's labels showing and its timer off: it stays until a click
    // or a key.
    services_.ShowModal(banner);
    if (game.changed()) return;

    // The first place whose stored score this one reaches; an equal score goes above.
    int place = 0;
    if (score > 0) {
        for (int n = 1; n <= kTopTenPlaces; ++n) {
            const double stored =
                Val(ini_.ReadIni(kIniFile, kGameSection, "Score " + std::to_string(n)));
            if (stored <= static_cast<double>(score)) {
                place = n;
                break;
            }
        }
    }

    // A place in the table: the rows below it move down one, the player names the entry, and
    // the table is shown with the new row in yellow.
    if (place > 0) {
        statusText = "  Congratulations!  You have gotten a high score!";
        ShowStatus();
        high.Load();
        high.Label1(10 + place).ForeColor = kEntryYellow;
        high.Label1(20 + place).ForeColor = kEntryYellow;
        for (int k = kTopTenPlaces; k >= place + 1; --k) {
            high.Label1(10 + k).Caption = high.Label1(10 + k - 1).Caption.get();
            high.Label1(20 + k).Caption = high.Label1(20 + k - 1).Caption.get();
        }
        const std::string typed = services_.InputBox(
            "CONGRATULATIONS!!!  You have a Top Ten Score\r\n\r\n Enter Your Name Below...",
            Caption, "Anonymous");
        high.Label1(10 + place).Caption = StorableName(typed);
        high.Label1(20 + place).Caption = "000000" + Label1(3).Caption.get();
        if (game.changed()) {
            // The name is kept all the same; the table is not put in front of the new game.
            high.Unload();
            return;
        }
        PlayEffect("/clap.wav");
        services_.ShowModal(high);
        if (game.changed()) return;
    }

    // The idle window: grass, the invitation to play again, no level, the speed button off.
    GrassBoard();
    statusText = "  Let's play again!";
    ShowStatus();
    levelNumber = 0;
    showLevel();
    Command1.Enabled = false;
}

}  // namespace rw

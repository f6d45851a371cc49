// The main window's set-up: switches and difficulty from the settings, menu pictures, layout,
// surround, queue, grassed board, opening music and the welcome text.
#include "game/frm_main.h"
#include "toolkit/basic.h"
#include "windows/frm_level.h"

namespace rw {

namespace {
// The notice that follows the welcome, pushed towards the right edge of the status bar.
constexpr const char* kNotice = "\xC2\xA9 1998 Vendel Games";
}  // namespace

void frmMain::Form_Load() {
    // Without a sound device both switches are turned off and greyed; with one, they are as
    // the settings left them.
    if (services_.WaveOutDeviceCount() <= 0) {
        services_.MsgBox("No sound card detected.  Sound will be disabled.", mb::OK, Caption);
        mnuMusic.Checked = false;
        mnuSound.Checked = false;
        mnuMusic.Enabled = false;
        mnuSound.Enabled = false;
    } else {
        if (auto on = TextToBool(ini_.ReadIni(kIniFile, kGameSection, "Sound On")))
            mnuSound.Checked = *on;
        if (auto on = TextToBool(ini_.ReadIni(kIniFile, kGameSection, "Music On")))
            mnuMusic.Checked = *on;
    }

    // Difficulty: the stored digit picks the item; a value that is no item checks none.
    const double stored = Val(ini_.ReadIni(kIniFile, kGameSection, "Start Level"));
    const int index = CLng(stored);  // an index is rounded, half to even
    if (index >= 1 && index <= 3) mnuDiffEMH(index).Checked = true;
    if (ini_.ReadIni(kIniFile, kGameSection, "Start Level").empty()) mnuDiffEMH(1).Checked = true;

    // The menus' pictures; those of Sound and Music show whether each is on.
    mnuNewGame.PictureIndex = 12;
    mnuPause.PictureIndex = 1;
    mnuTopScores.PictureIndex = 2;
    mnuResetScores.PictureIndex = 8;
    mnuQuit.PictureIndex = 3;
    mnuSound.PictureIndex = mnuSound.Checked ? 4 : 5;
    mnuMusic.PictureIndex = mnuMusic.Checked ? 6 : 7;
    mnuOptionsWeb.PictureIndex = 9;
    mnuSing.PictureIndex = 6;
    mnuHelpContents.PictureIndex = 10;
    mnuHelpSearch.PictureIndex = 11;
    mnuHelpHow.PictureIndex = 10;
    mnuAbout.PictureIndex = 12;

    // The companion web browser must be installed for its menu item to work.
    if (ini_.ReadIni(kIniFile, kWebSection, "Path").empty()) mnuOptionsWeb.Enabled = false;

    // Other programs of the maker find this one through its folder.
    ini_.WriteIni(kIniFile, kGameSection, "Path", services_.ProgramFolder());

    // Layout in pixels: the status bar along the bottom, the top bar's labels spread across it,
    // and the new-game button and the queue (five pieces tall) under the top bar.
    PictureBox& topBar = Picture2(0);
    PictureBox& button = Picture2(1);
    PictureBox& queue = Picture2(3);
    Picture2(2).Top = kFormHeightPx - Picture2(2).Height();
    queue.setSize(button.Width(), 5 * button.Width());
    auto placeLeftOf = [](Label& label, const Label& other) {
        label.Left = other.Left - label.Width() - 2;
    };
    Label1(5).Left = Int(0.84 * topBar.Width());
    placeLeftOf(Label1(4), Label1(5));
    Label1(3).Left = Int(0.51 * topBar.Width());
    placeLeftOf(Label1(1), Label1(3));
    Label1(2).Left = Int(0.24 * topBar.Width());
    button.Top = Int(1.5 * topBar.Height());
    queue.Top = button.Top + button.Height() + 16;

    // The frames around the button and the queue, and the rim around the board.
    DrawSurround();

    // The speed button sits under the queue.
    Command1.Width = queue.Width() + 8;
    Command1.Height = 25;
    Command1.Left = queue.Left - 4;
    Command1.Top = queue.Top + queue.Height() + 16;

    // The queue opens with the first five channel pieces, one under the other.
    for (int place = 1; place <= 5; ++place)
        queue.surface.paint(Image3(place).Picture, 0, 50 * (place - 1));

    // The board starts as plain grass.
    GrassBoard();

    // With music on, the title song opens the game.
    PlaySong("/Rillowen.mid", MMControl::kNoFrom, SongCut::NothingToStop);

    // Welcome text: the notice is pushed right until it ends near the bar's right edge.
    Label& welcome = Label1(0);
    for (int n = 0; n <= 100; ++n) {
        welcome.Caption =
            "  Welcome to Rillowen v1.0" + std::string(static_cast<std::size_t>(n), ' ') + kNotice;
        if (welcome.Width() > Picture2(2).Width() - 5) break;
    }
    statusText = welcome.Caption;

    // Label1(0) becomes the "Level:" caption; it keeps the width of that caption.
    welcome.FontStyle = Font{100, true};
    welcome.Caption = "Level:";
    const int width = welcome.Width();
    welcome.AutoSize = false;
    welcome.DesignWidth = width;
    placeLeftOf(welcome, Label1(2));

    // The status bar shows the welcome, the interlude window is made ready, and the board
    // takes the crosshair pointer.
    ShowStatus();
    frmLevel_.Load();
    MousePointer = 2;
    loaded_ = true;
}

}  // namespace rw

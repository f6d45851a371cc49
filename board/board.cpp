// Board drawing routines shared by several rules: the status bar and the surround.
#include "art/colours.h"
#include "game/frm_main.h"

namespace rw {

void frmMain::ShowStatus() {
    PictureBox& bar = Picture2(2);
    bar.Cls();
    // One icon per cell still to fill, right-aligned, 14 pixels apart.
    statusIcons_.paint(bar.surface, Image3(300).Picture, cellsToGo, 581, 14, 2, bar.BackColor);
    bar.CurrentY = 2;
    services_.PrintText(bar.surface, bar.CurrentX, bar.CurrentY, statusText, bar.FontStyle,
                        bar.ForeColor);
}

void frmMain::GrassBoard() {
    for (int top = 30; top <= 330; top += 50)
        for (int left = 75; left <= 525; left += 50) surface.paint(Image3(0).Picture, left, top);
}

void frmMain::DrawSurround() {
    // A sunken frame 3 to 4 pixels outside a box: dark along the top and left, white along
    // the bottom and right.
    auto sunkenFrame = [this](const PictureBox& box, Rgb dark) {
        const int l = box.Left, t = box.Top, r = box.Left + box.Width() - 1,
                  b = box.Top + box.Height() - 1;
        for (int d = 3; d <= 4; ++d) {
            surface.line(l - d, t - d, r + d, t - d, dark);
            surface.line(l - d, t - d, l - d, b + d, dark);
            surface.line(l - d + 1, b + d, r + d, b + d, kWhite);
            surface.line(r + d, t - d + 1, r + d, b + d, kWhite);
        }
    };
    const PictureBox& button = Picture2(1);
    surface.fillBox(button.Left - 4, button.Top - 4, button.Left + button.Width() + 1,
                    button.Top + button.Height() + 1, ForeColor);
    sunkenFrame(button, kBevelGrey);
    sunkenFrame(Picture2(3), ForeColor);

    // The rim around the board and its white lines.
    surface.fillBox(70, 23, 579, 28, ForeColor);
    surface.fillBox(69, 381, 580, 386, ForeColor);
    surface.fillBox(68, 25, 73, 384, ForeColor);
    surface.fillBox(576, 24, 581, 384, ForeColor);
    surface.line(71, 24, 579, 24, kWhite);
    surface.line(74, 382, 577, 382, kWhite);
    surface.line(69, 26, 69, 382, kWhite);
    surface.line(577, 28, 577, 383, kWhite);
    surface.line(70, 25, 71, 26, kWhite);
}

}  // namespace rw

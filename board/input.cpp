// A mouse press on the board: lay the next piece, blast a dry one, or slide a puzzle tile.
#include "art/colours.h"
#include "game/frm_main.h"

namespace rw {

namespace {
// The left or top edge of the cell whose inclusive pixel range holds `position`, or -1. A
// position between two cells (124.5) lies in none.
int CellEdge(double position, int first, int count) {
    for (int i = 0; i < count; ++i) {
        const int edge = first + kCellPx * i;
        if (position >= edge && position <= edge + kCellPx - 1) return edge;
    }
    return -1;
}
}  // namespace

void frmMain::Form_MouseDown(int Button, int, double X, double Y) {
    if (Button == 2) {
        services_.PopupMenu(mnuGame);
        return;
    }
    if (!Command1.Enabled || Timer1.Enabled()) return;

    const int column = CellEdge(X, kBoardLeftPx, kColumns);
    if (column < 0) return;
    clickX = static_cast<std::int16_t>(column);
    const int row = CellEdge(Y, kBoardTopPx, kRows);
    if (row < 0) return;
    clickY = static_cast<std::int16_t>(row);

    // Water at the cell, or just inside the cells below and to the right, makes it final.
    const int x = clickX, y = clickY;
    const int samples[5][2] = {
        {x + 25, y}, {x + 25, y + 50}, {x, y + 25}, {x + 50, y + 25}, {x + 25, y + 25}};
    for (const auto& p : samples)
        if (surface.Point(p[0], p[1]) == kWaterBlue) return;

    PictureBox& queue = Picture2(3);
    if (slideMode == False) {
        if (surface.Point(x, y) == kBevelWhite) {
            // A dry piece lies here: it is blasted, and the next piece waits in the hold.
            blastPending = True;
            addScore(-50);
            if (score <= 0) score = 0;
            showScore();
            Picture2(4).surface.copyBlock(queue.surface, 0, 200, 50, 50, 0, 0);
            Timer1.setInterval(150);
        } else {
            surface.copyBlock(queue.surface, 0, 200, 50, 50, x, y);
        }
        queue.surface.paint(Image3(0).Picture, 0, 200);
        Timer1.setEnabled(true);
        PlayEffect("/click.wav");
    } else if (slideMode == True) {
        // The hole is the neighbour whose centre shows the red square's face.
        const struct {
            int readX, readY, toX, toY;
        } neighbours[] = {
            {x - 25, y + 25, x - 50, y},
            {x + 75, y + 25, x + 50, y},
            {x + 25, y - 25, x, y - 50},
            {x + 25, y + 75, x, y + 50},
        };
        for (const auto& n : neighbours) {
            if (surface.Point(n.readX, n.readY) != kWallRed) continue;
            surface.copyBlock(surface, x, y, 50, 50, n.toX, n.toY);
            surface.paint(Image3(12).Picture, x, y);
            PlayEffect("/click.wav");
            return;
        }
    }
}

}  // namespace rw

// Every picture the help pages show: pieces, fixtures, water at work, the garden and the desert,
// the life icons and the menu pictures, laid out from the same sprites the game paints.
#include "media/help_pictures.h"

#include <initializer_list>

#include "art/colours.h"
#include "art/sprites.h"

namespace rw {

namespace {

constexpr int kCell = 50;
constexpr int kGapPx = 6;

Surface Sprite(int index) {
    return sprites::Image3Picture(index);
}

// The sprites side by side on the board's navy, with a gap between them.
Surface Row(std::initializer_list<Surface> cells) {
    const int n = static_cast<int>(cells.size());
    Surface s(n * kCell + (n + 1) * kGapPx, kCell + 2 * kGapPx, kNavy);
    int x = kGapPx;
    for (const Surface& cell : cells) {
        s.paint(cell, x, kGapPx);
        x += kCell + kGapPx;
    }
    return s;
}

// A piece with water in it: its dry channel black turned to water blue, left of `untilX` only.
Surface Watered(int index, int untilX = kCell) {
    Surface s = Sprite(index);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < untilX && x < s.width(); ++x)
            if (s.Point(x, y) == kChannelBlack) s.PSet(x, y, kWaterBlue);
    return s;
}

// A cell with a plant on it, placed as the flower sweep places it.
Surface Planted(Surface cell, int plant) {
    cell.paint(Sprite(plant), 25, 12);
    return cell;
}

Surface Board(int columns, int rows, std::initializer_list<int> indices) {
    Surface s(columns * kCell + 2 * kGapPx, rows * kCell + 2 * kGapPx, kNavy);
    int i = 0;
    for (int index : indices) {
        s.paint(Sprite(index), kGapPx + (i % columns) * kCell, kGapPx + (i / columns) * kCell);
        ++i;
    }
    return s;
}

Surface Queue() {
    Surface s(kCell + 2 * kGapPx, 5 * kCell + 2 * kGapPx, kNavy);
    const int pieces[] = {1, 4, 3, 6, 2};
    for (int slot = 0; slot < 5; ++slot)
        s.paint(Sprite(pieces[slot]), kGapPx, kGapPx + slot * kCell);
    return s;
}

// Water leaving the board on the right comes back on the left through the cyan portals.
Surface Portals() {
    Surface s(4 * kCell + 2 * 12, kCell + 2 * kGapPx, kNavy);
    const int top = kGapPx;
    s.fillBox(6, top, 10, top + kCell - 1, kPortalCyan);
    s.fillBox(s.width() - 11, top, s.width() - 7, top + kCell - 1, kPortalCyan);
    s.paint(Watered(2, 20), 12, top);
    s.paint(Sprite(2), 12 + kCell, top);
    s.paint(Sprite(0), 12 + 2 * kCell, top);
    s.paint(Watered(2), 12 + 3 * kCell, top);
    return s;
}

// The top bar's left end with three lives.
Surface Lives() {
    Surface s(3 * 22 + 14, 22, kLightGrey);
    for (int k = 1; k <= 3; ++k) s.paint(Sprite(207 + k), 22 * (k - 1), -12);
    return s;
}

// The right end of the status bar: cells still to fill.
Surface CellsToGo() {
    Surface s(5 * 14 + 8, 18, kLightGrey);
    for (int i = 0; i < 5; ++i) s.paint(Sprite(300), 4 + 14 * i, 2);
    return s;
}

}  // namespace

std::vector<HelpPicture> HelpPictures() {
    std::vector<HelpPicture> pictures = {
        {"pieces.png",
         Row({Sprite(1), Sprite(2), Sprite(3), Sprite(4), Sprite(5), Sprite(6), Sprite(7)})},
        {"sources.png", Row({Sprite(100), Sprite(101), Sprite(102), Sprite(103)})},
        {"flow.png", Row({Sprite(100), Watered(2), Watered(2, 30), Sprite(4)})},
        {"queue.png", Queue()},
        {"blast.png", Row({Sprite(4), Sprite(200), Sprite(201), Sprite(202), Sprite(6)})},
        {"basins.png", Row({Sprite(8), Sprite(9), Watered(8)})},
        {"crossing.png", Row({Sprite(3), Watered(3)})},
        {"bonus.png", Row({Sprite(10), Sprite(11)})},
        {"portals.png", Portals()},
        {"scenery.png", Row({sprites::Scenery()})},
        {"garden.png",
         Row({Planted(Watered(2), 205), Planted(Watered(2), 206), Planted(Watered(2), 207),
              Planted(Watered(4), 209), Planted(Sprite(101), 210)})},
        {"desert.png", Row({Sprite(0), Sprite(20)})},
        {"puzzle.png", Board(4, 3, {1, 5, 2, 4, 7, 12, 3, 6, 6, 2, 100, 1})},
        {"lives.png", Lives()},
        {"cells_to_go.png", CellsToGo()},
    };
    for (int n = 1; n <= 12; ++n) {
        pictures.push_back({"menu" + std::to_string(n) + ".png", sprites::MenuPicture(n)});
    }
    return pictures;
}

}  // namespace rw

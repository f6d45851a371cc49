// Reading board cells back from the game window's pixels, as a player's eye would.
#pragma once

#include <optional>

#include "art/colours.h"
#include "toolkit/surface.h"

namespace rw::test {

// The centre of a board cell, in the game window's pixels.
struct CellCentre {
    int x;
    int y;
};

// The last cell in reading order whose centre is still grass; none when the board has no grass.
inline std::optional<CellCentre> LastGrassCell(const Surface& window) {
    std::optional<CellCentre> last;
    for (int y = kBoardTopPx + kCellPx / 2; y < kBoardBottomPx; y += kCellPx)
        for (int x = kBoardLeftPx + kCellPx / 2; x < kBoardRightPx; x += kCellPx)
            if (window.Point(x, y) == kGrassGreen) last = CellCentre{x, y};
    return last;
}

// How many pixels of the cell are grass: a piece laid there leaves few.
inline int GrassLeftIn(const Surface& window, CellCentre cell) {
    int grass = 0;
    for (int y = cell.y - kCellPx / 2; y < cell.y + kCellPx / 2; ++y)
        for (int x = cell.x - kCellPx / 2; x < cell.x + kCellPx / 2; ++x)
            grass += window.Point(x, y) == kGrassGreen;
    return grass;
}

}  // namespace rw::test

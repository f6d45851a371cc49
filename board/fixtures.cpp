// PlaceFixtures: the sliding-puzzle fill, and basins, BONUS channels and scenery that the
// player cannot lay from the queue.
#include "game/frm_main.h"
#include "toolkit/basic.h"

namespace rw {

void frmMain::PlaceFixtures(int sourceLeft, int sourceTop) {
    auto R = [this] { return services_.Rnd(); };
    // An inner cell outside the source's column and row: its top-left corner.
    struct Cell {
        int left, top;
    };
    auto pickCell = [&] {
        Cell cell;
        do {
            cell.left = 125 + 50 * Int(R() * 8);
            cell.top = 80 + 50 * Int(R() * 5);
        } while (cell.left == sourceLeft || cell.top == sourceTop);
        return cell;
    };

    if (slideMode) {
        for (int top = 30; top <= 330; top += 50)
            for (int left = 75; left <= 525; left += 50)
                surface.paint(Image3(Int(R() * 7) + 1).Picture, left, top);
    }

    if (levelNumber > 0) {
        const int last = Int(levelNumber / 2.0);
        for (int n = 0; n <= last; ++n) {
            const Cell cell = pickCell();
            const int k = Int(R() * 5) + 1;
            surface.paint(k <= 4 ? Image3(k + 7).Picture : Picture2(1).Picture, cell.left,
                          cell.top);
        }
    }

    if (slideMode) {
        const Cell cell = pickCell();
        surface.paint(Image3(12).Picture, cell.left, cell.top);
    }
}

}  // namespace rw

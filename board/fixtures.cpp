// PlaceFixtures: the sliding-puzzle fill, and basins, BONUS channels and scenery that the
// player cannot lay from the queue.
#include "game/frm_main.h"
#include "toolkit/basic.h"

namespace rw {

void frmMain::PlaceFixtures() {
    auto R = [this] { return services_.Rnd(); };
    // An inner cell outside the source's column and row, left in (colX, tileIndex).
    auto pickCell = [&] {
        do {
            colX = static_cast<std::int16_t>(125 + 50 * Int(R() * 8));
            tileIndex = static_cast<std::int16_t>(80 + 50 * Int(R() * 5));
        } while (colX == flowX || tileIndex == flowY);
    };

    if (slideMode) {
        for (spreadStep = 30; spreadStep <= 330; spreadStep += 50)
            for (colX = 75; colX <= 525; colX += 50) {
                tileIndex = static_cast<std::int16_t>(Int(R() * 7) + 1);
                surface.paint(Image3(tileIndex).Picture, colX, spreadStep);
            }
    }

    if (levelNumber > 0) {
        const int last = Int(levelNumber / 2.0);
        for (spreadStep = 0; spreadStep <= last; ++spreadStep) {
            pickCell();
            const int k = Int(R() * 5) + 1;
            surface.paint(k <= 4 ? Image3(k + 7).Picture : Picture2(1).Picture, colX, tileIndex);
        }
    }

    if (slideMode) {
        pickCell();
        surface.paint(Image3(12).Picture, colX, tileIndex);
    }
}

}  // namespace rw

// The queue scroll after a move and the blast of a replaced piece, five ticks of Timer1.
#include <algorithm>
#include <cstdint>

#include "game/frm_main.h"
#include "toolkit/basic.h"

namespace rw {

void frmMain::Timer1_Timer() {
    if (paused) return;
    // A frame past the fifth (left by a scroll cut short) counts on and draws nothing.
    const std::int64_t next = std::int64_t{queueFrame} + 1;
    queueFrame = static_cast<std::int32_t>(std::min<std::int64_t>(next, INT32_MAX));
    if (next < 1 || next > 5) return;
    const int frame = static_cast<int>(next);

    // Scroll: the queue slides 10 pixels down and the incoming piece follows from above.
    Surface& queue = Picture2(3).surface;
    if (frame == 1) incomingPiece = static_cast<std::int16_t>(Int(services_.Rnd() * 7) + 1);
    queue.copyBlock(queue, 0, -10, 52, 250, 0, 0);
    queue.paint(Image3(incomingPiece).Picture, 0, -50 + 10 * frame);

    if (blastPending) {
        if (frame >= 2 && frame <= 4) surface.paint(Image3(frame + 198).Picture, clickX, clickY);
        if (frame == 2) PlayEffect("/explode.wav");
        if (frame == 5) {
            surface.copyBlock(Picture2(4).surface, 0, 0, 50, 50, clickX, clickY);
            Timer1.setInterval(20);
            blastPending = False;
        }
    }
    if (frame == 5) {
        Timer1.setEnabled(false);
        queueFrame = 0;
    }
}

}  // namespace rw

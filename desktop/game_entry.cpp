// EnterGame: the game's handler, then its pixels on screen.
#include "desktop/game_entry.h"

#include "desktop/surface_widget.h"

namespace rw::qt {

void EnterGame(const std::function<void()>& handler) {
    handler();
    ShowGameChanges();
}

void ShowGameChanges() {
    SurfaceWidget::flushAll();
}

}  // namespace rw::qt

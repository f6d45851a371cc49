// The level interlude window: loading and its closing load step.
#include "windows/frm_level.h"

#include "board/sprites.h"

namespace rw {

frmLevel::frmLevel() : Icon(sprites::ProgramIcon()) {}

void frmLevel::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void frmLevel::Form_Load() {
    // Every window ends its load the same way: its own icon becomes the pointer picture and
    // the pointer turns into the crosshair.
    MouseIcon = Icon;
    MousePointer = 2;
}

}  // namespace rw

// The level interlude window. For now it is loaded with the main window and stays hidden.
#pragma once

#include "app/toolkit/controls.h"
#include "app/toolkit/surface.h"

namespace rw {

class frmLevel : public Control {
  public:
    frmLevel();
    Property<bool> Visible{this, false};
    Property<int> MousePointer{this, 0};
    Surface Icon;
    Surface MouseIcon;

    // Loads the window without showing it; a second call does nothing.
    void Load();
    bool loaded() const { return loaded_; }

  private:
    void Form_Load();
    bool loaded_ = false;
};

}  // namespace rw

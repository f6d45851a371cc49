// The small views the browser's windows are built from: a surface on a canvas, a label, a
// button. Each watches its control and tells the page what changed.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/surface.h"

namespace rw::web {

class GameLoop;

// A surface shown on a canvas of a window. Only the part the game changed since the last
// showing is sent.
class SurfaceView {
  public:
    SurfaceView(GameLoop& loop, const Surface& surface, int window, bool alpha = false);
    ~SurfaceView();
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;

    int id() const { return id_; }
    // Place and look; a change of size sends the whole surface again.
    void place(int left, int top, bool sunken, bool visible, bool crosshair = false);
    // Sends what changed (every view is flushed by ShowChanges).
    void flush();
    // What a press and a release on the canvas do (the input's a, b, x, y).
    std::function<void(const struct Input&)> mouse;

    // Every surface view shows what changed: EnterGame ends with this.
    static void ShowChanges();

  private:
    GameLoop& loop_;
    const Surface& surface_;
    int window_;
    bool alpha_;
    int id_;
    int left_ = 0, top_ = 0, width_ = -1, height_ = -1;
    bool sunken_ = false, visible_ = true, crosshair_ = false;
    bool placed_ = false;
};

// A label of a window, drawn by the page in the game's font.
class LabelView {
  public:
    // (dx, dy): where the label's container stands in its window (a picture inside a frame).
    LabelView(GameLoop& loop, Label& label, int window, bool wrap = false, bool link = false,
              int dx = 0, int dy = 0);
    ~LabelView();
    LabelView(const LabelView&) = delete;
    LabelView& operator=(const LabelView&) = delete;
    void sync();

  private:
    Label& label_;
    int window_;
    bool wrap_, link_;
    int dx_, dy_;
    GameLoop& loop_;
    int id_;
    Subscription watch_;
};

// A command button of a window: its click runs the control's Click.
class ButtonView {
  public:
    ButtonView(GameLoop& loop, CommandButton& button, int window, bool isDefault, Font font);
    ~ButtonView();
    ButtonView(const ButtonView&) = delete;
    ButtonView& operator=(const ButtonView&) = delete;
    void sync();

  private:
    CommandButton& button_;
    int window_;
    bool default_;
    Font font_;
    GameLoop& loop_;
    int id_;
    Subscription watch_;
};

}  // namespace rw::web

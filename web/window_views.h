// The game's other windows in the page: the splash (and game-over banner), the interlude, the
// Top Ten and the About box. Each is a window of the page over the game, drawn from its form.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "scores/frm_high.h"
#include "web/page.h"
#include "web/views.h"
#include "web/web_services.h"
#include "windows/frm_about.h"
#include "windows/frm_level.h"
#include "windows/frm_splash.h"

namespace rw::web {

class GameLoop;

// What every one of these windows shares: its page window, shown and hidden as its form's
// Visible says, modal when ShowModal opened it.
class FormWindow : public WindowView {
  public:
    FormWindow(GameLoop& loop, const Form& form, page::WindowKind kind,
               std::function<void(const Input&)> handle);
    ~FormWindow() override;
    int windowId() const override { return window_; }

  protected:
    // Shows or hides the window as its form says; (left, top) negative: centred on the game.
    void syncShown(int left, int top);
    GameLoop& loop_;
    int window_;

  private:
    const Form& form_;
    bool shown_ = false;
};

// A window's face: a surface the view draws from its form (background, pictures, lines).
class Face {
  public:
    Face(GameLoop& loop, int window, bool crosshair = false);
    Surface surface;
    // A new size sends the whole face; a redraw marks what it drew.
    void show() { view_.place(0, 0, false, true, crosshair_); }
    SurfaceView& view() { return view_; }

  private:
    bool crosshair_;
    SurfaceView view_;
};

class SplashView : public FormWindow {
  public:
    SplashView(GameLoop& loop, frmSplash& form);

  private:
    void sync();
    frmSplash& form_;
    SurfaceView picture_;
    std::vector<std::unique_ptr<LabelView>> labels_;
    Subscription watch_;
};

class LevelView : public FormWindow {
  public:
    LevelView(GameLoop& loop, frmLevel& form);

  private:
    void sync();
    void drawFrame();
    void birdMoved();
    frmLevel& form_;
    Face face_;
    Rect bird_;  // where the bird was drawn, in the picture's pixels
    std::vector<std::unique_ptr<LabelView>> labels_;
    Subscription watch_;
    Subscription birdWatch_;
};

class HighView : public FormWindow {
  public:
    HighView(GameLoop& loop, frmHigh& form);

  private:
    void sync();
    frmHigh& form_;
    Face face_;
    std::vector<std::unique_ptr<LabelView>> labels_;
    std::unique_ptr<ButtonView> button_;
    Subscription watch_;
    Subscription buttonWatch_;
};

class AboutView : public FormWindow {
  public:
    AboutView(GameLoop& loop, frmAbout& form);

  private:
    void sync();
    frmAbout& form_;
    Face face_;
    std::vector<std::unique_ptr<LabelView>> labels_;
    std::vector<std::unique_ptr<ButtonView>> buttons_;
    Subscription watch_;
};

}  // namespace rw::web

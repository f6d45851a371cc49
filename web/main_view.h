// The game window in the page: the menu bar over the drawing surface, its pictures, labels and
// the ">>>" button, all bound to frmMain.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/frm_main.h"
#include "web/views.h"
#include "web/web_services.h"

namespace rw::web {

class GameLoop;

class MainView : public WindowView {
  public:
    MainView(frmMain& form, GameLoop& loop, WebServices& services);
    int windowId() const override { return window_; }

    // Items the page adds to a menu of the game, after the game's own (Auto Pause).
    void addPageItem(MenuItem& menu, MenuItem& item);
    // The page's number of a menu or item; 0 for one it does not show.
    int menuId(const MenuItem& item) const;

  private:
    void syncForm();
    void syncPicture(int index);
    void bindMenu(MenuItem& item, int parent, int position);

    frmMain& form_;
    GameLoop& loop_;
    int window_;
    bool shown_ = false;
    std::unique_ptr<SurfaceView> board_;
    std::map<int, std::unique_ptr<SurfaceView>> pictures_;
    std::vector<std::unique_ptr<LabelView>> labels_;
    std::unique_ptr<ButtonView> button_;
    std::map<const MenuItem*, int> menuIds_;
    std::map<const MenuItem*, int> pageItems_;  // how many page items each menu has
    Subscription formWatch_;
    std::vector<Subscription> watches_;
};

}  // namespace rw::web

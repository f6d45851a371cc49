// MainView: binds frmMain's surface, pictures, labels, button and menus to the page.
#include "web/main_view.h"

#include "art/colours.h"
#include "art/sprites.h"
#include "web/game_loop.h"
#include "web/page.h"

namespace rw::web {

namespace {
constexpr int kPictureCount = 4;  // Picture2(0..3) are shown; (4) is a holding surface
constexpr int kMenuPictures = 12;
// The button's caption, at the size a desktop gives buttons.
constexpr Font kButtonFont{90, false};
}  // namespace

MainView::MainView(frmMain& form, GameLoop& loop, WebServices& services)
    : form_(form), loop_(loop), window_(loop.listenWindow([](const Input&) {})) {
    page::MakeWindow(window_, page::kGameWindow, form_.Caption, kFormWidthPx, kFormHeightPx);

    board_ = std::make_unique<SurfaceView>(loop_, form_.surface, window_);
    board_->place(0, 0, false, true);
    board_->mouse = [this](const Input& input) {
        // Fractional positions: the game itself decides what lies between two cells.
        if (input.kind == page::kMouseDown)
            form_.Form_MouseDown(input.a, input.b, input.x, input.y);
    };
    page::SetBoard(board_->id(), kBoardLeftPx, kBoardTopPx, kCellPx, kColumns, kRows);

    for (int i = 0; i < kPictureCount; ++i) {
        if (!form_.Picture2.contains(i)) continue;
        pictures_[i] = std::make_unique<SurfaceView>(loop_, form_.Picture2(i).surface, window_);
        watches_.push_back(form_.Picture2(i).watch([this, i] { syncPicture(i); }));
        syncPicture(i);
    }
    if (auto it = pictures_.find(1); it != pictures_.end()) {
        it->second->mouse = [this](const Input& input) {
            if (input.kind == page::kMouseDown) {
                form_.Picture2_MouseDown(1, input.a, input.b, input.x, input.y);
            } else if (input.kind == page::kMouseUp) {
                form_.Picture2_MouseUp(1, input.a, input.b, input.x, input.y);
            }
        };
    }
    // The labels stand on the top bar, placed relative to the window as the bar is at 0, 0.
    for (auto& [index, label] : form_.Label1)
        labels_.push_back(std::make_unique<LabelView>(loop_, label, window_));
    button_ = std::make_unique<ButtonView>(loop_, form_.Command1, window_, false, kButtonFont);

    for (int n = 1; n <= kMenuPictures; ++n) page::SetMenuPicture(n, sprites::MenuPicture(n));
    int position = 0;
    for (MenuItem* top : form_.menuBar) bindMenu(*top, 0, position++);

    services.menuFor = [this](const MenuItem& item) { return menuId(item); };
    formWatch_ = form_.watch([this] { syncForm(); });
    syncForm();
}

void MainView::syncForm() {
    page::SetPageTitle(form_.Caption);
    page::SetWindowTitle(window_, form_.Caption);
    // The crosshair over the board, as the form's pointer says.
    board_->place(0, 0, false, true, form_.MousePointer == 2);
    if (form_.Visible != shown_) {
        shown_ = form_.Visible;
        SurfaceView::ShowChanges();
        // The page centres the game window in its view and reports where it stands.
        page::ShowWindow(window_, shown_, -1, -1, false);
    }
}

void MainView::syncPicture(int index) {
    const PictureBox& box = form_.Picture2(index);
    pictures_[index]->place(box.Left, box.Top, box.BorderStyle != 0, box.Visible);
}

void MainView::bindMenu(MenuItem& item, int parent, int position) {
    const int id = loop_.listen(window_, [&item](const Input&) {
        if (item.Enabled && item.Click) item.Click();
    });
    menuIds_[&item] = id;
    auto sync = [&item, id, parent, position] { page::ShowMenuItem(id, parent, position, item); };
    watches_.push_back(item.watch(sync));
    sync();
    int child = 0;
    for (MenuItem* sub : item.items) bindMenu(*sub, id, child++);
}

void MainView::addPageItem(MenuItem& menu, MenuItem& item) {
    const int parent = menuId(menu);
    if (!parent) return;
    const int position = static_cast<int>(menu.items.size()) + pageItems_[&menu]++;
    bindMenu(item, parent, position);
}

int MainView::menuId(const MenuItem& item) const {
    auto it = menuIds_.find(&item);
    return it == menuIds_.end() ? 0 : it->second;
}

}  // namespace rw::web

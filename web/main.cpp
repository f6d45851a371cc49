// The browser's entry: the game built as the desktop builds it, then one loop that owns all of
// it. The page only queues input; every handler of the game runs from this loop.
#include <memory>

#include "game/auto_pause.h"
#include "game/module1.h"
#include "web/browser_files.h"
#include "web/game_entry.h"
#include "web/game_loop.h"
#include "web/main_view.h"
#include "web/page.h"
#include "web/views.h"
#include "web/web_services.h"
#include "web/window_views.h"

namespace {

using namespace rw::web;

// Where the page keeps the Auto Pause choice: beside the game's settings file, never in it.
constexpr const char* kAutoPauseEntry = "rillowen.autoPause";

// The game's windows besides the splash, made once the splash is on screen.
struct GameWindows {
    GameWindows(rw::Module1& module, GameLoop& loop, WebServices& services)
        : main(module.main, loop, services),
          level(loop, module.level),
          high(loop, module.high),
          about(loop, module.main.aboutBox()) {
        services.registerWindow(module.level, level);
        services.registerWindow(module.high, high);
        services.registerWindow(module.main.aboutBox(), about);
    }
    MainView main;
    LevelView level;
    HighView high;
    AboutView about;
};

// What the page itself tells the game: the player went away or came back, the page is
// closing, the game window moved. Auto Pause is the page's own option, as on the desktop.
class PageEvents {
  public:
    PageEvents(rw::frmMain& form, GameLoop& loop) : form_(form) {
        std::string stored;
        autoPause.Checked =
            page::ReadStoredFile(kAutoPauseEntry, stored) != page::Stored::Present || stored != "0";
        autoPause.Click = [this] {
            autoPause.Checked = !autoPause.Checked;
            page::StoreFile(kAutoPauseEntry, autoPause.Checked ? "1" : "0");
        };
        page::SetPageListener(loop.listen(-1, [this](const Input& input) { handle(input); }));
    }

    rw::MenuItem bar{"-"};
    rw::MenuItem autoPause{"&Auto Pause"};

  private:
    void handle(const Input& input) {
        switch (input.kind) {
            case page::kPlaced:
                form_.Left = static_cast<int>(input.x);
                form_.Top = static_cast<int>(input.y);
                form_.Width = input.a;
                form_.Height = input.b;
                break;
            case page::kAway:
                if (!autoPause.Checked || holding_) break;
                // Out of sight a box would wait unseen: the level is held, and its pause box
                // shows when the page is back. Merely without the focus, the box shows now.
                if (input.a) {
                    holding_ = rw::HoldWhileAway(form_);
                } else {
                    rw::AutoPause(form_);
                }
                break;
            case page::kBack:
                if (!holding_) break;
                holding_ = false;
                rw::ShowHeldPause(form_);
                break;
            case page::kPageEnds:
                // Only once the window has read its settings is there anything to save.
                if (form_.Loaded()) form_.Unload();
                break;
            default:
                break;
        }
    }

    rw::frmMain& form_;
    bool holding_ = false;
};

}  // namespace

int main() {
    PageClock clock(page::Now);
    GameLoop loop(clock, page::Wait, SurfaceView::ShowChanges);
    BindLoop(loop);
    WebServices services(loop);
    BrowserFiles files;
    rw::Module1 module(services, clock, files);

    // Only the splash is made before the first frame; the other windows are made once it is on
    // screen, before the main window loads, so they still see every change of its set-up.
    SplashView splash(loop, module.splash);
    services.registerWindow(module.splash, splash);
    std::unique_ptr<GameWindows> windows;
    PageEvents events(module.main, loop);

    EnterGame([&] {
        module.SubMain([&] {
            windows = std::make_unique<GameWindows>(module, loop, services);
            windows->main.addPageItem(module.main.mnuOptions, events.bar);
            windows->main.addPageItem(module.main.mnuOptions, events.autoPause);
        });
    });
    loop.runUntil([] { return false; });
    return 0;
}

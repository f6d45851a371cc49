// EnterGame, and the page's one way in: input is queued, never run from the page's callback.
#include "web/game_entry.h"

#include <emscripten.h>

#include "web/game_loop.h"

namespace rw::web {

namespace {
GameLoop* theLoop = nullptr;
}  // namespace

void BindLoop(GameLoop& loop) {
    theLoop = &loop;
}

void EnterGame(const std::function<void()>& handler) {
    theLoop->enterGame(handler);
}

}  // namespace rw::web

// Called by the page for each piece of input; the loop runs it when it next has its turn.
extern "C" EMSCRIPTEN_KEEPALIVE void rw_input(int target, int kind, int a, int b, double x,
                                              double y, const char* text) {
    if (!rw::web::theLoop) return;
    rw::web::theLoop->queue({target, kind, a, b, x, y, text ? text : ""});
}

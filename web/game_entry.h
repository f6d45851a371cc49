// The one way the browser enters the game, as on the desktop: every click, key, menu command,
// tick and page event runs its game handler through EnterGame, which then sends what the
// handler drew to the page.
#pragma once

#include <functional>

namespace rw::web {

class GameLoop;

// The loop that owns the game; the page's input is queued to it.
void BindLoop(GameLoop& loop);

// Runs a game handler, then shows what it drew.
void EnterGame(const std::function<void()>& handler);

}  // namespace rw::web

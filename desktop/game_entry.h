// The one way the desktop enters the game. Every menu command, click, key, tick and window
// event runs its game handler through EnterGame, which then sends the pixels the handler
// changed to the screen: a handler that draws can never leave its pixels unshown.
#pragma once

#include <functional>

namespace rw::qt {

// Runs a game handler, then shows what it drew.
void EnterGame(const std::function<void()>& handler);

// Shows what the game has drawn so far. EnterGame ends with it; a handler that opens a modal
// box or lets events run needs it before that, so the box stands over the current picture.
void ShowGameChanges();

}  // namespace rw::qt

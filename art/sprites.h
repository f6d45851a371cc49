// The game's artwork, drawn by code: every cell sprite keeps the pixel contract the rules read.
#pragma once

#include <future>
#include <vector>

#include "toolkit/surface.h"

namespace rw::sprites {

// The indices of the picture-holder set Image3 that hold a picture.
const std::vector<int>& Image3Indices();
// The picture of Image3(index): cell sprites are 50 x 50, plants 32 x 32 with a transparent
// background, the status icon 14 x 14.
Surface Image3Picture(int index);
// The scenery picture of the new-game button, also laid on the board as a fixture: 50 x 50.
Surface Scenery();
// The pictures of the menu image list, 1 to 12, each 13 x 13.
Surface MenuPicture(int number);
// The title artwork of the splash window, 407 x 307.
Surface SplashPicture();
// Starts drawing the title artwork on another thread; the next SplashPicture takes that
// drawing instead of making its own. The program calls it first thing, so the picture is ready
// by the time its window is made: about 1 ms of drawing (BM_SplashPicture, 0.9 ms of CPU) kept
// off the path to the first frame, where the toolkit's own start-up takes far longer. A build
// without threads draws it when it is first taken.
void PrepareSplashPicture();
// The drawing PrepareSplashPicture started, for showing it before the program's windows exist;
// not valid when none was started or SplashPicture has taken it.
std::shared_future<Surface> PreparedSplashPicture();
// The program's icon, 32 x 32 with a transparent background.
Surface ProgramIcon();

}  // namespace rw::sprites

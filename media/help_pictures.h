// The pictures of the help pages, composed from the game's own sprites.
#pragma once

#include <string>
#include <vector>

#include "toolkit/surface.h"

namespace rw {

struct HelpPicture {
    std::string file;  // PNG file name within the help folder
    Surface picture;   // pixels with their alpha: transparent where the sprite is
};

std::vector<HelpPicture> HelpPictures();

}  // namespace rw

// The program's emblem at any size: the same drawing as the 32-pixel window icon, described on
// a 32-unit grid so that larger icons get sharp edges instead of magnified pixels.
#pragma once

#include <string>

#include "toolkit/surface.h"

namespace rw::sprites {

// The emblem `sizePx` pixels square, transparent around it. Up to 32 pixels every pixel is
// either fully opaque or fully transparent (at 32 it is the window icon pixel for pixel);
// larger sizes smooth the drop's round edge with partial transparency (alpha byte of the buffer).
Surface Emblem(int sizePx);

// The same emblem as a scalable picture (SVG text).
std::string EmblemSvg();

}  // namespace rw::sprites

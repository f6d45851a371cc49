// The artwork of the interlude window, drawn by code: the landscape with its painted words and
// the frames of the bird.
#pragma once

#include "toolkit/surface.h"

namespace rw::art {

// The landscape, 400 x 300: mountains, a rising sun, trees and a river, with "Click to begin
// Level" in an arc across its upper half and "Password" in its lower half, in raised letters.
Surface InterludePicture();

// One frame of the white bird, 32 x 32 with a transparent background: wings up (0), level (1)
// or down (2), facing left or right.
Surface BirdFrame(int wing, bool facingRight);

}  // namespace rw::art

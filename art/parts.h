// The pictures of each subject, drawn in the file of that subject; the picture index in
// sprites.cpp hands them out by number.
#pragma once

#include "art/draw_kit.h"

namespace rw::sprites {

// The open sides of a channel piece.
enum Side : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// Pieces and fixtures (pieces.cpp).
Surface channelPiece(unsigned open);
Surface bonusPiece(bool vertical);
Surface basinPiece(bool horizontal);
Surface sourcePiece(unsigned outlet);
Surface grassCell();
Surface redSquare();
Surface statusIcon();
Surface scenery();

// Desert and blast (desert.cpp).
Surface desertCell();
Surface blastFrame(int frame);

// The garden's plants (plants.cpp).
struct Petals {
    Rgb light, main, dark;
};
Surface sprout();
Surface youngPlant();
Surface tulip(const Petals& p);
Surface roundFlower();

// Menu pictures and the program icon (menu_pictures.cpp).
Surface menuPicture(int number);
Surface programIcon();

// The splash window's title artwork (title.cpp).
Surface splash();

}  // namespace rw::sprites

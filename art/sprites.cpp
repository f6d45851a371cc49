// The game's artwork, drawn by code: every picture by its number, the menu pictures, the icon
// and the splash picture.
#include "art/sprites.h"

#include <future>

#include "art/parts.h"

namespace rw::sprites {

const std::vector<int>& Image3Indices() {
    static const std::vector<int> indices{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                                          10,  11,  12,  20,  100, 101, 102, 103, 200, 201,
                                          202, 205, 206, 207, 208, 209, 210, 300};
    return indices;
}

Surface Image3Picture(int index) {
    switch (index) {
        case 0:
            return grassCell();
        case 1:
            return channelPiece(kTop | kBottom);
        case 2:
            return channelPiece(kLeft | kRight);
        case 3:
            return channelPiece(kLeft | kRight | kTop | kBottom);
        case 4:
            return channelPiece(kLeft | kBottom);
        case 5:
            return channelPiece(kRight | kBottom);
        case 6:
            return channelPiece(kTop | kRight);
        case 7:
            return channelPiece(kLeft | kTop);
        case 8:
            return basinPiece(true);
        case 9:
            return basinPiece(false);
        case 10:
            return bonusPiece(true);
        case 11:
            return bonusPiece(false);
        case 12:
            return redSquare();
        case 20:
            return desertCell();
        case 100:
            return sourcePiece(kRight);
        case 101:
            return sourcePiece(kLeft);
        case 102:
            return sourcePiece(kBottom);
        case 103:
            return sourcePiece(kTop);
        case 200:
        case 201:
        case 202:
            return blastFrame(index - 200);
        case 205:
            return sprout();
        case 206:
            return youngPlant();
        case 207:
            return roundFlower();
        case 208:
            return tulip({RGB(255, 255, 160), RGB(255, 232, 0), RGB(200, 150, 0)});
        case 209:
            return tulip({RGB(255, 150, 255), RGB(240, 0, 220), RGB(150, 0, 140)});
        // A cyan a shade off the portal colour: the icons never carry a colour the flow reads.
        case 210:
            return tulip({RGB(180, 255, 255), RGB(0, 228, 232), RGB(0, 140, 160)});
        case 300:
            return statusIcon();
        default:
            return Surface();
    }
}

Surface Scenery() {
    return scenery();
}

Surface MenuPicture(int number) {
    return menuPicture(number);
}

namespace {
// A WebAssembly build without threads cannot draw beside the start-up: there the picture is
// drawn where it is first taken, which is what a build with threads saves the first frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kSplashDrawing = std::launch::deferred;
#else
constexpr std::launch kSplashDrawing = std::launch::async;
#endif

std::shared_future<Surface>& preparedSplash() {
    static std::shared_future<Surface> picture;
    return picture;
}
}  // namespace

void PrepareSplashPicture() {
    if (!preparedSplash().valid()) preparedSplash() = std::async(kSplashDrawing, splash).share();
}

std::shared_future<Surface> PreparedSplashPicture() {
    return preparedSplash();
}

Surface SplashPicture() {
    // Taken once: later calls draw a picture of their own.
    if (!preparedSplash().valid()) return splash();
    Surface picture = preparedSplash().get();
    preparedSplash() = {};
    return picture;
}

Surface ProgramIcon() {
    return programIcon();
}

}  // namespace rw::sprites

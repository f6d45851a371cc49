// The pictures of the menus and the program's own icon.
#include "art/parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

#include "art/draw_kit.h"

namespace rw::sprites {

namespace {

// Menu pictures --------------------------------------------------------------------------------

constexpr int kMenuPx = 13;

// Small pictures drawn as maps of characters; '.' is left as it is.
struct Ink {
    char key;
    Rgb colour;
};

// Walks every cell of the 13 x 13 grid and tests each palette entry in turn, so a character not in
// the palette, such as '.', leaves the pixel as it is; a row shorter than 13 stops early, and if
// two entries share a key the later one paints last.
void drawMap(Surface& s, const std::array<std::string_view, kMenuPx>& rows,
             std::initializer_list<Ink> palette) {
    for (int y = 0; y < kMenuPx; ++y)
        for (int x = 0; x < kMenuPx && x < static_cast<int>(rows[y].size()); ++x)
            for (const Ink& ink : palette)
                if (rows[y][x] == ink.key) s.PSet(x, y, ink.colour);
}

// With waves false the 'B' pixels are painted kWhite, the same as the white background menuPicture
// starts from, so the sound waves vanish and only the speaker remains.
void speaker(Surface& s, bool waves) {
    drawMap(s,
            {".............", "......K......", ".....KK......", "....KYK....B.", "KKKKYYK.B...B",
             "KYYYYYK..B..B", "KYYYYYK..B..B", "KYYYYyK..B..B", "KyyyyyK..B..B", "KKKKyyK.B...B",
             "....KyK....B.", ".....KK......", "......K......"},
            {{'K', RGB(0, 0, 0)},
             {'Y', RGB(255, 255, 0)},
             {'y', RGB(200, 168, 0)},
             {'B', waves ? RGB(0, 0, 160) : kWhite}});
}

}  // namespace

// Numbers outside 1 to 12 give a default Surface; any other number starts from a white 13 x 13
// surface, which case 7 returns untouched.
Surface menuPicture(int number) {
    if (number < 1 || number > 12) return Surface();
    Surface s(kMenuPx, kMenuPx, kWhite);
    switch (number) {
        case 1: {  // pause: two bars
            constexpr Rgb kBar = RGB(0, 0, 128), kBarLight = RGB(64, 96, 224);
            // Two bars three pixels wide, at columns 3 to 5 and 7 to 9, each with a lighter line
            // down its left edge.
            for (int x0 : {3, 7}) {
                s.fillBox(x0, 2, x0 + 2, 10, kBar);
                s.line(x0, 2, x0, 10, kBarLight);
            }
            break;
        }
        case 2: {  // top scores: a golden cup
            constexpr Rgb kGold = RGB(255, 200, 0), kGoldDark = RGB(176, 120, 0),
                          kGoldLight = RGB(255, 248, 160);
            for (int y = 1; y <= 6; ++y) {
                // The bowl keeps half-width 4 for rows 1 to 4, then narrows to 3 on row 5 and 2 on
                // row 6 (columns 4 to 8), with its rightmost pixel on each row shaded dark.
                int half = y <= 4 ? 4 : 4 - (y - 4);
                s.fillBox(6 - half, y, 6 + half, y, kGold);
                s.PSet(6 + half, y, kGoldDark);
            }
            s.line(3, 2, 3, 4, kGoldLight);
            // Three-pixel brackets at columns 0 to 1 and 11 to 12 make the cup's handles, beside
            // rows 2 to 4.
            s.PSet(1, 2, kGoldDark);
            s.PSet(0, 3, kGoldDark);
            s.PSet(1, 4, kGoldDark);
            s.PSet(11, 2, kGoldDark);
            s.PSet(12, 3, kGoldDark);
            s.PSet(11, 4, kGoldDark);
            s.line(6, 7, 6, 8, kGoldDark);
            s.fillBox(4, 9, 8, 9, kGold);
            s.fillBox(3, 10, 9, 11, kGoldDark);
            s.line(4, 10, 8, 10, kGold);
            break;
        }
        case 3: {  // quit: an open door with light falling out
            constexpr Rgb kFrame = RGB(96, 48, 16), kDoor = RGB(176, 104, 40),
                          kDoorDark = RGB(128, 72, 24);
            s.fillBox(2, 1, 9, 12, kFrame);
            s.fillBox(3, 2, 8, 12, RGB(255, 240, 160));  // the bright doorway
            for (int x = 3; x <= 6; ++x) {
                // Each door column starts one row lower and ends half a row higher as x grows:
                // column 3 covers rows 2 to 12, column 6 rows 5 to 11, so the open door narrows in
                // perspective.
                int top = 2 + (x - 3), bottom = 12 - (x - 3) / 2;
                s.fillBox(x, top, x, bottom, x == 6 ? kDoorDark : kDoor);
            }
            s.PSet(5, 7, RGB(255, 220, 0));
            // The grey floor line is drawn last and covers the bottom row of the frame, doorway
            // and door.
            s.line(0, 12, 12, 12, RGB(96, 96, 96));
            break;
        }
        case 4:
            speaker(s, true);
            break;
        case 5:
            speaker(s, false);
            break;
        case 6: {  // a musical note
            constexpr Rgb kInk = kChannelBlack;
            s.fillBox(2, 9, 5, 10, kInk);
            s.fillBox(3, 8, 5, 11, kInk);
            s.PSet(2, 11, kWhite);
            s.line(6, 1, 6, 10, kInk);
            s.line(7, 1, 9, 3, kInk);
            s.line(7, 2, 10, 5, kInk);
            s.PSet(10, 6, kInk);
            break;
        }
        case 7:
            break;  // empty: the music is off
        case 8: {   // reset: a circular arrow turning clockwise
            constexpr Rgb kArrow = RGB(0, 128, 0), kArrowLight = RGB(64, 200, 64);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    // The centre (6, 6.5) lies between rows; with y growing downwards, negative
                    // angles are above the centre, and the excluded band from -100 to -20 degrees
                    // opens the ring at the upper right, e.g. pixel (9, 3) has angle about -49 and
                    // stays white.
                    double dx = x - 6.0, dy = y - 6.5;
                    double r = std::sqrt(dx * dx + dy * dy);
                    double angle = std::atan2(dy, dx) * 180.0 / kPi;
                    if (r >= 3.2 && r <= 5.3 && !(angle > -100 && angle < -20))
                        s.PSet(x, y, r < 4.2 ? kArrowLight : kArrow);
                }
            // Three columns of 5, 3 and 1 pixels form a head pointing right at the start of the
            // gap, giving the clockwise direction.
            s.line(6, 0, 6, 4, kArrow);
            s.line(7, 1, 7, 3, kArrow);
            s.PSet(8, 2, kArrow);
            break;
        }
        case 9: {  // web: a globe
            constexpr Rgb kSea = RGB(32, 96, 224), kLand = RGB(32, 176, 48),
                          kGrid = RGB(160, 208, 255);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    // Only pixels within 5.8 of (6, 6) are painted; the outer band beyond 5.3 is
                    // dark blue whatever land or equator the inner tests chose.
                    double d = std::hypot(x - 6.0, y - 6.0);
                    if (d > 5.8) continue;
                    Rgb c = kSea;
                    // Three rectangular areas, two of them cut by a diagonal, make the land
                    // masses.
                    bool land = (x >= 2 && x <= 5 && y >= 2 && y <= 6 && x + y <= 9) ||
                                (x >= 7 && x <= 10 && y >= 6 && y <= 10 && x - y >= -2) ||
                                (x >= 7 && x <= 9 && y == 2);
                    if (land) c = kLand;
                    if (y == 6 && !land) c = kGrid;  // the equator, over the sea only
                    if (d > 5.3) c = RGB(0, 48, 144);
                    s.PSet(x, y, c);
                }
            s.PSet(4, 3, kWhite);
            break;
        }
        case 10: {  // help: a closed book with a question mark
            constexpr Rgb kCover = RGB(0, 64, 160), kSpine = RGB(0, 32, 96),
                          kPages = RGB(240, 232, 200);
            s.fillBox(2, 1, 10, 11, kCover);
            // The spine is painted over the cover's two left columns, and the page edge then
            // overlaps the cover along the bottom and right.
            s.fillBox(2, 1, 3, 11, kSpine);
            s.fillBox(4, 11, 11, 12, kPages);
            s.line(11, 2, 11, 11, kPages);
            constexpr Rgb kMark = RGB(255, 255, 0);
            s.line(5, 3, 8, 3, kMark);
            s.PSet(9, 4, kMark);
            s.PSet(9, 5, kMark);
            s.line(8, 6, 7, 6, kMark);
            s.PSet(7, 7, kMark);
            // Row 8 is left out between (7, 7) and (7, 9), so the dot stands apart from the curve
            // of the question mark.
            s.PSet(7, 9, kMark);
            s.PSet(5, 4, kMark);
            break;
        }
        case 11: {  // search: a magnifying glass
            constexpr Rgb kRim = RGB(64, 64, 64), kGlass = RGB(176, 224, 255),
                          kHandle = RGB(128, 64, 16);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double d = std::hypot(x - 5.0, y - 5.0);
                    // The lens is centred at (5, 5): glass up to distance 3.0, then a rim up to
                    // 4.4.
                    if (d <= 3.0)
                        s.PSet(x, y, kGlass);
                    else if (d <= 4.4)
                        s.PSet(x, y, kRim);
                }
            s.PSet(4, 3, kWhite);
            s.PSet(3, 4, kWhite);
            // Four overlapping 2 x 2 boxes stepping one pixel diagonally from (8, 8) to (12, 12)
            // make a thick handle.
            for (int i = 0; i < 4; ++i) {
                s.fillBox(8 + i, 8 + i, 9 + i, 9 + i, kHandle);
            }
            break;
        }
        case 12: {  // new game and about: a drop of water
            constexpr Rgb kDark = RGB(0, 0, 160), kLight = RGB(128, 176, 255);
            for (int y = 0; y < kMenuPx; ++y)
                for (int x = 0; x < kMenuPx; ++x) {
                    double dx = x - 6.0, dy = y - 8.0;
                    // Below row 8 the drop is a circle of radius 4; above it the half-width
                    // shrinks linearly to nothing at dy -7.5, e.g. at row 4 (dy -4) it is about
                    // 1.87, covering columns 5 to 7.
                    bool inside = dy >= 0 ? dx * dx + dy * dy < 16.0
                                          : std::abs(dx) <= 4.0 * (1.0 + dy / 7.5) && dy > -7.5;
                    if (!inside) continue;
                    Rgb c = kWaterBlue;
                    // Pixels towards the lower right, where dx + dy exceeds 3, are shaded dark.
                    if (dx + dy > 3.0) c = kDark;
                    s.PSet(x, y, c);
                }
            s.line(4, 7, 4, 9, kLight);
            s.PSet(5, 10, kLight);
            break;
        }
        default:
            break;
    }
    return s;
}

// Program icon -------------------------------------------------------------------------------

// The emblem: a raised tile with a water-filled bend, the game's own piece in small.
Surface programIcon() {
    // A 26 x 26 tile gets a two-pixel bevel first; the bend is then painted over it, so the bend
    // also covers the bevel where it reaches the tile's left and bottom edges.
    Surface s = transparentIcon(kIconPx);
    Surface tile(26, 26, kFace);
    bevel(tile, kBevelWhite, kBevelGrey, 2);
    // A bend from the left edge down to the bottom edge, full of water, between red walls.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
            // Water is tested before the walls, so each wall shows only as a three-pixel strip
            // beside the water: the horizontal arm fills rows 10 to 15 up to column 15, the
            // vertical one columns 10 to 15 from row 10 down.
            bool black = (x <= 15 && y >= 10 && y <= 15) || (x >= 10 && x <= 15 && y >= 10);
            bool wall = (x <= 18 && y >= 8 && y <= 17) || (x >= 8 && x <= 17 && y >= 8);
            if (black)
                tile.PSet(x, y, kWaterBlue);
            else if (wall)
                tile.PSet(x, y, kWallRed);
        }
    // Light pixels at columns 1, 5, 9 and 13 of row 12 mark ripples on the water.
    for (int x = 1; x <= 13; x += 4) tile.PSet(x, 12, RGB(128, 176, 255));
    s.paint(tile, 4, 5);
    // A drop falling into the bend.
    for (int y = 0; y < 12; ++y)
        for (int x = 18; x < 30; ++x) {
            // The drop is centred at (24, 7): a circle of radius squared 12 below, tapering to a
            // point at row 0 above; the loops bound it to columns 18 to 29 and rows 0 to 11.
            double dx = x - 24.0, dy = y - 7.0;
            bool inside = dy >= 0 ? dx * dx + dy * dy <= 12.0
                                  : std::abs(dx) <= 3.5 * (1.0 + dy / 7.0) && dy > -7.0;
            if (inside) s.PSet(x, y, dx + dy > 2.5 ? RGB(0, 0, 160) : kWaterBlue);
        }
    s.PSet(22, 6, RGB(160, 200, 255));
    s.PSet(22, 7, RGB(160, 200, 255));
    return s;
}

}  // namespace rw::sprites

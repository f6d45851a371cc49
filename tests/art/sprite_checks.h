// What the sprite tests share: the colour vocabulary check and the table of pieces with their
// open sides.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "art/colours.h"

namespace rw::sprite_checks {

inline constexpr Rgb kDesertGrey = RGB(189, 189, 189);

inline std::string hex(Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFFu);
    return buf;
}

inline bool isVocabulary(Rgb c) {
    return c == kWaterBlue || c == kChannelBlack || c == kWallRed || c == kBevelWhite ||
           c == kBevelGrey || c == kGrassGreen || c == kPortalCyan;
}

// Open sides of a piece.
enum Side : unsigned { kL = 1, kR = 2, kT = 4, kB = 8 };

struct Piece {
    int index;
    unsigned open;
};

inline const std::vector<Piece> kChannels{{1, kT | kB}, {2, kL | kR},  {3, kL | kR | kT | kB},
                                          {4, kL | kB}, {5, kR | kB},  {6, kT | kR},
                                          {7, kL | kT}, {10, kT | kB}, {11, kL | kR}};
inline const std::vector<Piece> kBasins{{8, kL | kR}, {9, kT | kB}};
inline const std::vector<Piece> kSources{{100, kR}, {101, kL}, {102, kB}, {103, kT}};

inline unsigned openSides(int index) {
    for (const auto* table : {&kChannels, &kBasins, &kSources})
        for (const Piece& p : *table)
            if (p.index == index) return p.open;
    return 0;
}

// The span across an open side that its channel (or basin opening) takes at the cell's edge.
inline bool inOpening(int index, unsigned side, int across) {
    if (!(openSides(index) & side)) return false;
    if (index == 8 || index == 9) return across >= 16 && across <= 33;
    return across >= 17 && across <= 32;
}

// Sizes --------------------------------------------------------------------------------------

}  // namespace rw::sprite_checks

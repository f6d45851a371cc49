// Facts of the level table shared by level start and level choice.
#pragma once

#include <string>

namespace rw {

// Level 0 (Bonus Practice) and the bonus giving levels are sliding-tile puzzles.
inline bool IsBonusLevel(int level) {
    switch (level) {
        case 0:
        case 4:
        case 8:
        case 12:
        case 16:
        case 19:
        case 22:
        case 25:
        case 28:
        case 31:
        case 34:
        case 37:
            return true;
        default:
            return false;
    }
}

// The password line that opens a checkpoint level from the level-choice menu; empty for the
// levels that need none.
std::string LevelPassword(int level);

}  // namespace rw

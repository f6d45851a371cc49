// What a message box's style code asks for: its buttons in order with the answers the game
// tests, the one the box starts on, the answer of a box closed without a button, and its icon.
// Every front end draws its boxes from this one rule.
#pragma once

#include <cstdint>
#include <vector>

namespace rw::mb {

enum class Button : std::uint8_t { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct Choice {
    Button button;
    int answer;
};

struct BoxLayout {
    std::vector<Choice> choices;
    int defaultIndex = 0;
    // The answer of a box closed by Escape or its close box, when no button takes Escape.
    int escapeAnswer = 0;
    // 0, or one of the icon codes (Critical, Question, Exclamation, Information).
    int icon = 0;
    // A box with only OK says "press any key": any key closes it.
    bool anyKeyCloses() const { return choices.size() == 1; }
};

BoxLayout LayoutOfStyle(int style);

}  // namespace rw::mb

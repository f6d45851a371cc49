#include "toolkit/message_box.h"

#include <cstddef>

#include "toolkit/services.h"

namespace rw::mb {

BoxLayout LayoutOfStyle(int style) {
    BoxLayout box;
    const int buttons = style & 0x7;
    switch (buttons) {
        case 1:
            box.choices = {{Button::Ok, 1}, {Button::Cancel, 2}};
            break;
        case 2:
            box.choices = {{Button::Abort, 3}, {Button::Retry, 4}, {Button::Ignore, 5}};
            break;
        case 3:
            box.choices = {{Button::Yes, AnswerYes}, {Button::No, AnswerNo}, {Button::Cancel, 2}};
            break;
        case YesNo:
            box.choices = {{Button::Yes, AnswerYes}, {Button::No, AnswerNo}};
            break;
        case 5:
            box.choices = {{Button::Retry, 4}, {Button::Cancel, 2}};
            break;
        default:
            box.choices = {{Button::Ok, AnswerOK}};
            break;
    }
    const std::size_t preferred = static_cast<std::size_t>((style & 0x300) >> 8);
    box.defaultIndex = preferred < box.choices.size() ? static_cast<int>(preferred) : 0;
    // A question dismissed without an answer is answered No, never taken for a Yes that quits
    // the game or clears the scores; a box with Cancel is cancelled; a lone OK is OK.
    if (buttons == YesNo) {
        box.escapeAnswer = AnswerNo;
    } else {
        box.escapeAnswer = box.choices.size() == 1 ? box.choices[0].answer : 2;
    }
    const int icon = style & 0x70;
    const bool known =
        icon == Critical || icon == Question || icon == Exclamation || icon == Information;
    box.icon = known ? icon : 0;
    return box;
}

}  // namespace rw::mb

// The message box every front end draws for a style code: buttons and answers in order, the
// button it starts on, the answer when closed without a button, and the icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/message_box.h"
#include "toolkit/services.h"

namespace rw {
namespace {

using mb::Button;

// One expected layout: the buttons with their answers in order, the index of the button the box
// starts on, the answer when the box is closed without a button, and the icon code.
struct StyleCase {
    const char* name;
    int style;
    std::vector<mb::Choice> choices;
    int defaultIndex;
    int escapeAnswer;
    int icon;
};

// Each style adds a button set, a default-button flag and an icon. The table also covers
// fallbacks: an unknown button set becomes a lone OK, and an unknown icon becomes 0. The flag that
// starts "Abort Retry Ignore" on its third button starts two-button "Yes No" on the first.
const StyleCase kCases[] = {
    {"plain OK", mb::OK, {{Button::Ok, 1}}, 0, 1, 0},
    {"OK Cancel, second default",
     1 | mb::DefaultButton2,
     {{Button::Ok, 1}, {Button::Cancel, 2}},
     1,
     2,
     0},
    {"Abort Retry Ignore, third default",
     2 | 512 | mb::Critical,
     {{Button::Abort, 3}, {Button::Retry, 4}, {Button::Ignore, 5}},
     2,
     2,
     mb::Critical},
    {"Yes No Cancel",
     3 | mb::Question,
     {{Button::Yes, 6}, {Button::No, 7}, {Button::Cancel, 2}},
     0,
     2,
     mb::Question},
    {"Yes No answers No when dismissed",
     mb::YesNo | mb::DefaultButton2 | mb::Exclamation,
     {{Button::Yes, 6}, {Button::No, 7}},
     1,
     mb::AnswerNo,
     mb::Exclamation},
    {"Retry Cancel",
     5 | mb::Information,
     {{Button::Retry, 4}, {Button::Cancel, 2}},
     0,
     2,
     mb::Information},
    {"unknown buttons are a lone OK", 6, {{Button::Ok, 1}}, 0, 1, 0},
    {"a default past the last button is the first",
     mb::YesNo | 512,
     {{Button::Yes, 6}, {Button::No, 7}},
     0,
     mb::AnswerNo,
     0},
    {"a lone OK has no second default", mb::OK | mb::DefaultButton2, {{Button::Ok, 1}}, 0, 1, 0},
    {"an unknown icon is none", mb::OK | 80, {{Button::Ok, 1}}, 0, 1, 0},
};

TEST(MessageBoxLayout, EveryStyleGivesItsButtonsDefaultEscapeAndIcon) {
    for (const StyleCase& c : kCases) {
        // Names the failing case in every failure message from this pass.
        SCOPED_TRACE(c.name);
        const mb::BoxLayout box = mb::LayoutOfStyle(c.style);
        // ASSERT, not EXPECT, because the loop below indexes box.choices up to the expected size.
        // A mismatch ends the whole test.
        ASSERT_EQ(box.choices.size(), c.choices.size());
        for (std::size_t i = 0; i < c.choices.size(); ++i) {
            EXPECT_EQ(box.choices[i].button, c.choices[i].button) << "button " << i;
            EXPECT_EQ(box.choices[i].answer, c.choices[i].answer) << "answer " << i;
        }
        EXPECT_EQ(box.defaultIndex, c.defaultIndex);
        EXPECT_EQ(box.escapeAnswer, c.escapeAnswer);
        EXPECT_EQ(box.icon, c.icon);
        // Any key closes the box exactly when it has a single button.
        EXPECT_EQ(box.anyKeyCloses(), c.choices.size() == 1);
    }
}

}  // namespace
}  // namespace rw

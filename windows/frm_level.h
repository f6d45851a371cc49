// The level interlude window: the coming level's number, its password line on the checkpoint
// levels, and a bird flying across the landscape until the player clicks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/surface.h"
#include "toolkit/timer.h"

namespace rw {

// A picture control placed on a window: a stored picture, a place and a size.
class ImageBox : public Control {
  public:
    Surface Picture;
    Property<int> Left{this};
    Property<int> Top{this};
    Property<int> Width{this, 32};
    Property<int> Height{this, 32};
    // Shows another picture; the view repaints it.
    void setPicture(const Surface& picture) {
        Picture = picture;
        notify();
    }
};

// The background picture is 400 x 300; the window's outer size adds a thin frame.
constexpr int kInterludePictureWidthPx = 400;
constexpr int kInterludePictureHeightPx = 300;

class frmLevel : public Form {
  public:
    frmLevel(Services& services, Clock& clock);
    frmLevel(const frmLevel&) = delete;
    frmLevel& operator=(const frmLevel&) = delete;

    // The game's one rule for sound effects, which the bird's call goes through.
    std::function<void(const std::string& file)> playEffect;

    Property<int> MousePointer{this, 0};
    Property<int> Width{this, 407};  // outer size in pixels
    Property<int> Height{this, 307};
    Surface Icon;
    Surface MouseIcon;
    Surface Picture;             // the landscape with its painted words, 400 x 300
    ControlArray<Label> Label1;  // 0 the number's red shadow, 2 the yellow number, 1 the password
    ControlArray<ImageBox> Image1;  // 0..2 bird frames flying left, 4..6 flying right, 3 the bird
    Timer Timer1;                   // the bird's flight, 150 ms
    std::int16_t birdDir = 1;       // +1 flying right, -1 flying left
    // The wing beat the bird shows at its next tick: 0, 1, 2, then 0 again (held in the bird
    // picture's Tag in the classic design).
    std::int16_t birdFrame = 0;

    // Loads the window without showing it; a second call does nothing.
    void Load();
    bool loaded() const { return loaded_; }
    // Shows the window modally over its owner for the coming level (1 upward; 0 for none) and
    // returns once a click has hidden it.
    void ShowModal(std::int32_t comingLevel);

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void Image1_Click(int Index);
    void Label1_Click(int Index);
    void Timer1_Timer();

  private:
    Services& services_;
    std::int32_t comingLevel_ = 0;
    bool loaded_ = false;
};

}  // namespace rw

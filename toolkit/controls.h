// The form model's controls: plain data with change notification for the view.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/surface.h"

namespace rw {

class Control;

// A view's watch on a control, held by the view: while it lives, the control's changes reach
// the view, and it ends with the view, so a view that is gone is never called.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : control_(std::exchange(other.control_, nullptr)), id_(other.id_) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            end();
            control_ = std::exchange(other.control_, nullptr);
            id_ = other.id_;
        }
        return *this;
    }
    ~Subscription() { end(); }
    // Stops watching now (a watch that another has since taken over is left alone).
    void end();

  private:
    friend class Control;
    Subscription(Control* control, std::uint64_t id) : control_(control), id_(id) {}
    Control* control_ = nullptr;
    std::uint64_t id_ = 0;
};

// A control tells its view that something about it changed; the view re-reads what it needs.
class Control {
  public:
    // One view watches a control: a later watch takes over from the one before.
    [[nodiscard]] Subscription watch(std::function<void()> onChange) {
        changed_ = std::move(onChange);
        return Subscription(this, ++watches_);
    }
    void notify() const {
        if (changed_) changed_();
    }

  private:
    friend class Subscription;
    std::function<void()> changed_;
    std::uint64_t watches_ = 0;  // how many watches have begun: the newest one's number
};

inline void Subscription::end() {
    if (control_ && control_->watches_ == id_) control_->changed_ = nullptr;
    control_ = nullptr;
}

// A control property: reads like the plain value, and an assignment tells the owning control.
template <class T>
class Property {
  public:
    Property(Control* owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    Property& operator=(T value) {
        value_ = std::move(value);
        owner_->notify();
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

  private:
    Control* owner_;
    T value_;
};

// A window of the game besides the main one: shown and hidden through its Visible.
class Form : public Control {
  public:
    Property<bool> Visible{this, false};
};

struct Font {
    int sizePt10 = 80;  // point size times ten, so 9.75 points is 97 (rounded) and 10 is 100
    bool bold = false;
    bool fixedPitch = false;  // every character as wide as the next (score tables)
};

// Measures text for labels that size themselves to their caption.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual int textWidth(const std::string& text, const Font& font) = 0;
};

enum class Align { Left, Right, Center };

class Label : public Control {
  public:
    Property<std::string> Caption{this};
    Property<bool> Visible{this, true};
    Property<int> Left{this};
    Property<int> Top{this};
    Property<int> DesignWidth{this, 60};  // the width when the label does not size itself
    // 0: no height given, and the label is as high as a line of its font.
    Property<int> Height{this, 0};
    Property<bool> AutoSize{this, false};
    Property<Rgb> ForeColor{this, 0};
    Property<Align> Alignment{this, Align::Left};
    Property<Font> FontStyle{this};
    // A disabled label shows greyed and takes no click.
    Property<bool> Enabled{this, true};
    std::function<void()> Click;

    TextMetrics* metrics = nullptr;  // supplied by the form
    // The label's width: its caption's when it sizes itself, else the design width.
    int Width() const {
        return AutoSize.get() && metrics ? metrics->textWidth(Caption, FontStyle)
                                         : DesignWidth.get();
    }
};

class CommandButton : public Control {
  public:
    Property<std::string> Caption{this};
    Property<bool> Enabled{this, true};
    Property<int> Left{this};
    Property<int> Top{this};
    Property<int> Width{this, 50};
    Property<int> Height{this, 25};
    std::function<void()> Click;
};

// A stored picture.
class PictureHolder : public Control {
  public:
    Surface Picture;
};

// A picture box: a drawing surface placed on a window, with a border.
class PictureBox : public Control {
  public:
    Surface surface;
    Surface Picture;  // the design-time picture, if any
    Property<int> Left{this};
    Property<int> Top{this};
    Property<int> BorderStyle{this, 0};  // 0 none, 1 single line
    Property<bool> Visible{this, true};
    Rgb BackColor = RGB(192, 192, 192);
    Rgb ForeColor = 0;
    Font FontStyle{90, false};
    int CurrentX = 0, CurrentY = 0;  // the text position

    int Width() const { return surface.width(); }
    int Height() const { return surface.height(); }
    void setSize(int w, int h) {
        surface.resize(w, h, BackColor);
        notify();
    }
    void Cls() {
        surface.clear(BackColor);
        CurrentX = CurrentY = 0;
    }
};

class MenuItem : public Control {
  public:
    MenuItem() = default;
    MenuItem(std::string caption, std::string shortcut = {}, bool checked = false)
        : Caption(this, std::move(caption)),
          Checked(this, checked),
          Shortcut(std::move(shortcut)) {}

    Property<std::string> Caption{this};
    Property<bool> Checked{this, false};
    Property<bool> Enabled{this, true};
    Property<bool> Visible{this, true};
    Property<int> PictureIndex{this,
                               0};  // picture of the menu image list beside the caption; 0 none
    std::string Shortcut;           // "F2", "F12" or empty
    std::function<void()> Click;
    std::vector<MenuItem*> items;  // a menu's or submenu's items in order; "-" is a separator

    bool isSeparator() const { return Caption.get() == "-"; }
};

// A numbered set of controls, indexed as the game's code does: Label1(2), Image3(100).
template <class T>
class ControlArray {
  public:
    T& operator()(int index) {
        auto it = items_.find(index);
        if (it == items_.end()) throw std::out_of_range("control array element does not exist");
        return it->second;
    }
    const T& operator()(int index) const {
        auto it = items_.find(index);
        if (it == items_.end()) throw std::out_of_range("control array element does not exist");
        return it->second;
    }
    T& add(int index) { return items_[index]; }
    bool contains(int index) const { return items_.count(index) != 0; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::map<int, T> items_;
};

}  // namespace rw

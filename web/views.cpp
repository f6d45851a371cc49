// SurfaceView, LabelView and ButtonView: controls of the form model on the page.
#include "web/views.h"

#include <algorithm>

#include "web/game_loop.h"
#include "web/page.h"

namespace rw::web {

namespace {
// Every live SurfaceView, in construction order; a function-local static, so it exists before the
// first view registers. ShowChanges walks it.
std::vector<SurfaceView*>& Shown() {
    static std::vector<SurfaceView*> views;
    return views;
}
}  // namespace

SurfaceView::SurfaceView(GameLoop& loop, const Surface& surface, int window, bool alpha)
    : loop_(loop), surface_(surface), window_(window), alpha_(alpha), id_(0) {
    // The listener's number also names the canvas element; presses and releases reach `mouse` only
    // when it is set.
    id_ = loop_.listen(window, [this](const Input& input) {
        if (mouse) mouse(input);
    });
    Shown().push_back(this);
}

SurfaceView::~SurfaceView() {
    // Leaving the registry first keeps ShowChanges from reaching a view that is being destroyed.
    std::erase(Shown(), this);
    loop_.forget(id_);
    page::RemoveElement(id_);
}

void SurfaceView::place(int left, int top, bool sunken, bool visible, bool crosshair) {
    // width_ and height_ start at -1, so the first call always counts as resized; e.g. a 32×32
    // surface gives -1 != 32 and the whole picture is sent.
    const bool resized = width_ != surface_.width() || height_ != surface_.height();
    // Nothing changed since the last call: the page is not told anything.
    if (placed_ && !resized && left == left_ && top == top_ && sunken == sunken_ &&
        visible == visible_ && crosshair == crosshair_)
        return;
    placed_ = true;
    left_ = left;
    top_ = top;
    sunken_ = sunken;
    visible_ = visible;
    crosshair_ = crosshair;
    width_ = surface_.width();
    height_ = surface_.height();
    page::MakeCanvas(id_, window_, left, top, width_, height_, sunken, visible, crosshair);
    // A new canvas (or a new size) starts empty: the whole picture goes.
    if (resized) page::PutPixels(id_, surface_, {0, 0, width_, height_}, alpha_);
}

void SurfaceView::flush() {
    if (!placed_) return;
    // Re-placing sends the whole surface, so the dirty box is taken and dropped rather than sent a
    // second time.
    if (width_ != surface_.width() || height_ != surface_.height()) {
        place(left_, top_, sunken_, visible_, crosshair_);
        const_cast<Surface&>(surface_).takeDirty();
        return;
    }
    // The view is the surface's one reader of what changed.
    page::PutPixels(id_, surface_, const_cast<Surface&>(surface_).takeDirty(), alpha_);
}

void SurfaceView::ShowChanges() {
    for (SurfaceView* view : Shown()) view->flush();
}

LabelView::LabelView(GameLoop& loop, Label& label, int window, bool wrap, bool link, int dx, int dy)
    : label_(label),
      window_(window),
      wrap_(wrap),
      link_(link),
      dx_(dx),
      dy_(dy),
      loop_(loop),
      id_(0) {
    // A link label gets a listener that runs Click while it is Enabled; a plain label needs only a
    // fresh number to name its element.
    id_ = link ? loop_.listen(window,
                              [this](const Input&) {
                                  if (label_.Enabled && label_.Click) label_.Click();
                              })
               : loop_.newWindow();
    // Any change to the control sends the whole label to the page again.
    watch_ = label_.watch([this] { sync(); });
    sync();
}

LabelView::~LabelView() {
    loop_.forget(id_);
    page::RemoveElement(id_);
}

void LabelView::sync() {
    // A label the form gave no height is as high as a line of its font.
    const int given = label_.Height;
    page::LabelLook look;
    look.left = label_.Left + dx_;
    look.top = label_.Top + dy_;
    // A negative width is sent as 0.
    look.width = std::max(label_.Width(), 0);
    look.height = given > 0 ? given : page::LineHeight(label_.FontStyle);
    look.wrap = wrap_;
    look.link = link_;
    page::ShowLabel(id_, window_, label_, look);
}

ButtonView::ButtonView(GameLoop& loop, CommandButton& button, int window, bool isDefault, Font font)
    : button_(button), window_(window), default_(isDefault), font_(font), loop_(loop), id_(0) {
    // A click while the button is disabled, or with no Click set, does nothing.
    id_ = loop_.listen(window, [this](const Input&) {
        if (button_.Enabled && button_.Click) button_.Click();
    });
    watch_ = button_.watch([this] { sync(); });
    sync();
}

ButtonView::~ButtonView() {
    loop_.forget(id_);
    page::RemoveElement(id_);
}

void ButtonView::sync() {
    page::ShowButton(id_, window_, button_, default_, font_);
}

}  // namespace rw::web

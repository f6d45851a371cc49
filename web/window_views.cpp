// The splash, interlude, Top Ten and About windows, drawn from their forms into the page.
#include "web/window_views.h"

#include <algorithm>

#include "web/game_loop.h"
#include "web/page.h"

namespace rw::web {

namespace {
constexpr int kLevelFramePx = 3;
// The face of a dialog, as the desktop's default style paints it.
constexpr Rgb kDialogFace = RGB(239, 239, 239);
constexpr Font kButtonFont{90, false};
constexpr int kCentred = -1;
}  // namespace

FormWindow::FormWindow(GameLoop& loop, const Form& form, page::WindowKind kind,
                       std::function<void(const Input&)> handle)
    : loop_(loop), window_(loop.listenWindow(std::move(handle))), form_(form) {
    page::MakeWindow(window_, kind, "", 0, 0);
}

FormWindow::~FormWindow() {
    loop_.forget(window_);
    page::RemoveElement(window_);
}

void FormWindow::syncShown(int left, int top) {
    if (form_.Visible == shown_) return;
    shown_ = form_.Visible;
    // What the window shows goes first, so it opens over a finished picture.
    if (shown_) SurfaceView::ShowChanges();
    page::ShowWindow(window_, shown_, left, top, loop_.isModal(window_));
}

Face::Face(GameLoop& loop, int window, bool crosshair)
    : crosshair_(crosshair), view_(loop, surface, window) {}

// ---- Splash and game-over banner --------------------------------------------------------------

SplashView::SplashView(GameLoop& loop, frmSplash& form)
    : FormWindow(loop, form, page::kPlainAnyKey,
                 [this](const Input& input) {
                     if (input.kind == page::kClick) form_.Form_Click();
                     if (input.kind == page::kKey) form_.Form_KeyPress(input.a);
                 }),
      form_(form),
      picture_(loop, form.Picture, window_) {
    picture_.place(0, 0, false, true);
    // The shadow first, so the yellow caption lies on top of it.
    for (int index : {1, 0})
        if (form_.Label1.contains(index))
            labels_.push_back(std::make_unique<LabelView>(loop_, form_.Label1(index), window_));
    watch_ = form_.watch([this] { sync(); });
    sync();
}

void SplashView::sync() {
    page::MakeWindow(window_, page::kPlainAnyKey, "Rillowen", form_.Width, form_.Height);
    // The game places it: centred on the screen at the start, over the game as the banner.
    syncShown(form_.Left, form_.Top);
}

// ---- Interlude ----------------------------------------------------------------------------------

LevelView::LevelView(GameLoop& loop, frmLevel& form)
    : FormWindow(loop, form, page::kPlainDismiss,
                 [this](const Input& input) {
                     if (input.kind == page::kClick || input.kind == page::kClose) {
                         if (form_.Visible) form_.Form_Click();
                     }
                 }),
      form_(form),
      face_(loop, window_, true) {
    // The red number first, so the yellow one lies in front of it; then the password line.
    for (int index : {0, 2, 1})
        labels_.push_back(std::make_unique<LabelView>(loop_, form_.Label1(index), window_, false,
                                                      false, kLevelFramePx, kLevelFramePx));
    watch_ = form_.watch([this] { sync(); });
    birdWatch_ = form_.Image1(3).watch([this] { birdMoved(); });
    sync();
}

void LevelView::drawFrame() {
    // A raised frame around the picture: light along the top and left, dark along the others.
    Surface& s = face_.surface;
    const int w = form_.Width, h = form_.Height;
    s.resize(w, h, RGB(192, 192, 192));
    s.line(0, 0, w - 1, 0, RGB(255, 255, 255));
    s.line(0, 0, 0, h - 1, RGB(255, 255, 255));
    s.line(0, h - 1, w - 1, h - 1, RGB(64, 64, 64));
    s.line(w - 1, 0, w - 1, h - 1, RGB(64, 64, 64));
    if (form_.Picture.width() > 0) s.paint(form_.Picture, kLevelFramePx, kLevelFramePx);
    bird_ = {};
    birdMoved();
}

void LevelView::birdMoved() {
    if (form_.Picture.width() <= 0) return;
    Surface& s = face_.surface;
    // The landscape where the bird was, then the bird where it is.
    if (!bird_.empty())
        s.copyBlock(form_.Picture, bird_.left, bird_.top, bird_.right - bird_.left,
                    bird_.bottom - bird_.top, bird_.left + kLevelFramePx,
                    bird_.top + kLevelFramePx);
    const ImageBox& bird = form_.Image1(3);
    if (bird.Picture.width() > 0)
        s.paint(bird.Picture, bird.Left + kLevelFramePx, bird.Top + kLevelFramePx);
    bird_ = {bird.Left, bird.Top, bird.Left + bird.Width, bird.Top + bird.Height};
}

void LevelView::sync() {
    page::MakeWindow(window_, page::kPlainDismiss, "Rillowen - Level", form_.Width, form_.Height);
    if (face_.surface.width() != form_.Width ||
        (form_.Picture.width() > 0 &&
         face_.surface.Point(kLevelFramePx, kLevelFramePx) != form_.Picture.Point(0, 0)))
        drawFrame();
    face_.show();
    syncShown(kCentred, kCentred);
}

// ---- Top Ten ------------------------------------------------------------------------------------

HighView::HighView(GameLoop& loop, frmHigh& form)
    : FormWindow(loop, form, page::kDialog,
                 [this](const Input& input) {
                     if (input.kind == page::kClose) form_.Unload();
                 }),
      form_(form),
      face_(loop, window_) {
    for (auto& [index, label] : form_.Label1)
        labels_.push_back(std::make_unique<LabelView>(loop_, label, window_));
    button_ = std::make_unique<ButtonView>(loop_, form_.Command1, window_, true, kButtonFont);
    watch_ = form_.watch([this] { sync(); });
    sync();
}

void HighView::sync() {
    page::MakeWindow(window_, page::kDialog, form_.Caption, form_.Width, form_.Height);
    Surface& s = face_.surface;
    s.resize(std::max(form_.Width, 1), std::max(form_.Height, 1), form_.BackColor);
    // The rows are black boxes the green names and scores stand on.
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        for (int index : {10 + n, 20 + n}) {
            if (!form_.Label1.contains(index)) continue;
            const Label& l = form_.Label1(index);
            if (l.Height <= 0) continue;
            s.fillBox(l.Left - 2, l.Top, l.Left + l.Width() + 1, l.Top + l.Height - 1,
                      form_.RowBackColor);
        }
    }
    for (const auto& [index, image] : form_.Image1)
        if (image.Picture.width() > 0) s.paint(image.Picture, image.Left, image.Top);
    for (const auto& [index, line] : form_.Line1)
        s.line(line.X1, line.Y1, line.X2, line.Y2, line.BorderColor);
    face_.show();
    syncShown(kCentred, kCentred);
}

// ---- About --------------------------------------------------------------------------------------

AboutView::AboutView(GameLoop& loop, frmAbout& form)
    : FormWindow(loop, form, page::kDialog,
                 [this](const Input& input) {
                     if (input.kind == page::kClose) form_.Form_Unload();
                 }),
      form_(form),
      face_(loop, window_) {
    for (Label* label : {&form_.lblTitle, &form_.lblDescription, &form_.lblDisclaimer})
        labels_.push_back(std::make_unique<LabelView>(loop_, *label, window_, true));
    labels_.push_back(std::make_unique<LabelView>(loop_, form_.Label1, window_, true, true));
    // "OK" is the default button: Return closes the box.
    buttons_.push_back(
        std::make_unique<ButtonView>(loop_, form_.cmdOK, window_, true, kButtonFont));
    buttons_.push_back(
        std::make_unique<ButtonView>(loop_, form_.cmdSysInfo, window_, false, kButtonFont));
    watch_ = form_.watch([this] { sync(); });
    sync();
}

void AboutView::sync() {
    page::MakeWindow(window_, page::kDialog, form_.Caption, kAboutWidthPx, kAboutHeightPx);
    Surface& s = face_.surface;
    s.resize(kAboutWidthPx, kAboutHeightPx, kDialogFace);
    for (const auto& [index, image] : form_.Image1)
        if (image.Picture.width() > 0) s.paint(image.Picture, image.Left, image.Top);
    for (const auto& [index, line] : form_.Line1)
        s.line(line.X1, line.Y1, line.X2, line.Y2, line.BorderColor);
    face_.show();
    syncShown(kCentred, kCentred);
}

}  // namespace rw::web

// The splash window: refuses a second running copy, centres itself, goes at a click, a key or
// after seven seconds.
#include "windows/frm_splash.h"

#include "art/sprites.h"

namespace rw {

frmSplash::frmSplash(Services& services, Clock& clock, Property<std::string>& mainCaption,
                     Property<bool>& mainVisible)
    : Picture(sprites::SplashPicture()),
      Timer1(clock, 7000),
      services_(services),
      mainCaption_(mainCaption),
      mainVisible_(mainVisible) {
    for (int i = 0; i <= 1; ++i) {
        Label& label = Label1.add(i);
        label.metrics = &services_;
        label.AutoSize = true;
        label.Visible = false;
        label.FontStyle = kBannerFont;
    }
    Label1(0).Caption = "GAME  OVER";
    Label1(0).ForeColor = RGB(255, 255, 0);
    Label1(1).ForeColor = RGB(255, 0, 0);
    Timer1.handler = [this] { Timer1_Timer(); };
}

void frmSplash::Show() {
    if (!loaded_) {
        loaded_ = true;
        Timer1.setEnabled(true);
        Form_Load();
    }
    Visible = true;
}

void frmSplash::Form_Load() {
    if (services_.PrevInstance()) {
        // The copy already running comes to the front; this one ends before it shows anything.
        mainCaption_ = "... duplicate instance.";
        services_.ActivatePrevInstance();
        services_.End();
        return;
    }
    Width = 407;
    Height = 307;
    Left = (services_.ScreenWidth() - Width) / 2;
    Top = (services_.ScreenHeight() - Height) / 2;
    Label1(1).Caption = Label1(0).Caption.get();
    Label1(0).Left = 200 - Label1(0).Width() / 2;
    Label1(0).Top = 250;
    Label1(1).Left = Label1(0).Left - 2;
    Label1(1).Top = Label1(0).Top - 2;
}

void frmSplash::Form_Click() {
    if (!mainLoaded_) {
        // The main window's set-up has not finished (it may wait on a question, with this
        // splash its only window in view): the splash stays in front until it has, and then
        // goes at once, so the main window never shows half built.
        Timer1.setEnabled(false);
        dismissHeld_ = true;
        return;
    }
    Visible = false;
    mainVisible_ = true;
    Timer1.setEnabled(false);
    Label1(0).Visible = true;
    Label1(1).Visible = true;
}

void frmSplash::MainWindowLoaded() {
    mainLoaded_ = true;
    if (!dismissHeld_) return;
    dismissHeld_ = false;
    Form_Click();
}

void frmSplash::Form_KeyPress(int) {
    Form_Click();
}

void frmSplash::Timer1_Timer() {
    Form_Click();
}

}  // namespace rw

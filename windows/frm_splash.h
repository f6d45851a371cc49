// The splash window: the title picture at start-up, later the game-over banner.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/surface.h"
#include "toolkit/timer.h"

namespace rw {

class frmSplash : public Form {
  public:
    // The splash hands over to the main window: it shows it when it goes, and marks its caption
    // when this copy of the program is a duplicate that ends at once.
    frmSplash(Services& services, Clock& clock, Property<std::string>& mainCaption,
              Property<bool>& mainVisible);
    frmSplash(const frmSplash&) = delete;
    frmSplash& operator=(const frmSplash&) = delete;

    Property<int> Left{this};
    Property<int> Top{this};
    Property<int> Width{this, 407};
    Property<int> Height{this, 307};
    Surface Picture;             // the title artwork, 407 x 307
    ControlArray<Label> Label1;  // 0 "GAME  OVER" in yellow, 1 its red shadow
    Timer Timer1;                // 7 s, enabled when the window loads
    // The banner's font, 18-point bold.
    static constexpr Font kBannerFont{180, true};

    // Shows the window, loading it first if needed.
    void Show();

    void Form_Load();
    void Form_Click();
    void Form_KeyPress(int KeyAscii);
    void Timer1_Timer();
    // Called when the main window's set-up has ended: a dismissal that came before goes now.
    void MainWindowLoaded();

  private:
    Services& services_;
    Property<std::string>& mainCaption_;
    Property<bool>& mainVisible_;
    bool loaded_ = false;
    bool mainLoaded_ = false;  // the main window's set-up has ended
    bool dismissHeld_ = false;
};

}  // namespace rw

// The About box: title, version, release date, credits, the maker's web address, a legal
// notice, and the buttons that close it or start the system-information tool.
#pragma once

#include <string>

#include "settings/settings.h"
#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/surface.h"

namespace rw {

// The inside of the About box, in pixels.
constexpr int kAboutWidthPx = 480;
constexpr int kAboutHeightPx = 292;

constexpr const char* kMakerWebAddress = "http://www.vendelgames.com";

class frmAbout : public Form {
  public:
    // A stored picture placed on the window.
    struct Image {
        Surface Picture;
        int Left = 0, Top = 0;
    };
    // A straight line drawn on the window; two of them, grey over white, make an etched rule.
    struct Line {
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        Rgb BorderColor = 0;
    };

    frmAbout(Services& services, const IniStore& ini, const Property<std::string>& mainCaption);
    frmAbout(const frmAbout&) = delete;
    frmAbout& operator=(const frmAbout&) = delete;

    Property<std::string> Caption{this};
    Property<int> MousePointer{this, 0};
    Surface Icon;
    Surface MouseIcon;

    Label lblTitle;
    Label lblDescription;
    Label Label1;  // the maker's web address: a link
    Label lblDisclaimer;
    CommandButton cmdOK;
    CommandButton cmdSysInfo;
    ControlArray<Image> Image1;
    ControlArray<Line> Line1;

    // Loads the window (its load step runs), shows it modally and returns once it is closed.
    void Show();
    bool loaded() const { return loaded_; }
    // Closing the window by its frame unloads it like "OK".
    void Form_Unload();

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label1_Click();
    void StartSysInfo();

  private:
    Services& services_;
    const IniStore& ini_;
    const Property<std::string>& mainCaption_;
    bool loaded_ = false;
};

namespace about_pictures {
// The maker's emblem at the top left: a water drop over a running channel, 64 x 64.
Surface Emblem();
// A strip of the game's own garden: a watered channel with flowers along it, 100 x 50.
Surface Garden();
}  // namespace about_pictures

}  // namespace rw

// The program's entry and its windows: Sub Main shows the splash and loads the main window.
#pragma once

#include <functional>

#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "settings/settings.h"
#include "windows/frm_level.h"
#include "windows/frm_splash.h"

namespace rw {

class Module1 {
  public:
    // The settings files are kept where the front end keeps them (a folder, the page's storage).
    Module1(Services& services, Clock& clock, SettingsFiles& settingsFiles);
    // `splashOnScreen` runs once the splash has been shown, before the main window loads: the
    // desktop program builds the rest of its windows there, off the first frame's path.
    void SubMain(const std::function<void()>& splashOnScreen = {});

    Services& services;
    IniStore ini;
    frmLevel level;
    frmMain main;
    frmSplash splash;
    frmHigh high;
};

}  // namespace rw

// The program's entry and its windows: Sub Main shows the splash and loads the main window.
#pragma once

#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/settings.h"
#include "scores/frm_high.h"
#include "windows/frm_level.h"

namespace rw {

class Module1 {
  public:
    Module1(Services& services, Clock& clock);
    void SubMain();

    Services& services;
    IniStore ini;
    frmLevel level;
    frmMain main;
    frmSplash splash;
    frmHigh high;
};

}  // namespace rw

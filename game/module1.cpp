// Sub Main: splash first, painted at once, then the main window loads behind it.
#include "game/module1.h"

namespace rw {

Module1::Module1(Services& s, Clock& clock, SettingsFiles& settingsFiles)
    : services(s),
      ini(settingsFiles),
      level(s, clock),
      main(s, clock, ini, level, splash, high),
      splash(s, clock, main.Caption, main.Visible),
      high(s, ini, main.Caption) {}

void Module1::SubMain(const std::function<void()>& splashOnScreen) {
    splash.Show();
    services.DoEvents();
    if (splashOnScreen) splashOnScreen();
    main.Form_Load();
    splash.MainWindowLoaded();
}

}  // namespace rw

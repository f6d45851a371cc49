// The one application object of a Qt test program, made on first use.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/sound_loader.h"
#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "settings/folder_files.h"
#include "settings/settings.h"
#include "windows/frm_level.h"
#include "windows/frm_splash.h"

namespace rw::qt {

// Never destroyed: tearing the application down in exit handlers, after a window has been shown,
// crashes inside the platform plugin's input devices. An application the test program already
// made is used as it is.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "rillowen_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QCoreApplication::instance()
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

// The game's windows on a fresh settings folder, with the desktop program's services and no
// sound: what the window tests build their windows on. The clock is the program's own, or the
// virtual one where a test lets time pass itself.
template <class GameClock>
struct BasicTestForms {
    QApplication& app = App();
    QTemporaryDir config;
    QtServices services{std::make_unique<NoAudio>()};
    GameClock clock;
    FolderFiles settingsFiles{config.path().toStdString()};
    IniStore ini{settingsFiles};
    frmLevel level{services, clock};
    frmMain form{services, clock, ini, level, splash, high};
    frmSplash splash{services, clock, form.Caption, form.Visible};
    frmHigh high{services, ini, form.Caption};
};
using TestForms = BasicTestForms<QtClock>;

}  // namespace rw::qt

// The one application object of a Qt test program, made on first use.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/sound_loader.h"
#include "game/frm_main.h"
#include "settings/folder_files.h"
#include "settings/settings.h"
#include "windows/frm_level.h"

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

// The main form and its level on a fresh settings folder, with the desktop program's services and
// clock and no sound: what the window tests build their windows on.
struct TestForms {
    QApplication& app = App();
    QTemporaryDir config;
    QtServices services{std::make_unique<NoAudio>()};
    QtClock clock;
    FolderFiles settingsFiles{config.path().toStdString()};
    IniStore ini{settingsFiles};
    frmLevel level{services, clock};
    frmMain form{services, clock, ini, level};
};

}  // namespace rw::qt

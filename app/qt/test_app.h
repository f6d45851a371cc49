// The one application object of a Qt test program, made on first use.
#pragma once

#include <QApplication>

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

}  // namespace rw::qt

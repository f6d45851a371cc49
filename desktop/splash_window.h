// The splash window on screen: the title picture with its two banner labels, no frame.
#pragma once

#include <QWidget>

#include "windows/frm_splash.h"

namespace rw::qt {

class QtServices;
class SurfaceWidget;

class SplashWindow : public QWidget {
  public:
    SplashWindow(frmSplash& form, QtServices& services);
    void bringToFront();
    // Returns once the window system has shown the splash (and it has painted), or after a
    // fifth of a second: what is made after it stays off the first frame's path.
    void waitUntilOnScreen();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void sync();

    frmSplash& form_;
    QtServices& services_;
    SurfaceWidget* picture_ = nullptr;
    Subscription watch_;
};

}  // namespace rw::qt

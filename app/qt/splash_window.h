// The splash window on screen: the title picture with its two banner labels, no frame.
#pragma once

#include <QWidget>

#include "app/frm_splash.h"

namespace rw::qt {

class QtServices;
class SurfaceWidget;

class SplashWindow : public QWidget {
  public:
    SplashWindow(frmSplash& form, QtServices& services);
    ~SplashWindow() override;
    void bringToFront();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void sync();

    frmSplash& form_;
    SurfaceWidget* picture_ = nullptr;
};

}  // namespace rw::qt

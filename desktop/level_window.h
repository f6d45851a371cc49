// The interlude window on screen: the landscape, the level number, the password line and the
// bird, in a thin raised frame centred on the game window.
#pragma once

#include <QRect>
#include <QWidget>

#include "windows/frm_level.h"

namespace rw::qt {

class QtServices;

class LevelWindow : public QWidget {
  public:
    // `owner` is the game window the interlude belongs to.
    LevelWindow(frmLevel& form, QtServices& services, QWidget* owner);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class Canvas;
    void sync();
    void dismiss();

    frmLevel& form_;
    QtServices& services_;
    Canvas* canvas_ = nullptr;
    Subscription watch_;
};

}  // namespace rw::qt

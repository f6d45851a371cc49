// The Top Ten window on screen: the table's labels on their black rows, the scenery, the
// etched rule and the button back to the game.
#pragma once

#include <QWidget>
#include <vector>

#include "scores/frm_high.h"

class QPushButton;

namespace rw::qt {

class QtServices;
class LabelWidget;

class HighWindow : public QWidget {
  public:
    HighWindow(frmHigh& form, QtServices& services, QWidget* owner);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void sync();

    frmHigh& form_;
    QtServices& services_;
    QPushButton* button_ = nullptr;
    std::vector<LabelWidget*> labels_;
    Subscription watch_, buttonWatch_;
};

}  // namespace rw::qt

// The About box on screen: its texts, its two pictures, the etched rule, the web link and the
// two buttons, all placed and filled from the form model.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "windows/frm_about.h"

class QLabel;
class QPushButton;

namespace rw::qt {

class QtServices;

class AboutWindow : public QDialog {
  public:
    AboutWindow(frmAbout& form, QtServices& services, QWidget* parent = nullptr);

    // The web address label, for tests.
    QLabel* link() const { return link_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* sysInfoButton() const { return sysInfo_; }

    // Closing by the frame or Escape unloads the form, as "OK" does.
    void reject() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void sync();
    void syncLabel(QLabel* widget, const Label& label);
    void syncButton(QPushButton* widget, const CommandButton& button);

    frmAbout& form_;
    QtServices& services_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* link_ = nullptr;
    QLabel* disclaimer_ = nullptr;
    std::vector<QLabel*> pictures_;
    QPushButton* ok_ = nullptr;
    QPushButton* sysInfo_ = nullptr;
    // The form and every control this window shows.
    std::vector<Subscription> watches_;
};

}  // namespace rw::qt

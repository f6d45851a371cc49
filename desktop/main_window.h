// The game window on screen: a real menu bar over the drawing surface and its controls.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <vector>

#include "game/frm_main.h"

class QAction;
class QMenu;
class QPushButton;

namespace rw::qt {

class QtServices;
class SurfaceWidget;
class LabelWidget;

class MainWindow : public QMainWindow {
  public:
    // Watches the form at once, but builds its widgets only when first needed (shown, a menu
    // wanted, or build() at the first idle moment), so the splash is not kept waiting.
    MainWindow(frmMain& form, QtServices& services);
    void build();

    // The shown menu of a model menu (for pop-ups), or null.
    QMenu* menuFor(const MenuItem& item);
    // Restores, raises and activates the window (a later copy asked for us).
    void bringToFront();
    SurfaceWidget* board() const { return board_; }
    // The window already has its size and place (kept from the last run): it is shown there
    // instead of centred.
    void setPlaced(bool placed) { placed_ = placed; }

    // What closing the window does: the game's shutdown, which ends the program.
    std::function<void()> onClose;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void syncForm();
    void reportFrame();  // tells the form where its window stands
    void syncPicture(int index);
    void syncButton();
    void syncPlacement();
    void addItems(QMenu* menu, MenuItem& parent);
    void bindAction(MenuItem& item, QAction* action);
    void syncAction(const MenuItem& item, QAction* action);
    void bindMenu(MenuItem& item, QMenu* menu);
    QPixmap menuPicture(int number);

    frmMain& form_;
    QtServices& services_;
    bool built_ = false;
    bool placed_ = false;
    SurfaceWidget* board_ = nullptr;
    QHash<int, SurfaceWidget*> pictures_;
    std::vector<LabelWidget*> labels_;
    QPushButton* button_ = nullptr;
    QHash<const MenuItem*, QMenu*> menus_;
    QHash<int, QPixmap> menuPictures_;
    Subscription formWatch_;
    // The pictures, the button and the menus, once built.
    std::vector<Subscription> controlWatches_;
};

}  // namespace rw::qt

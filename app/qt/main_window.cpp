// MainWindow: binds frmMain's controls, menus and surface to Qt widgets and forwards events.
#include "app/qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "app/qt/label_widget.h"
#include "app/qt/qt_services.h"
#include "app/qt/surface_widget.h"
#include "board/sprites.h"

namespace rw::qt {

namespace {

// A picture with transparent pixels (icons): the alpha byte of the buffer is meaningful.
QPixmap PixmapOf(const Surface& s) {
    if (s.width() <= 0 || s.height() <= 0) return {};
    // The image only wraps the surface's buffer without owning it; copy() gives the pixmap pixels
    // of its own, so later drawing on the surface does not change the icon.
    const QImage wrapped(reinterpret_cast<const uchar*>(s.bits()), s.width(), s.height(),
                         s.width() * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(wrapped.copy());
}

constexpr int kPictureCount = 4;  // Picture2(0..3) are shown; (4) is a holding surface

}  // namespace

MainWindow::MainWindow(frmMain& form, QtServices& services) : form_(form), services_(services) {
    // Every change to the form lands in syncForm, which builds the widgets the first time the form
    // is Visible.
    form_.changed = [this] { syncForm(); };
}

void MainWindow::build() {
    if (built_) return;
    // Set before anything is built, so the syncForm() at the end takes its built branch instead of
    // calling build() again.
    built_ = true;
    board_ = new SurfaceWidget(form_.surface, this);
    setCentralWidget(board_);
    board_->mouse = [this](bool press, QMouseEvent* e) {
        // Only presses reach the game on the board; releases are dropped.
        if (!press) return;
        // Fractional positions: the game itself decides what lies between two cells.
        form_.Form_MouseDown(ButtonCode(e), ShiftCode(e), e->position().x(), e->position().y());
        // The handler only draws into surfaces; this pushes what it changed to the screen at once.
        SurfaceWidget::flushAll();
    };

    for (int i = 0; i < kPictureCount; ++i) {
        // Indexes absent from Picture2 get no widget, so syncPicture finds nothing and returns for
        // them.
        if (!form_.Picture2.contains(i)) continue;
        auto* w = new SurfaceWidget(form_.Picture2(i).surface, board_);
        w->setCursor(Qt::ArrowCursor);
        pictures_.insert(i, w);
        form_.Picture2(i).changed = [this, i] { syncPicture(i); };
        syncPicture(i);
    }
    // Only picture 1 gets mouse handling, and it gets both press and release.
    if (SurfaceWidget* newGame = pictures_.value(1)) {
        newGame->mouse = [this](bool press, QMouseEvent* e) {
            const int b = ButtonCode(e), s = ShiftCode(e);
            const double x = e->position().x(), y = e->position().y();
            if (press) {
                form_.Picture2_MouseDown(1, b, s, x, y);
            } else {
                form_.Picture2_MouseUp(1, b, s, x, y);
            }
            SurfaceWidget::flushAll();
        };
    }
    // The labels sit on the top bar, placed relative to it.
    QWidget* bar = pictures_.value(0, board_);
    for (auto& [index, label] : form_.Label1)
        labels_.push_back(new LabelWidget(label, services_, bar));

    button_ = new QPushButton(board_);
    button_->setCursor(Qt::ArrowCursor);
    // Keys belong to the game's shortcuts; a focused button would take Space and Enter.
    button_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button_, &QPushButton::clicked, [this] {
        if (form_.Command1.Click) form_.Command1.Click();
        SurfaceWidget::flushAll();
    });
    form_.Command1.changed = [this] { syncButton(); };
    syncButton();

    for (MenuItem* top : form_.menuBar) {
        // The title starts empty; bindMenu sets caption, enabled and visible state from the item.
        QMenu* menu = menuBar()->addMenu(QString());
        bindMenu(*top, menu);
        addItems(menu, *top);
    }

    // The window takes the size of its contents and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowIcon(QIcon(PixmapOf(sprites::ProgramIcon())));
    syncForm();
}

MainWindow::~MainWindow() {
    // The callbacks capture this; clearing them stops the form from calling into a window that is
    // gone.
    form_.changed = nullptr;
    form_.Command1.changed = nullptr;
    for (auto& [index, box] : form_.Picture2) box.changed = nullptr;
    for (MenuItem* item : bound_) item->changed = nullptr;
}

void MainWindow::syncForm() {
    if (!built_) {
        // Before the first build, an invisible form needs nothing on screen.
        if (!form_.Visible) return;
        build();  // builds, then syncs again
        return;
    }
    setWindowTitle(QString::fromStdString(form_.Caption));
    board_->setCursor(form_.MousePointer == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
    // On the first show the window is centred in the primary screen's free area: for an area of
    // 1920 x 1040 at 0,0 and a 600 x 400 window, it moves to 660, 320.
    if (form_.Visible && !isVisible()) {
        adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2);
        }
        // Surfaces are flushed before show() so the first paint has current pixels.
        SurfaceWidget::flushAll();
        show();
        raise();
        activateWindow();
    } else if (!form_.Visible && isVisible()) {
        hide();
    }
}

void MainWindow::syncPicture(int index) {
    SurfaceWidget* w = pictures_.value(index);
    if (!w) return;
    const PictureBox& box = form_.Picture2(index);
    // Size first, so a surface that changed size is placed and bordered at its new size.
    w->syncSize();
    w->move(box.Left, box.Top);
    w->setBorderStyle(box.BorderStyle);
    w->setVisible(box.Visible);
}

void MainWindow::syncButton() {
    const CommandButton& b = form_.Command1;
    button_->setText(QString::fromStdString(b.Caption));
    button_->setEnabled(b.Enabled);
    button_->setGeometry(b.Left, b.Top, b.Width, b.Height);
}

void MainWindow::bindMenu(MenuItem& item, QMenu* menu) {
    menus_.insert(&item, menu);
    bound_.push_back(&item);
    // The lambda keeps a reference to the item and the menu pointer and is run once now, then on
    // every change of the item.
    auto sync = [&item, menu] {
        menu->setTitle(QString::fromStdString(item.Caption));
        menu->setEnabled(item.Enabled);
        menu->menuAction()->setVisible(item.Visible);
    };
    item.changed = sync;
    sync();
}

void MainWindow::addItems(QMenu* menu, MenuItem& parent) {
    for (MenuItem* item : parent.items) {
        // An item with children becomes a submenu and is filled recursively.
        if (!item->items.empty()) {
            QMenu* sub = menu->addMenu(QString());
            bindMenu(*item, sub);
            addItems(sub, *item);
        } else if (item->isSeparator()) {
            // Separators get no changed callback; their visibility is only set here.
            QAction* line = menu->addSeparator();
            line->setVisible(item->Visible);
        } else {
            bindAction(*item, menu->addAction(QString()));
        }
    }
}

void MainWindow::bindAction(MenuItem& item, QAction* action) {
    bound_.push_back(&item);
    if (!item.Shortcut.empty())
        action->setShortcut(QKeySequence(QString::fromStdString(item.Shortcut)));
    QObject::connect(action, &QAction::triggered, [this, &item, action] {
        // Items without a Click handler still run syncAction, which resets the check state.
        if (item.Click) item.Click();
        // The game's handler decides the check mark; undo whatever Qt toggled on its own.
        syncAction(item, action);
        SurfaceWidget::flushAll();
    });
    item.changed = [this, &item, action] { syncAction(item, action); };
    syncAction(item, action);
}

void MainWindow::syncAction(const MenuItem& item, QAction* action) {
    action->setText(QString::fromStdString(item.Caption));
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    // Only a checked item is checkable, so an unchecked one shows no empty box.
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    // A PictureIndex of 0 or less clears the icon; others come from the menuPicture cache.
    action->setIcon(item.PictureIndex > 0 ? QIcon(menuPicture(item.PictureIndex)) : QIcon());
}

QPixmap MainWindow::menuPicture(int number) {
    auto it = menuPictures_.find(number);
    // Each picture number is converted from its sprite only once.
    if (it != menuPictures_.end()) return *it;
    QPixmap p = PixmapOf(sprites::MenuPicture(number));
    menuPictures_.insert(number, p);
    return p;
}

QMenu* MainWindow::menuFor(const MenuItem& item) {
    // Builds first, so menus exist even before the form is shown; leaf items are not in menus_ and
    // give null.
    build();
    return menus_.value(&item, nullptr);
}

void MainWindow::bringToFront() {
    // A hidden window stays hidden.
    if (!isVisible()) return;
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The shutdown hides the window and ends the program itself; the window is not closed
    // behind its back.
    event->ignore();
    if (onClose) {
        onClose();
    } else {
        // With no onClose handler the close goes through as usual.
        event->accept();
    }
}

void MainWindow::reportFrame() {
    // The outer frame, title bar included, is what the form sees as its position and size, updated
    // on every move and resize.
    const QRect frame = frameGeometry();
    form_.Left = frame.x();
    form_.Top = frame.y();
    form_.Width = frame.width();
    form_.Height = frame.height();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    reportFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    reportFrame();
}

}  // namespace rw::qt

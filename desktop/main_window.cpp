// MainWindow: binds frmMain's controls, menus and surface to Qt widgets and forwards events.
#include "desktop/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "art/emblem.h"
#include "art/sprites.h"
#include "desktop/game_entry.h"
#include "desktop/label_widget.h"
#include "desktop/qt_services.h"
#include "desktop/surface_widget.h"

namespace rw::qt {

namespace {

// A picture with transparent pixels (icons): the alpha byte of the buffer is meaningful.
QPixmap PixmapOf(const Surface& s) {
    if (s.width() <= 0 || s.height() <= 0) return {};
    const QImage wrapped(reinterpret_cast<const uchar*>(s.bits()), s.width(), s.height(),
                         s.width() * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(wrapped.copy());
}

constexpr int kPictureCount = 4;  // Picture2(0..3) are shown; (4) is a holding surface
// The button's caption, at the size a desktop gives buttons, in the game's own font so it
// measures the same on every display backend.
constexpr Font kButtonFont{90, false};

}  // namespace

MainWindow::MainWindow(frmMain& form, QtServices& services) : form_(form), services_(services) {
    formWatch_ = form_.watch([this] { syncForm(); });
}

void MainWindow::build() {
    if (built_) return;
    built_ = true;
    board_ = new SurfaceWidget(form_.surface, this);
    setCentralWidget(board_);
    // The board fills the window and shows the game at the largest whole scale that fits.
    board_->setStretch(true, QColor::fromRgb(form_.BackColor));
    board_->mouse = [this](bool press, QMouseEvent* e) {
        if (!press) return;
        // Fractional positions: the game itself decides what lies between two cells.
        const QPointF at = board_->toDrawing(e->position());
        EnterGame([&] { form_.Form_MouseDown(ButtonCode(e), ShiftCode(e), at.x(), at.y()); });
    };

    for (int i = 0; i < kPictureCount; ++i) {
        if (!form_.Picture2.contains(i)) continue;
        auto* w = new SurfaceWidget(form_.Picture2(i).surface, board_);
        w->setCursor(Qt::ArrowCursor);
        pictures_.insert(i, w);
        controlWatches_.push_back(form_.Picture2(i).watch([this, i] { syncPicture(i); }));
        syncPicture(i);
    }
    if (SurfaceWidget* newGame = pictures_.value(1)) {
        newGame->mouse = [this, newGame](bool press, QMouseEvent* e) {
            const int b = ButtonCode(e), s = ShiftCode(e);
            const QPointF at = newGame->toDrawing(e->position());
            const double x = at.x(), y = at.y();
            EnterGame([&] {
                if (press) {
                    form_.Picture2_MouseDown(1, b, s, x, y);
                } else {
                    form_.Picture2_MouseUp(1, b, s, x, y);
                }
            });
        };
    }
    // The labels sit on the top bar, placed relative to it.
    QWidget* bar = pictures_.value(0, board_);
    for (auto& [index, label] : form_.Label1)
        labels_.push_back(new LabelWidget(label, services_, bar));

    button_ = new QPushButton(board_);
    button_->setCursor(Qt::ArrowCursor);
    // Tab reaches the button from the board, a click leaves the focus on the board.
    button_->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button_, &QPushButton::clicked, [this] {
        EnterGame([this] {
            if (form_.Command1.Click) form_.Command1.Click();
        });
    });
    controlWatches_.push_back(form_.Command1.watch([this] { syncButton(); }));
    syncButton();

    for (MenuItem* top : form_.menuBar) {
        QMenu* menu = menuBar()->addMenu(QString());
        bindMenu(*top, menu);
        addItems(menu, *top);
    }

    board_->placementChanged = [this] { syncPlacement(); };
    // Drawn at each size a window manager asks for, not magnified from the 32-pixel icon.
    QIcon icon(PixmapOf(sprites::ProgramIcon()));
    for (int size : {16, 48, 64}) icon.addPixmap(PixmapOf(sprites::Emblem(size)));
    setWindowIcon(icon);
    syncForm();
}

void MainWindow::syncForm() {
    if (!built_) {
        if (!form_.Visible) return;
        build();  // builds, then syncs again
        return;
    }
    setWindowTitle(QString::fromStdString(form_.Caption));
    board_->setCursor(form_.MousePointer == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
    if (form_.Visible && !isVisible()) {
        if (!placed_) adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen(); s && !placed_) {
            const QRect area = s->availableGeometry();
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2);
        }
        ShowGameChanges();
        show();
        raise();
        activateWindow();
        board_->setFocus();
    } else if (!form_.Visible && isVisible()) {
        hide();
    }
}

void MainWindow::syncPicture(int index) {
    SurfaceWidget* w = pictures_.value(index);
    if (!w) return;
    const PictureBox& box = form_.Picture2(index);
    w->syncSize();
    if (board_->placement() == Placement{}) {
        w->setPlacement({});
        w->setGeometry(box.Left, box.Top, box.Width(), box.Height());
    } else {
        const ChildGeometry g = ChildPlacement(
            QPoint(box.Left, box.Top), QSize(box.Width(), box.Height()), board_->placement());
        w->setPlacement(g.placement);
        w->setGeometry(g.geometry);
    }
    w->setBorderStyle(box.BorderStyle);
    w->setVisible(box.Visible);
}

void MainWindow::syncButton() {
    const CommandButton& b = form_.Command1;
    button_->setText(QString::fromStdString(b.Caption));
    button_->setEnabled(b.Enabled);
    const Placement& p = board_->placement();
    QFont font = services_.qfont(kButtonFont);
    if (p == Placement{}) {
        button_->setGeometry(b.Left, b.Top, b.Width, b.Height);
        button_->setFont(font);
        return;
    }
    button_->setGeometry(LogicalCover(QRect(b.Left, b.Top, b.Width, b.Height), p));
    font.setPointSizeF(font.pointSizeF() * p.scale / p.dpr);
    button_->setFont(font);
}

void MainWindow::syncPlacement() {
    // The pictures, labels and button over the board follow its scale and place.
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) syncPicture(it.key());
    const Placement& p = board_->placement();
    for (LabelWidget* label : labels_) label->setScale(static_cast<double>(p.scale) / p.dpr);
    syncButton();
}

void MainWindow::bindMenu(MenuItem& item, QMenu* menu) {
    menus_.insert(&item, menu);
    auto sync = [&item, menu] {
        menu->setTitle(QString::fromStdString(item.Caption));
        menu->setEnabled(item.Enabled);
        menu->menuAction()->setVisible(item.Visible);
    };
    controlWatches_.push_back(item.watch(sync));
    sync();
}

void MainWindow::addItems(QMenu* menu, MenuItem& parent) {
    for (MenuItem* item : parent.items) {
        if (!item->items.empty()) {
            QMenu* sub = menu->addMenu(QString());
            bindMenu(*item, sub);
            addItems(sub, *item);
        } else if (item->isSeparator()) {
            QAction* line = menu->addSeparator();
            line->setVisible(item->Visible);
        } else {
            bindAction(*item, menu->addAction(QString()));
        }
    }
}

void MainWindow::bindAction(MenuItem& item, QAction* action) {
    if (!item.Shortcut.empty())
        action->setShortcut(QKeySequence(QString::fromStdString(item.Shortcut)));
    QObject::connect(action, &QAction::triggered, [this, &item, action] {
        EnterGame([&item] {
            if (item.Click) item.Click();
        });
        // The game's handler decides the check mark; undo whatever Qt toggled on its own.
        syncAction(item, action);
    });
    controlWatches_.push_back(item.watch([this, &item, action] { syncAction(item, action); }));
    syncAction(item, action);
}

void MainWindow::syncAction(const MenuItem& item, QAction* action) {
    action->setText(QString::fromStdString(item.Caption));
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    // Only a checked item is checkable, so an unchecked one shows no empty box.
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    action->setIcon(item.PictureIndex > 0 ? QIcon(menuPicture(item.PictureIndex)) : QIcon());
}

QPixmap MainWindow::menuPicture(int number) {
    auto it = menuPictures_.find(number);
    if (it != menuPictures_.end()) return *it;
    QPixmap p = PixmapOf(sprites::MenuPicture(number));
    menuPictures_.insert(number, p);
    return p;
}

QMenu* MainWindow::menuFor(const MenuItem& item) {
    build();
    return menus_.value(&item, nullptr);
}

void MainWindow::bringToFront() {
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
        event->accept();
    }
}

void MainWindow::reportFrame() {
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

// WindowRules: ownership, placement, modality and the hand-back of the keys, in one place.
#include "desktop/window_rules.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>

namespace rw::qt {

namespace {

constexpr const char* kKeptPlace = "rillowenKeptPlace";
constexpr const char* kPlacedOnce = "rillowenPlacedOnce";
// Longer than any closing animation seen (weston: about 950 ms), short enough that a player who
// went elsewhere as a window closed finds the game paused.
constexpr int kFocusSettleMs = 1500;

// Ends a nested loop when the window it watches hides.
class HideWatch : public QObject {
  public:
    explicit HideWatch(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        return false;
    }

  private:
    QEventLoop& loop_;
};

// Calls back when the window it watches is closed (hidden) by the player.
class CloseWatch : public QObject {
  public:
    CloseWatch(QObject* parent, std::function<void()> closed)
        : QObject(parent), closed_(std::move(closed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) closed_();
        return false;
    }

  private:
    std::function<void()> closed_;
};

bool OnScreen(const QWidget* window) {
    return window && window->isVisible() && !window->isMinimized();
}

}  // namespace

bool OnWayland(const QString& platform) {
    return platform.startsWith(QLatin1String("wayland"));
}

void WindowRules::keepPlace(QWidget& window) {
    window.setProperty(kKeptPlace, true);
}

QWidget* WindowRules::ownerOf(const QWidget* window) const {
    QWidget* candidates[] = {QApplication::activeModalWidget(),
                             window ? window->parentWidget() : nullptr,
                             gameWindow ? gameWindow() : nullptr};
    for (QWidget* owner : candidates) {
        if (!owner) continue;
        owner = owner->window();
        if (owner != window && owner->isVisible()) return owner;
    }
    return nullptr;
}

void WindowRules::own(QWidget& window, QWidget* owner) const {
    if (!owner) return;
    // A window with an owner stays above it, and a desktop that places windows itself (one
    // without positions for programs) puts it over its owner. Qt sends this when it shows.
    if (QWindow* handle = window.windowHandle()) {
        handle->setTransientParent(owner->windowHandle());
    } else if (!window.parentWidget()) {
        // Made now to take its owner: a window without a parent widget only, since asking
        // for the native window of one with a parent makes every sibling native too (the board
        // among them, whose direct painting would then go under a window of its own).
        window.winId();
        if (QWindow* made = window.windowHandle()) made->setTransientParent(owner->windowHandle());
    }
    // A window with a parent widget takes it as its owner when Qt makes its native window.
}

void WindowRules::place(QWidget& window, QWidget* owner) const {
    if (window.property(kKeptPlace).toBool()) return;
    QRect area;
    // Where the window's frame starts relative to its inside, known before it first shows only
    // from a window already framed: the owner's frame stands in for its own.
    QPoint frame;
    if (OnScreen(owner)) {
        area = owner->geometry();
        if (!window.windowFlags().testFlag(Qt::FramelessWindowHint))
            frame = owner->frameGeometry().topLeft() - owner->geometry().topLeft();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // A window's position is that of its frame: the inside ends up centred on the owner's.
    window.move(area.x() + (area.width() - window.width()) / 2 + frame.x(),
                area.y() + (area.height() - window.height()) / 2 + frame.y());
}

QPoint WindowRules::besidePlace(const QRect& owner, const QSize& size, const QRect& screen) {
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    int x = roomRight >= roomLeft ? owner.right() + 1 : owner.left() - size.width();
    int y = owner.top() + (owner.height() - size.height()) / 2;
    // Kept on the screen: a window that does not fit beside covers the edge of the game window.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void WindowRules::placeBeside(QWidget& window, QWidget* owner) const {
    if (!OnScreen(owner)) {
        place(window, owner);
        return;
    }
    const QScreen* screen = owner->screen();
    if (!screen) return;
    // The frame of a window not yet shown is not known: the owner's stands in for it.
    const QRect ownerFrame = owner->frameGeometry();
    const QMargins frame(owner->geometry().left() - ownerFrame.left(),
                         owner->geometry().top() - ownerFrame.top(),
                         ownerFrame.right() - owner->geometry().right(),
                         ownerFrame.bottom() - owner->geometry().bottom());
    const QSize outer = window.size().grownBy(frame);
    window.move(besidePlace(ownerFrame, outer, screen->availableGeometry()));
}

int WindowRules::focusSettlesInMs() const {
    if (!sinceClosed_.isValid()) return 0;
    return static_cast<int>(std::max<qint64>(0, kFocusSettleMs - sinceClosed_.elapsed()));
}

void WindowRules::giveKeysBack(QWidget* owner) {
    sinceClosed_.start();
    // Without a window manager nobody else would: the keys would go nowhere, the menus' keys
    // would stop working and Auto Pause would take the program for left.
    if (OnScreen(owner)) owner->activateWindow();
}

void WindowRules::show(QWidget& window) {
    QWidget* owner = ownerOf(&window);
    own(window, owner);
    place(window, owner);
    window.show();
    window.raise();
    window.activateWindow();
}

void WindowRules::showBeside(QWidget& window) {
    if (window.isVisible()) {
        if (window.isMinimized()) window.showNormal();
    } else {
        QWidget* owner = ownerOf(&window);
        own(window, owner);
        if (!window.property(kPlacedOnce).toBool()) {
            placeBeside(window, owner);
            window.setProperty(kPlacedOnce, true);
            QPointer<QWidget> keysTo = owner;
            window.installEventFilter(
                new CloseWatch(&window, [this, keysTo] { giveKeysBack(keysTo); }));
        }
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void WindowRules::runModal(QWidget& window, const std::function<void()>& makeVisible) {
    QPointer<QWidget> guard(&window);
    QPointer<QWidget> owner = ownerOf(&window);
    // Qt takes a change of modality only while the window is hidden: one already on screen is
    // taken down first, and it becomes modal before it shows again.
    if (window.isVisible()) window.hide();
    window.setWindowModality(Qt::ApplicationModal);
    // A nested loop, like a dialog's: timers and painting go on until the window hides.
    QEventLoop loop;
    HideWatch watch(loop);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.installEventFilter(&watch);
    if (makeVisible) makeVisible();
    if (guard && !window.isVisible()) show(window);
    if (guard && window.isVisible()) loop.exec();
    if (guard) {
        window.removeEventFilter(&watch);
        window.setWindowModality(Qt::NonModal);
    }
    giveKeysBack(owner);
}

int WindowRules::exec(QDialog& dialog) {
    QPointer<QWidget> owner = ownerOf(&dialog);
    if (owner && dialog.parentWidget() != owner) dialog.setParent(owner, dialog.windowFlags());
    own(dialog, owner);
    const int result = dialog.exec();
    giveKeysBack(owner);
    return result;
}

}  // namespace rw::qt

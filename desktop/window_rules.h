// The one rule for every window of the game besides the game window itself: whose it is, where
// it opens, that a modal one is modal before it shows, and that the keys go back when it closes.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace rw::qt {

// True on a Wayland compositor, which places windows itself, never says a window is minimised
// and brings one forward only for a launcher's activation token.
bool OnWayland(const QString& platform = QGuiApplication::platformName());

class WindowRules {
  public:
    // The window that owns the others: the game window once it is on screen; before that the
    // splash, so that a box at start-up stands over it. Set by the program; may be empty.
    std::function<QWidget*()> gameWindow;

    // Where a window opens: centred on its owner, as a desktop's dialogs open (About, Top Ten,
    // the interlude, help, message and input boxes), unless it keeps the place the game gives
    // it (the splash centred on the screen, and as the game-over banner over the game window).
    // Said once, when its view is made.
    static void keepPlace(QWidget& window);

    // The owner of `window`: a modal window already open (a box over the About box belongs to
    // it), else the window's parent, else the game window; never the window itself.
    QWidget* ownerOf(const QWidget* window) const;

    // Shows a window of the game: owned, placed, raised and given the keys. Modal only when
    // runModal made it so beforehand.
    void show(QWidget& window);

    // Shows a window that stands beside the game without holding it (the help): owned by the
    // game window, and the first time placed level with it on the side with more room, where it
    // covers as little of the board as the screen allows (centred on it, it would hide all of
    // it); where the player left it after that. One already open comes forward. When the player
    // closes it, the game window has the keys again.
    void showBeside(QWidget& window);
    // Where showBeside first puts a window of `size` (its frame included) beside an owner whose
    // frame is `owner`, on a screen whose free area is `screen`: the top-left of its frame.
    static QPoint besidePlace(const QRect& owner, const QSize& size, const QRect& screen);

    // Shows a window modally and waits until it hides: it is made modal and owned first, then
    // `makeVisible` shows it (the form sets its Visible and the view calls show()); a nested
    // event loop runs until the window hides. Then its owner has the keys again.
    void runModal(QWidget& window, const std::function<void()>& makeVisible);

    // Runs a dialog with its own loop (a message box, an input box, the help): Qt makes it modal
    // before it shows and centres it on its parent, its owner. Then the owner has the keys again.
    int exec(QDialog& dialog);

    // How long focus may still be on its way back after one of these windows closed: 0 once it
    // has settled. A compositor gives the keys back only after its closing animation (close to
    // a second on weston), and the program reads as left until then.
    int focusSettlesInMs() const;

  private:
    void own(QWidget& window, QWidget* owner) const;
    void place(QWidget& window, QWidget* owner) const;
    void placeBeside(QWidget& window, QWidget* owner) const;
    void giveKeysBack(QWidget* owner);

    QElapsedTimer sinceClosed_;  // since one of these windows last closed
};

}  // namespace rw::qt

// What a desktop expects of the game window beyond the game itself: full screen on F11, the
// window's size and place kept between runs, and a pause when the player goes elsewhere.
// All of it lives in Qt's own settings file, never in the game's settings file.
#pragma once

#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QTimer>

class QAction;
class QSettings;

namespace rw {
class frmMain;
}

namespace rw::qt {

class MainWindow;
class WindowRules;

// Why the window might be left: what the window system told us.
struct AwaySignals {
    bool applicationActive = true;  // some window of this program has the focus
    bool minimised = false;
    bool visible = true;
};
// True when the player has gone elsewhere. The game's own dialogs keep the program active, so
// focus moving to one of them is not leaving.
bool PlayerIsAway(const AwaySignals& s);

// What Auto Pause does about the signals once they have lasted a moment.
struct AwayStep {
    enum Kind {
        Stay,     // the player is here
        Wait,     // one of the game's windows just closed: look again in `waitMs`
        Hold,     // hold the level without a box, and show the box when the window is back
        PauseNow  // open the pause box
    } kind = Stay;
    int waitMs = 0;
};
// `focusSettlesInMs` is how long the keys may still be on their way back from a window of the
// game's that closed. Out of sight the box would stand alone on the desktop, so the level is
// held; on Wayland too, where a minimised window reads as merely inactive.
AwayStep DecideAway(const AwaySignals& s, bool wayland, int focusSettlesInMs);

class DesktopShell : public QObject {
  public:
    // `settings` is Qt's settings of the program (owned by the caller, outliving the shell);
    // `platform` is Qt's name of the display backend the window is on.
    DesktopShell(MainWindow& window, frmMain& form, QSettings& settings,
                 const QString& platform = QGuiApplication::platformName());
    ~DesktopShell() override;

    bool autoPause() const { return autoPause_; }
    void setAutoPause(bool on);
    // Restores the size and place of the last run, if any; false when there was none.
    bool restoreGeometry();
    // Writes the window's size and place now (moves and resizes write them once they settle).
    void saveGeometryNow();
    void toggleFullScreen();
    // The game's other windows, whose closing takes the keys away for a moment.
    void watchOwnWindows(const WindowRules& rules) { rules_ = &rules; }
    // Looks at the window and the program now, and pauses if the player has gone.
    void checkAway();
    // The window is in sight again: a held level shows its pause box.
    void checkBack();

    static const QString kGeometryKey;
    // Wayland's own, apart: there every window reads as placed at 0,0.
    static const QString kWaylandGeometryKey;
    static const QString kAutoPauseKey;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void saveGeometrySoon();

    MainWindow& window_;
    frmMain& form_;
    QSettings& settings_;
    QString geometryKey_;
    bool wayland_ = false;
    const WindowRules* rules_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QAction* autoPauseAction_ = nullptr;
    bool autoPause_ = true;
    bool holding_ = false;  // play held while the window is out of sight
    QTimer saveTimer_;
    QTimer awayTimer_;
};

}  // namespace rw::qt

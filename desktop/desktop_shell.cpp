// DesktopShell: full screen, the remembered window, the Auto Pause option and its watch.
#include "desktop/desktop_shell.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>

#include "desktop/game_entry.h"
#include "desktop/main_window.h"
#include "desktop/window_rules.h"
#include "game/auto_pause.h"
#include "game/frm_main.h"

namespace rw::qt {

namespace {
// Moving and resizing come as a burst of events; the place is written once they settle.
constexpr int kSaveDelayMs = 500;
// Focus passing between two windows of ours (the board and a dialog) may show the program as
// inactive for a moment; leaving is only believed once it has lasted this long.
constexpr int kAwayDelayMs = 300;
}  // namespace

const QString DesktopShell::kGeometryKey = QStringLiteral("window/geometry");
const QString DesktopShell::kWaylandGeometryKey = QStringLiteral("window/waylandGeometry");
const QString DesktopShell::kAutoPauseKey = QStringLiteral("options/autoPause");

bool PlayerIsAway(const AwaySignals& s) {
    return !s.applicationActive || s.minimised || !s.visible;
}

AwayStep DecideAway(const AwaySignals& s, bool wayland, int focusSettlesInMs) {
    if (!PlayerIsAway(s)) return {AwayStep::Stay};
    const bool outOfSight = s.minimised || !s.visible;
    if (!outOfSight && focusSettlesInMs > 0) return {AwayStep::Wait, focusSettlesInMs};
    if (outOfSight || wayland) return {AwayStep::Hold};
    return {AwayStep::PauseNow};
}

DesktopShell::DesktopShell(MainWindow& window, frmMain& form, QSettings& settings,
                           const QString& platform)
    : window_(window), form_(form), settings_(settings) {
    // A Wayland compositor places windows itself and tells every window it is at 0,0: a place
    // saved there would pin the window to the top-left corner in a later X11 session.
    wayland_ = OnWayland(platform);
    geometryKey_ = wayland_ ? kWaylandGeometryKey : kGeometryKey;
    autoPause_ = settings_.value(kAutoPauseKey, true).toBool();

    fullScreen_ = new QAction(QStringLiteral("Full Screen"), &window_);
    fullScreen_->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreen_->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(fullScreen_, &QAction::triggered, this, [this] { toggleFullScreen(); });
    window_.addAction(fullScreen_);

    // After the game's own Options items, so their places in the menu stay as they are.
    if (QMenu* options = window_.menuFor(form_.mnuOptions)) {
        options->addSeparator();
        autoPauseAction_ = options->addAction(QStringLiteral("&Auto Pause"));
        autoPauseAction_->setCheckable(true);
        autoPauseAction_->setChecked(autoPause_);
        QObject::connect(autoPauseAction_, &QAction::toggled, this,
                         [this](bool on) { setAutoPause(on); });
    }

    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    QObject::connect(&saveTimer_, &QTimer::timeout, this, [this] { saveGeometryNow(); });
    awayTimer_.setSingleShot(true);
    QObject::connect(&awayTimer_, &QTimer::timeout, this, [this] { checkAway(); });
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) awayTimer_.start(kAwayDelayMs);
                     });
    window_.installEventFilter(this);
}

DesktopShell::~DesktopShell() {
    window_.removeEventFilter(this);
}

void DesktopShell::setAutoPause(bool on) {
    autoPause_ = on;
    if (autoPauseAction_ && autoPauseAction_->isChecked() != on) autoPauseAction_->setChecked(on);
    settings_.setValue(kAutoPauseKey, on);
    // The program ends without unwinding (the game's shutdown ends it at once): write now.
    settings_.sync();
}

bool DesktopShell::restoreGeometry() {
    // A first Wayland run takes the size from X11; the place it cannot take anyway.
    const QByteArray saved =
        settings_.value(geometryKey_, settings_.value(kGeometryKey)).toByteArray();
    if (saved.isEmpty()) return false;
    return window_.restoreGeometry(saved);
}

void DesktopShell::toggleFullScreen() {
    window_.setWindowState(window_.windowState() ^ Qt::WindowFullScreen);
}

void DesktopShell::checkAway() {
    if (!autoPause_ || holding_) return;
    const AwaySignals now{QGuiApplication::applicationState() == Qt::ApplicationActive,
                          window_.isMinimized(), window_.isVisible()};
    const AwayStep step = DecideAway(now, wayland_, rules_ ? rules_->focusSettlesInMs() : 0);
    switch (step.kind) {
        case AwayStep::Stay:
            break;
        case AwayStep::Wait:
            awayTimer_.start(step.waitMs);
            break;
        case AwayStep::Hold:
            EnterGame([this] { holding_ = HoldWhileAway(form_); });
            break;
        case AwayStep::PauseNow:
            EnterGame([this] { AutoPause(form_); });
            break;
    }
}

void DesktopShell::checkBack() {
    if (!holding_ || window_.isMinimized() || !window_.isVisible()) return;
    holding_ = false;
    EnterGame([this] { ShowHeldPause(form_); });
}

void DesktopShell::saveGeometrySoon() {
    saveTimer_.start();
}

void DesktopShell::saveGeometryNow() {
    if (!window_.isVisible()) return;
    settings_.setValue(geometryKey_, window_.saveGeometry());
    settings_.sync();
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            saveGeometrySoon();
            break;
        case QEvent::WindowStateChange:
            saveGeometrySoon();
            if (window_.isMinimized()) {
                awayTimer_.start(0);
            } else if (holding_) {
                QTimer::singleShot(0, this, [this] { checkBack(); });
            }
            break;
        case QEvent::Hide:
            // Only the window system hides us on its own; the game hides the window only to end.
            if (event->spontaneous()) awayTimer_.start(0);
            break;
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (holding_) QTimer::singleShot(0, this, [this] { checkBack(); });
            break;
        default:
            break;
    }
    return false;
}

}  // namespace rw::qt

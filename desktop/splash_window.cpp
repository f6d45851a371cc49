// SplashWindow: shows frmSplash and forwards its click and key press.
#include "desktop/splash_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "desktop/game_entry.h"
#include "desktop/label_widget.h"
#include "desktop/qt_services.h"
#include "desktop/surface_widget.h"

namespace rw::qt {

SplashWindow::SplashWindow(frmSplash& form, QtServices& services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form_(form), services_(services) {
    setWindowTitle(QStringLiteral("Rillowen"));
    // The game places it: centred on the screen at the start, over the game window as the
    // game-over banner.
    WindowRules::keepPlace(*this);
    picture_ = new SurfaceWidget(form_.Picture, this);
    picture_->mouse = [this](bool press, QMouseEvent*) {
        // A click is a press and its release; the release ends it.
        if (press) return;
        EnterGame([this] { form_.Form_Click(); });
    };
    // The shadow first, so the yellow caption lies on top of it.
    for (int index : {1, 0})
        if (form_.Label1.contains(index)) new LabelWidget(form_.Label1(index), services, this);
    watch_ = form_.watch([this] { sync(); });
    sync();
}

void SplashWindow::sync() {
    setFixedSize(form_.Width, form_.Height);
    move(form_.Left, form_.Top);
    if (form_.Visible && !isVisible()) {
        services_.windows().show(*this);
    } else if (!form_.Visible && isVisible()) {
        hide();
    }
}

void SplashWindow::bringToFront() {
    if (!isVisible()) return;
    raise();
    activateWindow();
}

void SplashWindow::waitUntilOnScreen() {
    constexpr int kLongestWaitMs = 200;
    QElapsedTimer waited;
    waited.start();
    // A wake-up for the wait below, should the window system never answer.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kLongestWaitMs);
    while (isVisible() && !(windowHandle() && windowHandle()->isExposed()) &&
           waited.elapsed() < kLongestWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            // A modifier alone types nothing.
            QWidget::keyPressEvent(event);
            return;
        default:
            break;
    }
    const QString text = event->text();
    EnterGame([&] { form_.Form_KeyPress(text.isEmpty() ? 0 : text.at(0).unicode()); });
}

}  // namespace rw::qt

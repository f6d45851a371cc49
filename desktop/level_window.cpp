// LevelWindow: shows frmLevel and turns any click on it into the model's dismiss.
#include "desktop/level_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "desktop/game_entry.h"
#include "desktop/label_widget.h"
#include "desktop/qt_services.h"

namespace rw::qt {

namespace {
constexpr int kFramePx = 3;
}  // namespace

// The landscape with the bird over it. Only the bird's old and new places are repainted as it
// flies, so the waiting window costs next to nothing.
class LevelWindow::Canvas : public QWidget {
  public:
    Canvas(frmLevel& form, LevelWindow* window) : QWidget(window), form_(form), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(kFramePx, kFramePx, kInterludePictureWidthPx, kInterludePictureHeightPx);
        birdWatch_ = form_.Image1(3).watch([this] { birdMoved(); });
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const Surface& picture = form_.Picture;
        if (picture.width() > 0) {
            const QImage image(reinterpret_cast<const uchar*>(picture.bits()), picture.width(),
                               picture.height(), picture.width() * 4, QImage::Format_RGB32);
            painter.drawImage(event->rect().topLeft(), image, event->rect());
        }
        const ImageBox& bird = form_.Image1(3);
        if (bird.Picture.width() > 0 && event->rect().intersects(birdRect())) {
            // Transparent pixels of the icon carry alpha 0, opaque ones alpha 255.
            const QImage icon(reinterpret_cast<const uchar*>(bird.Picture.bits()),
                              bird.Picture.width(), bird.Picture.height(), bird.Picture.width() * 4,
                              QImage::Format_ARGB32);
            painter.drawImage(QPoint(bird.Left, bird.Top), icon);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        window_->dismiss();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

  private:
    QRect birdRect() const {
        const ImageBox& bird = form_.Image1(3);
        return {bird.Left, bird.Top, bird.Width, bird.Height};
    }
    void birdMoved() {
        const QRect now = birdRect();
        update(shown_.united(now));
        shown_ = now;
    }

    frmLevel& form_;
    LevelWindow* window_;
    QRect shown_;
    Subscription birdWatch_;
};

LevelWindow::LevelWindow(frmLevel& form, QtServices& services, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint), form_(form), services_(services) {
    setWindowTitle(QStringLiteral("Rillowen - Level"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = new Canvas(form_, this);
    canvas_->setCursor(Qt::CrossCursor);
    // The red number first, so the yellow one lies in front of it; then the password line.
    for (int index : {0, 2, 1}) new LabelWidget(form_.Label1(index), services, canvas_);
    watch_ = form_.watch([this] { sync(); });
    sync();
}

void LevelWindow::sync() {
    setFixedSize(form_.Width, form_.Height);
    canvas_->update();
    // Shown modally over the game window, centred on it; the model hides it with its click.
    if (form_.Visible && !isVisible()) services_.windows().show(*this);
    if (!form_.Visible && isVisible()) hide();
}

void LevelWindow::dismiss() {
    if (!form_.Visible) return;
    EnterGame([this] { form_.Form_Click(); });
}

void LevelWindow::paintEvent(QPaintEvent*) {
    // A raised frame around the picture: light along the top and left, dark along the others.
    QPainter painter(this);
    const int w = width(), h = height();
    painter.fillRect(rect(), QColor(192, 192, 192));
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
}

void LevelWindow::closeEvent(QCloseEvent* event) {
    // Closing it from the desktop goes on to the level, as a click does; the window itself
    // stays for the next interlude.
    event->ignore();
    dismiss();
}

void LevelWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            dismiss();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace rw::qt

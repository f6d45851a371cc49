// HighWindow: shows frmHigh and forwards its button, its close box and its keys.
#include "desktop/high_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "desktop/game_entry.h"
#include "desktop/label_widget.h"
#include "desktop/qt_services.h"

namespace rw::qt {

namespace {

// Only the low 24 bits are kept, so anything in the top byte never reaches the colour.
QColor ColourOf(Rgb c) {
    return QColor::fromRgb(c & 0xFFFFFFu);
}

// The image wraps the surface's pixels without copying, four bytes a pixel with a row stride of
// width * 4, so it is drawn at once while the surface lives; an empty surface gives a null image.
QImage ImageOf(const Surface& s) {
    if (s.width() <= 0 || s.height() <= 0) return {};
    return QImage(reinterpret_cast<const uchar*>(s.bits()), s.width(), s.height(), s.width() * 4,
                  QImage::Format_RGB32);
}

}  // namespace

// A dialog-type window over its owner, with a title and a close box only.
HighWindow::HighWindow(frmHigh& form, QtServices& services, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      form_(form),
      services_(services) {
    // paintEvent fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (auto& [index, label] : form_.Label1)
        labels_.push_back(new LabelWidget(label, services, this));
    button_ = new QPushButton(this);
    button_->setDefault(true);
    button_->setAutoDefault(true);
    QObject::connect(button_, &QPushButton::clicked, [this] {
        EnterGame([this] {
            if (form_.Command1.Click) form_.Command1.Click();
        });
    });
    // Any change to the form or its button resyncs the window; the subscriptions live as long as
    // it does.
    watch_ = form_.watch([this] { sync(); });
    buttonWatch_ = form_.Command1.watch([this] { sync(); });
    sync();
}

void HighWindow::sync() {
    setWindowTitle(QString::fromStdString(form_.Caption));
    // A zero width or height leaves the current size as it is.
    if (form_.Width > 0 && form_.Height > 0) setFixedSize(form_.Width, form_.Height);
    const CommandButton& b = form_.Command1;
    button_->setText(QString::fromStdString(b.Caption));
    button_->setGeometry(b.Left, b.Top, b.Width, b.Height);
    update();
    // Shown through the window service only on the change to visible, and the button takes focus
    // so Return presses it.
    if (form_.Visible && !isVisible()) {
        services_.windows().show(*this);
        button_->setFocus();
    } else if (!form_.Visible && isVisible()) {
        hide();
    }
}

void HighWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColourOf(form_.BackColor));
    // The rows are black boxes the green names and scores stand on.
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        for (int index : {10 + n, 20 + n}) {
            const Label& l = form_.Label1(index);
            painter.fillRect(l.Left - 2, l.Top, l.Width() + 4, l.Height,
                             ColourOf(form_.RowBackColor));
        }
    }
    for (const auto& [index, image] : form_.Image1)
        painter.drawImage(QPoint(image.Left, image.Top), ImageOf(image.Picture));
    for (const auto& [index, line] : form_.Line1) {
        painter.setPen(ColourOf(line.BorderColor));
        painter.drawLine(line.X1, line.Y1, line.X2, line.Y2);
    }
}

void HighWindow::closeEvent(QCloseEvent* event) {
    // The frame's close box unloads the window as the button does; the model hides it.
    event->ignore();
    EnterGame([this] { form_.Unload(); });
}

void HighWindow::keyPressEvent(QKeyEvent* event) {
    // Escape unloads the form just as the close box and the button do.
    if (event->key() == Qt::Key_Escape) {
        EnterGame([this] { form_.Unload(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace rw::qt

// AboutWindow: binds frmAbout's labels, pictures, rule and buttons to Qt widgets.
#include "desktop/about_window.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <initializer_list>

#include "desktop/game_entry.h"
#include "desktop/qt_services.h"

namespace rw::qt {

namespace {

// Turns each "\r\n" pair in a caption into a single "\n", so the label breaks its lines only where
// the form's text does.
QString Text(const std::string& s) {
    QString t = QString::fromStdString(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// An empty surface gives a null pixmap. The QImage only wraps the surface's bytes as rows of width
// × 4 bytes, and copy() gives it its own buffer before the pixmap is made.
QPixmap PixmapOf(const Surface& s) {
    if (s.width() <= 0 || s.height() <= 0) return {};
    const QImage wrapped(reinterpret_cast<const uchar*>(s.bits()), s.width(), s.height(),
                         s.width() * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(wrapped.copy());
}

// Keeps only the low 24 bits. name() then yields the "#rrggbb" text the style sheets below expect.
QString CssColour(Rgb c) {
    return QColor::fromRgb(c & 0xFFFFFFu).name();
}

// A label that acts as a link: a click runs its handler. Like every label it never takes the
// keys, so Return and Space stay with the buttons.
class LinkLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> clicked;

  protected:
    // The handler runs only when the left button is released inside the label while it is enabled
    // and has a handler, so pressing and then dragging off the label does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            isEnabled() && clicked)
            clicked();
    }
};

}  // namespace

// Every widget is created before the first sync(), which places and fills them. After that, any
// change to the form or a watched control runs sync() again.
AboutWindow::AboutWindow(frmAbout& form, QtServices& services, QWidget* parent)
    : QDialog(parent), form_(form), services_(services) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kAboutWidthPx, kAboutHeightPx);
    // Two picture labels, matched by index to form_.Image1(0) and Image1(1) in sync().
    for (int i = 0; i < 2; ++i) pictures_.push_back(new QLabel(this));
    title_ = new QLabel(this);
    description_ = new QLabel(this);
    disclaimer_ = new QLabel(this);
    auto* link = new LinkLabel(this);
    // The link, like both buttons, hands its click to the form through EnterGame.
    link->clicked = [this] { EnterGame([this] { form_.Label1_Click(); }); };
    link_ = link;
    for (QLabel* label : {title_, description_, disclaimer_, link_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
    }
    // "OK" is the default button: Return closes the box, and it has the focus, so Space does too.
    ok_ = new QPushButton(this);
    ok_->setDefault(true);
    sysInfo_ = new QPushButton(this);
    connect(ok_, &QPushButton::clicked, this, [this] { EnterGame(form_.cmdOK.Click); });
    connect(sysInfo_, &QPushButton::clicked, this, [this] { EnterGame(form_.cmdSysInfo.Click); });

    // Each watch runs sync(). The subscriptions are kept in watches_ alongside the window.
    for (Control* control : std::initializer_list<Control*>{
             &form_, &form_.lblTitle, &form_.lblDescription, &form_.Label1, &form_.lblDisclaimer,
             &form_.cmdOK, &form_.cmdSysInfo})
        watches_.push_back(control->watch([this] { sync(); }));
    sync();
}

void AboutWindow::reject() {
    // QDialog::reject is not called. The window hides only when sync() finds the form no longer
    // visible.
    EnterGame([this] { form_.Form_Unload(); });
}

void AboutWindow::syncLabel(QLabel* widget, const Label& label) {
    widget->setText(Text(label.Caption));
    // The width comes from the label's DesignWidth, not from its text.
    widget->setGeometry(label.Left, label.Top, label.DesignWidth, label.Height);
    widget->setFont(services_.qfont(label.FontStyle));
    widget->setEnabled(label.Enabled);
    widget->setVisible(label.Visible);
}

void AboutWindow::syncButton(QPushButton* widget, const CommandButton& button) {
    widget->setText(Text(button.Caption));
    widget->setGeometry(button.Left, button.Top, button.Width, button.Height);
    widget->setEnabled(button.Enabled);
    widget->setCursor(Qt::ArrowCursor);
}

void AboutWindow::sync() {
    setWindowTitle(QString::fromStdString(form_.Caption));
    // MousePointer 2 shows a cross; every other value shows the arrow.
    setCursor(form_.MousePointer == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
    syncLabel(title_, form_.lblTitle);
    syncLabel(description_, form_.lblDescription);
    syncLabel(disclaimer_, form_.lblDisclaimer);
    syncLabel(link_, form_.Label1);
    title_->setStyleSheet(QStringLiteral("color: %1").arg(CssColour(form_.lblTitle.ForeColor)));
    // The address reads as a link while it works, and greyed while it does not.
    const bool live = form_.Label1.Enabled;
    link_->setStyleSheet(live ? QStringLiteral("color: %1; text-decoration: underline")
                                    .arg(CssColour(form_.Label1.ForeColor))
                              : QStringLiteral("color: #808080"));
    link_->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    for (int i = 0; i < static_cast<int>(pictures_.size()); ++i) {
        const frmAbout::Image& image = form_.Image1(i);
        // The form draws its pictures at its first load.
        if (pictures_[i]->pixmap().isNull() && image.Picture.width() > 0)
            pictures_[i]->setPixmap(PixmapOf(image.Picture));
        pictures_[i]->setGeometry(image.Left, image.Top, image.Picture.width(),
                                  image.Picture.height());
    }
    syncButton(ok_, form_.cmdOK);
    syncButton(sysInfo_, form_.cmdSysInfo);
    update();
    // Shown modally over the game window; unloading hides the window, which ends it.
    if (form_.Visible && !isVisible()) {
        services_.windows().show(*this);
        ok_->setFocus();
    } else if (!form_.Visible && isVisible()) {
        hide();
    }
}

void AboutWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Each rule segment is drawn after the dialog's own background, in its border colour cut to 24
    // bits.
    for (const auto& [index, line] : form_.Line1) {
        painter.setPen(QColor::fromRgb(line.BorderColor & 0xFFFFFFu));
        painter.drawLine(line.X1, line.Y1, line.X2, line.Y2);
    }
}

}  // namespace rw::qt

// LabelWidget: drawn by hand so that alignment and clipping follow the game's labels exactly.
#include "desktop/label_widget.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "desktop/qt_services.h"

namespace rw::qt {

LabelWidget::LabelWidget(Label& label, QtServices& services, QWidget* parent)
    : QWidget(parent), label_(label), services_(services) {
    // The bar under the label shows through, and clicks go to the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watch_ = label_.watch([this] { sync(); });
    sync();
}

int LabelWidget::TextLeft(Align align, int boxWidth, int textWidth) {
    switch (align) {
        case Align::Right:
            return boxWidth - textWidth;
        case Align::Center:
            return (boxWidth - textWidth) / 2;
        case Align::Left:
            break;
    }
    return 0;
}

void LabelWidget::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    sync();
}

void LabelWidget::sync() {
    // A label the form gave no height is as high as a line of its font: none is cut off below.
    const int given = label_.Height;
    const int w = std::max(label_.Width(), 0),
              h = given > 0 ? given : QFontMetrics(services_.qfont(label_.FontStyle)).height();
    if (scale_ == 1.0) {
        setGeometry(label_.Left, label_.Top, w, h);
    } else {
        // The same text, magnified: its layout is the one measured at 1x.
        setGeometry(static_cast<int>(label_.Left * scale_), static_cast<int>(label_.Top * scale_),
                    static_cast<int>(std::ceil(w * scale_)),
                    static_cast<int>(std::ceil(h * scale_)));
    }
    setVisible(label_.Visible);
    update();
}

void LabelWidget::paintEvent(QPaintEvent*) {
    const QString text = QString::fromStdString(label_.Caption);
    if (text.isEmpty()) return;
    QPainter painter(this);
    painter.scale(scale_, scale_);
    const QFont font = services_.qfont(label_.FontStyle);
    painter.setFont(font);
    const Rgb c = label_.ForeColor;
    painter.setPen(QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>(c & 0xFF)));
    const QFontMetrics metrics(font);
    QString shown = text;
    if (label_.Alignment == Align::Right) {
        // Numbers are shown by clipping "000000" + digits on the left; a glyph cut in half
        // there would read as a stray mark, so only whole characters are drawn.
        while (shown.size() > 1 && metrics.horizontalAdvance(shown) > std::max(label_.Width(), 0))
            shown.remove(0, 1);
    }
    const int boxWidth = std::max(label_.Width(), 0);
    const int left = TextLeft(label_.Alignment, boxWidth, metrics.horizontalAdvance(shown));
    painter.drawText(QPoint(left, metrics.ascent()), shown);
}

}  // namespace rw::qt

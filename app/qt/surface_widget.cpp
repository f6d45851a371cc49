// SurfaceWidget: the surface's own buffer wrapped as an image, painted one dirty box at a time.
#include "app/qt/surface_widget.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace rw::qt {

namespace {
// Surfaces up to this many pixels keep a copy of what was sent (a bar is 587 x 22).
constexpr int kComparedPixels = 16384;

std::vector<SurfaceWidget*>& shown() {
    static std::vector<SurfaceWidget*> widgets;
    return widgets;
}
}  // namespace

SurfaceWidget::SurfaceWidget(Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
    // Every pixel is ours: no background fill, no system colours under the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    shown().push_back(this);
    syncSize();
}

SurfaceWidget::~SurfaceWidget() {
    std::erase(shown(), this);
}

void SurfaceWidget::flushAll() {
    for (SurfaceWidget* w : shown()) w->flush();
}

void SurfaceWidget::syncSize() {
    if (surface_.width() == shownWidth_ && surface_.height() == shownHeight_) return;
    shownWidth_ = surface_.width();
    shownHeight_ = surface_.height();
    setFixedSize(shownWidth_, shownHeight_);
    surface_.takeDirty();
    const std::size_t pixels = static_cast<std::size_t>(shownWidth_) * shownHeight_;
    if (pixels <= kComparedPixels) {
        sent_.assign(surface_.bits(), surface_.bits() + pixels);
    } else {
        sent_.clear();
        sent_.shrink_to_fit();
    }
    update();
}

QRect SurfaceWidget::toWidget(const Rect& box) const {
    const int shift = border_ ? 1 : 0;
    return QRect(box.left + shift, box.top + shift, box.right - box.left, box.bottom - box.top);
}

Rect SurfaceWidget::changedWithin(const Rect& dirty) {
    if (sent_.empty()) return dirty;
    const int w = surface_.width();
    const std::uint32_t* now = surface_.bits();
    Rect changed{dirty.right, dirty.bottom, dirty.left, dirty.top};
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * w;
        int x = dirty.left;
        while (x < dirty.right && now[row + x] == sent_[row + x]) ++x;
        if (x == dirty.right) continue;
        int last = dirty.right - 1;
        while (now[row + last] == sent_[row + last]) --last;
        std::copy(now + row + x, now + row + last + 1, sent_.begin() + row + x);
        changed.left = std::min(changed.left, x);
        changed.right = std::max(changed.right, last + 1);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
    }
    return changed;
}

void SurfaceWidget::setBorderStyle(int style) {
    if (style == border_) return;
    border_ = style;
    update();
}

void SurfaceWidget::flush() {
    syncSize();
    const Rect dirty = surface_.takeDirty();
    lastFlushed_ = QRect();
    if (dirty.empty()) return;
    const Rect changed = changedWithin(dirty);
    if (changed.empty()) return;
    lastFlushed_ = toWidget(changed);
    if (!paintNow(lastFlushed_)) update(lastFlushed_);
}

bool SurfaceWidget::paintNow(const QRect& area) {
    if (border_ != 0 || !isVisible() || !updatesEnabled()) return false;
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store || store->size().isEmpty()) return false;
    if (top->testAttribute(Qt::WA_WState_InPaintEvent)) return false;
    // Whatever lies over this part (a child, or a widget stacked above this one or above one
    // of its parents) would be painted over: that takes the window's own repaint.
    auto covered = [](const QWidget* parent, const QRect& r, const QObject* from) {
        const QObjectList& list = parent->children();
        for (auto it = from ? std::find(list.begin(), list.end(), from) + 1 : list.begin();
             it != list.end(); ++it) {
            const auto* w = qobject_cast<const QWidget*>(*it);
            if (w && !w->isWindow() && w->isVisible() && w->geometry().intersects(r)) return true;
        }
        return false;
    };
    if (covered(this, area, nullptr)) return false;
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) return false;
        if (covered(parent, QRect(w->mapTo(parent, area.topLeft()), area.size()), w)) return false;
    }
    const QPoint origin = mapTo(top, QPoint(0, 0));
    const QRegion region(area.translated(origin));
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.translate(origin);
        paintArea(painter, area);
    }
    store->endPaint();
    store->flush(region, handle);
    return true;
}

void SurfaceWidget::paintArea(QPainter& painter, const QRect& area) {
    const int w = surface_.width(), h = surface_.height();
    if (w <= 0 || h <= 0) return;
    // Wraps the buffer as it is: 0xAARRGGBB rows without padding, which is what RGB32 means.
    const QImage image(reinterpret_cast<const uchar*>(surface_.bits()), w, h, w * 4,
                       QImage::Format_RGB32);
    const QRect r = area & QRect(0, 0, w, h);
    painter.drawImage(r.topLeft(), image, r);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int w = surface_.width(), h = surface_.height();
    if (w <= 0 || h <= 0) return;
    if (border_ == 0) {
        paintArea(painter, event->rect());
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(surface_.bits()), w, h, w * 4,
                       QImage::Format_RGB32);
    // Pressed: the picture sinks by a pixel inside a dark top-left and white bottom-right line.
    painter.drawImage(QPoint(1, 1), image, QRect(0, 0, w - 2, h - 2));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 1, w - 1, h - 1);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (mouse) mouse(true, event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (mouse) mouse(false, event);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is one more click for a player laying pieces, not a different event.
    mousePressEvent(event);
}

int ButtonCode(const QMouseEvent* event) {
    switch (event->button()) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int ShiftCode(const QMouseEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace rw::qt

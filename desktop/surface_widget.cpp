// SurfaceWidget: the surface's own buffer wrapped as an image, painted one dirty box at a time.
//
// A changed box is drawn at once into the window's backing store and flushed to its native
// window, instead of queueing a repaint: measured by bench/qt on Xvfb (one super-speed tick and
// its repaint, medians of 5, same run), 8-9 us a tick against 12-13 us through a queued repaint.
#include "desktop/surface_widget.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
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
    // No background fill, no system colours under the picture; whether the widget is opaque
    // follows its placement (syncOpaque).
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
    surface_.takeDirty();
    const std::size_t pixels = static_cast<std::size_t>(shownWidth_) * shownHeight_;
    if (pixels <= kComparedPixels) {
        sent_.assign(surface_.bits(), surface_.bits() + pixels);
    } else {
        sent_.clear();
        sent_.shrink_to_fit();
    }
    if (stretch_) {
        setMinimumSize(shownWidth_, shownHeight_);
        updateGeometry();
        replace();
    } else if (identity()) {
        setFixedSize(shownWidth_, shownHeight_);
    }
    syncOpaque();
    update();
}

QRect SurfaceWidget::toWidget(const Rect& box) const {
    const int shift = border_ ? 1 : 0;
    const QRect r(box.left + shift, box.top + shift, box.right - box.left, box.bottom - box.top);
    return identity() ? r : coverOf(r);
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
    QBackingStore* store = top->backingStore();
    if (!store || store->size().isEmpty()) return false;
    if (top->testAttribute(Qt::WA_WState_InPaintEvent)) return false;
    // The pixels go to the screen through the native window that shows this widget: the
    // window's own, or that of a native child on the way (a widget asked for its window id, or
    // every widget when the desktop wants native windows). Sent to any other window, a native
    // child above would keep its old pixels on screen.
    QWidget* native = windowHandle() ? this : nativeParentWidget();
    QWindow* handle = native ? native->windowHandle() : nullptr;
    if (!handle || !handle->isExposed()) return false;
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
    store->beginPaint(QRegion(area.translated(origin)));
    {
        QPainter painter(store->paintDevice());
        painter.translate(origin);
        if (identity()) {
            paintArea(painter, area);
        } else {
            paintPlaced(painter, area);
        }
    }
    store->endPaint();
    const QPoint nativeOrigin = native->mapTo(top, QPoint(0, 0));
    store->flush(QRegion(area.translated(origin - nativeOrigin)), handle, nativeOrigin);
    return true;
}

void SurfaceWidget::paintArea(QPainter& painter, const QRect& area) {
    const int w = surface_.width(), h = surface_.height();
    if (w <= 0 || h <= 0) return;
    // Wraps the buffer as it is: 0xAARRGGBB rows without padding, which is what RGB32 means.
    const QImage image(reinterpret_cast<const uchar*>(surface_.bits()), w, h, w * 4,
                       QImage::Format_RGB32);
    fillAround(painter, area, placement_);
    const QRect r = area & QRect(0, 0, w, h);
    painter.drawImage(r.topLeft(), image, r);
    if (drawOver) {
        // The keyboard cursor lies over the picture: what was just drawn must not hide it.
        painter.setClipRect(area);
        drawOver(painter);
    }
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int w = surface_.width(), h = surface_.height();
    if (w <= 0 || h <= 0) return;
    if (!identity()) {
        paintPlaced(painter, event->rect());
        return;
    }
    if (border_ == 0) {
        paintArea(painter, event->rect());
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(surface_.bits()), w, h, w * 4,
                       QImage::Format_RGB32);
    paintSunken(painter, image, event->rect());
}

void SurfaceWidget::paintSunken(QPainter& painter, const QImage& image, const QRect& wanted) {
    const int w = surface_.width(), h = surface_.height();
    // Pressed: the picture sinks by a pixel inside a dark top-left and white bottom-right line.
    // Filled boxes rather than lines: a line stays one device pixel wide at any scale.
    const QRect r = wanted.translated(-1, -1) & QRect(0, 0, w - 2, h - 2);
    if (!r.isEmpty()) painter.drawImage(QRectF(r.translated(1, 1)), image, QRectF(r));
    painter.fillRect(QRectF(0, 0, w, 1), QColor(128, 128, 128));
    painter.fillRect(QRectF(0, 0, 1, h), QColor(128, 128, 128));
    painter.fillRect(QRectF(1, h - 1, w - 1, 1), QColor(255, 255, 255));
    painter.fillRect(QRectF(w - 1, 1, 1, h - 1), QColor(255, 255, 255));
}

// ---- Scaled showing -------------------------------------------------------------------------

bool SurfaceWidget::identity() const {
    return placement_.scale == 1 && placement_.dpr == 1.0 && placement_.offset.isNull();
}

void SurfaceWidget::setStretch(bool stretch, QColor background) {
    stretch_ = stretch;
    background_ = background;
    if (stretch_) {
        setMinimumSize(surface_.width(), surface_.height());
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        updateGeometry();
        replace();
    }
    syncOpaque();
}

void SurfaceWidget::setPlacement(const Placement& placement) {
    if (placement == placement_) return;
    placement_ = placement;
    if (identity()) {
        setFixedSize(surface_.width(), surface_.height());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    syncOpaque();
    update();
}

QSize SurfaceWidget::sizeHint() const {
    const QSize drawing(surface_.width(), surface_.height());
    if (!stretch_) return drawing;
    const double dpr = devicePixelRatioF();
    return SizeForScale(drawing, PreferredScale(dpr), dpr);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (stretch_) replace();
    syncOpaque();
}

void SurfaceWidget::syncOpaque() {
    // The board fills whatever its picture leaves with the window's colour. A picture over the
    // board whose widget reaches past it, by the rounding up to whole logical pixels or by the
    // rounding of its edges to device pixels, leaves those device pixels to the board beneath:
    // painted by neither, they would show as a black seam.
    const bool opaque =
        stretch_ || FillsWidget(size(), QSize(surface_.width(), surface_.height()), placement_);
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void SurfaceWidget::fillAround(QPainter& painter, const QRect& clip, const Placement& p) {
    if (!stretch_) return;
    const QRect inside = LogicalInside(QRect(0, 0, surface_.width(), surface_.height()), p);
    // Logical pixels the picture covers only in part are filled too: the picture, drawn next,
    // covers its own device pixels of them again.
    const QRegion around = QRegion(clip) - QRegion(inside);
    for (const QRect& r : around) painter.fillRect(r, background_);
}

void SurfaceWidget::replace() {
    const Placement next =
        PlaceCentred(size(), devicePixelRatioF(), QSize(surface_.width(), surface_.height()));
    if (next == placement_) return;
    placement_ = next;
    update();
    if (placementChanged) placementChanged();
}

Placement SurfaceWidget::snapped() const {
    // Inside a window on a 1.5 screen a widget may start between two device pixels; moving the
    // picture by that fraction puts every drawing pixel on whole device pixels again.
    Placement p = placement_;
    const QWidget* top = window();
    const QPointF origin = QPointF(mapTo(top, QPoint(0, 0))) * p.dpr;
    p.offset = QPointF(std::round(origin.x() + p.offset.x()) - origin.x(),
                       std::round(origin.y() + p.offset.y()) - origin.y());
    return p;
}

QPointF SurfaceWidget::toDrawing(QPointF widgetPos) const {
    if (identity()) return widgetPos;
    return ToDrawing(widgetPos, snapped());
}

QRect SurfaceWidget::coverOf(const QRect& drawingRect) const {
    if (identity()) return drawingRect;
    const QRect cover = LogicalCover(drawingRect, snapped());
    // On a fractional ratio one logical pixel more on each side absorbs the snapping of the
    // origin; on a whole ratio the cover is exact.
    if (placement_.dpr != std::floor(placement_.dpr)) return cover.adjusted(-1, -1, 1, 1) & rect();
    return cover & rect();
}

void SurfaceWidget::paintPlaced(QPainter& painter, const QRect& clip) {
    const Placement p = snapped();
    const int w = surface_.width(), h = surface_.height();
    fillAround(painter, clip, p);
    // From here on, coordinates are drawing pixels: each one covers scale x scale device pixels
    // starting on a whole device pixel. No smoothing: the pixels stay sharp squares.
    QTransform t;
    t.scale(1.0 / p.dpr, 1.0 / p.dpr);
    t.translate(p.offset.x(), p.offset.y());
    t.scale(p.scale, p.scale);
    // Combined with what the caller set: a paint straight into the backing store has moved
    // the painter to this widget's place in the window.
    painter.setWorldTransform(t, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage image(reinterpret_cast<const uchar*>(surface_.bits()), w, h, w * 4,
                       QImage::Format_RGB32);
    const QPointF a = ToDrawing(clip.topLeft(), p);
    const QPointF b = ToDrawing(QPointF(clip.right() + 1, clip.bottom() + 1), p);
    const QRect wanted(
        QPoint(static_cast<int>(std::floor(a.x())), static_cast<int>(std::floor(a.y()))),
        QPoint(static_cast<int>(std::ceil(b.x())) - 1, static_cast<int>(std::ceil(b.y())) - 1));
    if (border_ == 0) {
        const QRect r = wanted & QRect(0, 0, w, h);
        if (!r.isEmpty()) painter.drawImage(QRectF(r), image, QRectF(r));
        if (drawOver) {
            painter.setClipRect(QRectF(wanted), Qt::IntersectClip);
            drawOver(painter);
        }
        return;
    }
    paintSunken(painter, image, wanted);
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

// Shows a form-model surface on screen without copying it, repainting only what changed.
#pragma once

#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/scaling.h"
#include "toolkit/surface.h"

namespace rw::qt {

class SurfaceWidget : public QWidget {
  public:
    SurfaceWidget(Surface& surface, QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Sends every shown surface's changed part to the screen; the game's entry runs it after
    // each game event (desktop/game_entry.h).
    static void flushAll();

    // 0 none, 1 a sunken single line around the picture (a pressed button).
    void setBorderStyle(int style);
    // Follows a size change of the surface.
    void syncSize();
    Surface& surface() { return surface_; }

    // Mouse presses and releases: (press?, event). Unset: the widget takes them and does nothing,
    // so they never reach the window below (a picture box keeps its clicks to itself).
    std::function<void(bool, QMouseEvent*)> mouse;

    // ---- Scaled showing: whole device pixels per drawing pixel, see scaling.h ----
    // The board fills its window: it picks its own scale and centres the picture on `background`.
    void setStretch(bool stretch, QColor background);
    // A picture over the board follows the board's scale (set by the window).
    void setPlacement(const Placement& placement);
    const Placement& placement() const { return placement_; }
    // The drawing position under a position of this widget (fractions kept).
    QPointF toDrawing(QPointF widgetPos) const;
    // The logical rectangle of this widget that shows a rectangle of drawing pixels.
    QRect coverOf(const QRect& drawingRect) const;
    // Run after a stretched widget chose a new scale or place.
    std::function<void()> placementChanged;
    // Drawn above the picture, in drawing coordinates, never into the surface.
    std::function<void(QPainter&)> drawOver;
    // The drawing-coordinate box drawOver paints just now (empty: it paints nothing).
    std::function<QRect()> overArea;
    QSize sizeHint() const override;
    // The part of the widget the last flush asked to repaint (empty: nothing had changed).
    QRect lastFlushed() const { return lastFlushed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void flush();
    bool identity() const;
    // The placement with its offset snapped to the window's device pixel grid.
    Placement snapped() const;
    void paintPlaced(QPainter& painter, const QRect& clip);
    // The window's colour over the part of `clip` that the picture, placed by `p`, leaves
    // (a stretched board only).
    void fillAround(QPainter& painter, const QRect& clip, const Placement& p);
    // Opaque (nothing beneath is painted first) only where every device pixel is ours.
    void syncOpaque();
    void replace();
    // Where a box of the surface lies on the widget: the one place that maps surface pixels to
    // widget pixels.
    QRect toWidget(const Rect& box) const;
    // Shrinks a dirty box to the pixels that really differ from what was sent before, and
    // remembers them as sent.
    Rect changedWithin(const Rect& dirty);
    // Draws a part of the widget at once into the window's backing store and sends only that
    // to the screen: the water changes a few pixels 40 times a second, and a queued repaint of
    // the window costs more than the drawing. False (nothing done) when anything else could
    // show in that part; the caller then queues the repaint.
    bool paintNow(const QRect& area);
    // The surface's pixels of a part of the widget: what both paths draw.
    void paintArea(QPainter& painter, const QRect& area);
    // A pressed picture: the surface's pixels of `wanted` (drawing pixels) sunk by one inside
    // its border, at whatever scale the painter draws.
    void paintSunken(QPainter& painter, const QImage& image, const QRect& wanted);

    Surface& surface_;
    int border_ = 0;
    int shownWidth_ = -1, shownHeight_ = -1;
    Placement placement_;
    bool stretch_ = false;
    QColor background_;
    // A copy of what was last sent, kept for small surfaces only (the bars): they are redrawn
    // whole for a change of a few pixels, and comparing them costs less than repainting.
    std::vector<std::uint32_t> sent_;
    QRect lastFlushed_;
};

// Mouse facts in the game's codes: buttons 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4.
int ButtonCode(const QMouseEvent* event);
int ShiftCode(const QMouseEvent* event);

}  // namespace rw::qt

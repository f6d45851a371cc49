// Shows a form-model surface on screen without copying it, repainting only what changed.
#pragma once

#include <QWidget>
#include <functional>

#include "app/qt/scaling.h"
#include "app/toolkit/surface.h"

class QPainter;

namespace rw::qt {

class SurfaceWidget : public QWidget {
  public:
    SurfaceWidget(Surface& surface, QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Sends every shown surface's changed part to the screen; run after each game event.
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
    QSize sizeHint() const override;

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
    void replace();

    Surface& surface_;
    int border_ = 0;
    int shownWidth_ = -1, shownHeight_ = -1;
    Placement placement_;
    bool stretch_ = false;
    QColor background_;
};

// Mouse facts in the game's codes: buttons 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4.
int ButtonCode(const QMouseEvent* event);
int ShiftCode(const QMouseEvent* event);

}  // namespace rw::qt

// Whole-number scaling of the game's drawing surface: which scale fits, where the picture sits
// in the window, and how window positions map back to drawing coordinates.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace rw::qt {

// How a drawing surface is shown: each of its pixels becomes `scale` x `scale` device pixels,
// and its top-left corner sits `offset` device pixels inside the widget that shows it.
struct Placement {
    int scale = 1;
    QPointF offset;  // device pixels; whole numbers for the board, see ChildPlacement
    double dpr = 1.0;

    bool operator==(const Placement&) const = default;
};

// The largest whole number of device pixels per drawing pixel with which `drawing` fits into
// `area` (logical pixels, as widgets measure) on a screen of device pixel ratio `dpr`; never
// less than 1, so a window squeezed below its minimum still shows the game.
int ChooseScale(QSize area, double dpr, QSize drawing);

// The scale a new window starts with: the screen's own ratio rounded to a whole number, so a
// 1.5 or 2 screen shows the game at the size its other programs have.
int PreferredScale(double dpr);

// The logical size a widget needs to show `drawing` at `scale` on a screen of ratio `dpr`.
QSize SizeForScale(QSize drawing, int scale, double dpr);

// The placement that centres `drawing` at the best scale in `area`, on whole device pixels.
Placement PlaceCentred(QSize area, double dpr, QSize drawing);

// The drawing position under a widget position (logical pixels, fractions kept): the exact
// inverse of the placement, so a press between two drawing pixels stays between them.
QPointF ToDrawing(QPointF widgetPos, const Placement& p);

// The widget position (logical) of a drawing position.
QPointF FromDrawing(QPointF drawingPos, const Placement& p);

// The smallest rectangle of whole logical pixels that covers a rectangle of drawing pixels;
// what must be repainted when those pixels change.
QRect LogicalCover(const QRect& drawingRect, const Placement& p);

// The largest rectangle of whole logical pixels that lies wholly inside a rectangle of drawing
// pixels: the part a widget may leave to the picture alone; around it, the widget fills what
// the picture does not cover.
QRect LogicalInside(const QRect& drawingRect, const Placement& p);

// Whether a picture of `drawing` pixels placed by `p` covers every device pixel of a widget of
// logical `size`, wherever that widget lies in its window: only then may the widget leave what
// lies beneath it unpainted. A widget sized up to whole logical pixels reaches past the
// picture's last device pixel, and on a fractional ratio its edges round to device pixels as
// its place in the window decides; both leave device pixels the picture does not paint.
bool FillsWidget(QSize size, QSize drawing, const Placement& p);

// A picture shown over the board (a child widget) at drawing position `topLeft`: its widget
// sits on whole logical pixels, so its own placement carries the remaining device offset,
// which keeps its pixels on the same device grid as the board's.
struct ChildGeometry {
    QRect geometry;       // logical, relative to the board widget
    Placement placement;  // how the child draws its own surface inside that geometry
};
ChildGeometry ChildPlacement(QPoint topLeft, QSize size, const Placement& board);

}  // namespace rw::qt

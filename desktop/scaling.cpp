// Scaling arithmetic: device pixels are the truth, logical pixels are what widgets are given.
#include "desktop/scaling.h"

#include <algorithm>
#include <cmath>

namespace rw::qt {

namespace {

// Products of a ratio such as 1.5 with whole numbers are exact in floating point, but a ratio
// from a screen (1.25, 1.333...) may land a hair below a whole number; this absorbs that.
constexpr double kSlack = 1e-6;

int DeviceFloor(double logical, double dpr) {
    return static_cast<int>(std::floor(logical * dpr + kSlack));
}

// A drawing rectangle's edges in logical pixels, before any rounding.
struct Edges {
    QPointF topLeft, bottomRight;
};
Edges LogicalEdges(const QRect& drawingRect, const Placement& p) {
    return {FromDrawing(QPointF(drawingRect.topLeft()), p),
            FromDrawing(QPointF(drawingRect.right() + 1, drawingRect.bottom() + 1), p)};
}

}  // namespace

int ChooseScale(QSize area, double dpr, QSize drawing) {
    if (drawing.width() <= 0 || drawing.height() <= 0 || dpr <= 0) return 1;
    const int byWidth = DeviceFloor(area.width(), dpr) / drawing.width();
    const int byHeight = DeviceFloor(area.height(), dpr) / drawing.height();
    return std::max(1, std::min(byWidth, byHeight));
}

int PreferredScale(double dpr) {
    return std::max(1, static_cast<int>(std::lround(dpr)));
}

QSize SizeForScale(QSize drawing, int scale, double dpr) {
    auto side = [&](int px) { return static_cast<int>(std::ceil(px * scale / dpr - kSlack)); };
    return {side(drawing.width()), side(drawing.height())};
}

Placement PlaceCentred(QSize area, double dpr, QSize drawing) {
    Placement p;
    p.dpr = dpr > 0 ? dpr : 1.0;
    p.scale = ChooseScale(area, p.dpr, drawing);
    const int spareX = DeviceFloor(area.width(), p.dpr) - drawing.width() * p.scale;
    const int spareY = DeviceFloor(area.height(), p.dpr) - drawing.height() * p.scale;
    // A window smaller than the picture keeps its top-left corner in view rather than its middle.
    p.offset = QPointF(std::max(0, spareX / 2), std::max(0, spareY / 2));
    return p;
}

QPointF ToDrawing(QPointF widgetPos, const Placement& p) {
    return (widgetPos * p.dpr - p.offset) / p.scale;
}

QPointF FromDrawing(QPointF drawingPos, const Placement& p) {
    return (drawingPos * p.scale + p.offset) / p.dpr;
}

QRect LogicalCover(const QRect& drawingRect, const Placement& p) {
    if (drawingRect.isEmpty()) return {};
    const Edges e = LogicalEdges(drawingRect, p);
    const int l = static_cast<int>(std::floor(e.topLeft.x() + kSlack));
    const int t = static_cast<int>(std::floor(e.topLeft.y() + kSlack));
    const int r = static_cast<int>(std::ceil(e.bottomRight.x() - kSlack));
    const int b = static_cast<int>(std::ceil(e.bottomRight.y() - kSlack));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRect LogicalInside(const QRect& drawingRect, const Placement& p) {
    if (drawingRect.isEmpty()) return {};
    const Edges e = LogicalEdges(drawingRect, p);
    const int l = static_cast<int>(std::ceil(e.topLeft.x() - kSlack));
    const int t = static_cast<int>(std::ceil(e.topLeft.y() - kSlack));
    const int r = static_cast<int>(std::floor(e.bottomRight.x() + kSlack));
    const int b = static_cast<int>(std::floor(e.bottomRight.y() + kSlack));
    if (r <= l || b <= t) return {};
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

bool FillsWidget(QSize size, QSize drawing, const Placement& p) {
    // A whole ratio puts every widget edge on a device pixel edge; a fractional one need not.
    if (p.dpr != std::floor(p.dpr) || !p.offset.isNull()) return false;
    const int ratio = static_cast<int>(p.dpr);
    return drawing.width() * p.scale == size.width() * ratio &&
           drawing.height() * p.scale == size.height() * ratio;
}

ChildGeometry ChildPlacement(QPoint topLeft, QSize size, const Placement& board) {
    const double devX = board.offset.x() + topLeft.x() * board.scale;
    const double devY = board.offset.y() + topLeft.y() * board.scale;
    const int x = static_cast<int>(std::floor(devX / board.dpr + kSlack));
    const int y = static_cast<int>(std::floor(devY / board.dpr + kSlack));
    ChildGeometry g;
    g.placement.scale = board.scale;
    g.placement.dpr = board.dpr;
    g.placement.offset =
        QPointF(std::max(0.0, devX - x * board.dpr), std::max(0.0, devY - y * board.dpr));
    const int w = static_cast<int>(
        std::ceil((g.placement.offset.x() + size.width() * board.scale) / board.dpr - kSlack));
    const int h = static_cast<int>(
        std::ceil((g.placement.offset.y() + size.height() * board.scale) / board.dpr - kSlack));
    g.geometry = QRect(x, y, w, h);
    return g;
}

}  // namespace rw::qt

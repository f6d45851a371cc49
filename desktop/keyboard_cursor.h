// Keyboard play: a cell cursor over the board, moved by the cursor keys, that presses like the
// left mouse button. It is drawn over the picture, never into it, since the rules read pixels.
#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <optional>

class QPainter;

namespace rw {
class frmMain;
}

namespace rw::qt {

class SurfaceWidget;

// Which cell the cursor is on; the keys move it one cell and it stops at the board's edges.
class CellCursor {
  public:
    int column() const { return column_; }
    int row() const { return row_; }
    void move(int columns, int rows);
    void moveTo(int column, int row);
    // The cell in drawing pixels, and the point a key press clicks: the cell's centre.
    QRect cell() const;
    QPointF centre() const;
    // The cell (column, row) under a drawing position, if any.
    static std::optional<std::pair<int, int>> cellAt(QPointF drawing);

  private:
    // It starts in the middle of the board, as near as can be to every cell.
    int column_ = 4;
    int row_ = 3;
};

// Watches the board widget's keys and presses; draws the cursor once a key has been used.
class KeyboardPlay : public QObject {
  public:
    KeyboardPlay(frmMain& form, SurfaceWidget& board);
    ~KeyboardPlay() override;
    const CellCursor& cursor() const { return cursor_; }
    bool shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void moveBy(int columns, int rows);
    void press(int shift);
    void show(bool shown);
    void draw(QPainter& painter) const;
    // The cell the cursor frame is drawn on just now; empty while it is not drawn.
    QRect drawnCell() const;
    void repaintCell();

    frmMain& form_;
    SurfaceWidget& board_;
    CellCursor cursor_;
    bool shown_ = false;
};

}  // namespace rw::qt

// KeyboardPlay: cursor keys walk the board, Space or Return lays a piece where the cursor is.
#include "desktop/keyboard_cursor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "art/colours.h"
#include "desktop/game_entry.h"
#include "desktop/surface_widget.h"
#include "game/frm_main.h"

namespace rw::qt {

// Relative moves clamp at the board's edge, so a held arrow stops on the last cell.
void CellCursor::move(int columns, int rows) {
    moveTo(column_ + columns, row_ + rows);
}

// Out-of-range values are pulled back onto the board: column -1 becomes 0, and column kColumns
// becomes kColumns - 1.
void CellCursor::moveTo(int column, int row) {
    column_ = std::clamp(column, 0, kColumns - 1);
    row_ = std::clamp(row, 0, kRows - 1);
}

// The rectangle is in the board's drawing coordinates, the same ones the game's press handler
// receives.
QRect CellCursor::cell() const {
    return QRect(kBoardLeftPx + kCellPx * column_, kBoardTopPx + kCellPx * row_, kCellPx, kCellPx);
}

QPointF CellCursor::centre() const {
    const QRect c = cell();
    // The half cell is integer division: for a cell of 2k pixels the centre lies k pixels in from
    // the cell's left and top.
    return QPointF(c.left() + kCellPx / 2, c.top() + kCellPx / 2);
}

// A position counts only within [edge, edge + kCellPx - 1], so a fractional position such as edge
// + kCellPx - 0.5 falls in no cell and gives nullopt.
std::optional<std::pair<int, int>> CellCursor::cellAt(QPointF drawing) {
    // The same inclusive bounds the board uses for a press: between two cells is in neither.
    auto index = [](double pos, int first, int count) -> int {
        for (int i = 0; i < count; ++i) {
            const int edge = first + kCellPx * i;
            if (pos >= edge && pos <= edge + kCellPx - 1) return i;
        }
        return -1;
    };
    const int c = index(drawing.x(), kBoardLeftPx, kColumns);
    const int r = index(drawing.y(), kBoardTopPx, kRows);
    if (c < 0 || r < 0) return std::nullopt;
    return std::make_pair(c, r);
}

KeyboardPlay::KeyboardPlay(frmMain& form, SurfaceWidget& board) : form_(form), board_(board) {
    // Strong focus lets the board take the keys by Tab or by a click.
    board_.setFocusPolicy(Qt::StrongFocus);
    board_.installEventFilter(this);
    board_.drawOver = [this](QPainter& painter) { draw(painter); };
    board_.overArea = [this] { return drawnCell(); };
}

// The hooks are cleared so the board never calls draw or drawnCell on a destroyed object.
KeyboardPlay::~KeyboardPlay() {
    board_.removeEventFilter(this);
    board_.drawOver = nullptr;
    board_.overArea = nullptr;
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &board_) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only keys meant for the board: a key the focused button ignored comes up here too.
            if (!board_.hasFocus()) return false;
            // The keypad flag is dropped so keypad arrows and Enter act like the main keys.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            // With Alt or Ctrl a key belongs to the menus.
            if (mods & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
            switch (key->key()) {
                case Qt::Key_Left:
                    moveBy(-1, 0);
                    return true;
                case Qt::Key_Right:
                    moveBy(1, 0);
                    return true;
                case Qt::Key_Up:
                    moveBy(0, -1);
                    return true;
                case Qt::Key_Down:
                    moveBy(0, 1);
                    return true;
                case Qt::Key_Space:
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // Auto-repeat is ignored so a held key lays one piece; Shift passes 1 as the
                    // shift state.
                    if (!key->isAutoRepeat()) press(mods & Qt::ShiftModifier ? 1 : 0);
                    return true;
                default:
                    return false;
            }
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Mouse and keys mix: a press on a cell brings the cursor along.
            if (!shown_) return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (auto cell = CellCursor::cellAt(board_.toDrawing(mouse->position()))) {
                repaintCell();
                cursor_.moveTo(cell->first, cell->second);
                repaintCell();
            }
            // Returning false lets the board still receive the press as a normal click.
            return false;
        }
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            // drawnCell depends on focus, so the frame appears or vanishes as focus changes.
            repaintCell();
            return false;
        default:
            return false;
    }
}

// The first arrow only makes the cursor visible without moving it; after that each arrow moves it.
// Both the old and the new cell are repainted.
void KeyboardPlay::moveBy(int columns, int rows) {
    repaintCell();
    if (shown_) cursor_.move(columns, rows);
    show(true);
    repaintCell();
}

// The press is sent at the cell's centre, so it falls inside the cell by cellAt's bounds.
void KeyboardPlay::press(int shift) {
    show(true);
    const QPointF at = cursor_.centre();
    EnterGame([&] { form_.Form_MouseDown(1, shift, at.x(), at.y()); });
}

void KeyboardPlay::show(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    repaintCell();
}

void KeyboardPlay::repaintCell() {
    board_.update(board_.coverOf(cursor_.cell()));
}

// Empty while the cursor is hidden or the board lacks focus, so neither a frame nor a repaint area
// is given then.
QRect KeyboardPlay::drawnCell() const {
    return shown_ && board_.hasFocus() ? cursor_.cell() : QRect();
}

// A 2-pixel yellow band around the cell, then a 1-pixel dark band just inside it.
void KeyboardPlay::draw(QPainter& painter) const {
    const QRect cell = drawnCell();
    if (cell.isEmpty()) return;
    // A yellow frame with a dark edge inside, seen on grass, water, bevels and sand alike.
    const QRectF c(cell);
    const QColor outer(255, 230, 0), inner(40, 24, 0);
    painter.fillRect(QRectF(c.left(), c.top(), c.width(), 2), outer);
    painter.fillRect(QRectF(c.left(), c.bottom() - 1, c.width(), 2), outer);
    painter.fillRect(QRectF(c.left(), c.top(), 2, c.height()), outer);
    painter.fillRect(QRectF(c.right() - 1, c.top(), 2, c.height()), outer);
    const QRectF in = c.adjusted(2, 2, -2, -2);
    painter.fillRect(QRectF(in.left(), in.top(), in.width(), 1), inner);
    painter.fillRect(QRectF(in.left(), in.bottom() - 1, in.width(), 1), inner);
    painter.fillRect(QRectF(in.left(), in.top(), 1, in.height()), inner);
    painter.fillRect(QRectF(in.right() - 1, in.top(), 1, in.height()), inner);
}

}  // namespace rw::qt

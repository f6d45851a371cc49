// Lays real sprites on board cells, places the water front and plays the scripted level; free of
// gtest so the benchmarks can use it.
#pragma once

#include <cstdint>
#include <string>

#include "art/colours.h"
#include "game/frm_main.h"
#include "support/fake_services.h"
#include "toolkit/surface.h"
#include "toolkit/timer.h"

namespace rw::test {

// The sprites of Image3 by what they show.
namespace piece {
constexpr int kGrass = 0;
constexpr int kVertical = 1;
constexpr int kHorizontal = 2;
constexpr int kCross = 3;
constexpr int kLeftBottom = 4;  // corners, named by their two open sides
constexpr int kRightBottom = 5;
constexpr int kTopRight = 6;
constexpr int kLeftTop = 7;
constexpr int kBasinHorizontal = 8;
constexpr int kBasinVertical = 9;
constexpr int kBonusVertical = 10;
constexpr int kBonusHorizontal = 11;
constexpr int kRedSquare = 12;
constexpr int kSourceRight = 100;  // + 0..3: right, left, down, up
constexpr int kBlast = 200;        // + 0..2
}  // namespace piece

// Top-left pixel of a board cell, columns 0..9 and rows 0..6.
constexpr int CellX(int column) {
    return kBoardLeftPx + kCellPx * column;
}
constexpr int CellY(int row) {
    return kBoardTopPx + kCellPx * row;
}

// A copy of a block of a surface.
inline Surface Block(const Surface& from, int x, int y, int w = kCellPx, int h = kCellPx) {
    Surface out(w, h);
    out.copyBlock(from, x, y, w, h, 0, 0);
    return out;
}

// Whether the 50 x 50 block at (x, y) shows exactly the given picture.
inline bool ShowsPicture(const Surface& on, int x, int y, const Surface& picture) {
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            if (on.Point(x + px, y + py) != picture.Point(px, py)) return false;
    return true;
}

class BoardBuilder {
  public:
    explicit BoardBuilder(frmMain& m) : m_(m) {}

    // Every board cell back to open grass.
    BoardBuilder& grassAll() {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) lay(column, row, piece::kGrass);
        return *this;
    }
    BoardBuilder& lay(int column, int row, int sprite) {
        m_.surface.paint(m_.Image3(sprite).Picture, CellX(column), CellY(row));
        return *this;
    }
    // A source with its outlet in direction 1 right, 2 left, 3 down, 4 up; the front waits at
    // its centre as a level leaves it, with the cell count at its level-start value.
    BoardBuilder& source(int column, int row, int direction) {
        lay(column, row, piece::kSourceRight + direction - 1);
        return front(CellX(column) + 25, CellY(row) + 25, direction).fillCount(-25);
    }
    BoardBuilder& front(int x, int y, int direction) {
        m_.flowX = static_cast<std::int16_t>(x);
        m_.flowY = static_cast<std::int16_t>(y);
        m_.flowDirection = static_cast<frmMain::Flow>(direction);
        return *this;
    }
    BoardBuilder& fillCount(int value) {
        m_.fillCount = static_cast<std::int16_t>(value);
        return *this;
    }
    // Portal marks as level start draws them: beside one row, or over and under one column.
    BoardBuilder& sidePortals(int row) {
        m_.surface.fillBox(70, CellY(row), 74, CellY(row) + 50, kPortalCyan);
        m_.surface.fillBox(575, CellY(row), 579, CellY(row) + 50, kPortalCyan);
        return *this;
    }
    BoardBuilder& endPortals(int column) {
        m_.surface.fillBox(CellX(column), 25, CellX(column) + 50, 29, kPortalCyan);
        m_.surface.fillBox(CellX(column), 380, CellX(column) + 50, 384, kPortalCyan);
        return *this;
    }

  private:
    frmMain& m_;
};

// A Giving Level 1 as level start leaves it, then a bare grass board with the start delay
// stopped, so that a test lays out exactly the board it needs and drives the handlers itself.
inline void ReadyBareLevel(frmMain& m, FakeServices& services) {
    m.levelNumber = 1;
    m.showLevel();
    m.StartLevel();
    m.Timer3.setEnabled(false);
    BoardBuilder(m).grassAll();
    services.sounds.clear();
    services.soundFlags.clear();
    services.music.clear();
}

// ---- The scripted level ----------------------------------------------------------------
//
// Giving Level 1 dealt from seed 23. The draws of level start, in its order (24-bit generator
// states over 2^24):
//   queue   8698494 -> Int(0.518 x 7) + 1 = 4,  4515657 -> 2,  8998120 -> 4,  14505995 -> 7,
//           7176866 -> Int(0.428 x 7) + 1 = 3 (the bottom slot, dealt last: the cross)
//   source  4726493 -> x = 125 + 50 x Int(0.282 x 8) = 225
//           8844844 -> y = 80 + 50 x Int(0.527 x 5) = 180
//   outlet  945215 -> 100 + Int(0.056 x 4) = 100, outlet right
// So the source is column 3, row 3 (cell (225, 180)) and the front starts at (250, 205).
//
// The moves, made during the start delay (the first takes the cross the queue dealt; for the
// others the test paints the piece it wants into the bottom slot first):
//   1. cross at (275, 180)            4. a horizontal straight at (275, 230): the wrong piece
//   2. corner left-bottom (325, 180)  5. corner top-right at (275, 230): blasts the straight
//   3. corner left-top (325, 230)     6. vertical straight at (275, 130)
// The water runs right through the cross, turns down, left and up around the square of
// corners, crosses the cross again going up, runs through the vertical straight and spills
// into the grass cell (275, 80).
constexpr std::uint32_t kScriptSeed = 23;
constexpr int kScriptStartScore = 1000;  // as if earlier levels had paid it

struct ScriptedMove {
    int sprite;  // painted into the queue's bottom slot first; -1: take the piece dealt
    int x, y;    // where the cell is clicked
};
constexpr ScriptedMove kScriptMoves[] = {
    {-1, 300, 205},
    {piece::kLeftBottom, 350, 205},
    {piece::kLeftTop, 350, 255},
    {piece::kHorizontal, 300, 255},
    {piece::kTopRight, 300, 255},
    {piece::kVertical, 300, 155},
};

// Starts the level and makes the moves, letting each move's animation finish; returns with the
// start delay still running.
inline void PlayScriptedMoves(frmMain& m, VirtualClock& clock, FakeServices& services) {
    services.seed(kScriptSeed);
    m.levelNumber = 1;
    m.showLevel();
    m.score = kScriptStartScore;
    m.StartLevel();
    for (const ScriptedMove& move : kScriptMoves) {
        if (move.sprite >= 0) m.Picture2(3).surface.paint(m.Image3(move.sprite).Picture, 0, 200);
        m.Form_MouseDown(1, 0, move.x, move.y);
        clock.advance(1000);  // a blast takes 750 ms, a plain move 125 at most
    }
}

}  // namespace rw::test

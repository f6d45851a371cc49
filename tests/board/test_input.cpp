// Tests of a mouse press on the board: which cell it names, when it is refused, laying and
// blasting pieces, the pop-up menu and the sliding puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/board_builder.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

class Input : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        reset();
    }
    void reset() {
        ReadyBareLevel(*m, services);
        m->score = 0;
        m->clickX = m->clickY = -7;  // no cell
        services.popups = 0;
    }
    BoardBuilder board() { return BoardBuilder(*m); }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    Surface& queue() { return m->Picture2(3).surface; }
    bool moved() const { return m->Timer1.Enabled(); }

    frmMain* m = nullptr;
};

// ---- Which cell ------------------------------------------------------------------------

TEST_F(Input, PressPositionNamesTheCellByInclusiveRanges) {
    const struct {
        double x, y;
        int clickX, clickY;  // -7: left as it was
        bool moves;
    } cases[] = {
        // Columns, with a row that is surely on the board.
        {74, 55, -7, -7, false},
        {75, 55, 75, 30, true},
        {124, 55, 75, 30, true},
        {124.5, 55, -7, -7, false},
        {125, 55, 125, 30, true},
        {574, 55, 525, 30, true},
        {575, 55, -7, -7, false},
        // Rows: the column is taken before the row is tested.
        {100, 29, 75, -7, false},
        {100, 30, 75, 30, true},
        {100, 79, 75, 30, true},
        {100, 79.5, 75, -7, false},
        {100, 80, 75, 80, true},
        {100, 379, 75, 330, true},
        {100, 380, 75, -7, false},
        {100, 20, 75, -7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "X " << c.x << " Y " << c.y);
        reset();
        const Surface next = Block(queue(), 0, 200);
        const Surface boardBefore = m->surface;
        m->Form_MouseDown(1, 0, c.x, c.y);
        EXPECT_EQ(m->clickX, c.clickX);
        EXPECT_EQ(m->clickY, c.clickY);
        EXPECT_EQ(moved(), c.moves);
        if (c.moves) {
            EXPECT_TRUE(ShowsPicture(m->surface, c.clickX, c.clickY, next))
                << "the piece lies on the named cell";
        } else {
            EXPECT_TRUE(m->surface == boardBefore);
            EXPECT_TRUE(services.sounds.empty());
        }
    }
}

// ---- The water test --------------------------------------------------------------------

// Five points decide whether water has reached a cell: the midpoints of its top and left
// edges, its centre, and the first pixel of the cells below and to the right. One blue pixel
// on any of them refuses the press; one just beside them does not.
TEST_F(Input, WaterAtAnyOfFivePointsMakesTheCellFinal) {
    const struct {
        const char* name;
        int dx, dy;
        bool refused;
    } cases[] = {
        {"top", 25, 0, true},
        {"below, in the next row", 25, 50, true},
        {"left", 0, 25, true},
        {"right, in the next column", 50, 25, true},
        {"centre", 25, 25, true},
        {"the cell's own bottom row", 25, 49, false},
        {"the cell's own right column", 49, 25, false},
        {"beside the top point", 24, 0, false},
        {"just above the cell", 25, -1, false},
        {"just left of the cell", -1, 25, false},
    };
    const int x = CellX(4), y = CellY(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        m->surface.PSet(x + c.dx, y + c.dy, kWaterBlue);
        const Surface before = m->surface;
        const Surface queueBefore = queue();
        m->Form_MouseDown(1, 0, x + 10, y + 10);
        EXPECT_EQ(m->clickX, x) << "the cell is named before the water test";
        EXPECT_EQ(m->clickY, y);
        EXPECT_EQ(moved(), !c.refused);
        if (c.refused) {
            EXPECT_TRUE(m->surface == before);
            EXPECT_TRUE(queue() == queueBefore);
            EXPECT_TRUE(services.sounds.empty());
        }
    }
}

TEST_F(Input, TheSourceCannotBeClicked) {
    for (int outlet = 1; outlet <= 4; ++outlet) {
        SCOPED_TRACE(outlet);
        reset();
        board().source(4, 3, outlet);
        const Surface before = m->surface;
        m->Form_MouseDown(1, 0, CellX(4) + 5, CellY(3) + 5);
        EXPECT_FALSE(moved());
        EXPECT_FALSE(m->blastPending);
        EXPECT_TRUE(m->surface == before);
    }
}

TEST_F(Input, TheLandscapeFixtureCannotBeClicked) {
    m->surface.paint(m->Picture2(1).Picture, CellX(2), CellY(2));
    m->Form_MouseDown(1, 0, CellX(2) + 25, CellY(2) + 25);
    EXPECT_FALSE(moved());
}

// ---- Laying and blasting ---------------------------------------------------------------

// What lies on the cell decides: a raised piece (white top-left corner) is blasted; grass,
// desert sand and the red square take the next piece at once; a BONUS channel shows water at
// its centre and cannot be clicked at all.
TEST_F(Input, WhatLiesOnTheCellDecidesTheMove) {
    enum Outcome { kCover, kBlast, kRefused };
    const struct {
        int sprite;
        Outcome outcome;
    } cases[] = {
        {piece::kGrass, kCover},           {20, kCover},  // desert
        {piece::kRedSquare, kCover},       {piece::kVertical, kBlast},
        {piece::kHorizontal, kBlast},      {piece::kCross, kBlast},
        {piece::kLeftBottom, kBlast},      {piece::kRightBottom, kBlast},
        {piece::kTopRight, kBlast},        {piece::kLeftTop, kBlast},
        {piece::kBasinHorizontal, kBlast}, {piece::kBasinVertical, kBlast},
        {piece::kBonusVertical, kRefused}, {piece::kBonusHorizontal, kRefused},
    };
    const int x = CellX(6), y = CellY(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        reset();
        m->score = 500;
        board().lay(6, 2, c.sprite);
        const Surface boardBefore = m->surface;
        const Surface queueBefore = queue();
        const Surface next = Block(queue(), 0, 200);
        const Surface upper = Block(queue(), 0, 0, 50, 200);
        const Surface hold = m->Picture2(4).surface;

        m->Form_MouseDown(1, 0, x + 25, y + 40);
        if (c.outcome == kRefused) {
            EXPECT_FALSE(moved());
            EXPECT_EQ(m->blastPending, False);
            EXPECT_TRUE(m->surface == boardBefore);
            EXPECT_TRUE(queue() == queueBefore);
            EXPECT_TRUE(services.sounds.empty());
            continue;
        }
        EXPECT_TRUE(moved());
        EXPECT_EQ(played("click.wav"), 1);
        EXPECT_EQ(services.sounds.size(), 1u);
        EXPECT_TRUE(ShowsPicture(queue(), 0, 200, m->Image3(0).Picture))
            << "the bottom slot is emptied";
        EXPECT_TRUE(ShowsPicture(queue(), 0, 0, upper))
            << "the rest of the queue waits for the scroll";
        if (c.outcome == kBlast) {
            EXPECT_EQ(m->blastPending, True);
            EXPECT_EQ(m->score, 450);
            EXPECT_EQ(m->Label1(3).Caption.get(), "450");
            EXPECT_TRUE(ShowsPicture(m->Picture2(4).surface, 0, 0, next))
                << "the next piece waits in the hold";
            EXPECT_TRUE(m->surface == boardBefore) << "the old piece stays until the blast";
            EXPECT_EQ(m->Timer1.Interval(), 150);
        } else {
            EXPECT_EQ(m->blastPending, False);
            EXPECT_EQ(m->score, 500);
            EXPECT_TRUE(ShowsPicture(m->surface, x, y, next));
            EXPECT_TRUE(m->Picture2(4).surface == hold);
            EXPECT_EQ(m->Timer1.Interval(), 25) << "as level start left it";
        }
    }
}

// A blast costs 50 and never takes the score below zero.
TEST_F(Input, BlastCostIsClampedAtZero) {
    const struct {
        std::int32_t before, after;
        const char* label;
    } cases[] = {{30, 0, "0"}, {50, 0, "0"}, {51, 1, "1"}, {0, 0, "0"}, {1000, 950, "950"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        reset();
        m->score = c.before;
        board().lay(2, 2, piece::kCross);
        m->Form_MouseDown(1, 0, CellX(2) + 1, CellY(2) + 1);
        EXPECT_EQ(m->blastPending, True);
        EXPECT_EQ(m->score, c.after);
        EXPECT_EQ(m->Label1(3).Caption.get(), c.label);
    }
}

// ---- Refused presses -------------------------------------------------------------------

TEST_F(Input, PressesAreRefusedWhileMovesAreClosed) {
    const struct {
        const char* name;
        void (*close)(frmMain&);
    } cases[] = {
        {"while the queue scrolls", [](frmMain& w) { w.Form_MouseDown(1, 0, 100, 55); }},
        {"after super speed", [](frmMain& w) { w.Command1_Click(); }},
        {"after a spill", [](frmMain& w) { w.SpillWater(); }},
        {"before a level enables the button", [](frmMain& w) { w.Command1.Enabled = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.close(*m);
        const std::int16_t clickX = m->clickX, clickY = m->clickY;
        const Surface before = m->surface;
        const Surface queueBefore = queue();
        const std::size_t sounds = services.sounds.size();
        m->Form_MouseDown(1, 0, CellX(5) + 25, CellY(5) + 25);
        EXPECT_EQ(m->clickX, clickX);
        EXPECT_EQ(m->clickY, clickY);
        EXPECT_TRUE(m->surface == before);
        EXPECT_TRUE(queue() == queueBefore);
        EXPECT_EQ(services.sounds.size(), sounds);
    }
}

TEST_F(Input, RightButtonOpensTheGameMenuOnly) {
    const Surface before = m->surface;
    m->Form_MouseDown(2, 0, CellX(3) + 25, CellY(3) + 25);
    EXPECT_EQ(services.popups, 1);
    EXPECT_FALSE(moved());
    EXPECT_EQ(m->clickX, -7);
    EXPECT_TRUE(m->surface == before);

    m->Command1_Click();  // even when moves are closed
    m->Form_MouseDown(2, 0, 10, 10);
    EXPECT_EQ(services.popups, 2);
}

TEST_F(Input, MiddleButtonActsLikeLeft) {
    const Surface next = Block(queue(), 0, 200);
    m->Form_MouseDown(4, 0, CellX(3) + 25, CellY(3) + 25);
    EXPECT_EQ(services.popups, 0);
    EXPECT_TRUE(moved());
    EXPECT_TRUE(ShowsPicture(m->surface, CellX(3), CellY(3), next));
    EXPECT_EQ(played("click.wav"), 1);
}

// ---- The sliding puzzle ----------------------------------------------------------------

class Slide : public Input {
  protected:
    void reset() {
        Input::reset();
        m->slideMode = True;
        // A board of varied dry tiles (no BONUS wave), so that a copy shows where it came from.
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                board().lay(column, row, 1 + (row * kColumns + column) % 9);
    }
    void SetUp() override {
        m = &start();
        reset();
    }
};

// The clicked cell (4, 3) moves into the first neighbour, in the order left, right, above,
// below, whose centre shows the red square; the clicked cell becomes the red square.
TEST_F(Slide, TileMovesIntoTheFirstRedNeighbour) {
    struct Side {
        int dColumn, dRow;
    };
    constexpr Side kLeft{-1, 0}, kRight{1, 0}, kAbove{0, -1}, kBelow{0, 1};
    const struct {
        const char* name;
        std::vector<Side> holes;
        Side expected;
    } cases[] = {
        {"left", {kLeft}, kLeft},
        {"right", {kRight}, kRight},
        {"above", {kAbove}, kAbove},
        {"below", {kBelow}, kBelow},
        {"left before right", {kRight, kLeft}, kLeft},
        {"right before above", {kAbove, kRight}, kRight},
        {"above before below", {kBelow, kAbove}, kAbove},
        {"left before all", {kBelow, kAbove, kRight, kLeft}, kLeft},
    };
    const int x = CellX(4), y = CellY(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const Side& hole : c.holes)
            board().lay(4 + hole.dColumn, 3 + hole.dRow, piece::kRedSquare);
        m->score = 120;
        const Surface tile = Block(m->surface, x, y);
        const Surface queueBefore = queue();

        m->Form_MouseDown(1, 0, x + 25, y + 25);
        const int toX = x + 50 * c.expected.dColumn, toY = y + 50 * c.expected.dRow;
        EXPECT_TRUE(ShowsPicture(m->surface, toX, toY, tile));
        EXPECT_TRUE(ShowsPicture(m->surface, x, y, m->Image3(piece::kRedSquare).Picture));
        for (const Side& hole : c.holes) {
            if (hole.dColumn == c.expected.dColumn && hole.dRow == c.expected.dRow) continue;
            EXPECT_TRUE(ShowsPicture(m->surface, x + 50 * hole.dColumn, y + 50 * hole.dRow,
                                     m->Image3(piece::kRedSquare).Picture))
                << "only the first match takes the tile";
        }
        EXPECT_EQ(played("click.wav"), 1);
        EXPECT_EQ(m->score, 120);
        EXPECT_FALSE(moved()) << "no queue scroll in the puzzle";
        EXPECT_TRUE(queue() == queueBefore);
    }
}

// A tile on the board's edge finds no hole beyond it, even when the cell at the far end of
// its row or column is the red square; with no red neighbour nothing happens.
TEST_F(Slide, NoHoleBeyondTheEdge) {
    const struct {
        const char* name;
        int column, row, holeColumn, holeRow;
    } cases[] = {
        {"left edge", 0, 3, 9, 3},   {"right edge", 9, 3, 0, 3},       {"top edge", 4, 0, 4, 6},
        {"bottom edge", 4, 6, 4, 0}, {"no red neighbour", 4, 3, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        board().lay(c.holeColumn, c.holeRow, piece::kRedSquare);
        const Surface before = m->surface;
        m->Form_MouseDown(1, 0, CellX(c.column) + 25, CellY(c.row) + 25);
        EXPECT_TRUE(m->surface == before);
        EXPECT_TRUE(services.sounds.empty());
    }
}

// A slide mode that is neither True nor False takes no move of either kind.
TEST_F(Slide, OtherModeValueDoesNothing) {
    m->slideMode = 1;
    board().lay(5, 3, piece::kRedSquare);
    const Surface before = m->surface;
    m->Form_MouseDown(1, 0, CellX(4) + 25, CellY(3) + 25);
    EXPECT_TRUE(m->surface == before);
    EXPECT_FALSE(moved());
    EXPECT_TRUE(services.sounds.empty());
}

// Water on a tile's five points holds it in place in the puzzle too.
TEST_F(Slide, WetTileDoesNotSlide) {
    board().lay(5, 3, piece::kRedSquare);
    m->surface.PSet(CellX(4) + 25, CellY(3) + 25, kWaterBlue);
    const Surface before = m->surface;
    m->Form_MouseDown(1, 0, CellX(4) + 25, CellY(3) + 25);
    EXPECT_TRUE(m->surface == before);
}

}  // namespace
}  // namespace rw::test

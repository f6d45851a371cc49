// Tests of the water flow: straight runs, corners, crossings, basins, BONUS channels and portals,
// on boards laid with the real sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/board/flow_fixture.h"

namespace rw::test {
namespace {

// ---- Straight runs ----------------------------------------------------------------------

// A source and straights out to the board's edge. The front starts at the source's centre with
// the cell count at -25, so the first cell counts at step 75 and then one every 50 steps. The
// goal is 2 cells: those pay 50 each, every later one 100.
TEST_F(Flow, StraightRunsFillCellsInAllFourDirections) {
    const struct {
        const char* name;
        int column, row, direction;
        int dColumn, dRow;
        int stepsToEdge;  // from the source's centre to the last board pixel
        int cells;        // cells counted by then: at steps 75, 125, 175, ...
        int score;        // 50 + 50 + 100 for each further cell
    } cases[] = {
        {"right", 1, 3, 1, 1, 0, 574 - 150, 7, 600},
        {"left", 8, 3, 2, -1, 0, 500 - 75, 8, 700},
        {"down", 4, 1, 3, 0, 1, 379 - 105, 4, 300},
        {"up", 4, 5, 4, 0, -1, 305 - 30, 5, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const int straight = c.dRow == 0 ? piece::kHorizontal : piece::kVertical;
        board().source(c.column, c.row, c.direction);
        for (int col = c.column + c.dColumn, row = c.row + c.dRow;
             col >= 0 && col < kColumns && row >= 0 && row < kRows; col += c.dColumn, row += c.dRow)
            board().lay(col, row, straight);
        m->cellsToGo = 2;
        m->ShowStatus();
        EXPECT_TRUE(iconAt(553));
        EXPECT_TRUE(iconAt(567));

        steps(74);
        EXPECT_EQ(m->cellsToGo, 2);
        EXPECT_EQ(m->score, 0);
        EXPECT_EQ(m->fillCount, 49);

        steps(1);  // step 75: the first cell
        EXPECT_EQ(m->cellsToGo, 1);
        EXPECT_EQ(m->score, 50);
        EXPECT_EQ(m->Label1(3).Caption.get(), "50");
        EXPECT_EQ(m->fillCount, 0);
        EXPECT_FALSE(iconAt(553));
        EXPECT_TRUE(iconAt(567));
        EXPECT_EQ(played("bird.wav"), 0);

        steps(50);  // step 125: the goal is met
        EXPECT_EQ(m->cellsToGo, 0);
        EXPECT_EQ(m->score, 100);
        EXPECT_FALSE(iconAt(567));
        EXPECT_EQ(played("bird.wav"), 1);

        steps(c.stepsToEdge - 125);
        EXPECT_FALSE(spilled());
        EXPECT_EQ(m->score, c.score);
        EXPECT_EQ(m->cellsToGo, 2 - c.cells);
        EXPECT_EQ(played("bird.wav"), 1) << "only the step that reaches exactly 0 sings";
        EXPECT_TRUE(m->Command1.Enabled.get());

        // Every straight is wet across its whole channel and its walls still stand.
        for (int col = c.column + c.dColumn, row = c.row + c.dRow;
             col >= 0 && col < kColumns && row >= 0 && row < kRows;
             col += c.dColumn, row += c.dRow) {
            for (int across = 20; across <= 29; ++across) {
                const int x = CellX(col) + (c.dRow == 0 ? 25 : across);
                const int y = CellY(row) + (c.dRow == 0 ? across : 25);
                EXPECT_EQ(at(x, y), kWaterBlue)
                    << "cell " << col << "," << row << " across " << across;
            }
            for (int wall : {19, 30}) {
                const int x = CellX(col) + (c.dRow == 0 ? 25 : wall);
                const int y = CellY(row) + (c.dRow == 0 ? wall : 25);
                EXPECT_EQ(at(x, y), kWallRed) << "cell " << col << "," << row << " wall " << wall;
            }
        }

        steps(1);  // off the board: the rim
        EXPECT_TRUE(spilled());
    }
}

// One step onto a dry channel paints a bar 10 pixels across it (exactly the black band) and 2
// pixels along it: the pixel stepped onto and the one behind.
TEST_F(Flow, OneStepPaintsATwoPixelBarAcrossTheChannel) {
    const struct {
        int direction, sprite, fromX, fromY;
    } cases[] = {
        {1, piece::kHorizontal, 10, 25},
        {2, piece::kHorizontal, 40, 25},
        {3, piece::kVertical, 25, 10},
        {4, piece::kVertical, 25, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        reset();
        board()
            .lay(4, 3, c.sprite)
            .front(CellX(4) + c.fromX, CellY(3) + c.fromY, c.direction)
            .fillCount(0);
        const Surface before = m->surface;
        steps(1);
        const bool horizontal = c.sprite == piece::kHorizontal;
        const int along = horizontal ? m->flowX - CellX(4) : m->flowY - CellY(3);
        const int behind = along + (c.direction == 1 || c.direction == 3 ? -1 : 1);
        const int ahead = along - (behind - along);
        auto pixel = [&](const Surface& s, int alongAt, int across) {
            return horizontal ? s.Point(CellX(4) + alongAt, CellY(3) + across)
                              : s.Point(CellX(4) + across, CellY(3) + alongAt);
        };
        for (int across = 20; across <= 29; ++across) {
            EXPECT_EQ(pixel(m->surface, along, across), kWaterBlue) << across;
            EXPECT_EQ(pixel(m->surface, behind, across), kWaterBlue) << across;
            EXPECT_EQ(pixel(m->surface, ahead, across), kChannelBlack) << across;
        }
        EXPECT_EQ(pixel(m->surface, along, 19), kWallRed);
        EXPECT_EQ(pixel(m->surface, along, 30), kWallRed);
        // Nothing else changed.
        int changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                changed += before.Point(x, y) != m->surface.Point(x, y);
        EXPECT_EQ(changed, 20);
    }
}

// ---- Corners ----------------------------------------------------------------------------

// Each corner entered from each of its open sides. The front starts on the last pixel before
// the corner cell; the wall is met at offset 30 going right or down and at offset 19 going left
// or up, 31 steps in. The turn puts the front on the new channel's centre line, and the water
// runs on through a straight in the next cell to that cell's centre.
TEST_F(Flow, CornersTurnFromBothOpenSides) {
    const struct {
        const char* name;
        int sprite, direction;
        int turnedTo, landX, landY;  // offsets from the corner cell
    } cases[] = {
        {"left-bottom from the left", piece::kLeftBottom, 1, 3, 25, 29},
        {"left-bottom from below", piece::kLeftBottom, 4, 2, 20, 25},
        {"right-bottom from the right", piece::kRightBottom, 2, 3, 25, 29},  // x + 6 from offset 19
        {"right-bottom from below", piece::kRightBottom, 4, 1, 29, 25},
        {"top-right from above", piece::kTopRight, 3, 1, 29, 25},
        {"top-right from the right", piece::kTopRight, 2, 4, 25, 20},
        {"left-top from the left", piece::kLeftTop, 1, 4, 25, 20},
        {"left-top from above", piece::kLeftTop, 3, 2, 20, 25},
    };
    constexpr int kCol = 4, kRow = 3;
    const int cx = CellX(kCol), cy = CellY(kRow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        board().lay(kCol, kRow, c.sprite);
        const int starts[5][2] = {
            {0, 0}, {cx - 1, cy + 25}, {cx + 50, cy + 25}, {cx + 25, cy - 1}, {cx + 25, cy + 50}};
        board().front(starts[c.direction][0], starts[c.direction][1], c.direction).fillCount(0);
        const int next[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int exitCol = kCol + next[c.turnedTo][0], exitRow = kRow + next[c.turnedTo][1];
        board().lay(exitCol, exitRow, c.turnedTo <= 2 ? piece::kHorizontal : piece::kVertical);

        steps(30);
        EXPECT_EQ(m->flowDirection, static_cast<frmMain::Flow>(c.direction))
            << "not at the wall yet";
        steps(1);
        EXPECT_EQ(m->flowDirection, static_cast<frmMain::Flow>(c.turnedTo));
        EXPECT_EQ(m->flowX - cx, c.landX);
        EXPECT_EQ(m->flowY - cy, c.landY);

        // On to the centre of the next cell: 46 steps from offset 29, 45 from offset 20.
        const bool forward = c.turnedTo == 1 || c.turnedTo == 3;
        steps(forward ? 46 : 45);
        EXPECT_FALSE(spilled());
        EXPECT_EQ(m->flowDirection, static_cast<frmMain::Flow>(c.turnedTo));
        EXPECT_EQ(m->flowX, CellX(exitCol) + 25);
        EXPECT_EQ(m->flowY, CellY(exitRow) + 25);
        EXPECT_EQ(at(m->flowX, m->flowY), kWaterBlue);
    }
}

// ---- Crossings --------------------------------------------------------------------------

// Source at column 1, row 3 (outlet right), the cross right of it, then a square of corners
// that brings the water back up through the cross, and a vertical straight above it.
// Steps from the source's centre: 1-24 the source, 25-74 the cross across, 75-105 to the first
// corner's wall, down to 156, left to 207, up through row 4 to step 227, and the cross upwards
// at steps 228-277. The second pass meets the first pass's water at offsets 29 down to 20:
// steps 248-257, while the cell count (last reset at step 225) stands at 23-32, so each pays
// 50 and sounds "bonus.wav"; both side samples are wet there, so each counts a crossing step.
// Cells count at steps 75, 125, 175, 225 and 275: 5 x 50 with the goal far away.
TEST_F(Flow, CrossPassedTwicePaysAndCountsCrossingSteps) {
    const struct {
        int crossStepsBefore, crossStepsAfter, score;
    } cases[] = {
        {0, 10, 250 + 500},
        {40, 4, 250 + 500 + 10000},  // the 6th step makes 46: paid, back to 0, then 4 more
        {36, 0, 250 + 500 + 10000},  // the 10th step makes 46
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossStepsBefore);
        reset();
        board()
            .source(1, 3, 1)
            .lay(2, 3, piece::kCross)
            .lay(3, 3, piece::kLeftBottom)
            .lay(3, 4, piece::kLeftTop)
            .lay(2, 4, piece::kTopRight)
            .lay(2, 2, piece::kVertical);
        m->crossSteps = static_cast<std::int16_t>(c.crossStepsBefore);

        steps(247);
        EXPECT_EQ(m->crossSteps, c.crossStepsBefore) << "the first pass runs on dry channel";
        EXPECT_EQ(m->score, 200);
        EXPECT_EQ(played("bonus.wav"), 0);
        EXPECT_EQ(m->flowDirection, frmMain::Flow::Up);
        EXPECT_EQ(m->flowX, CellX(2) + 25);
        EXPECT_EQ(m->flowY, CellY(3) + 30);

        steps(30);
        EXPECT_FALSE(spilled());
        EXPECT_EQ(m->flowY, CellY(3));
        EXPECT_EQ(m->crossSteps, c.crossStepsAfter);
        EXPECT_EQ(m->score, c.score);
        EXPECT_EQ(m->Label1(3).Caption.get(), std::to_string(c.score));
        EXPECT_EQ(played("bonus.wav"), 10);
    }
}

// ---- Basins -----------------------------------------------------------------------------

// Source at column 1, row 3, a basin, a straight, a second basin and straights, on the clock:
// the flow ticks one step every 10 ms, the ripple every 150 ms. The first basin is reached
// before any cell counts (its middle is about 50 steps out), with one cell to go: charged 400.
// The second lies 100 steps further; by then the cells of steps 75 and 125 have met the goal:
// paid 100.
TEST_F(Flow, BasinRipplesOnceThenChargesOrPays) {
    board()
        .source(1, 3, 1)
        .lay(2, 3, piece::kBasinHorizontal)
        .lay(3, 3, piece::kHorizontal)
        .lay(4, 3, piece::kBasinHorizontal)
        .lay(5, 3, piece::kHorizontal)
        .lay(6, 3, piece::kHorizontal);
    m->cellsToGo = 1;
    EXPECT_EQ(m->rippleRadius, 0) << "a fresh window";
    EXPECT_EQ(m->Timer7.Interval(), 150);
    m->Timer2.setInterval(10);
    m->Timer2.setEnabled(true);

    auto rippleRuns = [&] { return m->Timer7.Enabled(); };
    ASSERT_TRUE(clock.runUntil(rippleRuns, 5000));
    EXPECT_FALSE(m->Timer2.Enabled());
    EXPECT_EQ(played("water.wav"), 1);
    EXPECT_GE(m->flowX - CellX(2), 24);
    EXPECT_LE(m->flowX - CellX(2), 26);
    const int frontX = m->flowX, frontY = m->flowY;
    const std::int32_t before = m->score;
    EXPECT_EQ(m->cellsToGo, 1);

    // The first ripple after the window was made: radii 1 to 18, 18 ticks.
    for (int radius = 1; radius <= 17; ++radius) {
        clock.advance(150);
        ASSERT_EQ(m->rippleRadius, radius);
        ASSERT_TRUE(m->Timer7.Enabled());
        ASSERT_FALSE(m->Timer2.Enabled());
        ASSERT_EQ(m->flowX, frontX) << "the front stands still";
        ASSERT_EQ(m->score, before);
    }
    clock.advance(150);
    EXPECT_FALSE(m->Timer7.Enabled());
    EXPECT_TRUE(m->Timer2.Enabled());
    EXPECT_EQ(m->rippleRadius, 1);
    EXPECT_EQ(m->score, before - 400);
    EXPECT_EQ(m->Label1(3).Caption.get(), std::to_string(before - 400));
    // The discs have covered the basin's black disc.
    for (int dy = -16; dy <= 16; ++dy)
        for (int dx = -16; dx <= 16; ++dx)
            if (dx * dx + dy * dy <= 16 * 16) {
                ASSERT_EQ(at(CellX(2) + 25 + dx, CellY(3) + 25 + dy), kWaterBlue)
                    << dx << "," << dy;
            }
    EXPECT_EQ(frontY, CellY(3) + 25);

    ASSERT_TRUE(clock.runUntil(rippleRuns, 5000));
    EXPECT_EQ(played("water.wav"), 2);
    EXPECT_GE(m->flowX - CellX(4), 24);
    EXPECT_LE(m->flowX - CellX(4), 26);
    EXPECT_EQ(m->cellsToGo, -1);
    const std::int32_t second = m->score;
    // Later ripples start from radius 1: radii 2 to 18, 17 ticks.
    clock.advance(16 * 150);
    EXPECT_TRUE(m->Timer7.Enabled());
    EXPECT_EQ(m->rippleRadius, 17);
    clock.advance(150);
    EXPECT_FALSE(m->Timer7.Enabled());
    EXPECT_EQ(m->rippleRadius, 1);
    EXPECT_EQ(m->score, second + 100);
    EXPECT_FALSE(spilled());
}

// The disc's centre by direction, seen on the axis ends of a radius-5 disc: a pixel belongs to
// it when it lies within radius + 0.5 of the centre, so the ends are 5 out and 6 is outside.
TEST_F(Flow, RippleCentreFollowsTheDirection) {
    const struct {
        frmMain::Flow direction;
        int dx, dy;
    } cases[] = {{frmMain::Flow::Right, -1, 0},
                 {frmMain::Flow::Left, 0, 0},
                 {frmMain::Flow::Down, -1, -1},
                 {frmMain::Flow::Up, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        reset();
        board().front(300, 205, 1);
        m->flowDirection = c.direction;
        m->rippleRadius = 4;
        m->Timer7.setEnabled(true);
        m->Timer7_Timer();
        EXPECT_EQ(m->rippleRadius, 5);
        const int cx = 300 + c.dx, cy = 205 + c.dy;
        for (int sign : {-1, 1}) {
            EXPECT_EQ(at(cx + 5 * sign, cy), kWaterBlue);
            EXPECT_NE(at(cx + 6 * sign, cy), kWaterBlue);
            EXPECT_EQ(at(cx, cy + 5 * sign), kWaterBlue);
            EXPECT_NE(at(cx, cy + 6 * sign), kWaterBlue);
        }
    }
}

// Outside "1" to "4" the ripple draws nothing but still runs its course and pays or charges.
TEST_F(Flow, RippleWithoutDirectionDrawsNothingButSettles) {
    const struct { int cellsToGo, delta; } cases[] = {{1, -400}, {0, 100}, {-3, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cellsToGo);
        reset();
        board().front(300, 205, 1);
        m->flowDirection = frmMain::Flow::None;
        m->cellsToGo = static_cast<std::int16_t>(c.cellsToGo);
        m->score = 30;
        m->rippleRadius = 1;
        m->Timer7.setEnabled(true);
        const Surface before = m->surface;
        clock.advance(16 * 150);
        EXPECT_TRUE(m->Timer7.Enabled());
        EXPECT_EQ(m->score, 30);
        clock.advance(150);
        EXPECT_FALSE(m->Timer7.Enabled());
        EXPECT_TRUE(m->Timer2.Enabled());
        EXPECT_EQ(m->score, 30 + c.delta);
        EXPECT_EQ(m->Label1(3).Caption.get(), std::to_string(30 + c.delta))
            << "shown with its sign";
        EXPECT_TRUE(m->surface == before);
    }
}

TEST_F(Flow, RippleWaitsWhilePaused) {
    board().front(300, 205, 1);
    m->rippleRadius = 1;
    m->Timer7.setEnabled(true);
    m->paused = True;
    const Surface before = m->surface;
    clock.advance(20 * 150);
    EXPECT_EQ(m->rippleRadius, 1);
    EXPECT_TRUE(m->Timer7.Enabled());
    EXPECT_TRUE(m->surface == before);
}

// ---- BONUS channels ---------------------------------------------------------------------

// Source at column 1, a straight, the horizontal BONUS channel at column 3 (offsets 0-49 at
// steps 75-124), a straight after it. The wave is blue at offsets 1, 5, ..., 49: 13 pixels.
// From -25 the cell count completes at step 75 (offset 0, black) and every blue pixel is met
// with a positive count: 13 x 50. From -26 it completes at step 76, on the blue offset 1, which
// then pays nothing: 12 x 50. One cell (50) counts in either run.
TEST_F(Flow, BonusChannelPaysForEachWavePixel) {
    const struct { int fillCount, paid; } cases[] = {{-25, 13}, {-26, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fillCount);
        reset();
        board()
            .source(1, 3, 1)
            .lay(2, 3, piece::kHorizontal)
            .lay(3, 3, piece::kBonusHorizontal)
            .lay(4, 3, piece::kHorizontal)
            .fillCount(c.fillCount);
        steps(124);
        EXPECT_EQ(m->flowX, CellX(3) + 49);
        EXPECT_FALSE(spilled());
        EXPECT_EQ(m->score, 50 + 50 * c.paid);
        EXPECT_EQ(played("bonus.wav"), c.paid);
        EXPECT_EQ(services.sounds.size(), static_cast<std::size_t>(c.paid))
            << "nothing else sounds";
        steps(10);
        EXPECT_FALSE(spilled()) << "the water runs on into the straight";
    }
}

// ---- Portals ----------------------------------------------------------------------------

// A front on the board's last pixel steps onto the portal mark just outside and lands on the
// opposite edge, paying 200; the next step runs on in the straight there.
TEST_F(Flow, PortalsWrapToTheOppositeEdge) {
    const struct {
        const char* name;
        int direction, fromX, fromY, landX, landY;
    } cases[] = {
        {"right", 1, 574, 205, 75, 205},
        {"left", 2, 75, 205, 574, 205},
        {"down", 3, 300, 379, 300, 30},
        {"up", 4, 300, 30, 300, 379},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        if (c.direction <= 2) {
            board().sidePortals(3).lay(0, 3, piece::kHorizontal).lay(9, 3, piece::kHorizontal);
        } else {
            board().endPortals(4).lay(4, 0, piece::kVertical).lay(4, 6, piece::kVertical);
        }
        board().front(c.fromX, c.fromY, c.direction).fillCount(0);
        m->score = 1000;
        steps(1);
        EXPECT_EQ(m->flowX, c.landX);
        EXPECT_EQ(m->flowY, c.landY);
        EXPECT_EQ(m->score, 1200);
        EXPECT_EQ(m->Label1(3).Caption.get(), "1200");
        EXPECT_EQ(m->flowDirection, static_cast<frmMain::Flow>(c.direction));
        steps(1);
        EXPECT_FALSE(spilled());
        EXPECT_EQ(at(m->flowX, m->flowY), kWaterBlue);
        EXPECT_EQ(m->score, 1200);
    }
}

}  // namespace
}  // namespace rw::test

// A whole level played from a fixed seed with a fixed list of moves, on the virtual clock, to
// its spill: the score, the cells, the sounds and the board, checked against a reckoning by hand
// and against a golden image of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/board_builder.h"
#include "support/game_fixture.h"
#include "support/golden_image.h"

namespace rw::test {
namespace {

TEST(GoldenImage, EncodingRoundTrips) {
    Surface s(70, 3, RGB(1, 2, 3));
    s.fillBox(5, 0, 60, 1, kWaterBlue);
    s.PSet(69, 2, kPortalCyan);
    EXPECT_TRUE(DecodeImage(EncodeImage(s)) == s);
    std::string cut = EncodeImage(s);
    cut.resize(cut.size() - 5);
    EXPECT_EQ(DecodeImage(cut).width(), 0) << "a cut file is no image";
}

// ---- The scripted level ------------------------------------------------------------------

class WholeLevel : public GameFixture {
  protected:
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
};

// The level and its moves are described in support/board_builder.h (seed 23: source at column
// 3, row 3, outlet right; the cross right of it; a square of corners below and right; a
// vertical straight above the cross).
//
// Reckoning, in steps of the front from the source's centre (250, 205):
//   1-24     the source (blue, paying nothing: the cell count is still at or below 0)
//   25-74    the cross, left to right
//   75-105   the left-bottom corner at (325, 180); its wall at offset 30 turns the front down,
//            to (350, 209)
//   106-156  down into the left-top corner at (325, 230); its wall at offset 30 turns it left,
//            to (345, 255)
//   157-207  left into the top-right corner at (275, 230); its wall at offset 19 turns it up,
//            to (300, 250)
//   208-277  up through row 4 and then the cross, wet at offsets 29 to 20: steps 248-257
//   278-327  the vertical straight at (275, 130)
//   328      the grass cell (275, 80): its bottom row is bevel white, and the water spills
// Cells count at steps 75, 125, 175, 225, 275 and 325 (from -25, every 50): 6 cells, exactly
// the goal of level 1 (1 + 5), all paid 50 because the goal is met only by the last: 300.
// The second pass through the cross meets water on 10 steps while the count stands at 23 to 32
// (last reset at 225): 10 x 50 = 500 and 10 crossing steps, too few for the 10000.
// Score: 1000 carried in, - 50 for the blast, + 300 + 500 = 1750.
// Time: level 1 waits 20000 - 1000 = 19000 ms, then runs 2 steps every 100 - 4 = 96 ms; step
// 328 is the second of tick 164: 19000 + 164 x 96 = 34744 ms after level start.
TEST_F(WholeLevel, ScriptedLevelRunsToItsSpillAsReckoned) {
    frmMain& m = start();
    const std::int64_t levelStart = clock.now();
    services.sounds.clear();
    services.music.clear();

    PlayScriptedMoves(m, clock, services);

    // The level as dealt by the seed.
    EXPECT_EQ(m.flowDirection, frmMain::Flow::Right);
    EXPECT_EQ(m.flowX, 250);
    EXPECT_EQ(m.flowY, 205);
    EXPECT_EQ(m.cellsToGo, 6);
    EXPECT_EQ(m.score, 950) << "one blast";
    EXPECT_EQ(played("click.wav"), 6);
    EXPECT_EQ(played("explode.wav"), 1);
    EXPECT_TRUE(m.Timer3.Enabled()) << "the moves fit in the start delay";

    ASSERT_TRUE(clock.runUntil([&] { return m.Timer4.Enabled(); }, 60000));
    EXPECT_EQ(clock.now() - levelStart, 34744);

    EXPECT_EQ(m.score, 1750);
    EXPECT_EQ(m.Label1(3).Caption.get(), "1750");
    EXPECT_EQ(m.cellsToGo, 0);
    EXPECT_EQ(m.crossSteps, 10);
    EXPECT_EQ(m.fillCount, 3);
    EXPECT_EQ(m.flowX, 300);
    EXPECT_EQ(m.flowY, 129);
    EXPECT_EQ(m.flowDirection, frmMain::Flow::Up);
    EXPECT_EQ(m.statusText, "  Water has spilled.");
    EXPECT_FALSE(m.Command1.Enabled.get());
    EXPECT_EQ(played("bonus.wav"), 10);
    EXPECT_EQ(played("bird.wav"), 1);
    EXPECT_EQ(played("water.wav"), 1);
    std::vector<MMCommand> commands;
    for (const auto& c : services.music) commands.push_back(c.command);
    // Level start names no music; the delay opens and plays it; the spill stops it.
    EXPECT_EQ(commands, (std::vector<MMCommand>{MMCommand::Open, MMCommand::Play, MMCommand::Stop,
                                                MMCommand::Close}));

    // The board: the laid pieces are wet along their channels; everything else is untouched grass.
    struct Wet {
        int x, y;
    };
    const Wet wet[] = {
        {262, 205}, {274, 205},              // source outlet
        {275, 205}, {300, 205}, {324, 205},  // the cross, across
        {300, 229}, {300, 180}, {300, 192},  // the cross, upwards
        {325, 205}, {350, 205}, {350, 229},  // left-bottom corner
        {350, 230}, {350, 255}, {325, 255},  // left-top corner
        {324, 255}, {300, 255}, {300, 230},  // top-right corner
        {300, 179}, {300, 155}, {300, 130},  // vertical straight
    };
    for (const Wet& p : wet) EXPECT_EQ(m.surface.Point(p.x, p.y), kWaterBlue) << p.x << "," << p.y;
    const int laid[][2] = {{3, 3}, {4, 3}, {5, 3}, {5, 4}, {4, 4}, {4, 2}};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (std::any_of(std::begin(laid), std::end(laid),
                            [&](const int* c) { return c[0] == column && c[1] == row; }))
                continue;
            EXPECT_TRUE(
                ShowsPicture(m.surface, CellX(column), CellY(row), m.Image3(piece::kGrass).Picture))
                << "cell " << column << "," << row;
        }

    ExpectGolden(m.surface, "whole_level_board.rwb");
}

}  // namespace
}  // namespace rw::test

// The end of a level on the board: the splash, the desert sweep, the flower sweep, which of the
// two sweeps hands over to EndLevel, and the pause that freezes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/board_builder.h"
#include "support/game_fixture.h"
#include "windows/frm_level.h"

namespace rw::test {
namespace {

constexpr Rgb kSandCentre = RGB(189, 189, 189);

class Garden : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        ReadyBareLevel(*m, services);
        m->lives = 3;
    }

    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    BoardBuilder board() { return BoardBuilder(*m); }
    const Surface& picture(int index) { return m->Image3(index).Picture; }

    // The water spills with the front at (x, y) heading in `direction`, the given cells short
    // of the goal.
    void spill(int x, int y, frmMain::Flow direction, int cellsShort) {
        board().front(x, y, 1);
        m->flowDirection = direction;
        m->cellsToGo = static_cast<std::int16_t>(cellsShort);
        m->SpillWater();
        services.sounds.clear();
        services.music.clear();
    }
    // A spill whose splash paints nothing (a direction the front never has), so the sweeps see
    // the board exactly as laid.
    void quietSpill(int cellsShort) {
        spill(CellX(0) + 25, CellY(0) + 25, frmMain::Flow::None, cellsShort);
    }

    // While the interlude is open: runs `look`, then clicks the window away.
    void atInterlude(std::function<void()> look) {
        services.modalActions.push_back([look](Control& form) {
            if (look) look();
            static_cast<frmLevel&>(form).Form_Click();
        });
    }
    bool interludeOpenedOnce() const { return services.modals.size() == 1; }

    // A cell's channel filled with water, as the flow leaves it.
    void wetVertical(int column, int row) {
        board().lay(column, row, piece::kVertical);
        m->surface.fillBox(CellX(column) + 20, CellY(row), CellX(column) + 29, CellY(row) + 49,
                           kWaterBlue);
    }

    frmMain* m = nullptr;
};

// ---- The splash ---------------------------------------------------------------------------

// Ten ticks of 100 ms; the last disc has radius 9 and the puddle reaches 27 pixels ahead of the
// front and 18 to either side of its line.
TEST_F(Garden, SplashGrowsAPuddleAheadOfTheFront) {
    struct Case {
        frmMain::Flow direction;
        int aheadX, aheadY;  // one pixel per step ahead
    } cases[] = {{frmMain::Flow::Right, 1, 0},
                 {frmMain::Flow::Left, -1, 0},
                 {frmMain::Flow::Down, 0, 1},
                 {frmMain::Flow::Up, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        ReadyBareLevel(*m, services);
        // Plain grass, without the blades and bevels of the grass picture.
        m->surface.fillBox(kBoardLeftPx, kBoardTopPx, kBoardRightPx, kBoardBottomPx, kGrassGreen);
        const int x = CellX(5), y = CellY(3) + 25;
        spill(x, y, c.direction, 1);
        clock.advance(900);
        EXPECT_TRUE(m->Timer4.Enabled()) << "nine ticks";
        EXPECT_EQ(m->surface.Point(x + 27 * c.aheadX, y + 27 * c.aheadY), kGrassGreen);
        clock.advance(100);
        EXPECT_EQ(m->surface.Point(x + 27 * c.aheadX, y + 27 * c.aheadY), kWaterBlue);
        EXPECT_NE(m->surface.Point(x + 28 * c.aheadX, y + 28 * c.aheadY), kWaterBlue);
        // 18 to the side, 9 ahead: the edge of a side disc of radius 9.
        const int sideX = c.aheadY, sideY = c.aheadX;
        for (int s : {-1, 1}) {
            const int px = x + 9 * c.aheadX + 18 * s * sideX,
                      py = y + 9 * c.aheadY + 18 * s * sideY;
            EXPECT_EQ(m->surface.Point(px, py), kWaterBlue) << s;
            EXPECT_NE(m->surface.Point(px + s * sideX, py + s * sideY), kWaterBlue) << s;
        }
        // Nothing behind the front.
        EXPECT_EQ(m->surface.Point(x - 10 * c.aheadX, y - 10 * c.aheadY), kGrassGreen);
        EXPECT_FALSE(m->Timer4.Enabled());
        EXPECT_TRUE(m->Timer5.Enabled());
        m->Timer5.setEnabled(false);
    }
}

// The splash's end sets up both sweeps and says which ending the player got.
TEST_F(Garden, SplashEndDecidesBetweenFlowersAndDesert) {
    struct Case {
        int cellsShort;
        bool flowers;
        const char* message;
    } cases[] = {{1, false, "  The desert is spreading!"},
                 {0, true, "  Flowers are growing in your garden!"},
                 {-4, true, "  Flowers are growing in your garden!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellsShort);
        ReadyBareLevel(*m, services);
        quietSpill(c.cellsShort);
        const Surface before = m->surface;
        clock.advance(999);
        EXPECT_EQ(m->splashRadius, 9);
        clock.advance(1);
        EXPECT_TRUE(m->surface == before) << "a direction outside 1 to 4 draws no disc";
        EXPECT_FALSE(m->Timer4.Enabled());
        EXPECT_TRUE(m->Timer5.Enabled());
        EXPECT_EQ(m->Timer6.Enabled(), c.flowers);
        EXPECT_EQ(m->desertLeft, 75);
        EXPECT_EQ(m->desertTop, 30);
        EXPECT_EQ(m->sweepY, 352);
        EXPECT_EQ(m->flowerLeft, 600);
        EXPECT_EQ(m->statusText, c.message);
        EXPECT_EQ(services.printed.back(), c.message);
        m->Timer5.setEnabled(false);
        m->Timer6.setEnabled(false);
    }
}

// ---- The desert sweep ---------------------------------------------------------------------

// Five dry pieces among water, a BONUS channel, the scenery and grass: each dry piece is blasted
// in two frames for 100 points and becomes desert, grass becomes desert, the rest is spared.
TEST_F(Garden, DesertBlastsDryPiecesAndParchesGrass) {
    const int dry[][2] = {{1, 1}, {4, 2}, {9, 6}, {0, 6}, {6, 0}};
    const int dryKinds[] = {piece::kHorizontal, piece::kCross, piece::kLeftTop,
                            piece::kBasinVertical, piece::kRightBottom};
    for (int i = 0; i < 5; ++i) board().lay(dry[i][0], dry[i][1], dryKinds[i]);
    board().lay(2, 3, piece::kSourceRight);
    board().lay(7, 4, piece::kBonusHorizontal);
    m->surface.paint(m->Picture2(1).Picture, CellX(8), CellY(1));
    wetVertical(3, 5);
    m->score = 1000;
    quietSpill(2);
    const std::int64_t spilledAt = clock.now();

    // Blast frames: the first cell scanned with a piece is (6, 0), at the 7th tick.
    clock.advance(1000 + 7 * 25);
    EXPECT_TRUE(ShowsPicture(m->surface, CellX(6), CellY(0), picture(piece::kBlast)));
    EXPECT_EQ(m->score, 900);
    EXPECT_EQ(m->Label1(3).Caption.get(), "900");
    EXPECT_EQ(m->desertStep, frmMain::DesertStep::Explode);
    clock.advance(25);
    EXPECT_TRUE(ShowsPicture(m->surface, CellX(6), CellY(0), picture(piece::kBlast + 2)));
    EXPECT_EQ(played("explode.wav"), 1);
    clock.advance(25);
    EXPECT_TRUE(ShowsPicture(m->surface, CellX(6), CellY(0), picture(20)));
    EXPECT_EQ(m->score, 900) << "charged once";

    atInterlude([&] {
        EXPECT_TRUE(m->Timer5.running()) << "without flowers the desert sweep hands over";
        EXPECT_EQ(m->score, 500);
        EXPECT_EQ(played("explode.wav"), 5);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const bool spared = (column == 2 && row == 3) || (column == 7 && row == 4) ||
                                    (column == 8 && row == 1) || (column == 3 && row == 5);
                EXPECT_EQ(ShowsPicture(m->surface, CellX(column), CellY(row), picture(20)), !spared)
                    << column << "," << row;
            }
        EXPECT_TRUE(ShowsPicture(m->surface, CellX(7), CellY(4), picture(piece::kBonusHorizontal)));
        EXPECT_TRUE(ShowsPicture(m->surface, CellX(8), CellY(1), m->Picture2(1).Picture));
    });
    // 65 cells of one tick and 5 blasted cells of four, 25 ms each, after the second of splash.
    clock.advance(spilledAt + 1000 + (65 + 5 * 4) * 25 - 1 - clock.now());
    EXPECT_TRUE(services.modals.empty());
    clock.advance(1);
    EXPECT_TRUE(interludeOpenedOnce());
}

// The score never goes below 0 through a blast, and the display then reads "0"; a score made
// negative earlier by a basin ripple is also lifted to 0 by the first blast.
TEST_F(Garden, BlastsNeverTakeTheScoreBelowZero) {
    struct Case {
        int score, pieces, after;
        const char* shown;
    } cases[] = {{1000, 5, 500, "500"}, {300, 5, 0, "0"}, {500, 5, 0, "0"}, {-250, 1, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ReadyBareLevel(*m, services);
        m->lives = 3;
        for (int i = 0; i < c.pieces; ++i) board().lay(i, 2, piece::kVertical);
        m->score = c.score;
        m->Label1(3).Caption = std::to_string(c.score);
        quietSpill(3);
        int seenScore = 0;
        std::string seenShown;
        atInterlude([&] {
            seenScore = m->score;
            seenShown = m->Label1(3).Caption.get();
        });
        clock.advance(1000 + (70 + 3 * c.pieces) * 25);
        ASSERT_EQ(services.modals.size(), 1u);
        EXPECT_EQ(seenScore, c.after);
        EXPECT_EQ(seenShown, c.shown);
        services.modals.clear();
    }
}

// On a sliding-puzzle level dry pieces and the red square simply become desert.
TEST_F(Garden, SlidingPuzzleDesertHasNoBlastsAndNoCharge) {
    board().lay(3, 3, piece::kRedSquare).lay(4, 3, piece::kCross).lay(5, 5, piece::kVertical);
    m->slideMode = True;
    m->score = 700;
    quietSpill(2);
    atInterlude([&] {
        EXPECT_EQ(m->score, 700);
        EXPECT_EQ(played("explode.wav"), 0);
        for (int column : {3, 4})
            EXPECT_TRUE(ShowsPicture(m->surface, CellX(column), CellY(3), picture(20)));
        EXPECT_TRUE(ShowsPicture(m->surface, CellX(5), CellY(5), picture(20)));
    });
    // One tick a cell: no cell waits for a blast.
    clock.advance(1000 + 70 * 25);
    EXPECT_TRUE(interludeOpenedOnce());
}

// ---- The flower sweep ---------------------------------------------------------------------

// Flowers grow where the water ran through the sample point; a BONUS channel the water never
// reached is spared by the desert but grows nothing; the blast sound stays quiet meanwhile.
TEST_F(Garden, FlowersGrowOnlyWhereTheWaterRan) {
    wetVertical(2, 1);
    wetVertical(6, 5);
    board().lay(4, 4, piece::kSourceRight + 2);
    board().lay(8, 2, piece::kBonusVertical);
    board().lay(0, 0, piece::kCross);  // dry: blasted, but silently while flowers grow
    const Surface before = m->surface;
    m->score = 250;
    quietSpill(0);
    atInterlude([&] {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const bool wet = (column == 2 && row == 1) || (column == 6 && row == 5) ||
                                 (column == 4 && row == 4);
                const bool bonus = column == 8 && row == 2;
                const int x = CellX(column), y = CellY(row);
                SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
                if (bonus) {
                    EXPECT_TRUE(ShowsPicture(m->surface, x, y, picture(piece::kBonusVertical)));
                } else if (wet) {
                    // Not desert, and no longer as it was: a flower stands on it.
                    EXPECT_FALSE(ShowsPicture(m->surface, x, y, picture(20)));
                    EXPECT_FALSE(ShowsPicture(m->surface, x, y, Block(before, x, y)));
                } else {
                    EXPECT_TRUE(ShowsPicture(m->surface, x, y, picture(20)));
                }
            }
        EXPECT_EQ(played("flower.wav"), 3);
        EXPECT_EQ(played("explode.wav"), 0);
        EXPECT_EQ(m->score, 150) << "the blast still costs";
    });
    clock.advance(10000);
    EXPECT_TRUE(interludeOpenedOnce());
}

// A flower takes three ticks: sprout, young plant, bloom; its icon stands 12 pixels below the
// cell's top, at the cell's centre line plus 0 to 5 pixels or at the cell's left edge.
TEST_F(Garden, AFlowerSproutsGrowsAndBlooms) {
    wetVertical(9, 6);  // the first sample point of the sweep: (550, 352)
    quietSpill(0);
    m->Timer5.handler = nullptr;  // only the flower sweep acts here
    clock.advance(1000);
    ASSERT_TRUE(m->Timer6.Enabled());
    clock.advance(10);
    ASSERT_EQ(m->flowerStep, frmMain::FlowerStep::Bud);
    const int left = m->flowerLeft - m->sproutOffset + 5, top = m->sweepY - 10;
    EXPECT_EQ(m->flowerLeft, 550);
    EXPECT_TRUE(m->sproutOffset == 30 || (m->sproutOffset >= 0 && m->sproutOffset <= 5))
        << m->sproutOffset;
    EXPECT_EQ(top, CellY(6) + 12);
    auto shows = [&](int sprite) {
        Surface expected = Block(m->surface, left, top, 32, 32);
        expected.paint(picture(sprite), 0, 0);
        return Block(m->surface, left, top, 32, 32) == expected;
    };
    EXPECT_TRUE(shows(205));
    clock.advance(10);
    EXPECT_EQ(m->flowerStep, frmMain::FlowerStep::Bloom);
    EXPECT_TRUE(shows(206));
    EXPECT_EQ(played("flower.wav"), 1);
    clock.advance(10);
    EXPECT_EQ(m->flowerStep, frmMain::FlowerStep::Look);
    // One of the four flowers.
    EXPECT_TRUE(shows(207) || shows(208) || shows(209) || shows(210));
}

// ---- Who ends the level -------------------------------------------------------------------

// A board full of water: the desert sweep (70 ticks, nothing to do) ends before the flower sweep
// (70 flowers of three ticks), which then hands over; once.
TEST_F(Garden, FlowerSweepEndingLastCallsEndLevelOnce) {
    m->surface.fillBox(kBoardLeftPx, kBoardTopPx, kBoardRightPx, kBoardBottomPx, kWaterBlue);
    quietSpill(0);
    bool flowerSweepCalled = false;
    atInterlude([&] {
        flowerSweepCalled = m->Timer6.running() && !m->Timer5.running();
        EXPECT_FALSE(m->Timer5.Enabled());
        EXPECT_FALSE(m->Timer6.Enabled());
        // While the player looks at the interlude, time passes: no sweep acts again.
        const Surface board = m->surface;
        clock.advance(5000);
        EXPECT_TRUE(m->surface == board);
        EXPECT_EQ(services.modals.size(), 1u);
    });
    clock.advance(1000 + 70 * 25);
    EXPECT_FALSE(m->Timer5.Enabled()) << "the desert sweep has ended";
    EXPECT_TRUE(m->Timer6.Enabled()) << "the flowers are still growing";
    EXPECT_TRUE(services.modals.empty());
    clock.advance(5000);
    EXPECT_TRUE(interludeOpenedOnce());
    EXPECT_TRUE(flowerSweepCalled);
    clock.advance(5000);
    EXPECT_TRUE(interludeOpenedOnce());
}

// The flower sweep's tick that hands over goes no further once the next level is set up: it
// takes no sample and leaves level start's values (the source's sprite index) alone.
TEST_F(Garden, EndedFlowerSweepLeavesTheNextLevelAlone) {
    wetVertical(5, 5);
    quietSpill(0);
    atInterlude({});
    clock.advance(1000 + 70 * 25 + 1000);
    ASSERT_TRUE(interludeOpenedOnce());
    bool sourceShown = false;
    for (int sprite = 100; sprite <= 103; ++sprite)
        sourceShown = sourceShown || ShowsPicture(m->surface, m->flowX - 25, m->flowY - 25,
                                                  m->Image3(sprite).Picture);
    EXPECT_TRUE(sourceShown);
    EXPECT_EQ(m->flowerStep, frmMain::FlowerStep::Look);
}

// Little water and many dry pieces: the flower sweep runs out of rows first and samples rows
// above the board until the desert sweep has ended; at its next row change it hands over, once.
TEST_F(Garden, FlowerSweepWaitsAboveTheBoardForTheDesertToEnd) {
    wetVertical(0, 6);
    for (int column = 0; column < kColumns; ++column) board().lay(column, 0, piece::kCross);
    quietSpill(0);
    const std::int64_t spilledAt = clock.now();
    bool flowerSweepCalled = false;
    std::int64_t calledAt = 0;
    atInterlude([&] {
        flowerSweepCalled = m->Timer6.running() && !m->Timer5.running();
        calledAt = clock.now();
        EXPECT_FALSE(m->Timer5.Enabled());
        EXPECT_FALSE(m->Timer6.Enabled());
        const Surface board = m->surface;
        const int score = m->score;
        clock.advance(5000);
        EXPECT_TRUE(m->surface == board);
        EXPECT_EQ(m->score, score);
        EXPECT_EQ(services.modals.size(), 1u);
    });
    // 77 samples and one flower's two growth ticks, then the row change to y = 2.
    clock.advance(1000 + (77 + 2 + 1) * 10);
    EXPECT_EQ(m->sweepY, 2) << "the flower sweep has passed the board";
    EXPECT_TRUE(m->Timer6.Enabled());
    EXPECT_TRUE(m->Timer5.Enabled());
    // The desert: 60 cells of one tick and 10 blasted crosses of four.
    const std::int64_t desertEnds = spilledAt + 1000 + (60 + 10 * 4) * 25;
    clock.advance(desertEnds - clock.now());
    EXPECT_FALSE(m->Timer5.Enabled());
    EXPECT_TRUE(services.modals.empty()) << "the desert sweep leaves it to the flowers";
    clock.advance(110);  // one row of samples
    EXPECT_TRUE(interludeOpenedOnce());
    EXPECT_TRUE(flowerSweepCalled);
    EXPECT_GT(calledAt, desertEnds);
    EXPECT_LE(calledAt, desertEnds + 110);
    EXPECT_LT(m->sweepY, 2) << "it went on sampling rows above the board";
    clock.advance(5000);
    EXPECT_TRUE(interludeOpenedOnce());
}

// The desert sweep lets pending events run before it hands over. A new game chosen just then
// sets up a fresh level, which has not ended: no interlude, no life lost, no level skipped.
TEST_F(Garden, NewGameChosenAsTheDesertEndsIsNotEnded) {
    m->levelNumber = 3;
    m->showLevel();
    quietSpill(2);
    bool chosen = false;
    services.doEventsActions.push_back([&] {
        chosen = true;
        services.answers.push_back({mb::AnswerYes, {}, 0});  // "start a new game?"
        m->mnuNewGame_Click();
    });
    clock.advance(1000 + 70 * 25);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(services.modals.empty());
    EXPECT_EQ(m->lives, 3);
    EXPECT_EQ(m->Label1(2).Caption.get(), "01");
    EXPECT_EQ(m->statusText, "  Begining Giving Level 1.");
    EXPECT_TRUE(m->Timer3.Enabled()) << "the new level waits for its start delay";
    EXPECT_FALSE(m->Timer5.Enabled());
}

// ---- Pause ----------------------------------------------------------------------------------

// `paused` freezes the splash, a blast in the desert and a growing flower where they stand;
// when it is lifted they go on as before.
TEST_F(Garden, PausedFreezesAllThreeTimersMidStage) {
    wetVertical(9, 6);
    board().lay(0, 0, piece::kCross);
    quietSpill(0);
    struct Snapshot {
        Surface board;
        std::int16_t splashRadius, desertLeft, desertTop, flowerLeft, sweepY;
        frmMain::DesertStep desertStep;
        frmMain::FlowerStep flowerStep;
        int score;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        return Snapshot{m->surface, m->splashRadius, m->desertLeft, m->desertTop, m->flowerLeft,
                        m->sweepY,  m->desertStep,   m->flowerStep, m->score};
    };
    auto frozenFor = [&](int ms) {
        m->paused = True;
        const Snapshot then = snapshot();
        const std::size_t sounds = services.sounds.size();
        clock.advance(ms);
        const bool same = snapshot() == then && services.sounds.size() == sounds;
        m->paused = False;
        return same;
    };
    clock.advance(350);
    ASSERT_EQ(m->splashRadius, 3);
    EXPECT_TRUE(frozenFor(3000)) << "the splash";
    EXPECT_EQ(m->splashRadius, 3);
    // The desert sweep blasts the cross on its first tick; the flower sweep has a sprout at its
    // first point on its first tick.
    ASSERT_TRUE(clock.runUntil([&] { return m->flowerStep == frmMain::FlowerStep::Bud; }, 2000));
    ASSERT_TRUE(
        clock.runUntil([&] { return m->desertStep == frmMain::DesertStep::Explode; }, 2000));
    EXPECT_TRUE(frozenFor(3000)) << "a blast and a flower, mid-stage";
    clock.advance(10000);
    EXPECT_TRUE(interludeOpenedOnce()) << "ends as usual afterwards";
}

}  // namespace
}  // namespace rw::test

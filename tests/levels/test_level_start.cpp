// Tests of level start: the level table, the high-score display, portals, fixtures, the source
// and the timers that StartLevel leaves running.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/colours.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

// What a board cell shows, identified by comparing it pixel for pixel with the pictures.
enum : int { kUnknown = -2, kScenery = -1 };

class LevelStart : public GameFixture {
  protected:
    void SetUp() override { start(); }

    // Starts `level` with the random numbers of `seed`.
    frmMain& begin(int level, std::uint32_t seed = 12345) {
        services.seed(seed);
        main().levelNumber = level;
        main().showLevel();
        main().StartLevel();
        return main();
    }

    static bool Same(const Surface& s, int x, int y, const Surface& picture) {
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px)
                if (s.Point(x + px, y + py) != picture.Point(px, py)) return false;
        return true;
    }

    // The Image3 index the cell at column c, row r shows, kScenery, or kUnknown.
    int cell(int c, int r) {
        const int x = 75 + 50 * c, y = 30 + 50 * r;
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103})
            if (Same(main().surface, x, y, main().Image3(i).Picture)) return i;
        if (Same(main().surface, x, y, main().Picture2(1).Picture)) return kScenery;
        return kUnknown;
    }

    struct Board {
        std::map<int, std::vector<std::pair<int, int>>> cells;  // what -> (column, row) list
        int count(int what) const {
            auto it = cells.find(what);
            return it == cells.end() ? 0 : static_cast<int>(it->second.size());
        }
    };
    Board board() {
        Board b;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 10; ++c) b.cells[cell(c, r)].emplace_back(c, r);
        return b;
    }
    static bool IsFixture(int what) { return what == kScenery || (what >= 8 && what <= 11); }
};

// ---- The level table ----------------------------------------------------------------------

TEST_F(LevelStart, GoalSpeedsDelayAndMessageFollowTheLevel) {
    const struct {
        int level;
        int goal, delayMs, flowMs, steps;
        bool slide;
        const char* message;
    } cases[] = {
        {0, 0, 20000, 100, 1, true, "  Begining Bonus Practice Level."},
        {1, 6, 19000, 96, 1, false, "  Begining Giving Level 1."},
        {4, 0, 20000, 84, 1, true, "  Begining Bonus Giving Level."},
        {5, 10, 15000, 80, 1, false, "  Begining Giving Level 5."},
        {7, 12, 13000, 72, 1, false, "  Begining Giving Level 7."},
        {10, 15, 10000, 60, 1, false, "  Begining Giving Level 10."},
        {11, 16, 9000, 75, 2, false, "  Begining Giving Level 11."},
        {14, 19, 6000, 75, 2, false, "  Begining Giving Level 14."},
        {15, 20, 12000, 75, 2, false, "  Begining Giving Level 15."},
        {16, 0, 20000, 75, 2, true, "  Begining Bonus Giving Level."},
        {37, 0, 20000, 75, 2, true, "  Begining Bonus Giving Level."},
        {41, 20, 12000, 75, 2, false, "  Begining Giving Level 41."},
    };
    for (const auto& c : cases) {
        main().Command1.Enabled = false;
        main().fillCount = 7;
        main().crossSteps = 9;
        main().blastPending = True;
        frmMain& m = begin(c.level);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(m.cellsToGo, c.goal);
        EXPECT_EQ(m.Timer3.Interval(), c.delayMs);
        EXPECT_EQ(m.Timer2.Interval(), c.flowMs);
        EXPECT_EQ(m.flowSteps, c.steps);
        EXPECT_EQ(m.slideMode, c.slide ? True : False);
        EXPECT_EQ(m.statusText, c.message);
        EXPECT_EQ(services.printed.back(), c.message);
        EXPECT_EQ(m.fillCount, -25);
        EXPECT_EQ(m.crossSteps, 0);
        EXPECT_EQ(m.incomingPiece, 0);
        EXPECT_EQ(m.blastPending, False);
        EXPECT_TRUE(m.Command1.Enabled);
        EXPECT_EQ(m.ForeColor, kWaterBlue);
        EXPECT_EQ(m.FillColor, kWaterBlue);
    }
}

// The number the game then compares a score with is the label's: its leading zeros swallow a
// minus sign, so a damaged negative best counts as none.
TEST_F(LevelStart, HighScoreShowsTheStoredValueBehindSixZeros) {
    const struct {
        int level;
        std::optional<const char*> stored;
        const char* shown;
        double best;
    } cases[] = {
        {5, std::nullopt, "0000000", 0},
        {5, "1234", "0000001234", 1234},
        {5, "00800", "000000800", 800},
        {5, "xyz", "0000000", 0},
        {5, "", "0000000", 0},
        {0, "77", "00000077", 77},
        {13, "123456", "000000123456", 123456},
        {7, "12.5", "00000012.5", 12.5},
        {7, "-40", "000000-40", 0},
        // A damaged value far beyond any score shows as the number it is.
        {1, "1e19", "0000001E+19", 1e19},
        {1, "-1e19", "000000-1E+19", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.stored.value_or("(none)"));
        if (c.stored)
            program().ini.WriteIni(kIniFile, kGameSection, "Level 0" + std::to_string(c.level),
                                   *c.stored);
        begin(c.level);
        EXPECT_EQ(main().Label1(5).Caption.get(), c.shown);
        EXPECT_EQ(main().bestScore, c.best);
    }
}

// ---- Portals ------------------------------------------------------------------------------

struct Portals {
    std::optional<int> column;  // top and bottom marks over the column with this left edge
    std::optional<int> row;     // side marks beside the row with this top edge
    bool wellFormed = true;
    int cyanOffBoard = 0;
};

// Reads the portal marks back from the rim: a mark is a run of 51 cyan pixels from a cell's
// edge, 5 pixels deep; its partner lies on the far side of the board. Nothing else off the
// board may be cyan.
Portals ReadPortals(const Surface& s) {
    Portals p;
    auto cyan = [&](int x, int y) { return s.Point(x, y) == kPortalCyan; };
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < s.height(); ++y) {
        const bool besideBoard = y >= 30 && y <= 379;
        for (int x = 0; x < s.width(); x = (besideBoard && x == 74) ? 575 : x + 1)
            if (cyan(x, y)) found.emplace(x, y);
    }
    p.cyanOffBoard = static_cast<int>(found.size());

    // The first cyan pixel along the top rim and along the left rim names the column and row.
    for (int x = 75; x <= 574 && !p.column; ++x)
        if (cyan(x, 27)) p.column = x;
    for (int y = 30; y <= 379 && !p.row; ++y)
        if (cyan(72, y)) p.row = y;
    if (p.column && (*p.column - 75) % 50 != 0) p.wellFormed = false;
    if (p.row && (*p.row - 30) % 50 != 0) p.wellFormed = false;

    std::set<std::pair<int, int>> expected;
    auto box = [&](int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) expected.emplace(x, y);
    };
    if (p.column) {
        box(*p.column, 25, *p.column + 50, 29);
        box(*p.column, 380, *p.column + 50, 384);
    }
    if (p.row) {
        box(70, *p.row, 74, *p.row + 50);
        box(575, *p.row, 579, *p.row + 50);
    }
    p.wellFormed = p.wellFormed && found == expected;
    return p;
}

TEST_F(LevelStart, PortalsComeInPairsWithTheirChances) {
    constexpr int kSeeds = 2000;
    int columns = 0, rows = 0;
    std::set<int> columnEdges, rowEdges;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        begin(9, seed * 7919u);
        const Portals p = ReadPortals(main().surface);
        ASSERT_TRUE(p.wellFormed) << "seed " << seed;
        if (p.column) {
            ++columns;
            columnEdges.insert(*p.column);
        }
        if (p.row) {
            ++rows;
            rowEdges.insert(*p.row);
        }
    }
    // Top and bottom: 10 of the 19 draws; sides: 7 of the 13.
    EXPECT_NEAR(columns / double(kSeeds), 10.0 / 19.0, 0.05);
    EXPECT_NEAR(rows / double(kSeeds), 7.0 / 13.0, 0.05);
    // Every column and every row can carry them.
    EXPECT_EQ(columnEdges.size(), 10u);
    EXPECT_EQ(rowEdges.size(), 7u);
}

TEST_F(LevelStart, PortalsOnlyOnLevelFourAndAboveSeven) {
    for (int level : {0, 1, 2, 3, 5, 6, 7})
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            begin(level, seed * 104729u);
            ASSERT_EQ(ReadPortals(main().surface).cyanOffBoard, 0) << level << " seed " << seed;
        }
    for (int level : {4, 8, 15, 41}) {
        int withPortals = 0;
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            begin(level, seed * 104729u);
            const Portals p = ReadPortals(main().surface);
            EXPECT_TRUE(p.wellFormed) << level;
            withPortals += p.column || p.row;
        }
        EXPECT_GT(withPortals, 0) << level;
    }
}

// ---- Fixtures and the sliding puzzle -----------------------------------------------------

TEST_F(LevelStart, FixtureCountsAndPlaces) {
    const struct {
        int level;
        int fixtures;  // picks of PlaceFixtures; two may land on one cell
    } cases[] = {{6, 4}, {7, 4}, {9, 5}, {10, 6}, {14, 8}, {4, 3},
                 {0, 0}, {1, 0}, {2, 0}, {3, 0},  {5, 0}};
    for (const auto& c : cases) {
        int most = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            begin(c.level, seed * 2654435u);
            SCOPED_TRACE(std::to_string(c.level) + " seed " + std::to_string(seed));
            const int sourceColumn = (main().flowX - 25 - 75) / 50,
                      sourceRow = (main().flowY - 25 - 30) / 50;
            const Board b = board();
            ASSERT_EQ(b.count(kUnknown), 0);
            int fixtures = 0;
            for (const auto& [what, places] : b.cells) {
                if (!IsFixture(what) && what != 12) continue;
                for (auto [col, row] : places) {
                    if (what != 12) ++fixtures;
                    EXPECT_GE(col, 1);
                    EXPECT_LE(col, 8);
                    EXPECT_GE(row, 1);
                    EXPECT_LE(row, 5);
                    EXPECT_NE(col, sourceColumn);
                    EXPECT_NE(row, sourceRow);
                }
            }
            EXPECT_LE(fixtures, c.fixtures);
            most = std::max(most, fixtures);

            EXPECT_EQ(b.count(100) + b.count(101) + b.count(102) + b.count(103), 1);
            const bool slide = main().slideMode == True;
            int plain = 0;
            for (int i = 1; i <= 7; ++i) plain += b.count(i);
            if (slide) {
                // Random pieces everywhere, the red square once; no grass.
                EXPECT_EQ(b.count(12), 1);
                EXPECT_EQ(b.count(0), 0);
                EXPECT_EQ(plain + fixtures + 1 + 1, 70);
            } else {
                EXPECT_EQ(b.count(12), 0);
                EXPECT_EQ(plain, 0);
                EXPECT_EQ(b.count(0) + fixtures + 1, 70);
            }
        }
        EXPECT_EQ(most, c.fixtures) << c.level;
    }
}

// ---- The source ---------------------------------------------------------------------------

TEST_F(LevelStart, SourceStaysInsideItsAreaAndItsOutletMatchesTheDirection) {
    const struct {
        int level;
        int firstColumn, lastColumn, firstRow, lastRow;
    } cases[] = {{1, 1, 8, 1, 5}, {9, 1, 8, 1, 5}, {0, 2, 7, 2, 4}, {4, 2, 7, 2, 4}};
    for (const auto& c : cases) {
        std::set<int> columns, rows, outlets;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            frmMain& m = begin(c.level, seed * 40503u);
            SCOPED_TRACE(std::to_string(c.level) + " seed " + std::to_string(seed));
            // The water front starts at the centre of the source cell.
            const int left = m.flowX - 25, top = m.flowY - 25;
            ASSERT_EQ((left - 75) % 50, 0);
            ASSERT_EQ((top - 30) % 50, 0);
            const int col = (left - 75) / 50, row = (top - 30) / 50;
            EXPECT_GE(col, c.firstColumn);
            EXPECT_LE(col, c.lastColumn);
            EXPECT_GE(row, c.firstRow);
            EXPECT_LE(row, c.lastRow);
            columns.insert(col);
            rows.insert(row);

            const int direction = static_cast<int>(m.flowDirection);
            ASSERT_TRUE(direction >= 1 && direction <= 4) << direction;
            const int sprite = 99 + direction;  // right (100), left, down, up (103)
            EXPECT_EQ(cell(col, row), sprite);
            outlets.insert(sprite);
        }
        EXPECT_EQ(static_cast<int>(columns.size()), c.lastColumn - c.firstColumn + 1) << c.level;
        EXPECT_EQ(static_cast<int>(rows.size()), c.lastRow - c.firstRow + 1) << c.level;
        EXPECT_EQ(outlets.size(), 4u) << c.level;
    }
}

TEST_F(LevelStart, QueueIsFilledWithPlainPieces) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        begin(3, seed * 977u);
        for (int slot = 0; slot < 5; ++slot) {
            int found = 0;
            for (int i = 1; i <= 7; ++i)
                if (Same(main().Picture2(3).surface, 0, 50 * slot, main().Image3(i).Picture))
                    found = i;
            EXPECT_NE(found, 0) << "seed " << seed << " slot " << slot;
            seen.insert(found);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// ---- Timers -------------------------------------------------------------------------------

// A level starts with only its start delay running, whatever ran before: the queue scroll,
// the flow, the garden timers and a basin ripple of the level before all stop.
TEST_F(LevelStart, OnlyTheStartDelayRunsAfterwards) {
    frmMain& m = main();
    for (Timer* t : {&m.Timer1, &m.Timer2, &m.Timer4, &m.Timer5, &m.Timer6, &m.Timer7}) {
        t->handler = nullptr;
        t->setEnabled(true);
    }
    m.queueFrame = 4;
    m.desertStep = frmMain::DesertStep::Parch;
    m.flowerStep = frmMain::FlowerStep::Bud;
    m.rippleRadius = 9;
    clock.advance(100);

    begin(2);
    EXPECT_FALSE(m.Timer1.Enabled());
    EXPECT_FALSE(m.Timer2.Enabled());
    EXPECT_TRUE(m.Timer3.Enabled());
    EXPECT_FALSE(m.Timer4.Enabled());
    EXPECT_FALSE(m.Timer5.Enabled());
    EXPECT_FALSE(m.Timer6.Enabled());
    EXPECT_FALSE(m.Timer7.Enabled());
    EXPECT_EQ(m.rippleRadius, 1) << "as a finished ripple leaves it";
    EXPECT_EQ(m.Timer1.Interval(), 25);
    EXPECT_EQ(m.queueFrame, 0);
    EXPECT_EQ(m.desertStep, frmMain::DesertStep::Look);
    EXPECT_EQ(m.flowerStep, frmMain::FlowerStep::Look);
}

class StartDelay : public LevelStart {
  protected:
    void SetUp() override {
        LevelStart::SetUp();
        begin(3);
        services.music.clear();
        // The flow itself is not under test here.
        main().Timer2.handler = nullptr;
    }
};

TEST_F(StartDelay, EndsWithTheFlowAndTheLevelMusic) {
    frmMain& m = main();
    ASSERT_EQ(m.Timer3.Interval(), 17000);
    clock.advance(16999);
    EXPECT_FALSE(m.Timer2.Enabled());
    EXPECT_TRUE(services.music.empty());
    clock.advance(1);
    EXPECT_TRUE(m.Timer2.Enabled());
    EXPECT_FALSE(m.Timer3.Enabled());
    EXPECT_EQ(m.statusText, "  Rillowen...");
    EXPECT_EQ(services.printed.back(), "  Rillowen...");
    // No file is named here: the device opens the piece named last.
    const std::string file = services.appPath + "/Rillowen.mid";
    const std::vector<FakeServices::MusicCommand> expected = {{MMCommand::Open, file, -1},
                                                              {MMCommand::Play, file, -1}};
    EXPECT_EQ(services.music, expected);
}

TEST_F(StartDelay, WithMusicOffTheFlowStartsInSilence) {
    frmMain& m = main();
    m.mnuMusic.Checked = false;
    clock.advance(17000);
    EXPECT_TRUE(m.Timer2.Enabled());
    EXPECT_FALSE(m.Timer3.Enabled());
    EXPECT_EQ(m.statusText, "  Rillowen...");
    EXPECT_TRUE(services.music.empty());
}

TEST_F(StartDelay, WhilePausedItWaitsForItsNextTick) {
    frmMain& m = main();
    m.paused = True;
    clock.advance(17000);
    EXPECT_FALSE(m.Timer2.Enabled());
    EXPECT_TRUE(m.Timer3.Enabled());
    EXPECT_NE(m.statusText, "  Rillowen...");
    EXPECT_TRUE(services.music.empty());
    m.paused = False;
    clock.advance(16999);
    EXPECT_FALSE(m.Timer2.Enabled());
    clock.advance(1);
    EXPECT_TRUE(m.Timer2.Enabled());
}

}  // namespace
}  // namespace rw::test

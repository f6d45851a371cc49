// EndLevel: the level's best score, the next level or a lost life, the level-end music, the
// interlude and the next start; and two whole level ends, won and lost, against golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/board_builder.h"
#include "support/game_fixture.h"
#include "support/golden_image.h"
#include "windows/frm_level.h"

namespace rw::test {
namespace {

constexpr char kCongratulations[] =
    "Congratulations!!!  You just got\r\nthe new High Score for this level...";

class LevelEnd : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        ReadyBareLevel(*m, services);
        m->lives = 3;
        m->score = 0;
        m->Label1(3).Caption = "000000";
    }

    // While the interlude is open: runs `look`, then clicks the window away.
    void atInterlude(std::function<void()> look = {}) {
        services.modalActions.push_back([look](Control& form) {
            if (look) look();
            static_cast<frmLevel&>(form).Form_Click();
        });
    }
    frmLevel& interlude() { return program().level; }
    std::vector<MMCommand> commands() const {
        std::vector<MMCommand> out;
        for (const auto& c : services.music) out.push_back(c.command);
        return out;
    }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    // The top bar as EndLevel should leave it: the life icons at y = -12, 22 pixels apart.
    Surface lifeBar(int lives, int top = -12) {
        Surface bar(m->Picture2(0).Width(), m->Picture2(0).Height(), m->Picture2(0).BackColor);
        for (int k = 1; k <= lives; ++k) bar.paint(m->Image3(207 + k).Picture, 22 * (k - 1), top);
        return bar;
    }

    frmMain* m = nullptr;
};

// A won level counts up by one, in the caption's "0" + digits form, without limit; the next
// level's best score is read from its own key.
TEST_F(LevelEnd, WonLevelAdvancesTheCaption) {
    struct Case {
        int before;
        const char* after;
        const char* shown;  // the interlude's large number
        int level;
    } cases[] = {{1, "02", " 02 ", 2},
                 {9, "010", " 10 ", 10},
                 {10, "011", " 11 ", 11},
                 {99, "0100", " 00 ", 100}};
    program().ini.WriteIni(kIniFile, kGameSection, "Level 010", "4321");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        m->levelNumber = c.before;
        m->showLevel();
        m->cellsToGo = 0;
        std::string captionThen, numberThen;
        atInterlude([&] {
            captionThen = m->Label1(2).Caption.get();
            numberThen = interlude().Label1(2).Caption.get();
        });
        m->EndLevel();
        EXPECT_EQ(captionThen, c.after);
        EXPECT_EQ(numberThen, c.shown);
        EXPECT_EQ(m->Label1(2).Caption.get(), c.after);
        EXPECT_EQ(m->levelNumber, c.level);
        EXPECT_EQ(m->lives, 3);
        EXPECT_EQ(m->statusText, "  Begining Giving Level " + std::to_string(c.level) + ".");
        EXPECT_TRUE(m->Timer3.Enabled()) << "the next level waits for its start delay";
    }
    m->levelNumber = 9;
    m->showLevel();
    m->cellsToGo = 0;
    atInterlude();
    m->EndLevel();
    EXPECT_EQ(m->Label1(5).Caption.get(), "0000004321");
}

// Only a higher score beats the level's best, on a won or a lost level alike: it is stored under
// "Level " + caption as the score display's text and congratulated before anything else.
TEST_F(LevelEnd, BestScoreIsKeptOnlyWhenBeaten) {
    struct Case {
        const char* stored;  // "" for none
        int score;
        int cellsToGo;
        bool beaten;
    } cases[] = {
        {"", 0, 0, false},       {"", 10, 0, true},        {"1500", 1500, 0, false},
        {"1500", 1501, 0, true}, {"1500", 1499, 2, false}, {"1500", 2500, 2, true},
        {"0", -50, 0, false},    {"000900", 950, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " vs " + std::to_string(c.score));
        program().ini.WriteIni(kIniFile, kGameSection, "Level 03", c.stored);
        m->levelNumber = 3;
        m->showLevel();
        m->StartLevel();
        m->Timer3.setEnabled(false);
        m->score = c.score;
        m->Label1(3).Caption = std::to_string(c.score);
        m->cellsToGo = static_cast<std::int16_t>(c.cellsToGo);
        m->lives = 3;
        services.dialogs.clear();
        std::string bestThen;
        std::size_t dialogsThen = 0;
        atInterlude([&] {
            bestThen = m->Label1(5).Caption.get();
            dialogsThen = services.dialogs.size();
        });
        const std::string bestBefore = m->Label1(5).Caption.get();
        m->EndLevel();
        EXPECT_EQ(bestThen, c.beaten ? std::to_string(c.score) : bestBefore);
        EXPECT_EQ(ini("Level 03"), c.beaten ? std::to_string(c.score) : std::string(c.stored));
        ASSERT_EQ(dialogsThen, c.beaten ? 1u : 0u);
        if (c.beaten) {
            EXPECT_EQ(services.dialogs[0].prompt, kCongratulations);
            EXPECT_EQ(services.dialogs[0].style, mb::Exclamation);
            EXPECT_EQ(services.dialogs[0].title, m->Caption.get());
        }
        EXPECT_EQ(m->lives, c.cellsToGo > 0 ? 2 : 3) << "a lost level still costs its life";
    }
}

// Bonus Practice ends with its message and, at most, its best score: no interlude, no life
// lost, no level change, no music, no timer touched.
TEST_F(LevelEnd, BonusPracticeEndsWithoutInterlude) {
    m->bestScore = 500;
    m->Label1(5).Caption = "000000500";
    for (int cellsToGo : {0, 3}) {
        SCOPED_TRACE(cellsToGo);
        m->mnuLevelChoice(1).Checked = false;
        m->mnuLevelChoice(40).Checked = true;
        m->levelNumber = 0;
        m->showLevel();
        m->score = 800;
        m->Label1(3).Caption = "800";
        m->cellsToGo = static_cast<std::int16_t>(cellsToGo);
        m->lives = 2;
        m->Timer3.setEnabled(false);
        m->Timer5.setEnabled(true);  // as if its last tick were calling
        services.music.clear();
        services.dialogs.clear();
        const Surface bar = m->Picture2(0).surface;
        m->EndLevel();
        EXPECT_EQ(m->statusText, "  Bonus Practice Level complete.");
        EXPECT_EQ(services.printed.back(), "  Bonus Practice Level complete.");
        EXPECT_TRUE(services.modals.empty());
        EXPECT_EQ(m->lives, 2);
        EXPECT_EQ(m->Label1(2).Caption.get(), "00");
        EXPECT_TRUE(m->Picture2(0).surface == bar);
        EXPECT_TRUE(services.music.empty());
        EXPECT_FALSE(m->Timer3.Enabled());
        EXPECT_TRUE(m->Timer5.Enabled());
        m->Timer5.setEnabled(false);
        EXPECT_EQ(ini("Level 00"), "800");
        EXPECT_EQ(m->Label1(5).Caption.get(), "800");
        // The second time 800 only equals the best.
        EXPECT_EQ(services.dialogs.size(), cellsToGo == 0 ? 1u : 0u);
    }
}

// A lost level with lives to spare: one life fewer, the icons redrawn at y = -12, the same level
// again after the interlude.
TEST_F(LevelEnd, LostLevelCostsALifeAndRepeats) {
    m->levelNumber = 7;
    m->showLevel();
    m->cellsToGo = 1;
    Surface barThen;
    atInterlude([&] { barThen = m->Picture2(0).surface; });
    m->EndLevel();
    EXPECT_EQ(m->lives, 2);
    EXPECT_TRUE(barThen == lifeBar(2));
    EXPECT_FALSE(barThen == lifeBar(2, -11)) << "one pixel higher than at a game's start";
    EXPECT_FALSE(barThen == lifeBar(3));
    EXPECT_EQ(m->Label1(2).Caption.get(), "07");
    EXPECT_EQ(interlude().Label1(0).Caption.get(), " 07 ");
    EXPECT_EQ(m->statusText, "  Begining Giving Level 7.");

    m->cellsToGo = 4;
    atInterlude();
    m->EndLevel();
    EXPECT_EQ(m->lives, 1);
    EXPECT_TRUE(m->Picture2(0).surface == lifeBar(1));
    EXPECT_EQ(services.modals.size(), 2u);
}

// The last life: the game ends at once, with no music, no interlude and no new level; the top
// bar shows no icon and the board waits for a new game. A game that somehow has no life left
// ends the same way instead of playing on below zero.
TEST_F(LevelEnd, LastLifeEndsTheGame) {
    for (int lives : {1, 0}) {
        SCOPED_TRACE(lives);
        m->levelNumber = 4;
        m->showLevel();
        m->cellsToGo = 2;
        m->lives = static_cast<std::int16_t>(lives);
        services.music.clear();
        m->EndLevel();
        EXPECT_LE(m->lives, 0);
        EXPECT_EQ(std::count(services.modals.begin(), services.modals.end(), &interlude()), 0);
        EXPECT_TRUE(m->Picture2(0).surface == lifeBar(0));
        EXPECT_EQ(m->Label1(2).Caption.get(), "00");
        EXPECT_EQ(m->statusText, "  Let's play again!");
        EXPECT_FALSE(m->Timer3.Enabled()) << "no level starts";
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                EXPECT_TRUE(ShowsPicture(m->surface, CellX(column), CellY(row),
                                         m->Image3(piece::kGrass).Picture));
    }
}

// With music on, the opening piece plays from 510 under the interlude; whether on or off, the
// interlude's close stops and closes the device before the next level.
TEST_F(LevelEnd, LevelEndMusicPlaysUnderTheInterlude) {
    using C = FakeServices::MusicCommand;
    const std::string piece = services.appPath + "/Rillowen.mid";
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        m->mnuMusic.Checked = music;
        m->levelNumber = 2;
        m->showLevel();
        m->cellsToGo = 0;
        services.music.clear();
        std::vector<C> underInterlude;
        atInterlude([&] { underInterlude = services.music; });
        m->EndLevel();
        if (music) {
            ASSERT_EQ(underInterlude.size(), 4u);
            EXPECT_EQ(underInterlude[0].command, MMCommand::Stop);
            EXPECT_EQ(underInterlude[1].command, MMCommand::Close);
            EXPECT_EQ(underInterlude[2], (C{MMCommand::Open, piece, -1}));
            EXPECT_EQ(underInterlude[3], (C{MMCommand::Play, piece, 510}));
        } else {
            EXPECT_TRUE(underInterlude.empty());
        }
        const std::vector<MMCommand> all = commands();
        const std::vector<MMCommand> after(all.begin() + static_cast<long>(underInterlude.size()),
                                           all.end());
        EXPECT_EQ(after, (std::vector<MMCommand>{MMCommand::Stop, MMCommand::Close}));
    }
}

// A new game started while the interlude is open (the window does not set `paused`) is left as
// it began: the ended level neither stops its music nor starts a level of its own afterwards.
TEST_F(LevelEnd, NewGameBehindTheInterludeIsLeftAsItBegan) {
    m->levelNumber = 5;
    m->showLevel();
    m->cellsToGo = 0;
    Surface newBoard;
    std::size_t musicThen = 0;
    services.modalActions.push_back([&](Control& form) {
        services.answers.push_back({mb::AnswerYes, {}, 0});  // "start a new game?"
        m->mnuNewGame_Click();
        newBoard = m->surface;
        musicThen = services.music.size();
        static_cast<frmLevel&>(form).Form_Click();
    });
    m->EndLevel();
    EXPECT_EQ(m->Label1(2).Caption.get(), "01");
    EXPECT_TRUE(m->surface == newBoard) << "not dealt a second time";
    EXPECT_EQ(services.music.size(), musicThen);
    EXPECT_TRUE(m->Timer3.Enabled());
}

// ---- Two whole level ends ------------------------------------------------------------------
//
// The scripted level of the whole-level test (support/board_builder.h) played on to the
// interlude. The board is taken while the interlude is open, before the next level repaints it.

class WholeLevelEnd : public LevelEnd {
  protected:
    // Plays the scripted moves, leaving out or adding some, and runs to the interlude.
    Surface playToInterlude(const std::vector<ScriptedMove>& moves) {
        services.seed(kScriptSeed);
        m->levelNumber = 1;
        m->showLevel();
        m->score = kScriptStartScore;
        m->StartLevel();
        for (const ScriptedMove& move : moves) {
            if (move.sprite >= 0)
                m->Picture2(3).surface.paint(m->Image3(move.sprite).Picture, 0, 200);
            m->Form_MouseDown(1, 0, move.x, move.y);
            clock.advance(1000);
        }
        services.sounds.clear();
        Surface board;
        atInterlude([&] {
            board = m->surface;
            scoreThen = m->score;
            cellsThen = m->cellsToGo;
            flowersThen = played("flower.wav");
            explodesThen = played("explode.wav");
            statusThen = m->statusText;
        });
        EXPECT_TRUE(clock.runUntil([&] { return !services.modals.empty(); }, 60000));
        return board;
    }
    int scoreThen = 0, cellsThen = 0, flowersThen = 0, explodesThen = 0;
    std::string statusThen;
};

// Won: the water spills upwards out of the vertical straight at (300, 129) into the grass cell
// (275, 80). The splash discs of radius 9 about (300, 111) reach y = 102, so that cell's centre
// (300, 105) and its sample point (300, 102) are water: it is spared by the desert and grows a
// flower, like the six wet pieces (the source, the cross, three corners, the straight). The 63
// other cells are grass and become sand, whose centre reads (189, 189, 189). Nothing is dry, so
// nothing is blasted: the score stays at 1750, a new best for level 1.
TEST_F(WholeLevelEnd, WonLevelEndsInAGarden) {
    const Surface board = playToInterlude(
        std::vector<ScriptedMove>(std::begin(kScriptMoves), std::end(kScriptMoves)));
    EXPECT_EQ(cellsThen, 0);
    EXPECT_EQ(scoreThen, 1750);
    EXPECT_EQ(statusThen, "  Flowers are growing in your garden!");
    EXPECT_EQ(flowersThen, 7);
    EXPECT_EQ(explodesThen, 0);
    EXPECT_EQ(ini("Level 01"), "1750");
    EXPECT_EQ(m->Label1(2).Caption.get(), "02");
    EXPECT_EQ(board.Point(300, 105), kWaterBlue);
    EXPECT_EQ(board.Point(300, 102), kWaterBlue);
    EXPECT_EQ(board.Point(CellX(0) + 25, CellY(0) + 25), RGB(189, 189, 189));
    EXPECT_EQ(board.Point(CellX(9) + 25, CellY(6) + 25), RGB(189, 189, 189));
    EXPECT_EQ(board.Point(CellX(4) + 25, CellY(3) + 25), kWaterBlue) << "the cross";
    int sand = 0;  // by the centres: a flower may reach a little into its right-hand neighbour
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            sand += board.Point(CellX(column) + 25, CellY(row) + 25) == RGB(189, 189, 189);
    EXPECT_EQ(sand, 63);
    ExpectGolden(board, "level_end_won.rwb");
}

// Lost: without the last straight the water spills upwards out of the cross at (300, 179) into
// the grass cell (275, 130), one cell short of the goal (5 of 6 counted, at steps 75 to 275). A
// dry straight laid at (475, 330) is blasted for 100 points. The splash covers the centre of
// (275, 130), which stays grass under the puddle; all other grass becomes sand.
// Score: 1000 - 50 (the blast of move 5) + 5 x 50 (cells) + 10 x 50 (the second pass through
// the cross) - 100 (the desert's blast) = 1600, a new best even though the level is lost.
TEST_F(WholeLevelEnd, LostLevelEndsInADesert) {
    std::vector<ScriptedMove> moves(std::begin(kScriptMoves), std::end(kScriptMoves) - 1);
    moves.push_back({piece::kHorizontal, 500, 355});
    const Surface board = playToInterlude(moves);
    EXPECT_EQ(cellsThen, 1);
    EXPECT_EQ(scoreThen, 1600);
    EXPECT_EQ(statusThen, "  The desert is spreading!");
    EXPECT_EQ(flowersThen, 0);
    EXPECT_EQ(explodesThen, 1);
    EXPECT_EQ(ini("Level 01"), "1600");
    EXPECT_EQ(m->lives, 2);
    EXPECT_EQ(m->Label1(2).Caption.get(), "01");
    EXPECT_EQ(board.Point(300, 155), kWaterBlue) << "the puddle over the next cell's centre";
    EXPECT_EQ(board.Point(CellX(8) + 25, CellY(6) + 25), RGB(189, 189, 189)) << "the blasted piece";
    EXPECT_EQ(board.Point(CellX(0) + 25, CellY(0) + 25), RGB(189, 189, 189));
    EXPECT_EQ(board.Point(CellX(4), CellY(2)), m->Image3(piece::kGrass).Picture.Point(0, 0))
        << "the covered cell keeps its grass";
    int sand = 0;  // by the centres: a flower may reach a little into its right-hand neighbour
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            sand += board.Point(CellX(column) + 25, CellY(row) + 25) == RGB(189, 189, 189);
    EXPECT_EQ(sand, 70 - 5 - 1);  // five wet pieces and the covered cell
    ExpectGolden(board, "level_end_lost.rwb");
}

}  // namespace
}  // namespace rw::test

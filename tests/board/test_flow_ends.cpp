// Tests of the water flow's ends and interruptions: spills, a new game in the middle of a level,
// a paused tick, and the cell count on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/board/flow_fixture.h"

namespace rw::test {
namespace {

// ---- Spills -----------------------------------------------------------------------------

// A front 10 pixels before the end of a horizontal straight at column 4 (or 9) runs into what
// lies beyond on the 11th step.
TEST_F(Flow, SpillEndsTheFlowWhateverItMeets) {
    const struct {
        const char* name;
        int column;
        int beyond;  // the sprite in the next cell; -1: hand-painted wall red; -2: off the board
    } cases[] = {
        {"grass, grey bevel", 4, piece::kGrass},
        {"closed side, white bevel", 4, piece::kVertical},
        {"a wall with no channel beside it", 4, -1},
        {"the rim", 9, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        board()
            .lay(c.column, 3, piece::kHorizontal)
            .front(CellX(c.column) + 39, CellY(3) + 25, 1)
            .fillCount(0);
        if (c.beyond >= 0) board().lay(c.column + 1, 3, c.beyond);
        if (c.beyond == -1)
            m->surface.fillBox(CellX(c.column + 1), CellY(3), CellX(c.column + 1) + 49,
                               CellY(3) + 49, kWallRed);
        m->Timer1.setEnabled(true);
        m->Timer2.setEnabled(true);
        m->splashRadius = 99;
        m->statusText = "  Rillowen...";
        const int doEventsBefore = services.doEvents;

        steps(10);
        EXPECT_FALSE(spilled());
        EXPECT_TRUE(m->Timer2.Enabled());
        steps(1);
        EXPECT_TRUE(spilled());
        EXPECT_FALSE(m->Command1.Enabled.get());
        EXPECT_FALSE(m->Timer1.Enabled());
        EXPECT_FALSE(m->Timer2.Enabled());
        EXPECT_EQ(services.doEvents, doEventsBefore + 1);
        ASSERT_EQ(services.music.size(), 2u);
        EXPECT_EQ(services.music[0].command, MMCommand::Stop);
        EXPECT_EQ(services.music[1].command, MMCommand::Close);
        EXPECT_EQ(m->splashRadius, 0);
        EXPECT_EQ(m->statusText, "  Water has spilled.");
        ASSERT_FALSE(services.printed.empty());
        EXPECT_EQ(services.printed.back(), "  Water has spilled.") << "shown in the status bar";
        ASSERT_EQ(services.sounds.size(), 1u);
        EXPECT_EQ(played("water.wav"), 1);
    }
}

// At super speed a tick takes five steps and none is cut short: a spill on the first step at
// x 575 (navy background) is followed by steps onto 576 (rim), 577 (the rim's white line), 578
// and 579 (rim), each of which spills again.
TEST_F(Flow, StepsAfterASpillInTheSameTickStillRun) {
    board().lay(9, 3, piece::kHorizontal).front(574, 205, 1).fillCount(0);
    m->flowSteps = 4;
    m->Timer2.setEnabled(true);
    m->Timer2_Timer();
    EXPECT_EQ(m->flowX, 579);
    EXPECT_EQ(m->fillCount, 5);
    EXPECT_EQ(played("water.wav"), 5);
    EXPECT_EQ(services.music.size(), 10u);
}

// ---- A new game in the middle -------------------------------------------------------------

// Everything of a level the flow, the ripple or a spill could still touch.
struct LevelState {
    Surface board, status, queue;
    std::string statusText;
    frmMain::Flow direction;
    std::string scoreText;
    std::int16_t flowX, flowY, fillCount, cellsToGo, crossSteps, splashRadius, rippleRadius;
    std::int32_t score;
    bool speedButton;
    std::vector<bool> timers;
    int flowInterval, delayInterval;
    std::size_t sounds, musicCommands;
    bool operator==(const LevelState&) const = default;
};
LevelState Capture(frmMain& m, const FakeServices& services) {
    std::vector<bool> timers;
    for (Timer* t : {&m.Timer1, &m.Timer2, &m.Timer3, &m.Timer4, &m.Timer5, &m.Timer6, &m.Timer7})
        timers.push_back(t->Enabled());
    return {m.surface,
            m.Picture2(2).surface,
            m.Picture2(3).surface,
            m.statusText,
            m.flowDirection,
            m.Label1(3).Caption,
            m.flowX,
            m.flowY,
            m.fillCount,
            m.cellsToGo,
            m.crossSteps,
            m.splashRadius,
            m.rippleRadius,
            m.score,
            m.Command1.Enabled,
            timers,
            m.Timer2.Interval(),
            m.Timer3.Interval(),
            services.sounds.size(),
            services.music.size()};
}

// SpillWater lets pending events run. When the player's New Game runs there, the new level
// begins while the spill and the tick that called it are half done; neither may go on to
// stamp the new level. Refused, the same command leaves the spill to finish as usual.
TEST_F(Flow, NewGameInsideTheSpillLeavesTheNewLevelAsItBegan) {
    const struct {
        const char* name;
        int answer;  // to "Do you really wish to start a new game?"
    } cases[] = {{"new game", mb::AnswerYes}, {"refused", mb::AnswerNo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        m->score = 900;
        // At super speed: the spill comes on the first of five steps.
        board().lay(9, 3, piece::kHorizontal).front(574, 205, 1).fillCount(0);
        m->flowSteps = 4;
        m->Timer2.setEnabled(true);
        LevelState begun;
        services.doEventsActions.push_back([&] {
            services.answers.push_back({c.answer, {}, 0});
            m->mnuNewGame_Click();
            begun = Capture(*m, services);
        });
        m->Timer2_Timer();
        ASSERT_TRUE(services.doEventsActions.empty()) << "the spill let events run";
        if (c.answer == mb::AnswerYes) {
            // The new level really began in the pass...
            EXPECT_EQ(begun.score, 0);
            EXPECT_EQ(begun.statusText, "  Begining Giving Level 1.");
            EXPECT_EQ(begun.timers,
                      (std::vector<bool>{false, false, true, false, false, false, false}));
            EXPECT_TRUE(begun.speedButton);
            // ...and nothing of the old spill or tick came after it.
            EXPECT_TRUE(Capture(*m, services) == begun);
            EXPECT_EQ(played("water.wav"), 0);
        } else {
            EXPECT_EQ(m->score, 900);
            EXPECT_TRUE(spilled());
            EXPECT_EQ(m->statusText, "  Water has spilled.");
            EXPECT_EQ(m->flowX, 579) << "the rest of the tick ran";
            EXPECT_EQ(played("water.wav"), 5);
        }
    }
}

// A new game while a basin ripple runs starts with no ripple: the old one neither charges the
// new score, nor starts the water before the start delay ends, nor draws on the new board.
TEST_F(Flow, NewGameDuringARippleStartsWithoutIt) {
    board().source(1, 3, 1).lay(2, 3, piece::kBasinHorizontal).lay(3, 3, piece::kHorizontal);
    m->cellsToGo = 5;
    m->Timer2.setInterval(10);
    m->Timer2.setEnabled(true);
    ASSERT_TRUE(clock.runUntil([&] { return m->Timer7.Enabled(); }, 5000));
    clock.advance(5 * 150);
    ASSERT_TRUE(m->Timer7.Enabled());

    services.answers.push_back({mb::AnswerYes, {}, 0});
    m->mnuNewGame_Click();
    ASSERT_EQ(m->Label1(2).Caption.get(), "01");
    EXPECT_FALSE(m->Timer7.Enabled());
    EXPECT_EQ(m->rippleRadius, 1);
    const Surface fresh = m->surface;
    ASSERT_EQ(m->Timer3.Interval(), 19000);
    clock.advance(19000 - 1);
    EXPECT_EQ(m->score, 0);
    EXPECT_EQ(m->Label1(3).Caption.get(), "000000");
    EXPECT_FALSE(m->Timer2.Enabled()) << "the water waits for the start delay";
    EXPECT_TRUE(m->surface == fresh) << "no disc on the new board";
    clock.advance(1);
    EXPECT_TRUE(m->Timer2.Enabled());
}

TEST_F(Flow, APausedTickChangesNothing) {
    board().source(1, 3, 1).lay(2, 3, piece::kHorizontal).fillCount(49);
    m->paused = True;
    m->flowSteps = 4;
    const Surface before = m->surface;
    m->Timer2_Timer();
    EXPECT_EQ(m->fillCount, 49);
    EXPECT_EQ(m->flowX, CellX(1) + 25);
    EXPECT_EQ(m->cellsToGo, 10);
    EXPECT_EQ(m->score, 0);
    EXPECT_TRUE(m->surface == before);
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(Flow, NegativeStepCountTakesNoStep) {
    board().source(1, 3, 1).fillCount(49);
    m->flowSteps = -1;
    m->Timer2_Timer();
    EXPECT_EQ(m->fillCount, 49);
    EXPECT_EQ(m->flowX, CellX(1) + 25);
}

// ---- The cell count on its own ----------------------------------------------------------

// With no direction the front stands still but every step still counts:
// from -25, cells at steps 75, 125 and 175. A cell pays 50, or 100 once the goal is met
// (cellsToGo below 1 before the cell) or under super speed (the speed button disabled).
TEST_F(Flow, CellCountRunsWithoutADirection) {
    const struct {
        const char* name;
        int cellsToGo;
        bool speedButton;
        int steps, score, cellsAfter, fillAfter, birds;
    } cases[] = {
        {"goal met on the second cell", 2, true, 175, 50 + 50 + 100, -1, 0, 1},
        {"goal met already", 0, true, 175, 300, -3, 0, 0},
        {"super speed", 5, false, 175, 300, 2, 0, 0},
        {"one step short of the third cell", 2, true, 174, 100, 0, 49, 1},
        {"goal of one", 1, true, 75, 50, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        board().front(300, 205, 1).fillCount(-25);
        m->flowDirection = frmMain::Flow::None;
        m->cellsToGo = static_cast<std::int16_t>(c.cellsToGo);
        m->Command1.Enabled = c.speedButton;
        const Surface before = m->surface;
        steps(c.steps);
        EXPECT_EQ(m->flowX, 300);
        EXPECT_EQ(m->flowY, 205);
        EXPECT_EQ(m->score, c.score);
        EXPECT_EQ(m->cellsToGo, c.cellsAfter);
        EXPECT_EQ(m->fillCount, c.fillAfter);
        EXPECT_EQ(played("bird.wav"), c.birds);
        EXPECT_TRUE(m->surface == before);
        EXPECT_FALSE(spilled());
    }
}

// The sound switch governs every effect of the flow.
TEST_F(Flow, NoEffectsWithSoundOff) {
    board().lay(4, 3, piece::kHorizontal).front(CellX(4) + 48, 205, 1).fillCount(48);
    m->mnuSound.Checked = false;
    m->cellsToGo = 1;
    steps(3);  // a cell meets the goal, then grass spills
    EXPECT_TRUE(spilled());
    EXPECT_EQ(m->cellsToGo, 0);
    EXPECT_TRUE(services.sounds.empty());
}

}  // namespace
}  // namespace rw::test

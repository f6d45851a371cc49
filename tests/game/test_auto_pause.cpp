// Auto-pause: when it opens the pause box, and that nothing moves while the player is away.
#include <gtest/gtest.h>

#include "game/auto_pause.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

const char* const kPauseText = "GAME PAUSED...\r\n\r\nPress any key or OK to continue.";

// Each test starts from a freshly started program, because SetUp calls start() before the test
// body runs.
class AutoPauseTest : public GameFixture {
  protected:
    void SetUp() override { start(); }

    // Begins level 1 the way the game does. Later asserts show what this leaves: Timer3, the start
    // delay, is enabled, and Timer2 comes on only once one Timer3 interval has passed.
    frmMain& beginLevel() {
        main().levelNumber = 1;
        main().showLevel();
        main().StartLevel();
        return main();
    }
    // Counts every recorded message box whose prompt matches kPauseText exactly. Nothing clears
    // services.dialogs between steps, so the count includes every pause box shown so far in the
    // test.
    std::size_t pauseBoxes() const {
        std::size_t n = 0;
        for (const auto& d : services.dialogs)
            if (d.kind == "MsgBox" && d.prompt == kPauseText) ++n;
        return n;
    }
};

// The flags t1 to t7 follow Timer1 to Timer7 in order. `running` is the expected LevelIsRunning
// result while paused is False.
struct TimerCase {
    const char* what;
    bool t1, t2, t3, t4, t5, t6, t7;
    bool running;
};

TEST_F(AutoPauseTest, RunsOnlyWhileTheWaterRunsOrTheStartDelayCounts) {
    const TimerCase cases[] = {
        {"nothing under way", false, false, false, false, false, false, false, false},
        {"start delay", false, false, true, false, false, false, false, true},
        {"start delay with a piece scrolling in", true, false, true, false, false, false, false,
         true},
        {"water running", false, true, false, false, false, false, false, true},
        {"water rippling in a basin", false, false, false, false, false, false, true, true},
        {"splash after a spill", false, false, false, true, false, false, false, false},
        {"desert and flower sweeps", false, false, false, false, true, true, false, false},
        {"queue scroll alone", true, false, false, false, false, false, false, false},
    };
    frmMain& form = main();
    // Every case sets all seven timers itself, so no timer state carries over from the case
    // before.
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Timer* timers[] = {&form.Timer1, &form.Timer2, &form.Timer3, &form.Timer4,
                           &form.Timer5, &form.Timer6, &form.Timer7};
        const bool on[] = {c.t1, c.t2, c.t3, c.t4, c.t5, c.t6, c.t7};
        for (int i = 0; i < 7; ++i) timers[i]->setEnabled(on[i]);
        form.paused = False;
        EXPECT_EQ(LevelIsRunning(form), c.running);
        // A modal box of the game (About, Top Ten, level choice) already holds play.
        form.paused = True;
        EXPECT_FALSE(LevelIsRunning(form));
    }
    // Puts paused back to False, because the last case leaves it True on the shared form.
    form.paused = False;
}

TEST_F(AutoPauseTest, NoPauseBoxWhileNoLevelRuns) {
    EXPECT_FALSE(AutoPause(main()));
    EXPECT_EQ(pauseBoxes(), 0u);
}

TEST_F(AutoPauseTest, NoPauseBoxBehindAnotherModalBoxOfTheGame) {
    frmMain& form = beginLevel();
    form.paused = True;
    EXPECT_FALSE(AutoPause(form));
    EXPECT_EQ(pauseBoxes(), 0u);
}

TEST_F(AutoPauseTest, DuringTheStartDelayTheWaterWaitsUntilThePlayerIsBack) {
    frmMain& form = beginLevel();
    ASSERT_TRUE(form.Timer3.Enabled());
    // The player is away for a minute; the delay's tick comes and goes without effect.
    services.answers.push_back({mb::AnswerOK, "", 60000});
    EXPECT_TRUE(AutoPause(form));
    ASSERT_EQ(pauseBoxes(), 1u);
    const auto& box = services.dialogs.back();
    EXPECT_EQ(box.style, mb::Exclamation);
    EXPECT_EQ(box.title, form.Caption.get());
    EXPECT_EQ(form.paused, False);
    // The start delay's time has not counted while the box was open: Timer2 is still off and
    // Timer3 is still waiting.
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_TRUE(form.Timer3.Enabled());
    // Back at the game, the delay runs out and the water starts.
    EXPECT_TRUE(clock.runUntil([&] { return form.Timer2.Enabled(); }, form.Timer3.Interval()));
}

TEST_F(AutoPauseTest, RunningWaterStandsStillWhileThePauseBoxIsOpen) {
    frmMain& form = beginLevel();
    clock.advance(form.Timer3.Interval());
    ASSERT_TRUE(form.Timer2.Enabled());
    clock.advance(form.Timer2.Interval());
    // Takes a snapshot of the water's head, the fill count and the board's pixels, so that any
    // movement during the 30-second box shows as a difference.
    const auto x = form.flowX, y = form.flowY, filled = form.fillCount;
    const Surface board = form.surface;
    services.answers.push_back({mb::AnswerOK, "", 30000});
    EXPECT_TRUE(AutoPause(form));
    EXPECT_EQ(form.flowX, x);
    EXPECT_EQ(form.flowY, y);
    EXPECT_EQ(form.fillCount, filled);
    EXPECT_TRUE(form.surface == board);
    // And it runs on afterwards.
    clock.advance(form.Timer2.Interval());
    EXPECT_NE(form.fillCount, filled);
}

TEST_F(AutoPauseTest, OutOfSightTheLevelIsHeldAndThePauseBoxWaitsForThePlayer) {
    frmMain& form = beginLevel();
    clock.advance(form.Timer3.Interval());
    clock.advance(form.Timer2.Interval());
    const auto x = form.flowX, y = form.flowY, filled = form.fillCount;
    // The level is held with no box shown. The box is left for ShowHeldPause, so the minute that
    // follows must leave the water where it was.
    ASSERT_TRUE(HoldWhileAway(form));
    EXPECT_EQ(pauseBoxes(), 0u) << "no box while the window is out of sight";
    clock.advance(60000);
    EXPECT_EQ(form.flowX, x);
    EXPECT_EQ(form.flowY, y);
    EXPECT_EQ(form.fillCount, filled);
    // Back: the pause box shows, and play goes on only once it is closed.
    ShowHeldPause(form);
    EXPECT_EQ(pauseBoxes(), 1u);
    EXPECT_EQ(form.paused, False);
    clock.advance(form.Timer2.Interval());
    EXPECT_NE(form.fillCount, filled);
}

TEST_F(AutoPauseTest, NothingIsHeldWhileNoLevelRuns) {
    EXPECT_FALSE(HoldWhileAway(main()));
    EXPECT_EQ(main().paused, False);
}

TEST_F(AutoPauseTest, NoPauseBoxOnceTheWaterHasSpilled) {
    frmMain& form = beginLevel();
    clock.advance(form.Timer3.Interval());
    // An empty board: the water leaves the source onto grass and spills within a few ticks.
    for (int i = 0; i < 400 && !form.Timer4.Enabled(); ++i) clock.advance(form.Timer2.Interval());
    ASSERT_TRUE(form.Timer4.Enabled());
    ASSERT_FALSE(form.Timer2.Enabled());
    // With Timer4 on and Timer2 off, this matches the "splash after a spill" case, which
    // LevelIsRunning treats as not running, so no box opens.
    EXPECT_FALSE(AutoPause(form));
    EXPECT_EQ(pauseBoxes(), 0u);
}

}  // namespace
}  // namespace rw::test

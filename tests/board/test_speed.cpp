// Tests of the ">>>" speed button: its effect on the flow and the start delay, the pay under
// super speed, and the switch to the super-speed music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/board_builder.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

class Speed : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        reset();
    }
    // A bare level again, for each case of a table. Source at column 1, row 3, and straights out
    // to the right edge: the front has 424 steps to x 574 and spills on the 425th.
    void reset() {
        ReadyBareLevel(*m, services);
        m->score = 0;
        BoardBuilder(*m).source(1, 3, 1);
        for (int column = 2; column < kColumns; ++column)
            BoardBuilder(*m).lay(column, 3, piece::kHorizontal);
    }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    std::vector<MMCommand> commands() const {
        std::vector<MMCommand> out;
        for (const auto& c : services.music) out.push_back(c.command);
        return out;
    }

    frmMain* m = nullptr;
};

// Pressed while the start delay runs: the delay is cancelled and the water runs at once, five
// steps every 25 ms. Every cell pays 100 although the goal (5) is not met: cells count at
// steps 75, 125, ..., 425, eight of them, the last in the very step that spills at x 575,
// which is the fifth step of tick 85, 2125 ms after the press.
TEST_F(Speed, PressDuringTheStartDelayRunsTheWaterAtOnce) {
    m->Timer3.setEnabled(true);
    ASSERT_EQ(m->Timer3.Interval(), 19000);
    m->cellsToGo = 5;
    clock.advance(1000);

    m->Command1_Click();
    EXPECT_EQ(m->statusText, "  Super Speed!");
    ASSERT_FALSE(services.printed.empty());
    EXPECT_EQ(services.printed.back(), "  Super Speed!");
    EXPECT_EQ(played("flower.wav"), 1);
    EXPECT_FALSE(m->Timer3.Enabled());
    EXPECT_TRUE(m->Timer2.Enabled());
    EXPECT_EQ(m->Timer2.Interval(), 25);
    EXPECT_EQ(m->flowSteps, 4);
    EXPECT_FALSE(m->Command1.Enabled.get());

    clock.advance(24);
    EXPECT_EQ(m->fillCount, -25);
    clock.advance(1);
    EXPECT_EQ(m->fillCount, -20);
    EXPECT_EQ(m->flowX, CellX(1) + 25 + 5);

    clock.advance(2125 - 25 - 1);
    EXPECT_FALSE(m->Timer4.Enabled());
    clock.advance(1);
    EXPECT_TRUE(m->Timer4.Enabled()) << "spilled";
    EXPECT_EQ(m->flowX, 575);
    EXPECT_EQ(m->score, 8 * 100);
    EXPECT_EQ(m->cellsToGo, 5 - 8);
    EXPECT_EQ(played("bird.wav"), 1);

    // The cancelled delay never opens the level music nor starts the flow a second time. (The
    // end of the level that follows the spill is left out here.)
    m->Timer4.setEnabled(false);
    clock.advance(30000);
    EXPECT_EQ(commands(),
              (std::vector<MMCommand>{MMCommand::Stop, MMCommand::Close, MMCommand::Open,
                                      MMCommand::Play, MMCommand::Stop, MMCommand::Close}));
    EXPECT_EQ(m->statusText, "  Water has spilled.");
}

// Pressed while a basin ripple runs: the flow stays halted; the ripple's end starts it at the
// new pace.
TEST_F(Speed, PressDuringARippleWaitsForItsEnd) {
    m->rippleRadius = 1;
    m->Timer7.setEnabled(true);
    m->cellsToGo = 0;
    m->Command1_Click();
    EXPECT_FALSE(m->Timer2.Enabled());
    EXPECT_EQ(m->flowSteps, 4);

    clock.advance(17 * 150);
    EXPECT_FALSE(m->Timer7.Enabled());
    EXPECT_TRUE(m->Timer2.Enabled());
    EXPECT_EQ(m->Timer2.Interval(), 25);
    EXPECT_EQ(m->fillCount, -25);
    clock.advance(25);
    EXPECT_EQ(m->fillCount, -20);
    EXPECT_EQ(m->flowX, CellX(1) + 25 + 5);
}

// The press does not look at the pause flag.
TEST_F(Speed, PressActsEvenWhilePaused) {
    m->paused = True;
    m->Command1_Click();
    EXPECT_TRUE(m->Timer2.Enabled());
    EXPECT_EQ(m->flowSteps, 4);
    EXPECT_FALSE(m->Command1.Enabled.get());
}

// With music on: stop and close the piece playing, open the super-speed piece and play it from
// the position read, less 320 when it is above 321.
TEST_F(Speed, MusicSwitchesToTheSuperSpeedPiece) {
    const struct {
        std::int32_t position, from;
    } cases[] = {{0, 0}, {321, 321}, {322, 2}, {1000, 680}, {-5, -5}};
    const std::string giving = services.appPath + "/giving.mid";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        reset();
        m->mnuMusic.Checked = true;
        m->MMControl1.FileName = services.appPath + "/Rillowen.mid";
        const std::string old = m->MMControl1.FileName;
        services.sequencerPosition = c.position;
        m->Command1_Click();
        using MC = FakeServices::MusicCommand;
        EXPECT_EQ(services.music, (std::vector<MC>{{MMCommand::Stop, old, -1},
                                                   {MMCommand::Close, old, -1},
                                                   {MMCommand::Open, giving, -1},
                                                   {MMCommand::Play, giving, c.from}}));
        EXPECT_EQ(m->MMControl1.FileName, giving);
    }
}

// With the music off the press plays nothing and leaves the title song named: once the music is
// switched on, the next level's start delay plays the title song from its beginning, not the
// super-speed piece from where the press found the music.
TEST_F(Speed, MusicOffLeavesTheTitleSongForTheNextLevel) {
    const std::string title = services.appPath + "/Rillowen.mid";
    m->MMControl1.FileName = title;  // as a new game names it
    m->mnuMusic.Checked = false;
    services.sequencerPosition = 5000;
    m->Command1_Click();
    EXPECT_TRUE(services.music.empty());
    EXPECT_TRUE(m->Timer2.Enabled()) << "the water runs on all the same";

    m->mnuMusic_Click();
    ASSERT_TRUE(m->mnuMusic.Checked);
    m->StartLevel();
    clock.advance(m->Timer3.Interval());
    using MC = FakeServices::MusicCommand;
    EXPECT_EQ(services.music,
              (std::vector<MC>{{MMCommand::Open, title, -1}, {MMCommand::Play, title, -1}}));
}

// A position beyond 16 bits must not stop the game: the whole switch still happens and the
// water runs.
TEST_F(Speed, PositionBeyondSixteenBitsDoesNotStopTheGame) {
    for (std::int32_t position :
         {70000, -70000, 32768, -32769, std::numeric_limits<std::int32_t>::max(),
          std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(position);
        reset();
        m->mnuMusic.Checked = true;
        services.sequencerPosition = position;
        ASSERT_NO_THROW(m->Command1_Click());
        EXPECT_EQ(commands(), (std::vector<MMCommand>{MMCommand::Stop, MMCommand::Close,
                                                      MMCommand::Open, MMCommand::Play}));
        EXPECT_FALSE(m->Command1.Enabled.get());
        clock.advance(25);
        EXPECT_EQ(m->fillCount, -20);
    }
}

}  // namespace
}  // namespace rw::test

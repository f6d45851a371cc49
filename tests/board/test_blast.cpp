// Tests of the five ticks of Timer1 after a move: the queue scroll and the blast of a replaced
// piece, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "support/board_builder.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

class Blast : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        ReadyBareLevel(*m, services);
        m->score = 1000;
    }
    BoardBuilder board() { return BoardBuilder(*m); }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    Surface& queue() { return m->Picture2(3).surface; }
    const Surface& picture(int index) { return m->Image3(index).Picture; }

    frmMain* m = nullptr;
};

// A plain move right after level start: five ticks 25 ms apart, the Tag counting 1 to 5 and
// back to "0"; nothing is drawn on the board and nothing sounds but the press's click.
TEST_F(Blast, PlainMoveRunsFiveTicksAtLevelStartPace) {
    m->Form_MouseDown(1, 0, CellX(2) + 25, CellY(2) + 25);
    const Surface board = m->surface;
    ASSERT_TRUE(m->Timer1.Enabled());
    clock.advance(24);
    EXPECT_EQ(m->queueFrame, 0);
    for (int tick = 1; tick <= 4; ++tick) {
        clock.advance(tick == 1 ? 1 : 25);
        EXPECT_EQ(m->queueFrame, tick);
        EXPECT_TRUE(m->Timer1.Enabled());
    }
    clock.advance(25);  // 125 ms after the press
    EXPECT_FALSE(m->Timer1.Enabled());
    EXPECT_EQ(m->queueFrame, 0);
    EXPECT_TRUE(m->surface == board);
    EXPECT_EQ(services.sounds.size(), 1u);
    EXPECT_EQ(played("click.wav"), 1);
}

// After five ticks every piece stands one slot lower, the emptied bottom slot has gone and a
// plain piece fills the top slot. After the first tick the queue has moved 10 pixels and the
// incoming piece shows its bottom 10 rows at the top.
TEST_F(Blast, QueueScrollsOneSlotPerMove) {
    Surface slots[4];
    for (int slot = 0; slot < 4; ++slot) slots[slot] = Block(queue(), 0, 50 * slot);
    m->Form_MouseDown(1, 0, CellX(2) + 25, CellY(2) + 25);
    const Surface afterPress = queue();

    m->Timer1_Timer();
    ASSERT_GE(m->incomingPiece, 1);
    ASSERT_LE(m->incomingPiece, 7);
    EXPECT_TRUE(ShowsPicture(queue(), 0, 10, Block(afterPress, 0, 0, 50, 240)));
    EXPECT_TRUE(ShowsPicture(queue(), 0, 0, Block(picture(m->incomingPiece), 0, 40, 50, 10)));

    const int incoming = m->incomingPiece;
    for (int tick = 2; tick <= 5; ++tick) m->Timer1_Timer();
    EXPECT_EQ(m->incomingPiece, incoming) << "drawn once, on the first tick";
    EXPECT_TRUE(ShowsPicture(queue(), 0, 0, picture(incoming)));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(ShowsPicture(queue(), 0, 50 * (slot + 1), slots[slot])) << slot;
    EXPECT_FALSE(m->Timer1.Enabled());
}

// The incoming piece is Int(Rnd x 7) + 1: over many moves every plain piece comes, and never
// grass, a basin or a BONUS channel.
TEST_F(Blast, IncomingPiecesAreTheSevenPlainOnes) {
    std::set<int> seen;
    for (int move = 0; move < 200; ++move) {
        m->Timer1.setEnabled(true);
        for (int tick = 1; tick <= 5; ++tick) m->Timer1_Timer();
        ASSERT_GE(m->incomingPiece, 1);
        ASSERT_LE(m->incomingPiece, 7);
        ASSERT_TRUE(ShowsPicture(queue(), 0, 0, picture(m->incomingPiece)));
        seen.insert(m->incomingPiece);
    }
    EXPECT_EQ(seen.size(), 7u);
}

// A move onto a dry piece: ticks 150 ms apart; frames 200, 201 and 202 on the cell at ticks 2
// to 4 with one "explode.wav" at tick 2; at tick 5 the held piece lies on the cell, the pace
// is 20 ms again and the blast is over. The next plain move then takes five 20 ms ticks.
TEST_F(Blast, BlastShowsThreeFramesThenLaysTheHeldPiece) {
    const int x = CellX(3), y = CellY(4);
    board().lay(3, 4, piece::kHorizontal);
    const Surface held = Block(queue(), 0, 200);
    m->Form_MouseDown(1, 0, x + 25, y + 25);
    ASSERT_EQ(m->blastPending, True);
    ASSERT_EQ(m->Timer1.Interval(), 150);
    services.sounds.clear();

    clock.advance(149);
    EXPECT_EQ(m->queueFrame, 0);
    clock.advance(1);
    EXPECT_EQ(m->queueFrame, 1);
    EXPECT_TRUE(ShowsPicture(m->surface, x, y, picture(piece::kHorizontal)))
        << "no frame on the first tick";
    EXPECT_TRUE(services.sounds.empty());
    for (int tick = 2; tick <= 4; ++tick) {
        clock.advance(150);
        EXPECT_EQ(m->queueFrame, tick);
        EXPECT_TRUE(ShowsPicture(m->surface, x, y, picture(198 + tick)))
            << "frame of tick " << tick;
        EXPECT_EQ(played("explode.wav"), 1);
        EXPECT_EQ(services.sounds.size(), 1u);
    }
    clock.advance(150);  // 750 ms after the press
    EXPECT_TRUE(ShowsPicture(m->surface, x, y, held));
    EXPECT_EQ(m->Timer1.Interval(), 20);
    EXPECT_EQ(m->blastPending, False);
    EXPECT_EQ(m->queueFrame, 0);
    EXPECT_FALSE(m->Timer1.Enabled());
    EXPECT_EQ(m->score, 950);

    m->Form_MouseDown(1, 0, CellX(6) + 25, CellY(1) + 25);
    ASSERT_TRUE(m->Timer1.Enabled());
    clock.advance(99);
    EXPECT_EQ(m->queueFrame, 4);
    clock.advance(1);
    EXPECT_FALSE(m->Timer1.Enabled());
    EXPECT_EQ(m->queueFrame, 0);
}

TEST_F(Blast, BlastIsSilentWithSoundOff) {
    board().lay(3, 4, piece::kCross);
    m->mnuSound.Checked = false;
    m->Form_MouseDown(1, 0, CellX(3) + 25, CellY(4) + 25);
    clock.advance(750);
    EXPECT_FALSE(m->Timer1.Enabled());
    EXPECT_TRUE(services.sounds.empty());
}

// A spill in the middle stops the animation where it stands: the cell keeps the frame it
// showed, the queue stays part-scrolled and the held piece is never laid.
TEST_F(Blast, SpillFreezesTheAnimation) {
    const int x = CellX(3), y = CellY(4);
    board().lay(3, 4, piece::kCross);
    m->Form_MouseDown(1, 0, x + 25, y + 25);
    clock.advance(3 * 150);
    ASSERT_EQ(m->queueFrame, 3);
    m->SpillWater();
    m->Timer4.setEnabled(false);  // the end of the level on the board is not at issue here
    const Surface queueThen = queue();
    clock.advance(5000);
    EXPECT_FALSE(m->Timer1.Enabled());
    EXPECT_EQ(m->queueFrame, 3);
    EXPECT_EQ(m->blastPending, True);
    EXPECT_TRUE(ShowsPicture(m->surface, x, y, picture(201)));
    EXPECT_TRUE(queue() == queueThen);
}

TEST_F(Blast, PausedTicksWait) {
    m->Form_MouseDown(1, 0, CellX(2) + 25, CellY(2) + 25);
    const Surface queueThen = queue();
    m->paused = True;
    clock.advance(1000);
    EXPECT_EQ(m->queueFrame, 0);
    EXPECT_TRUE(m->Timer1.Enabled());
    EXPECT_TRUE(queue() == queueThen);
    m->paused = False;
    clock.advance(125);
    EXPECT_FALSE(m->Timer1.Enabled());
}

// A Tag the animation does not know only counts on: "7" becomes "8" and nothing moves.
TEST_F(Blast, UnknownFrameDoesNothing) {
    m->queueFrame = 7;
    m->Timer1.setEnabled(true);
    const Surface queueThen = queue();
    m->Timer1_Timer();
    EXPECT_EQ(m->queueFrame, 8);
    EXPECT_TRUE(m->Timer1.Enabled());
    EXPECT_TRUE(queue() == queueThen);
}

}  // namespace
}  // namespace rw::test

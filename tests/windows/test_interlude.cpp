// The interlude window: the coming level's number, the password line with its place and size
// across showings, the click that hides it, and the bird's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/colours.h"
#include "art/interlude_art.h"
#include "support/game_fixture.h"
#include "windows/frm_level.h"

namespace rw::test {
namespace {

class Interlude : public GameFixture {
  protected:
    void SetUp() override { m = &start(); }
    frmLevel& w() { return program().level; }

    struct Seen {
        std::string number, shadow, line;
        bool lineVisible = false;
        int top = 0, size = 0, left = 0;
        bool timer = false;
    };
    // Shows the window for the level given, notes what it shows, and clicks it away.
    Seen show(int level) {
        m->levelNumber = level;
        m->showLevel();
        Seen seen;
        services.modalActions.push_back([&](Control&) {
            const Label& line = w().Label1(1);
            seen = {w().Label1(2).Caption,
                    w().Label1(0).Caption,
                    line.Caption,
                    line.Visible,
                    line.Top,
                    line.FontStyle.get().sizePt10,
                    line.Left,
                    w().Timer1.Enabled()};
            w().Form_Click();
        });
        w().ShowModal(m->levelNumber);
        return seen;
    }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }

    frmMain* m = nullptr;
};

TEST_F(Interlude, LoadsWithTheMainWindowAndPlacesItsLabels) {
    EXPECT_TRUE(w().loaded());
    EXPECT_FALSE(w().Visible.get());
    EXPECT_EQ(w().Width.get(), 407);
    EXPECT_EQ(w().Height.get(), 307);
    // Placed from their empty captions: the number starts at the middle, its shadow 2 pixels
    // right of and below it.
    EXPECT_EQ(w().Label1(0).Left.get(), 200);
    EXPECT_EQ(w().Label1(0).Top.get(), 152);
    EXPECT_EQ(w().Label1(2).Left.get(), 202);
    EXPECT_EQ(w().Label1(2).Top.get(), 154);
    EXPECT_EQ(w().Label1(0).ForeColor.get(), RGB(255, 0, 0));
    EXPECT_EQ(w().Label1(2).ForeColor.get(), RGB(255, 255, 0));
    EXPECT_EQ(w().Label1(1).ForeColor.get(), RGB(255, 255, 0));
    EXPECT_EQ(w().MousePointer.get(), 2);
    EXPECT_FALSE(w().Timer1.Enabled()) << "the bird flies only while the window shows";
    show(1);
    EXPECT_EQ(w().Picture.width(), 400);
    EXPECT_EQ(w().Picture.height(), 300);
}

// The password line: Top and Size from the table, "kept" meaning the design values (271, 9.75
// points) until the first dismissal and 265, 12 points after any; a line wider than the picture
// is shrunk by 2 points once. The fake measures 7 pixels a character at 10 points.
TEST_F(Interlude, PasswordLinePlaceAndSizeAcrossShowings) {
    struct Step {
        int level;
        const char* number;
        bool line;
        int top, size;
        const char* text;
    } steps[] = {
        // First showing in the run: level 20 keeps the design values.
        {20, " 20 ", true, 271, 97, "Deep roots fear no frost."},
        {6, " 06 ", false, 265, 120, nullptr},
        {20, " 20 ", true, 265, 120, "Deep roots fear no frost."},
        {32, " 32 ", true, 265, 120, "Small Streams Run Far."},
        {5, " 05 ", true, 269, 120, "Still water runs deep in the well."},
        {17, " 17 ", true, 271, 100, "Every river was once a tiny trickle that never quit."},
        // 61 characters at 10 points are 427 pixels: shrunk once, to 8 points.
        {23, " 23 ", true, 271, 80,
         "The patient gardener waters the seed long before it blossoms."},
        // 56 characters at 10 points are 392 pixels: it fits.
        {38, " 38 ", true, 271, 100, "Gv hewt xy hvkc, kuhsxyc rqxah, bvubi lvqqgki a purpose."},
        {105, " 05 ", true, 269, 120, "Still water runs deep in the well."},
        {100, " 00 ", false, 265, 120, nullptr},
        {1, " 01 ", false, 265, 120, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        const Seen seen = show(s.level);
        EXPECT_EQ(seen.number, s.number);
        EXPECT_EQ(seen.shadow, s.number);
        EXPECT_EQ(seen.lineVisible, s.line);
        if (!s.line) continue;
        EXPECT_EQ(seen.line, s.text);
        EXPECT_EQ(seen.top, s.top);
        EXPECT_EQ(seen.size, s.size);
        // Centred under the painted word, so the whole line can be read.
        const int width = static_cast<int>(std::string(s.text).size()) * s.size * 7 / 100;
        EXPECT_EQ(seen.left, (400 - width) / 2);
        EXPECT_LE(seen.left + width, 400);
    }
}

// Every checkpoint's line is the password the level choice accepts for it.
TEST_F(Interlude, PasswordLinesOpenTheirLevels) {
    for (int level : {5, 9, 13, 17, 20, 23, 26, 29, 32, 35, 38}) {
        SCOPED_TRACE(level);
        const Seen seen = show(level);
        ASSERT_TRUE(seen.lineVisible);
        services.answers.push_back({mb::AnswerOK, seen.line, 0});
        m->levelNumber = 0;
        m->showLevel();  // no game running: no confirmation
        m->mnuLevelChoice_Click(level);
        EXPECT_EQ(m->Label1(2).Caption.get(), "0" + std::to_string(level)) << seen.line;
        EXPECT_TRUE(m->mnuLevelChoice(level).Checked.get());
    }
}

// A click on the surface, the bird or a label hides the window the same way.
TEST_F(Interlude, AnyClickDismisses) {
    const std::function<void()> clicks[] = {
        [&] { w().Form_Click(); }, [&] { w().Image1_Click(3); }, [&] { w().Label1_Click(0); },
        [&] { w().Label1_Click(1); }, [&] { w().Label1_Click(2); }};
    for (const auto& click : clicks) {
        m->levelNumber = 9;
        m->showLevel();
        bool shownWhileOpen = false;
        services.modalActions.push_back([&](Control&) {
            shownWhileOpen = w().Visible && w().Timer1.Enabled() && w().Label1(1).Visible;
            click();
        });
        const int doEvents = services.doEvents;
        w().ShowModal(m->levelNumber);
        EXPECT_TRUE(shownWhileOpen);
        EXPECT_FALSE(w().Visible.get());
        EXPECT_FALSE(w().Timer1.Enabled());
        EXPECT_FALSE(w().Label1(1).Visible.get());
        EXPECT_EQ(w().Label1(1).Top.get(), 265);
        EXPECT_EQ(w().Label1(1).FontStyle.get().sizePt10, 120);
        EXPECT_EQ(services.doEvents, doEvents + 1);
    }
}

// The bird starts flying right at a random place in the upper half and moves every 150 ms.
TEST_F(Interlude, BirdStartsInTheUpperHalfAndFliesOnItsTimer) {
    for (int i = 0; i < 30; ++i) {
        m->levelNumber = 2;
        m->showLevel();
        int left = 0, top = 0, dir = 0, movedBy = 0;
        services.modalActions.push_back([&](Control&) {
            const ImageBox& bird = w().Image1(3);
            left = bird.Left;
            top = bird.Top;
            dir = w().birdDir;
            clock.advance(149);
            const int still = bird.Left;
            clock.advance(1);
            movedBy = bird.Left - still;
            w().Form_Click();
        });
        w().ShowModal(m->levelNumber);
        EXPECT_GE(left, 0);
        EXPECT_LT(left, 400);
        EXPECT_GE(top, 0);
        EXPECT_LT(top, 150);
        EXPECT_EQ(dir, 1);
        EXPECT_EQ(movedBy, 4);
    }
}

// Four pixels along and at most four up or down a tick; past x 410 it turns left, below x -40
// it turns right, each time at a new height in the upper half.
TEST_F(Interlude, BirdTurnsAtBothEdges) {
    ImageBox& bird = w().Image1(3);
    struct Case {
        int left, dir;
        int leftAfter, dirAfter;
    } cases[] = {{406, 1, 410, 1},  {407, 1, 411, -1}, {-36, -1, -40, -1},
                 {-37, -1, -41, 1}, {100, 1, 104, 1},  {100, -1, 96, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        bird.Left = c.left;
        bird.Top = 80;
        w().birdDir = static_cast<std::int16_t>(c.dir);
        w().Timer1_Timer();
        EXPECT_EQ(bird.Left.get(), c.leftAfter);
        EXPECT_EQ(w().birdDir, c.dirAfter);
        if (c.dirAfter != c.dir) {
            EXPECT_GE(bird.Top.get(), 0);
            EXPECT_LT(bird.Top.get(), 150);
        } else {
            EXPECT_LE(std::abs(bird.Top.get() - 80), 4);
        }
    }
}

// Frames 0, 1, 2, 0, ...; the pictures face the way the bird flies; it calls only
// while it flies left, with sound on, about one tick in 25.
TEST_F(Interlude, BirdFlapsAndCallsOnlyFlyingLeft) {
    ImageBox& bird = w().Image1(3);
    for (int dir : {1, -1}) {
        w().birdDir = static_cast<std::int16_t>(dir);
        w().birdFrame = 0;
        for (int tick = 0; tick < 6; ++tick) {
            bird.Left = 200;
            const int frame = tick % 3;
            EXPECT_EQ(w().birdFrame, frame);
            w().Timer1_Timer();
            EXPECT_TRUE(bird.Picture == w().Image1(dir == 1 ? frame + 4 : frame).Picture);
        }
    }
    EXPECT_FALSE(w().Image1(0).Picture == w().Image1(4).Picture) << "left and right differ";
    EXPECT_FALSE(w().Image1(0).Picture == w().Image1(1).Picture) << "the wings move";

    struct Case {
        int dir;
        bool sound;
        int least, most;
    } cases[] = {{1, true, 0, 0}, {-1, false, 0, 0}, {-1, true, 8, 40}};
    for (const Case& c : cases) {
        services.sounds.clear();
        m->mnuSound.Checked = c.sound;
        for (int tick = 0; tick < 500; ++tick) {
            bird.Left = 200;
            w().birdDir = static_cast<std::int16_t>(c.dir);
            w().Timer1_Timer();
        }
        EXPECT_GE(played("bird.wav"), c.least);
        EXPECT_LE(played("bird.wav"), c.most);
        EXPECT_EQ(static_cast<int>(services.sounds.size()), played("bird.wav"));
    }
}

// The bird frames: a white bird on a transparent ground, mirrored for the other direction.
TEST_F(Interlude, ArtworkIsDrawn) {
    for (int wing = 0; wing <= 2; ++wing) {
        const Surface frame = art::BirdFrame(wing, false);
        ASSERT_EQ(frame.width(), 32);
        EXPECT_TRUE(frame.transparentAt(0, 31)) << "a transparent corner";
        int white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!frame.transparentAt(x, y) && frame.Point(x, y) == kWhite) ++white;
        EXPECT_GT(white, 60) << wing;
        // Mirrored for the other direction.
        const Surface right = art::BirdFrame(wing, true);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(frame.transparentAt(x, y), right.transparentAt(31 - x, y));
    }
}

}  // namespace
}  // namespace rw::test

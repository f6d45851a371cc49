// Tests of starting a game: the level choice with its passwords and confirmation, New Game,
// the new-game picture button and the difficulty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

constexpr const char* kCaption = "Vendel Games - Rillowen";
constexpr int kChoices[] = {1, 5, 9, 13, 17, 20, 23, 26, 29, 32, 35, 38, 40};

FakeServices::Answer Yes(std::int64_t openMs = 0) {
    return {mb::AnswerYes, {}, openMs};
}
FakeServices::Answer No() {
    return {mb::AnswerNo, {}, 0};
}
FakeServices::Answer Typed(const std::string& text, std::int64_t openMs = 0) {
    return {mb::AnswerOK, text, openMs};
}

std::string Prompt(int level) {
    return "Starting Level Selection.\r\n\r\nEnter Level " + std::to_string(level) +
           "'s Password below.";
}

class LevelChoice : public GameFixture {
  protected:
    void SetUp() override {
        start();
        // The flow is not under test here; the start delay may end while time passes.
        main().Timer2.handler = nullptr;
    }

    // Chooses a level the way the player does, answering the confirmation with Yes when a game
    // runs and typing `password` when one is asked for.
    void choose(int index, const std::string& password = {}) {
        if (main().Label1(2).Caption.get() != "00") services.answers.push_back(Yes());
        if (!password.empty()) services.answers.push_back(Typed(password));
        main().mnuLevelChoice_Click(index);
    }

    std::vector<int> checkedChoices() {
        std::vector<int> out;
        for (int i : kChoices)
            if (main().mnuLevelChoice(i).Checked) out.push_back(i);
        return out;
    }

    // The top bar as it must look with `lives` life icons on it.
    Surface lifeBar(int lives) {
        const PictureBox& bar = main().Picture2(0);
        Surface expected(bar.Width(), bar.Height(), bar.BackColor);
        for (int k = 1; k <= lives; ++k)
            expected.paint(main().Image3(207 + k).Picture, 22 * (k - 1), -11);
        return expected;
    }

    // Everything a refused choice must leave as it was.
    struct Snapshot {
        std::string level, score, status;
        std::vector<int> checked;
        std::int16_t lives;
        bool delayRunning;
        std::size_t musicCommands;
        Surface topBar;
    };
    Snapshot snapshot() {
        return {main().Label1(2).Caption,
                main().Label1(3).Caption,
                main().statusText,
                checkedChoices(),
                main().lives,
                main().Timer3.Enabled(),
                services.music.size(),
                main().Picture2(0).surface};
    }
    void expectUnchanged(const Snapshot& before) {
        const Snapshot now = snapshot();
        EXPECT_EQ(now.level, before.level);
        EXPECT_EQ(now.score, before.score);
        EXPECT_EQ(now.status, before.status);
        EXPECT_EQ(now.checked, before.checked);
        EXPECT_EQ(now.lives, before.lives);
        EXPECT_EQ(now.delayRunning, before.delayRunning);
        EXPECT_EQ(now.musicCommands, before.musicCommands);
        EXPECT_TRUE(now.topBar == before.topBar);
        EXPECT_EQ(main().paused, False);
    }
};

// ---- Passwords ----------------------------------------------------------------------------

TEST_F(LevelChoice, EachPasswordOpensItsLevel) {
    const struct {
        int level;
        const char* password;
    } cases[] = {
        {5, "Still Water Runs Deep In The Well."},
        {9, "A quiet brook can wear the hardest rock."},
        {13, "Rain falls alike on the rose and the weed."},
        {17, "Every river was once a tiny trickle that never quit."},
        {20, "Deep roots fear no frost."},
        {23, "The patient gardener waters the seed long before it blossoms."},
        {26, "A shared cup of water tastes sweeter than nectar."},
        {29, "Inmwb qzf rtdzm chcar, ktx nukogef gedz lhtmpm."},
        {32, "Small Streams Run Far."},
        {35, "Every drop fills a pail."},
        {38, "Gv hewt xy hvkc, kuhsxyc rqxah, bvubi lvqqgki a purpose."},
    };
    for (const auto& c : cases) {
        services.dialogs.clear();
        choose(c.level, c.password);
        SCOPED_TRACE(c.level);
        const auto& asked = services.dialogs.back();
        EXPECT_EQ(asked.kind, "InputBox");
        EXPECT_EQ(asked.prompt, Prompt(c.level));
        EXPECT_EQ(asked.title, kCaption);
        EXPECT_EQ(asked.defaultText, kCaption);
        EXPECT_EQ(main().Label1(2).Caption.get(), "0" + std::to_string(c.level));
        EXPECT_EQ(checkedChoices(), std::vector<int>{c.level});
        EXPECT_EQ(main().paused, False);
    }
}

TEST_F(LevelChoice, PasswordsIgnoreLetterCaseButNothingElse) {
    const struct {
        const char* typed;
        bool opens;
    } cases[] = {
        {"STILL WATER RUNS DEEP IN THE WELL.", true},
        {"still water runs deep in the well.", true},
        {"sTILL wATER rUNS dEEP iN tHE wELL.", true},
        {"Still Water Runs Deep In The Well", false},
        {"Still Water Runs Deep In The Well. ", false},
        {" Still Water Runs Deep In The Well.", false},
        {"Still Water Runs Deep In The Well!", false},
        {"Still  Water Runs Deep In The Well.", false},
    };
    for (const auto& c : cases) {
        choose(1);  // a game runs at level 1 before each attempt
        services.dialogs.clear();
        const Snapshot before = snapshot();
        choose(5, c.typed);
        SCOPED_TRACE(c.typed);
        if (c.opens) {
            EXPECT_EQ(main().Label1(2).Caption.get(), "05");
            EXPECT_EQ(checkedChoices(), std::vector<int>{5});
        } else {
            ASSERT_EQ(services.dialogs.size(), 3u);  // confirmation, password, refusal
            EXPECT_EQ(services.dialogs[2].kind, "MsgBox");
            EXPECT_EQ(services.dialogs[2].prompt, "Sorry.  That is incorrect.");
            EXPECT_EQ(services.dialogs[2].style, 48);
            EXPECT_EQ(services.dialogs[2].title, kCaption);
            expectUnchanged(before);
        }
    }
}

TEST_F(LevelChoice, AcceptingTheFilledInDefaultIsRefused) {
    const Snapshot before = snapshot();
    // The input box opens with the window caption in it; the player just presses OK.
    services.answers.push_back(Typed(kCaption));
    main().mnuLevelChoice_Click(9);
    ASSERT_EQ(services.dialogs.size(), 2u);
    EXPECT_EQ(services.dialogs[0].defaultText, kCaption);
    EXPECT_EQ(services.dialogs[1].prompt, "Sorry.  That is incorrect.");
    EXPECT_EQ(services.dialogs[1].style, 48);
    expectUnchanged(before);
}

TEST_F(LevelChoice, AnEmptyAnswerEndsSilently) {
    choose(1);
    services.dialogs.clear();
    const Snapshot before = snapshot();
    services.answers.push_back(Yes());
    services.answers.push_back(Typed(""));
    main().mnuLevelChoice_Click(13);
    ASSERT_EQ(services.dialogs.size(), 2u);
    EXPECT_EQ(services.dialogs[1].kind, "InputBox");
    expectUnchanged(before);
}

TEST_F(LevelChoice, LevelOneAndBonusPracticeNeverAskForAPassword) {
    main().mnuLevelChoice_Click(1);
    EXPECT_TRUE(services.dialogs.empty());
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");

    // While a game runs only the confirmation comes.
    services.answers.push_back(Yes());
    main().mnuLevelChoice_Click(40);
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].kind, "MsgBox");
    EXPECT_EQ(main().Label1(2).Caption.get(), "00");
    EXPECT_EQ(checkedChoices(), std::vector<int>{40});

    // A Bonus Practice game shows "00", so choosing again asks nothing at all.
    services.dialogs.clear();
    main().mnuLevelChoice_Click(40);
    main().mnuLevelChoice_Click(1);
    EXPECT_TRUE(services.dialogs.empty());
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");
}

// ---- Confirmation and pause ---------------------------------------------------------------

TEST_F(LevelChoice, ConfirmationOnlyWhileAGameRunsAndNoKeepsIt) {
    main().mnuLevelChoice_Click(1);
    ASSERT_TRUE(services.dialogs.empty());
    clock.advance(5000);
    main().score = 300;
    main().Label1(3).Caption = "300";
    const Snapshot before = snapshot();

    services.answers.push_back(No());
    main().mnuLevelChoice_Click(1);
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].prompt, "Do you really wish to start a new game?");
    EXPECT_EQ(services.dialogs[0].style, 292);
    EXPECT_EQ(services.dialogs[0].title, kCaption);
    expectUnchanged(before);
    EXPECT_EQ(main().score, 300);
    // The start delay was not restarted: it ends 19 s after the level began.
    clock.advance(13999);
    EXPECT_FALSE(main().Timer2.Enabled());
    clock.advance(1);
    EXPECT_TRUE(main().Timer2.Enabled());
}

TEST_F(LevelChoice, TimersStandStillWhileTheDialogsAreOpen) {
    main().mnuLevelChoice_Click(1);  // start delay 19000 ms
    std::vector<VBool> seen;
    Timer probe(clock, 500);
    probe.handler = [&] { seen.push_back(main().paused); };
    probe.setEnabled(true);

    // Confirmation open for 20 s (the start delay expires meanwhile), then a wrong password.
    services.answers.push_back(Yes(20000));
    services.answers.push_back(Typed("wrong", 1000));
    services.answers.push_back({mb::AnswerOK, {}, 1000});
    main().mnuLevelChoice_Click(5);
    probe.setEnabled(false);

    ASSERT_EQ(seen.size(), 44u);
    for (VBool p : seen) EXPECT_EQ(p, True);
    EXPECT_EQ(main().paused, False);
    EXPECT_FALSE(main().Timer2.Enabled());
    EXPECT_NE(main().statusText, "  Rillowen...");
    // The start delay fires at its next tick, 38 s after the level began.
    clock.advance(38000 - 22000 - 1);
    EXPECT_FALSE(main().Timer2.Enabled());
    clock.advance(1);
    EXPECT_TRUE(main().Timer2.Enabled());
}

// ---- Setting up the game ------------------------------------------------------------------

TEST_F(LevelChoice, LivesAndLifeIconsFollowTheDifficulty) {
    const struct { int difficulty, lives; } cases[] = {{1, 3}, {2, 2}, {3, 1}, {1, 3}};
    for (const auto& c : cases) {
        main().mnuDiffEMH_Click(c.difficulty);
        choose(1);
        EXPECT_EQ(main().lives, c.lives) << c.difficulty;
        EXPECT_TRUE(main().Picture2(0).surface == lifeBar(c.lives)) << c.difficulty;
    }
}

// A stored difficulty outside 1 to 3 leaves every difficulty item unchecked after start-up. A
// game must still start with lives: it plays as Easy, and Easy is checked from then on. The
// settings file keeps what it holds until the player picks a difficulty.
TEST_F(LevelChoice, WithNoDifficultyCheckedAGameStartsOnEasy) {
    program().ini.WriteIni(kIniFile, kGameSection, "Start Level", "9");
    for (std::int16_t livesBefore : {0, 2, -1}) {
        SCOPED_TRACE(livesBefore);
        auto run = std::make_unique<Module1>(services, clock, files);
        run->SubMain();
        run->splash.Form_Click();
        frmMain& m = run->main;
        ASSERT_FALSE(m.mnuDiffEMH(1).Checked || m.mnuDiffEMH(2).Checked || m.mnuDiffEMH(3).Checked);
        m.lives = livesBefore;
        m.mnuNewGame_Click();
        EXPECT_EQ(m.lives, 3);
        Surface threeLives(m.Picture2(0).Width(), m.Picture2(0).Height(), m.Picture2(0).BackColor);
        for (int k = 1; k <= 3; ++k) threeLives.paint(m.Image3(207 + k).Picture, 22 * (k - 1), -11);
        EXPECT_TRUE(m.Picture2(0).surface == threeLives);
        EXPECT_TRUE(m.mnuDiffEMH(1).Checked);
        EXPECT_FALSE(m.mnuDiffEMH(2).Checked);
        EXPECT_FALSE(m.mnuDiffEMH(3).Checked);
        EXPECT_EQ(run->ini.ReadIni(kIniFile, kGameSection, "Start Level"), "9");
    }
}

TEST_F(LevelChoice, BonusPracticeKeepsLivesAndIcons) {
    main().mnuDiffEMH_Click(2);
    choose(1);
    const Surface icons = main().Picture2(0).surface;
    main().lives = 1;
    choose(40);
    EXPECT_EQ(main().lives, 1);
    EXPECT_TRUE(main().Picture2(0).surface == icons);
}

TEST_F(LevelChoice, ScoreIsResetAndTheMusicStopped) {
    main().score = 1234;
    main().Label1(3).Caption = "1234";
    services.music.clear();
    choose(1);
    EXPECT_EQ(main().score, 0);
    EXPECT_EQ(main().Label1(3).Caption.get(), "000000");
    const std::string file = services.appPath + "/Rillowen.mid";
    const std::vector<FakeServices::MusicCommand> expected = {{MMCommand::Stop, file, -1},
                                                              {MMCommand::Close, file, -1}};
    EXPECT_EQ(services.music, expected);
    EXPECT_TRUE(main().Timer3.Enabled());  // the level waits for its start delay
}

TEST_F(LevelChoice, NewGameRightAfterStartIsLevelOneWithoutQuestions) {
    main().mnuNewGame_Click();
    EXPECT_TRUE(services.dialogs.empty());
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");
    EXPECT_EQ(main().lives, 3);
    EXPECT_TRUE(main().Timer3.Enabled());
}

TEST_F(LevelChoice, NewGameReplaysTheLastSuccessfulChoice) {
    // A wrong password for level 20 from the idle window: New Game is still level 1.
    services.answers.push_back(Typed("Deep roots fear frost."));
    main().mnuLevelChoice_Click(20);
    services.dialogs.clear();
    main().mnuNewGame_Click();
    EXPECT_TRUE(services.dialogs.empty());
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");

    // After level 5 was opened and level 20 refused, New Game asks again for level 5.
    choose(5, "Still Water Runs Deep In The Well.");
    choose(20, "deep roots");
    EXPECT_EQ(checkedChoices(), std::vector<int>{5});
    services.dialogs.clear();
    services.answers.push_back(Yes());
    services.answers.push_back(Typed("still water runs deep in the well."));
    main().mnuNewGame_Click();
    ASSERT_EQ(services.dialogs.size(), 2u);
    EXPECT_EQ(services.dialogs[1].prompt, Prompt(5));
    EXPECT_EQ(main().Label1(2).Caption.get(), "05");
    EXPECT_EQ(checkedChoices(), std::vector<int>{5});
}

TEST_F(LevelChoice, DifficultyIsStoredAndWaitsForTheNextGame) {
    choose(1);  // Easy: three lives
    const Surface icons = main().Picture2(0).surface;
    for (int d : {3, 2, 1, 3}) {
        main().mnuDiffEMH_Click(d);
        EXPECT_EQ(ini("Start Level"), std::to_string(d));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(main().mnuDiffEMH(i).Checked.get(), i == d) << d;
        EXPECT_EQ(main().lives, 3);
        EXPECT_TRUE(main().Picture2(0).surface == icons);
    }
    main().mnuNewGame_Click();  // confirmed with the default answer: anything but No
    EXPECT_EQ(main().lives, 1);
}

TEST_F(LevelChoice, ThePictureButtonStartsANewGameOnRelease) {
    PictureBox& button = main().Picture2(1);
    main().Picture2_MouseDown(3, 1, 0, 10, 10);
    main().Picture2_MouseUp(3, 1, 0, 10, 10);
    EXPECT_EQ(button.BorderStyle.get(), 0);
    EXPECT_EQ(main().Label1(2).Caption.get(), "00");

    main().Picture2_MouseDown(1, 2, 0, 10, 10);  // any mouse button
    EXPECT_EQ(button.BorderStyle.get(), 1);
    EXPECT_EQ(main().Label1(2).Caption.get(), "00");
    main().Picture2_MouseUp(1, 2, 0, 400, -30);  // wherever the pointer is then
    EXPECT_EQ(button.BorderStyle.get(), 0);
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");
    EXPECT_TRUE(services.dialogs.empty());
}

}  // namespace
}  // namespace rw::test

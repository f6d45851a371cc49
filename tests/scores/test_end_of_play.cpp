// Tests of the end of play: the Top Ten window and its reset, game over with the name entry,
// Pause, Quit and the shutdown that saves the switches and the level's best score.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "art/colours.h"
#include "scores/frm_high.h"
#include "support/board_builder.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

// Title of every dialog checked here, and the start of the Top Ten window's caption.
constexpr const char* kCaption = "Vendel Games - Rillowen";
// Shown in place of, and written back for, any place that has no name.
constexpr const char* kDots = "............................";
constexpr const char* kEntryPrompt =
    "CONGRATULATIONS!!!  You have a Top Ten Score\r\n\r\n Enter Your Name Below...";
// A new entry's name and score labels are both painted kYellow; kGreen is the colour of a dots
// name on a later load.
constexpr Rgb kGreen = RGB(0, 255, 0);
constexpr Rgb kYellow = RGB(255, 255, 0);

// One table row as two strings. Scores stay text because some tests store values that are not
// numbers. PrintTo lets gtest print a Place when an expectation fails.
struct Place {
    std::string name;
    std::string score;
    bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) {
    *os << "{\"" << p.name << "\", \"" << p.score << "\"}";
}
using Table = std::array<Place, 10>;

// Fixture for the end of play, with the game started in SetUp. Its helpers write, read back and
// read from the window the ten "Player n" / "Score n" keys of the game section.
class EndOfPlay : public GameFixture {
  protected:
    void SetUp() override { start(); }

    frmHigh& high() { return program().high; }
    IniStore& store() { return program().ini; }

    // Place n is written from table[n - 1], so table[0] becomes "Player 1" and "Score 1".
    void writeTable(const Table& table) {
        for (int n = 1; n <= 10; ++n) {
            store().WriteIni(kIniFile, kGameSection, "Player " + std::to_string(n),
                             table[n - 1].name);
            store().WriteIni(kIniFile, kGameSection, "Score " + std::to_string(n),
                             table[n - 1].score);
        }
    }
    Table storedTable() {
        Table t;
        for (int n = 1; n <= 10; ++n)
            t[n - 1] = {ini("Player " + std::to_string(n)), ini("Score " + std::to_string(n))};
        return t;
    }
    // The table as the window shows it.
    Table shownTable() {
        Table t;
        for (int n = 1; n <= 10; ++n)
            t[n - 1] = {high().Label1(10 + n).Caption, high().Label1(20 + n).Caption};
        return t;
    }

    // The last life lost with `finalScore`: the banner is clicked away, the name box answered
    // with `typed` and the Top Ten window closed with its button.
    void gameOver(std::int32_t finalScore, const std::string& typed = "Anonymous") {
        main().score = finalScore;
        main().Label1(3).Caption = std::to_string(finalScore);
        main().levelNumber = 7;
        main().showLevel();
        main().lives = 0;
        services.modalActions.clear();
        services.answers.clear();
        // Modal actions are used in the order the windows go modal: the banner first, then the Top
        // Ten window.
        services.modalActions.push_back([this](Control&) { program().splash.Form_Click(); });
        services.modalActions.push_back([this](Control& form) {
            ASSERT_EQ(&form, &high());
            // The snapshot is taken while the window is modal, before its closing writes the table
            // back.
            entryShown = shownTable();
            for (int n = 1; n <= 10; ++n)
                entryColours.push_back(high().Label1(10 + n).ForeColor == kYellow &&
                                       high().Label1(20 + n).ForeColor == kYellow);
            high().Command1_Click();
        });
        // The answer's last field is how long the box stays open in clock milliseconds; here it
        // closes at once.
        services.answers.push_back({mb::AnswerOK, typed, 0});
        main().GameOver();
    }

    int inputBoxes() const {
        int n = 0;
        // The comparison adds 0 or 1, so n counts only the input boxes among all recorded dialogs.
        for (const auto& d : services.dialogs) n += d.kind == "InputBox";
        return n;
    }

    // Filled by gameOver's second modal action; left empty when the Top Ten window never opens.
    Table entryShown;
    std::vector<bool> entryColours;
};

// Ten named places with strictly falling scores from 9000 down to 500.
Table TenPlaces() {
    Table t;
    const char* names[] = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"};
    const char* scores[] = {"9000", "8000", "7000", "6000", "5000",
                            "4000", "3000", "2000", "1000", "500"};
    for (int i = 0; i < 10; ++i) t[i] = {names[i], scores[i]};
    return t;
}

// ---- Game over -----------------------------------------------------------------------------

TEST_F(EndOfPlay, GameOverPlacesTheScoreInTheTable) {
    const Table empty{};
    Table withJunk = TenPlaces();
    withJunk[1].score = "lots";  // not a number: counts as 0
    struct Case {
        const char* what;
        Table before;
        std::int32_t score;
        int place;  // 0: no entry
    } cases[] = {
        {"ten empty places, any positive score", empty, 1, 1},
        {"equal to place 3 goes above it", TenPlaces(), 7000, 3},
        {"between places 9 and 10", TenPlaces(), 999, 10},
        {"below all ten", TenPlaces(), 499, 0},
        {"a score of 0 never enters", empty, 0, 0},
        {"a negative score never enters", empty, -20, 0},
        {"a stored score that is no number", withJunk, 1, 2},
    };
    // Each case rewrites the table and clears the records. A piece is laid at column 4, row 2, so
    // the test can also check that the board goes back to grass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(c.before);
        services.dialogs.clear();
        services.sounds.clear();
        entryColours.clear();
        BoardBuilder(main()).lay(4, 2, piece::kHorizontal);
        gameOver(c.score, "Newcomer");

        Table expected = c.before;
        if (c.place > 0) {
            // Places from c.place down move one lower and the old tenth place falls off. For 7000
            // at place 3, expected[9] takes before[8] and so on down to expected[3] = Cy, then
            // place 3 gets the newcomer and Jo's 500 is gone.
            for (int k = 10; k > c.place; --k) expected[k - 1] = c.before[k - 2];
            expected[c.place - 1] = {"Newcomer", std::to_string(c.score)};
            // The window writes every place back: dots for empty names, plain digits.
            for (Place& p : expected) {
                if (p.name.empty()) p.name = kDots;
                // ScoreSettingText is applied to the shown label text, six zeros followed by the
                // stored score. Both "7000" and the junk "lots" then come out as the digits the
                // window writes, "7000" and "0".
                p.score = ScoreSettingText("000000" + p.score);
            }
            EXPECT_EQ(inputBoxes(), 1);
            // The clap effect is expected from the fixture's program folder, and only when a place
            // was won.
            EXPECT_EQ(services.sounds, std::vector<std::string>{"/opt/rillowen/clap.wav"});
            ASSERT_EQ(entryColours.size(), 10u);
            // Only the new entry's row is highlighted; every other row must not be.
            for (int n = 1; n <= 10; ++n) EXPECT_EQ(entryColours[n - 1], n == c.place) << n;
        } else {
            EXPECT_EQ(inputBoxes(), 0);
            EXPECT_TRUE(services.sounds.empty());
            EXPECT_FALSE(high().loaded());
        }
        EXPECT_EQ(storedTable(), expected);
        EXPECT_FALSE(high().loaded());
        EXPECT_TRUE(
            ShowsPicture(main().surface, CellX(4), CellY(2), main().Image3(piece::kGrass).Picture));
        EXPECT_EQ(main().statusText, "  Let's play again!");
        EXPECT_EQ(main().Label1(2).Caption.get(), "00");
    }
}

TEST_F(EndOfPlay, GameOverRunsItsStepsInOrder) {
    writeTable(TenPlaces());
    // The board holds pieces and the top bar a life icon before the end.
    BoardBuilder(main()).lay(2, 3, piece::kCross).lay(9, 6, piece::kBlast);
    // A life icon is painted into the top bar, so the test can check afterwards that the bar was
    // cleared.
    main().Picture2(0).surface.paint(main().Image3(208).Picture, 0, -12);
    // The expected banner position centres a 407 by 307 banner on this window: left 100 + 94 =
    // 194, top 50 + 76 = 126.
    main().Left = 100;
    main().Top = 50;
    main().Width = 595;
    main().Height = 460;
    std::vector<std::string> statusWhenShown;
    services.modalActions.push_back([&](Control& form) {
        ASSERT_EQ(&form, &program().splash);
        EXPECT_TRUE(program().splash.Visible);
        EXPECT_TRUE(program().splash.Label1(0).Visible);
        EXPECT_EQ(program().splash.Label1(0).Caption.get(), "GAME  OVER");
        statusWhenShown.push_back(main().statusText);
        // The banner waits for the player: time passes, it stays.
        clock.advance(60000);
        EXPECT_TRUE(program().splash.Visible);
        // A key press dismisses the banner just as a click does in gameOver.
        program().splash.Form_KeyPress(' ');
    });
    services.modalActions.push_back([&](Control&) {
        statusWhenShown.push_back(main().statusText);
        high().Command1_Click();
    });
    services.answers.push_back({mb::AnswerOK, "Kim", 0});
    main().score = 6500;
    main().Label1(3).Caption = "6500";
    // Taken before GameOver, so changed() after it shows whether the last level was told to stop.
    const frmMain::LevelWatch lastLevel(main());
    main().GameOver();
    // Whatever still worked on the last level (behind the banner or the boxes) is told to stop.
    EXPECT_TRUE(lastLevel.changed());

    EXPECT_EQ(program().splash.Left, 100 + (595 - 407) / 2);
    EXPECT_EQ(program().splash.Top, 50 + (460 - 307) / 2);
    EXPECT_EQ(statusWhenShown,
              (std::vector<std::string>{"  Game Over!",
                                        "  Congratulations!  You have gotten a high score!"}));
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].kind, "InputBox");
    EXPECT_EQ(services.dialogs[0].prompt, kEntryPrompt);
    EXPECT_EQ(services.dialogs[0].title, kCaption);
    EXPECT_EQ(services.dialogs[0].defaultText, "Anonymous");
    // 6500 lies between Cy's 7000 and Di's 6000, so Kim takes place 4 and Di moves down to place
    // 5.
    EXPECT_EQ(ini("Player 4"), "Kim");
    EXPECT_EQ(ini("Score 4"), "6500");
    EXPECT_EQ(ini("Player 5"), "Di");

    // The board is grass again, the life bar empty, no level runs.
    const PictureBox& bar = main().Picture2(0);
    // The empty bar equals a fresh surface of the bar's size filled with its back colour.
    EXPECT_EQ(bar.surface, Surface(bar.Width(), bar.Height(), bar.BackColor));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            EXPECT_TRUE(ShowsPicture(main().surface, CellX(column), CellY(row),
                                     main().Image3(piece::kGrass).Picture))
                << column << "," << row;
    EXPECT_EQ(main().statusText, "  Let's play again!");
    EXPECT_EQ(main().Label1(2).Caption.get(), "00");
    EXPECT_FALSE(main().Command1.Enabled);
    EXPECT_EQ(main().score, 6500);
    // The banner and the table were hidden when shown modally: on the desktop a window becomes
    // modal only before it shows.
    EXPECT_TRUE(services.shownBeforeModal.empty());
}

// The banner, the name box and the Top Ten window do not pause the game: should a new game be
// started behind one of them, the game over goes no further than keeping a name already typed,
// and leaves the new game's board and level alone.
TEST_F(EndOfPlay, GameOverLeavesAGameStartedBehindItsWindowsAlone) {
    // Names the window that a new game is started behind.
    enum class Behind { Banner, NameBox, TopTen };
    const struct {
        const char* what;
        Behind when;
        bool entryKept;
    } cases[] = {
        {"behind the banner", Behind::Banner, false},
        {"behind the name box", Behind::NameBox, true},
        {"behind the Top Ten window", Behind::TopTen, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(TenPlaces());
        services.modalActions.clear();
        services.answers.clear();
        services.dialogs.clear();
        services.sounds.clear();
        main().mnuSound.Checked = false;
        main().levelNumber = 7;
        main().showLevel();
        main().score = 8500;
        main().Label1(3).Caption = "8500";
        main().lives = 0;
        // New Game, answered Yes: level 1 starts.
        auto newGame = [this] {
            // Pushed to the front, so the New Game question takes this Yes before the name box
            // takes its queued answer.
            services.answers.push_front({mb::AnswerYes, {}, 0});
            main().mnuNewGame_Click();
        };
        // In the NameBox case this timer fires 50 ms into the name box, which stays open for 100
        // ms, so the new game starts while the box is up.
        Timer behindNameBox(clock, 50);
        behindNameBox.handler = [&] {
            // Disabled first, so the handler runs only once.
            behindNameBox.setEnabled(false);
            newGame();
        };
        services.modalActions.push_back([&](Control&) {
            if (c.when == Behind::Banner) newGame();
            program().splash.Form_Click();
        });
        services.modalActions.push_back([&](Control&) {
            if (c.when == Behind::TopTen) newGame();
            high().Command1_Click();
        });
        if (c.when == Behind::NameBox) behindNameBox.setEnabled(true);
        services.answers.push_back({mb::AnswerOK, "Kim", c.when == Behind::NameBox ? 100 : 0});
        main().GameOver();

        // Label1(2) shows the level as "01", so level 1 of the new game still stands.
        EXPECT_EQ(main().Label1(2).Caption.get(), "01");
        EXPECT_NE(main().statusText, "  Let's play again!");
        EXPECT_TRUE(main().Timer3.Enabled()) << "the new level's start delay runs";
        // 8500 lies between 9000 and 8000, so the entry would take place 2. Behind the banner
        // nothing has been typed yet, so Bo keeps place 2.
        EXPECT_EQ(ini("Player 2"), c.entryKept ? "Kim" : "Bo");
        EXPECT_FALSE(high().loaded());
        // Only in the TopTen case was the table already modal when the new game started. In the
        // other cases only the banner went modal.
        EXPECT_EQ(services.modals.size(), c.when == Behind::TopTen ? 2u : 1u)
            << "the table is not put in front of the new game";
        services.modals.clear();
        // The new level's timers are stopped, so the next case does not start with them running.
        main().Timer3.setEnabled(false);
        main().Timer2.setEnabled(false);
    }
}

// However the program ends while a new entry is on view (a signal, the end of the session),
// the Top Ten window's own closing runs first and the entry is kept.
TEST_F(EndOfPlay, TheEndOfTheProgramKeepsANewEntryOnView) {
    writeTable(TenPlaces());
    main().score = 9500;
    main().Label1(3).Caption = "9500";
    main().lives = 0;
    services.modalActions.push_back([this](Control&) { program().splash.Form_Click(); });
    // Unloading from inside the Top Ten window ends the program by throwing ProgramEnded out of
    // GameOver.
    services.modalActions.push_back([this](Control&) { main().Unload(); });
    services.answers.push_back({mb::AnswerOK, "Player One", 0});
    EXPECT_THROW(main().GameOver(), ProgramEnded);
    EXPECT_EQ(ini("Player 1"), "Player One");
    EXPECT_EQ(ini("Score 1"), "9500");
    EXPECT_EQ(ini("Player 2"), "Ada");
    // 500 fell off the end of the table, so place 10 now holds the former ninth score.
    EXPECT_EQ(ini("Score 10"), "1000");
    EXPECT_EQ(ini("Sound On"), "True") << "the shutdown's own writes still follow";
}

// Settings that cannot be saved (a full disk, a refused storage) cost the table, not the game.
TEST_F(EndOfPlay, RefusedWritesKeepTheOldTableAndPlayGoesOn) {
    writeTable(TenPlaces());
    // The whole settings text is saved so the test can show that failing writes leave it byte for
    // byte the same.
    const std::string before = settingsText();
    files.failWrites(true);
    gameOver(9500, "Newcomer");
    EXPECT_EQ(inputBoxes(), 1);
    // The window still shows the entry at place 1, even though it is never stored.
    EXPECT_EQ(entryShown[0].name, "Newcomer");
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(storedTable(), TenPlaces());
    EXPECT_EQ(main().statusText, "  Let's play again!");

    main().mnuNewGame_Click();
    // The new game still starts: within a 60000 ms limit its start delay runs out and enables
    // Timer2.
    EXPECT_TRUE(clock.runUntil([this] { return main().Timer2.Enabled(); }, 60000));
    EXPECT_EQ(main().Label1(2).Caption.get(), "01");
    // The shutdown's writes fail as well, so the text still matches the snapshot.
    EXPECT_THROW(main().Unload(), ProgramEnded);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(EndOfPlay, CancelledNameBoxStoresAnEmptyName) {
    writeTable(TenPlaces());
    // An empty typed name stands for a cancelled box.
    gameOver(8500, "");
    EXPECT_EQ(entryShown[1].name, "");
    // The window shows six zeros before the stored digits: "000000" + "8500".
    EXPECT_EQ(entryShown[1].score, "0000008500");
    EXPECT_EQ(entryShown[2].name, "Bo");
    EXPECT_EQ(ini("Player 2"), "");
    EXPECT_EQ(ini("Score 2"), "8500");
    // Shown as dots the next time the table is opened.
    high().Load();
    // The empty name stored at place 2 comes back as dots, painted green.
    EXPECT_EQ(high().Label1(12).Caption.get(), kDots);
    EXPECT_EQ(high().Label1(12).ForeColor.get(), kGreen);
}

TEST_F(EndOfPlay, TypedNamesKeepTheFileInShape) {
    const std::string longName(10000, 'w');
    std::string controls;
    // Every control character from 1 to 31 is collected, and 127 is added after them.
    for (char c = 1; c < 32; ++c) controls += c;
    controls += '\x7f';
    struct Case {
        const char* what;
        std::string typed;
        std::string readBack;
    } cases[] = {
        {"line breaks", "Ann\r\n[VENDEL GAMES - Rillowen]\nSound On=False",
         "Ann  [VENDEL GAMES - Rillowen] Sound On=False"},
        {"equals and brackets", "=[x]=", "=[x]="},
        {"a section header on its own", "[Evil]", "[Evil]"},
        {"a comment mark first", ";not a comment", ";not a comment"},
        {"blanks around", "  Spaced  ", "  Spaced  "},
        {"quotes around", "\"Quoted\"", "\"Quoted\""},
        {"ten thousand characters", longName, std::string(127, 'w')},
        {"control characters only", controls, std::string(controls.size(), ' ')},
        {"a NUL inside", std::string("Nu\0ll", 5), "Nu ll"},
    };
    // Another program's section comes first in the file and must stay there unchanged.
    const std::string foreign = "[Other Program]\r\nColour=Deep Blue\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putSettings(foreign);
        writeTable(TenPlaces());
        gameOver(9500, c.typed);

        const std::string text = settingsText();
        EXPECT_EQ(text.substr(0, foreign.size()), foreign);
        // Exactly the two sections and the game's own keys, one per line.
        int sections = 0, keys = 0;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            sections += !line.empty() && line[0] == '[';
            keys += line.find('=') != std::string::npos;
            from = end + 1;
        }
        EXPECT_EQ(sections, 2);
        EXPECT_EQ(keys, 1 + 20);  // Colour, and the table (no switches written yet)
        EXPECT_EQ(ini("Colour", "Other Program"), "Deep Blue");
        // An empty value shows that no switch has been written yet.
        EXPECT_EQ(ini("Sound On"), "");
        // The new name reads back as the table showed it, cut at the read limit.
        EXPECT_EQ(ini("Player 1"), c.readBack);
        EXPECT_EQ(ini("Score 1"), "9500");
        EXPECT_EQ(ini("Player 2"), "Ada");
        EXPECT_EQ(ini("Player 10"), "Ivy");
    }
}

// ---- The Top Ten window --------------------------------------------------------------------

TEST_F(EndOfPlay, TopTenWithoutSettingsShowsDotsAndWritesThemBack) {
    // The window is opened with no settings stored at all.
    main().mnuTopScores_Click();
    ASSERT_TRUE(high().Visible);
    EXPECT_EQ(high().Caption.get(), std::string(kCaption) + " Hall of Fame!!!");
    EXPECT_EQ(high().Label1(0).Caption.get(), "Top Ten Scores");
    EXPECT_EQ(high().Command1.Caption.get(), "&Return to Game");
    EXPECT_EQ(high().Image1(0).Picture, main().Picture2(1).Picture);
    for (int n = 1; n <= 10; ++n) {
        // Labels 1 to 10 number the rows. An empty place shows dots and the six-zero score
        // "000000", right-aligned in a fixed-pitch font.
        EXPECT_EQ(high().Label1(n).Caption.get(), std::to_string(n) + ".");
        EXPECT_EQ(high().Label1(10 + n).Caption.get(), kDots);
        EXPECT_EQ(high().Label1(20 + n).Caption.get(), "000000");
        EXPECT_EQ(high().Label1(20 + n).Alignment.get(), Align::Right);
        EXPECT_TRUE(high().Label1(20 + n).FontStyle.get().fixedPitch);
    }
    // The etched rule lies under the last row and ends with the score column.
    const Label& lastScore = high().Label1(30);
    EXPECT_GT(high().Line1(0).Y1.get(), lastScore.Top + lastScore.Height);
    EXPECT_EQ(high().Line1(1).Y1.get(), high().Line1(0).Y1 + 1);
    EXPECT_EQ(high().Line1(0).X2.get(), lastScore.Left + lastScore.Width());
    EXPECT_GT(high().Command1.Top.get(), high().Line1(1).Y1.get());

    // Closing writes every place back: dots for the names, and 0 for scores that were never
    // stored.
    high().Command1_Click();
    EXPECT_FALSE(high().Visible);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(ini("Player " + std::to_string(n)), kDots);
        EXPECT_EQ(ini("Score " + std::to_string(n)), "0");
    }
}

TEST_F(EndOfPlay, ClosingTheTopTenWritesScoresAsNumbers) {
    Table t = TenPlaces();
    t[0].score = "0001200";  // leading zeros become plain digits
    t[1].score = "1234567";  // seven digits: shown clipped, written whole
    t[2].score = "12x";      // the number at the front
    t[3].score = "soon";     // no number: shown as stored, written 0
    t[4].score = "";         // empty: 0
    t[5].name = "";          // no name: dots
    writeTable(t);
    main().mnuTopScores_Click();
    // The shown score is six zeros followed by the stored text, unchanged: "000000" + "0001200".
    EXPECT_EQ(high().Label1(21).Caption.get(), "0000000001200");
    EXPECT_EQ(high().Label1(22).Caption.get(), "0000001234567");
    EXPECT_EQ(high().Label1(24).Caption.get(), "000000soon");
    EXPECT_EQ(high().Label1(16).Caption.get(), kDots);
    high().Command1_Click();
    EXPECT_EQ(ini("Score 1"), "1200");
    EXPECT_EQ(ini("Score 2"), "1234567");
    EXPECT_EQ(ini("Score 3"), "12");
    EXPECT_EQ(ini("Score 4"), "0");
    EXPECT_EQ(ini("Score 5"), "0");
    EXPECT_EQ(ini("Player 6"), kDots);
    EXPECT_EQ(ini("Player 1"), "Ada");
    EXPECT_EQ(ini("Score 10"), "500");
}

// The label text's six leading zeros are dropped, and the whole number in front is written. A
// fraction is cut, and a negative number, text or an exponent too large to hold gives "0". A run
// of twenty nines is written as 1 followed by twenty zeros.
TEST(ScoreSettingText, WritesTheWholeNumber) {
    const std::pair<const char*, const char*> rows[] = {
        {"000000", "0"},
        {"0000009876543210", "9876543210"},
        {"00000012.9", "12"},
        {"000000-5", "0"},
        {"000000abc", "0"},
        {"0000001e400", "0"},
        {"00000099999999999999999999", "100000000000000000000"},
    };
    for (const auto& [label, written] : rows) EXPECT_EQ(ScoreSettingText(label), written) << label;
}

TEST_F(EndOfPlay, TopScoresPausesWhileTheWindowIsOpen) {
    // The probe fires every 100 ms. The window stays modal for 1000 ms, so it fires ten times, and
    // the game must be paused each time.
    std::vector<VBool> seen;
    Timer probe(clock, 100);
    probe.handler = [&] { seen.push_back(main().paused); };
    probe.setEnabled(true);
    services.modalActions.push_back([&](Control&) {
        clock.advance(1000);
        high().Command1_Click();
    });
    main().mnuTopScores_Click();
    ASSERT_EQ(seen.size(), 10u);
    for (VBool p : seen) EXPECT_EQ(p, True);
    EXPECT_EQ(main().paused, False);
    EXPECT_FALSE(high().loaded());
    EXPECT_TRUE(services.shownBeforeModal.empty());
}

TEST_F(EndOfPlay, ResetAsksFirst) {
    writeTable(TenPlaces());
    const std::string before = settingsText();

    // A No answer changes nothing and opens no window.
    services.answers.push_back({mb::AnswerNo, {}, 0});
    main().mnuResetScores_Click();
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].prompt,
              "Are you sure you want to reset the Top Ten Scores Table?");
    // The question is asked with the style value 292, which the Quit question uses too.
    EXPECT_EQ(services.dialogs[0].style, 292);
    EXPECT_EQ(services.dialogs[0].title, kCaption);
    EXPECT_EQ(settingsText(), before);
    EXPECT_TRUE(services.modals.empty());

    std::vector<VBool> pausedDuringQuestion;
    Timer probe(clock, 100);
    probe.handler = [&] { pausedDuringQuestion.push_back(main().paused); };
    probe.setEnabled(true);
    // Yes keeps the question open for 500 ms, so the probe fires five times. The game is not
    // paused during the question, only while the window is open afterwards.
    services.answers.push_back({mb::AnswerYes, {}, 500});
    Table shown;
    services.modalActions.push_back([&](Control&) {
        shown = shownTable();
        high().Command1_Click();
    });
    main().mnuResetScores_Click();
    probe.setEnabled(false);
    ASSERT_EQ(pausedDuringQuestion.size(), 5u);
    for (VBool p : pausedDuringQuestion) EXPECT_EQ(p, False);
    for (const Place& p : shown) {
        EXPECT_EQ(p.name, kDots);
        EXPECT_EQ(p.score, "000000");
    }
    for (const Place& p : storedTable()) {
        EXPECT_EQ(p.name, kDots);
        EXPECT_EQ(p.score, "0");
    }
}

// ---- Pause, Quit and the shutdown ----------------------------------------------------------

// A level whose water is running: level 1 started, its start delay over.
class RunningLevel : public EndOfPlay {
  protected:
    // Starts level 1, waits up to 60000 ms for the start delay to enable Timer2, then lets the
    // water run for 300 ms.
    void SetUp() override {
        EndOfPlay::SetUp();
        main().mnuNewGame_Click();
        ASSERT_TRUE(clock.runUntil([this] { return main().Timer2.Enabled(); }, 60000));
        clock.advance(300);
    }
    // Snapshot of the flow position, steps, fill count and score, so a test can tell whether the
    // water moved.
    struct Flow {
        std::int16_t x, y, steps, fill;
        std::int32_t score;
        bool operator==(const Flow&) const = default;
    };
    Flow flow() {
        return {main().flowX, main().flowY, main().flowSteps, main().fillCount, main().score};
    }
};

TEST_F(RunningLevel, PauseHoldsTheWaterUntilTheBoxCloses) {
    const Flow before = flow();
    // The pause box stays open for 5000 ms. No flow step happens in that time, and once the box
    // closes one Timer2 interval moves the water again.
    services.answers.push_back({mb::AnswerOK, {}, 5000});
    main().mnuPause_Click();
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].prompt, "GAME PAUSED...\r\n\r\nPress any key or OK to continue.");
    EXPECT_EQ(services.dialogs[0].style, 48);
    EXPECT_EQ(services.dialogs[0].title, kCaption);
    EXPECT_EQ(flow(), before);
    EXPECT_EQ(main().paused, False);
    EXPECT_TRUE(main().Timer2.Enabled());
    clock.advance(main().Timer2.Interval());
    EXPECT_NE(flow(), before);
}

TEST_F(RunningLevel, QuitAnsweredNoChangesNothingWhileTheWaterRuns) {
    const Flow before = flow();
    const std::string settings = settingsText();
    // The question stays open for two flow intervals, during which the water keeps running.
    services.answers.push_back({mb::AnswerNo, {}, 2 * main().Timer2.Interval()});
    main().mnuQuit_Click();
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].prompt, "Do you really want to Quit?");
    EXPECT_EQ(services.dialogs[0].style, 292);
    EXPECT_EQ(services.dialogs[0].title, kCaption);
    EXPECT_NE(flow(), before);  // the water ran behind the question
    EXPECT_TRUE(main().Visible);
    EXPECT_TRUE(main().Timer2.Enabled());
    EXPECT_EQ(settingsText(), settings);
}

TEST_F(RunningLevel, QuitAnsweredYesSavesAndEnds) {
    main().score = 40;
    main().Label1(3).Caption = "40";
    services.music.clear();
    services.answers.push_back({mb::AnswerYes, {}, 0});
    // Yes ends the program through ProgramEnded after hiding the window and stopping all five
    // timers. It then saves both switches and level 1's best of 40, and stops and closes the
    // music.
    EXPECT_THROW(main().mnuQuit_Click(), ProgramEnded);
    EXPECT_FALSE(main().Visible);
    for (Timer* t :
         {&main().Timer1, &main().Timer2, &main().Timer3, &main().Timer4, &main().Timer5})
        EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(ini("Sound On"), "True");
    EXPECT_EQ(ini("Music On"), "True");
    EXPECT_EQ(ini("Level 01"), "40");
    ASSERT_EQ(services.music.size(), 2u);
    EXPECT_EQ(services.music[0].command, MMCommand::Stop);
    EXPECT_EQ(services.music[1].command, MMCommand::Close);
}

// In these cases the key is "Level 0" followed by the level number, so level 10 gives "Level 010".
// A best is written only when the score is strictly above it, and the level 0 case writes no level
// key.
TEST_F(EndOfPlay, ShutdownSavesTheSwitchesAndABeatenBest) {
    struct Case {
        const char* what;
        int level;
        std::int32_t score;
        double best;
        bool sound, music;
        const char* levelKey;
        const char* written;  // nullptr: the key is not written
    } cases[] = {
        {"before any level", 0, 0, 0, true, true, "Level 00", nullptr},
        {"level 5, 1200 over a best of 800", 5, 1200, 800, true, false, "Level 05", "1200"},
        {"equal to the best", 5, 800, 800, false, true, "Level 05", nullptr},
        {"below the best", 10, 10, 20, false, false, "Level 010", nullptr},
        {"below a best of a fraction more", 10, 20, 20.5, false, false, "Level 010", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putSettings("");
        main().levelNumber = c.level;
        main().score = c.score;
        main().bestScore = c.best;
        main().mnuSound.Checked = c.sound;
        main().mnuMusic.Checked = c.music;
        int cancel = 0;
        // Form_Unload takes cancel by reference; it is left at 0 here.
        EXPECT_THROW(main().Form_Unload(cancel), ProgramEnded);
        EXPECT_EQ(ini("Sound On"), c.sound ? "True" : "False");
        EXPECT_EQ(ini("Music On"), c.music ? "True" : "False");
        EXPECT_EQ(ini(c.levelKey), c.written ? c.written : "");
        if (!c.written) {
            // When no best is written, no key containing "Level" appears anywhere in the file.
            EXPECT_EQ(settingsText().find("Level"), std::string::npos);
        }
    }
}

TEST_F(EndOfPlay, TerminateAsksTheQuitQuestion) {
    services.answers.push_back({mb::AnswerNo, {}, 0});
    // Terminate asks the same Quit question, and a No keeps the window visible.
    main().Form_Terminate();
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0].prompt, "Do you really want to Quit?");
    EXPECT_TRUE(main().Visible);
}

TEST_F(EndOfPlay, OnlyTheFirstUnloadRuns) {
    EXPECT_THROW(main().Unload(), ProgramEnded);
    const std::string saved = settingsText();
    main().mnuSound.Checked = false;
    main().Unload();  // a second request while the first is handled: nothing more is written
    EXPECT_EQ(settingsText(), saved);
}

TEST_F(EndOfPlay, MenuCommandsAreBound) {
    services.answers.push_back({mb::AnswerOK, {}, 0});
    // Clicking each menu item reaches the same handler as the direct calls. Only Top Scores opens
    // a modal window, the Top Ten window.
    main().mnuPause.Click();
    services.answers.push_back({mb::AnswerNo, {}, 0});
    main().mnuQuit.Click();
    services.answers.push_back({mb::AnswerNo, {}, 0});
    main().mnuResetScores.Click();
    main().mnuTopScores.Click();
    ASSERT_EQ(services.dialogs.size(), 3u);
    EXPECT_EQ(services.dialogs[0].style, 48);
    EXPECT_EQ(services.dialogs[1].prompt, "Do you really want to Quit?");
    EXPECT_EQ(services.dialogs[2].prompt,
              "Are you sure you want to reset the Top Ten Scores Table?");
    EXPECT_EQ(services.modals, std::vector<const Control*>{&high()});
}

// Has no SetUp of its own, so the settings and the device count can be set before start().
class NoSoundDevice : public GameFixture {};

TEST_F(NoSoundDevice, ShutdownWritesBothSwitchesOff) {
    putSettings("[VENDEL GAMES - Rillowen]\nSound On=True\nMusic On=True\n");
    // With no wave devices, the shutdown writes both switches off even though the file held True.
    services.waveDevices = 0;
    start();
    EXPECT_THROW(main().Unload(), ProgramEnded);
    EXPECT_EQ(ini("Sound On"), "False");
    EXPECT_EQ(ini("Music On"), "False");
}

}  // namespace
}  // namespace rw::test

// Tests of the program's start: Sub Main, the splash window, the main window's set-up and the
// status bar it paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/colours.h"
#include "game/companions.h"
#include "game/module1.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

constexpr const char* kCaption = "Vendel Games - Rillowen";

// Whether `picture` lies on `s` with its top-left at (x, y); transparent pixels of the picture
// must show `background`, and pixels off the surface are not looked at.
bool Shows(const Surface& s, int x, int y, const Surface& picture, Rgb background) {
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const Rgb got = s.Point(x + px, y + py);
            if (got == kNoPixel) continue;
            const Rgb want = picture.transparentAt(px, py) ? background : picture.Point(px, py);
            if (got != want) return false;
        }
    return true;
}

class Startup : public GameFixture {
  protected:
    // Another run of the program on the same settings folder.
    std::unique_ptr<Module1> another() { return std::make_unique<Module1>(services, clock, files); }
    void store(const std::string& key, const std::string& value,
               const std::string& section = kGameSection) {
        program().ini.WriteIni(kIniFile, section, key, value);
    }
};

// ---- Settings and switches ----------------------------------------------------------------

TEST_F(Startup, FirstRunWithoutASettingsFile) {
    frmMain& m = start();
    EXPECT_TRUE(m.mnuSound.Checked);
    EXPECT_TRUE(m.mnuMusic.Checked);
    EXPECT_TRUE(m.mnuSound.Enabled);
    EXPECT_TRUE(m.mnuMusic.Enabled);
    EXPECT_TRUE(m.mnuDiffEMH(1).Checked);
    EXPECT_FALSE(m.mnuDiffEMH(2).Checked);
    EXPECT_FALSE(m.mnuDiffEMH(3).Checked);
    EXPECT_FALSE(m.mnuOptionsWeb.Enabled);
    EXPECT_EQ(ini("Path"), services.programFolder);
    EXPECT_TRUE(services.dialogs.empty());
    EXPECT_TRUE(m.Visible);
    // Idle: no level runs until the player picks one.
    EXPECT_EQ(m.Label1(2).Caption.get(), "00");
    for (Timer* t : {&m.Timer1, &m.Timer2, &m.Timer3, &m.Timer4, &m.Timer5, &m.Timer6, &m.Timer7})
        EXPECT_FALSE(t->Enabled());
}

TEST_F(Startup, AWebBrowserPathEnablesTheWebItem) {
    store("Path", "/opt/vendel", kWebSection);
    EXPECT_TRUE(start().mnuOptionsWeb.Enabled);
}

TEST_F(Startup, StartLevelSettingPicksTheDifficulty) {
    const struct {
        const char* stored;
        int checked;  // 0: no item
    } cases[] = {{"2", 2},    {"", 1},      {"9", 0},   {"7", 0},         {"1", 1},
                 {"3", 3},    {"0", 0},     {"abc", 0}, {"2.5", 2},       {"1.5", 2},
                 {"1e19", 0}, {"-1e19", 0}, {"4e9", 0}, {"4294967298", 0}};
    for (const auto& c : cases) {
        store("Start Level", c.stored);
        auto run = another();
        run->SubMain();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(run->main.mnuDiffEMH(i).Checked.get(), i == c.checked)
                << "stored \"" << c.stored << "\", item " << i;
    }
}

TEST_F(Startup, SoundAndMusicSwitchesFollowTheirSettings) {
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"False", false}, {"0", false},  {"True", true},
                 {"-1", true},     {"abc", true}, {"", true}};
    for (const auto& c : cases) {
        store("Sound On", c.stored);
        store("Music On", c.stored);
        services.music.clear();
        auto run = another();
        run->SubMain();
        frmMain& m = run->main;
        EXPECT_EQ(m.mnuSound.Checked.get(), c.checked) << c.stored;
        EXPECT_EQ(m.mnuMusic.Checked.get(), c.checked) << c.stored;
        EXPECT_EQ(m.mnuSound.PictureIndex.get(), c.checked ? 4 : 5) << c.stored;
        EXPECT_EQ(m.mnuMusic.PictureIndex.get(), c.checked ? 6 : 7) << c.stored;
        EXPECT_EQ(services.music.empty(), !c.checked) << c.stored;
    }
}

TEST_F(Startup, TheTwoSwitchesAreIndependent) {
    store("Sound On", "False");
    frmMain& m = start();
    EXPECT_FALSE(m.mnuSound.Checked);
    EXPECT_TRUE(m.mnuMusic.Checked);
}

TEST_F(Startup, WithoutASoundDeviceBothSwitchesAreOffForTheRun) {
    for (int devices : {0, -1}) {
        services.waveDevices = devices;
        services.dialogs.clear();
        services.music.clear();
        store("Sound On", "True");
        store("Music On", "True");
        auto run = another();
        run->SubMain();
        frmMain& m = run->main;
        ASSERT_EQ(services.dialogs.size(), 1u) << devices;
        EXPECT_EQ(services.dialogs[0].kind, "MsgBox");
        EXPECT_EQ(services.dialogs[0].prompt, "No sound card detected.  Sound will be disabled.");
        EXPECT_EQ(services.dialogs[0].style, 0);
        EXPECT_EQ(services.dialogs[0].title, kCaption);
        EXPECT_FALSE(m.mnuSound.Checked);
        EXPECT_FALSE(m.mnuMusic.Checked);
        EXPECT_FALSE(m.mnuSound.Enabled);
        EXPECT_FALSE(m.mnuMusic.Enabled);
        EXPECT_EQ(m.mnuSound.PictureIndex.get(), 5);
        EXPECT_EQ(m.mnuMusic.PictureIndex.get(), 7);
        EXPECT_TRUE(services.music.empty());
        // The rest of the set-up still happens.
        EXPECT_TRUE(m.mnuDiffEMH(1).Checked);
        EXPECT_EQ(ini("Path"), services.programFolder);
    }
}

// ---- Menus --------------------------------------------------------------------------------

// What one click on a menu item did, in a program of its own.
struct MenuClick {
    std::vector<FakeServices::Dialog> dialogs;
    std::vector<int> helps;            // the help viewer's commands
    std::vector<std::string> windows;  // windows shown modally: "About", "Top Ten"
    std::vector<std::vector<std::string>> started;
    bool sound = false, music = false;
    int difficulty = 0;  // the one checked difficulty, -1 when not exactly one is checked
    std::string startLevelSetting;
    std::string level;       // the level number on the top bar
    bool levelRuns = false;  // a level has been set up and waits for its water
    bool bonus = false;
    bool ended = false;  // the program ended
};

// Where a menu item is: its menu on the bar, then its place in each menu down to it.
using MenuPath = std::vector<std::size_t>;

MenuItem& ItemAt(frmMain& m, const MenuPath& path) {
    MenuItem* item = m.menuBar.at(path[0]);
    for (std::size_t i = 1; i < path.size(); ++i) item = item->items.at(path[i]);
    return *item;
}

// Every item under `menu` that runs a command: not a separator, not a submenu.
void CommandsUnder(const MenuItem& menu, MenuPath path, std::vector<MenuPath>& found) {
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = *menu.items[i];
        path.push_back(i);
        if (!item.items.empty()) {
            CommandsUnder(item, path, found);
        } else if (!item.isSeparator()) {
            found.push_back(path);
        }
        path.pop_back();
    }
}

// Clicks the item at `path` through the model, in a program started afresh on empty settings
// with a volume control installed. With `bonusChosen` the Start Level menu has Bonus Practice
// chosen instead of level 1.
MenuClick ClickMenuItem(const MenuPath& path, bool bonusChosen) {
    MemoryFiles files;
    VirtualClock clock;
    FakeServices services(&clock);
    services.installedPrograms = {"pavucontrol"};
    Module1 program(services, clock, files);
    program.SubMain();
    program.splash.Form_Click();
    frmMain& m = program.main;
    if (bonusChosen) {
        m.mnuLevelChoice(1).Checked = false;
        m.mnuLevelChoice(40).Checked = true;
    }
    services.dialogs.clear();
    services.modals.clear();
    MenuClick seen;
    MenuItem& item = ItemAt(m, path);
    try {
        if (item.Click) item.Click();
    } catch (const ProgramEnded&) {
        seen.ended = true;
    }
    seen.dialogs = services.dialogs;
    for (const auto& help : services.helps) seen.helps.push_back(help.command);
    for (const Control* shown : services.modals)
        seen.windows.push_back(shown == &m.aboutBox()   ? "About"
                               : shown == &program.high ? "Top Ten"
                                                        : "another");
    seen.started = services.started;
    seen.sound = m.mnuSound.Checked;
    seen.music = m.mnuMusic.Checked;
    int checked = 0;
    for (int i = 1; i <= 3; ++i)
        if (m.mnuDiffEMH(i).Checked) seen.difficulty = ++checked == 1 ? i : -1;
    seen.startLevelSetting = program.ini.ReadIni(kIniFile, kGameSection, "Start Level");
    seen.level = m.Label1(2).Caption;
    seen.levelRuns = m.Command1.Enabled;
    seen.bonus = m.slideMode != False;
    return seen;
}

// Every command on the menu bar reaches its own handler: each item is clicked through the model
// and known by what its handler does, with level 1 chosen and again with Bonus Practice chosen
// (New Game starts whichever is chosen). Each item carries the key the help pages give it.
TEST_F(Startup, EveryMenuCommandRunsItsOwnHandler) {
    using Effect = std::function<bool(const MenuClick&, const MenuClick&)>;
    auto both = [](std::function<bool(const MenuClick&)> test) -> Effect {
        return [test](const MenuClick& a, const MenuClick& b) { return test(a) && test(b); };
    };
    auto oneBox = [](const MenuClick& c, const std::string& begins) {
        return c.dialogs.size() == 1 && c.dialogs[0].kind == "MsgBox" &&
               c.dialogs[0].prompt.rfind(begins, 0) == 0;
    };
    auto boxTitled = [](const MenuClick& c, const std::string& title) {
        return c.dialogs.size() == 1 && c.dialogs[0].kind == "MsgBox" &&
               c.dialogs[0].title == title;
    };
    auto starts = [](const MenuClick& c, const std::string& level, bool bonus) {
        return c.dialogs.empty() && c.levelRuns && c.level == level && c.bonus == bonus;
    };
    auto opensHelp = [&](int command) {
        return both([command](const MenuClick& c) { return c.helps == std::vector<int>{command}; });
    };
    auto setsDifficulty = [&](int index) {
        return both([index](const MenuClick& c) {
            return c.difficulty == index && c.startLevelSetting == std::to_string(index);
        });
    };
    const std::vector<std::string> topTen{"Top Ten"};
    struct Row {
        std::string caption;
        std::string key;
        Effect did;
    };
    std::vector<Row> rows = {
        {"&New Game", "F2",
         [&](const MenuClick& a, const MenuClick& b) {
             return starts(a, "01", false) && starts(b, "00", true);
         }},
        {"&Pause", "F3", both([&](const MenuClick& c) { return oneBox(c, "GAME PAUSED"); })},
        {"&Top Scores", "F4",
         both([&](const MenuClick& c) { return c.dialogs.empty() && c.windows == topTen; })},
        {"&Reset Top Scores", "", both([&](const MenuClick& c) {
             return oneBox(c, "Are you sure you want to reset") && c.windows == topTen;
         })},
        {"&Quit", "", both([&](const MenuClick& c) {
             return oneBox(c, "Do you really want to Quit?") && c.ended;
         })},
        {"&Sound", "F5", both([](const MenuClick& c) { return !c.sound && c.music; })},
        {"&Music", "F6", both([](const MenuClick& c) { return c.sound && !c.music; })},
        {"&Volume Control", "F7", both([](const MenuClick& c) {
             return c.started == std::vector<std::vector<std::string>>{{"/usr/bin/pavucontrol"}};
         })},
        {"&Easy", "", setsDifficulty(1)},
        {"&Medium", "", setsDifficulty(2)},
        {"&Hard", "", setsDifficulty(3)},
        {"&Vendel Games Web", "F8",
         both([&](const MenuClick& c) { return boxTitled(c, kWebBrowserTitle); })},
        {"Giving Level 1", "", both([&](const MenuClick& c) { return starts(c, "01", false); })},
        {"Bonus Practice", "", both([&](const MenuClick& c) { return starts(c, "00", true); })},
        {"Sing Along...", "F9",
         both([&](const MenuClick& c) { return boxTitled(c, "Sing Along with ''Rillowen''"); })},
        // F1, which the help gives the contents, is the desktop's own key beside the menus.
        {"&Contents", "", opensHelp(kHelpContents)},
        {"&Search For Help On...", "", opensHelp(kHelpPartialKey)},
        {"&How to Use Help...", "", opensHelp(kHelpOnHelp)},
        {"&About Rillowen...", "F12", both([](const MenuClick& c) {
             return c.dialogs.empty() && c.windows.size() == 1 && c.windows[0] == "About";
         })},
    };
    // Every later Giving Level asks for its own password before anything starts.
    for (int level : {5, 9, 13, 17, 20, 23, 26, 29, 32, 35, 38}) {
        const std::string asked = "Enter Level " + std::to_string(level) + "'s Password";
        rows.push_back(
            {"Giving Level " + std::to_string(level), "", both([asked](const MenuClick& c) {
                 return c.dialogs.size() == 1 && c.dialogs[0].kind == "InputBox" &&
                        c.dialogs[0].prompt.find(asked) != std::string::npos && !c.levelRuns;
             })});
    }

    frmMain& m = main();
    std::vector<MenuPath> commands;
    for (std::size_t i = 0; i < m.menuBar.size(); ++i) CommandsUnder(*m.menuBar[i], {i}, commands);
    std::vector<int> reached(rows.size(), 0);
    for (const MenuPath& path : commands) {
        const MenuItem& item = ItemAt(m, path);
        const MenuClick levelOneChosen = ClickMenuItem(path, false);
        const MenuClick bonusChosen = ClickMenuItem(path, true);
        std::vector<std::string> did;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].did(levelOneChosen, bonusChosen)) continue;
            did.push_back(rows[r].caption);
            ++reached[r];
        }
        EXPECT_EQ(did, std::vector<std::string>{item.Caption.get()})
            << "what a click on \"" << item.Caption.get() << "\" did";
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.caption == item.Caption.get();
        });
        if (row != rows.end()) {
            EXPECT_EQ(item.Shortcut, row->key) << row->caption;
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(reached[r], 1) << "items that do what \"" << rows[r].caption << "\" does";
}

// ---- Layout and the first picture -----------------------------------------------------------

TEST_F(Startup, LayoutOfTheWindow) {
    frmMain& m = start();
    EXPECT_EQ(m.Picture2(0).Height(), 22);
    EXPECT_EQ(m.Picture2(2).Height(), 22);
    EXPECT_EQ(m.Picture2(1).Width(), 50);
    EXPECT_EQ(m.Picture2(1).Height(), 50);
    EXPECT_EQ(m.Picture2(1).Top.get(), 33);  // 1.5 x 22
    EXPECT_EQ(m.Picture2(3).Width(), 50);
    EXPECT_EQ(m.Picture2(3).Height(), 250);
    EXPECT_EQ(m.Picture2(3).Top.get(), 33 + 50 + 16);

    const int queueLeft = m.Picture2(3).Left;
    EXPECT_EQ(m.Command1.Height.get(), 25);
    EXPECT_EQ(m.Command1.Width.get(), 50 + 8);
    EXPECT_EQ(m.Command1.Left.get(), queueLeft - 4);
    EXPECT_EQ(m.Command1.Top.get(), 99 + 250 + 16);

    // The number labels at fixed fractions of the 587-pixel top bar.
    ASSERT_EQ(m.Picture2(0).Width(), 587);
    EXPECT_EQ(m.Label1(2).Left.get(), 140);  // 0.24 x 587 = 140.88
    EXPECT_EQ(m.Label1(3).Left.get(), 299);  // 0.51 x 587 = 299.37
    EXPECT_EQ(m.Label1(5).Left.get(), 493);  // 0.84 x 587 = 493.08
    // Each caption ends 2 pixels left of its number.
    const std::pair<int, int> pairs[] = {{0, 2}, {1, 3}, {4, 5}};
    for (auto [caption, number] : pairs)
        EXPECT_EQ(m.Label1(caption).Left + m.Label1(caption).Width(), m.Label1(number).Left - 2)
            << caption;
    // With the test's text widths (7 pixels a character at 10 points) that is:
    EXPECT_EQ(m.Label1(4).Left.get(), 493 - 77 - 2);  // "High Score:"
    EXPECT_EQ(m.Label1(1).Left.get(), 299 - 91 - 2);  // "Giving Score:"
    EXPECT_EQ(m.Label1(0).Left.get(), 140 - 42 - 2);  // "Level:"
    EXPECT_EQ(m.Label1(0).Caption.get(), "Level:");
    EXPECT_EQ(m.Label1(0).FontStyle.get().sizePt10, 100);
    EXPECT_TRUE(m.Label1(0).FontStyle.get().bold);
    EXPECT_FALSE(m.Label1(0).AutoSize);
}

TEST_F(Startup, QueueHoldsTheFirstFivePiecesAndTheBoardIsGrass) {
    frmMain& m = start();
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(Shows(m.Picture2(3).surface, 0, 50 * (n - 1), m.Image3(n).Picture, 0))
            << "slot " << n;
    int grass = 0;
    for (int y = 30; y <= 330; y += 50)
        for (int x = 75; x <= 525; x += 50) grass += Shows(m.surface, x, y, m.Image3(0).Picture, 0);
    EXPECT_EQ(grass, 70);
    // The board's rim surrounds the grass: navy just outside its corners.
    EXPECT_EQ(m.surface.Point(72, 380), kNavy);
    EXPECT_EQ(m.surface.Point(578, 30), kNavy);
}

TEST_F(Startup, OpeningMusicOnlyWithMusicOn) {
    start();
    const std::string file = services.appPath + "/Rillowen.mid";
    const std::vector<FakeServices::MusicCommand> expected = {{MMCommand::Open, file, -1},
                                                              {MMCommand::Play, file, -1}};
    EXPECT_EQ(services.music, expected);

    store("Music On", "False");
    services.music.clear();
    another()->SubMain();
    EXPECT_TRUE(services.music.empty());
}

// ---- Welcome text and the status bar --------------------------------------------------------

TEST_F(Startup, WelcomeTextEndsJustBeyondTheStatusBarLessFivePixels) {
    frmMain& m = start();
    const std::string welcome = "  Welcome to Rillowen v1.0";
    const std::string& text = m.statusText;
    ASSERT_EQ(text.rfind(welcome, 0), 0u) << text;
    const Font font = m.Picture2(2).FontStyle;
    const int limit = m.Picture2(2).Width() - 5;
    // The blanks after the welcome are the n of the rule: with one blank fewer the text fit.
    std::size_t blanks = 0;
    while (welcome.size() + blanks < text.size() && text[welcome.size() + blanks] == ' ') ++blanks;
    ASSERT_GT(blanks, 0u);
    ASSERT_LT(welcome.size() + blanks, text.size());  // a notice follows the blanks
    std::string shorter = text;
    shorter.erase(welcome.size(), 1);
    EXPECT_GT(services.textWidth(text, font), limit);
    EXPECT_LE(services.textWidth(shorter, font), limit);
    ASSERT_FALSE(services.printed.empty());
    EXPECT_EQ(services.printed.back(), text);
}

class StatusBar : public GameFixture {
  protected:
    void SetUp() override { start(); }
    const Surface& bar() { return main().Picture2(2).surface; }
    Rgb background() { return main().Picture2(2).BackColor; }
    const Surface& icon() { return main().Image3(300).Picture; }
    // The pixels of the bar that are not its background.
    int marked() {
        int n = 0;
        for (int y = 0; y < bar().height(); ++y)
            for (int x = 0; x < bar().width(); ++x) n += bar().Point(x, y) != background();
        return n;
    }
    // Whether the bar outside the given x range is background everywhere.
    bool plainOutside(int left, int right) {
        for (int y = 0; y < bar().height(); ++y)
            for (int x = 0; x < bar().width(); ++x)
                if ((x < left || x >= right) && bar().Point(x, y) != background()) return false;
        return true;
    }
};

TEST_F(StatusBar, NoIconsForZeroOrLessCellsToGo) {
    for (int cells : {0, -3}) {
        main().cellsToGo = 5;
        main().ShowStatus();
        ASSERT_GT(marked(), 0);
        main().cellsToGo = static_cast<std::int16_t>(cells);
        main().statusText = "  Water has spilled.";
        main().ShowStatus();
        EXPECT_EQ(marked(), 0) << cells;
        EXPECT_EQ(services.printed.back(), "  Water has spilled.");
    }
}

TEST_F(StatusBar, IconsStandRightAlignedEndingAt567) {
    ASSERT_EQ(icon().width(), 14);
    ASSERT_EQ(icon().height(), 14);
    main().cellsToGo = 1;
    main().ShowStatus();
    EXPECT_TRUE(Shows(bar(), 567, 2, icon(), background()));
    EXPECT_TRUE(plainOutside(567, 581));

    main().cellsToGo = 41;
    main().ShowStatus();
    for (int k = 1; k <= 41; ++k)
        EXPECT_TRUE(Shows(bar(), 581 - 14 * k, 2, icon(), background())) << k;
    EXPECT_TRUE(plainOutside(7, 581));
}

TEST_F(StatusBar, TheFortySecondIconStartsLeftOfTheEdge) {
    main().cellsToGo = 42;
    main().ShowStatus();
    // Icon 42 starts at x = -7: its right half shows in columns 0 to 6.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 7; ++x) {
            const Rgb want = icon().transparentAt(x + 7, y) ? background() : icon().Point(x + 7, y);
            EXPECT_EQ(bar().Point(x, 2 + y), want) << x << "," << y;
        }
    EXPECT_TRUE(Shows(bar(), 7, 2, icon(), background()));
}

// ---- Splash window --------------------------------------------------------------------------

TEST_F(Startup, SplashIsCentredWithItsBannerLabelsPlaced) {
    program().SubMain();
    frmSplash& s = program().splash;
    EXPECT_TRUE(s.Visible);
    EXPECT_FALSE(main().Visible);
    EXPECT_GE(services.doEvents, 1);
    EXPECT_EQ(s.Width.get(), 407);
    EXPECT_EQ(s.Height.get(), 307);
    // Centred on the 1024 x 768 screen, to the half pixel.
    EXPECT_LE(std::abs(2 * s.Left - (1024 - 407)), 1);
    EXPECT_LE(std::abs(2 * s.Top - (768 - 307)), 1);

    EXPECT_EQ(s.Label1(0).Caption.get(), "GAME  OVER");
    EXPECT_EQ(s.Label1(1).Caption.get(), "GAME  OVER");
    EXPECT_EQ(s.Label1(0).Left + s.Label1(0).Width() / 2, 200);  // centred on x = 200
    EXPECT_EQ(s.Label1(0).Left.get(), 200 - 126 / 2);            // 10 characters at 18 points
    EXPECT_EQ(s.Label1(0).Top.get(), 250);
    EXPECT_EQ(s.Label1(1).Left.get(), s.Label1(0).Left - 2);
    EXPECT_EQ(s.Label1(1).Top.get(), 248);
    EXPECT_FALSE(s.Label1(0).Visible);
    EXPECT_FALSE(s.Label1(1).Visible);
    EXPECT_EQ(s.Label1(0).ForeColor.get(), RGB(255, 255, 0));
    EXPECT_EQ(s.Label1(1).ForeColor.get(), RGB(255, 0, 0));
}

TEST_F(Startup, SplashGoesAtAClickAKeyOrAfterSevenSeconds) {
    enum class Way { Click, Key, Timer };
    for (Way way : {Way::Click, Way::Key, Way::Timer}) {
        auto run = another();
        run->SubMain();
        frmSplash& s = run->splash;
        ASSERT_TRUE(s.Visible);
        ASSERT_TRUE(s.Timer1.Enabled());
        switch (way) {
            case Way::Click:
                s.Form_Click();
                break;
            case Way::Key:
                s.Form_KeyPress('q');
                break;
            case Way::Timer:
                clock.advance(6999);
                EXPECT_TRUE(s.Visible);
                EXPECT_FALSE(run->main.Visible);
                clock.advance(1);
                break;
        }
        const int w = static_cast<int>(way);
        EXPECT_FALSE(s.Visible) << w;
        EXPECT_TRUE(run->main.Visible) << w;
        EXPECT_FALSE(s.Timer1.Enabled()) << w;
        EXPECT_TRUE(s.Label1(0).Visible) << w;
        EXPECT_TRUE(s.Label1(1).Visible) << w;
    }
}

// The splash may be told to go (its timer, a click or key taken in Sub Main's pending-event
// pass) before the main window has finished its set-up, for instance while the set-up waits on
// the no-sound-device box. The splash then stays in view, in front of nothing but that box,
// and goes as soon as the set-up has ended: the main window never shows half built.
TEST_F(Startup, SplashWaitsForTheSetUpToEnd) {
    const struct {
        const char* name;
        int devices;
        std::int64_t boxOpenMs;  // how long the player leaves the no-sound box unanswered
        bool clickInPass;        // a click waits in Sub Main's pending-event pass
        bool gone;               // the splash has gone once Sub Main returns
    } cases[] = {
        {"box answered after 10 s", 0, 10000, false, true},
        {"box answered after exactly 7 s", 0, 7000, false, true},
        {"box answered within 7 s", 0, 3000, false, false},
        {"click before the set-up", 1, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.waveDevices = c.devices;
        services.answers.clear();
        services.doEventsActions.clear();
        if (c.devices <= 0) services.answers.push_back({mb::AnswerOK, {}, c.boxOpenMs});
        auto run = another();
        frmMain& m = run->main;
        frmSplash& s = run->splash;
        if (c.clickInPass) services.doEventsActions.push_back([&] { s.Form_Click(); });
        bool mainShownEarly = false, splashShown = false, splashGoneEarly = false;
        const Subscription mainWatch =
            m.watch([&] { mainShownEarly = mainShownEarly || (m.Visible && !m.Loaded()); });
        const Subscription splashWatch = s.watch([&] {
            if (s.Visible) splashShown = true;
            splashGoneEarly = splashGoneEarly || (splashShown && !s.Visible && !m.Loaded());
        });
        const std::int64_t started = clock.now();
        run->SubMain();
        EXPECT_TRUE(splashShown);
        EXPECT_FALSE(mainShownEarly);
        EXPECT_FALSE(splashGoneEarly);
        EXPECT_TRUE(m.Loaded());
        EXPECT_EQ(s.Visible.get(), !c.gone);
        EXPECT_EQ(m.Visible.get(), c.gone);
        if (!c.gone) {
            // The splash keeps its own seven seconds.
            clock.advance(7000 - (clock.now() - started) - 1);
            EXPECT_TRUE(s.Visible);
            clock.advance(1);
        }
        EXPECT_FALSE(s.Visible);
        EXPECT_TRUE(m.Visible);
        EXPECT_FALSE(s.Timer1.Enabled());
        EXPECT_TRUE(s.Label1(0).Visible);
        // Nothing waits to dismiss it twice: shown again later (the game-over banner), the
        // splash stays until it is clicked.
        s.Visible = true;
        s.MainWindowLoaded();
        EXPECT_TRUE(s.Visible);
    }
}

// No level runs after start-up: the speed button is disabled, and a press anywhere on the
// board, with either button that can lay pieces, changes nothing, however long it lasts.
TEST_F(Startup, TheIdleWindowTakesNoMoveAndNoSpeedPress) {
    frmMain& m = start();
    EXPECT_FALSE(m.Command1.Enabled);
    const Surface board = m.surface, queue = m.Picture2(3).surface;
    for (int button : {1, 4})
        for (double x : {75.0, 300.0, 574.0})
            for (double y : {30.0, 205.0, 379.0}) m.Form_MouseDown(button, 0, x, y);
    clock.advance(60000);
    EXPECT_TRUE(m.surface == board);
    EXPECT_TRUE(m.Picture2(3).surface == queue);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(m.score, 0);
    EXPECT_EQ(m.Label1(3).Caption.get(), "000000");
    for (Timer* t : {&m.Timer1, &m.Timer2, &m.Timer3, &m.Timer4, &m.Timer5, &m.Timer6, &m.Timer7})
        EXPECT_FALSE(t->Enabled());
    // The first level opens the board and the button.
    m.mnuNewGame_Click();
    EXPECT_TRUE(m.Command1.Enabled);
    m.Form_MouseDown(1, 0, 300, 205);
    EXPECT_TRUE(m.Timer1.Enabled()) << "a piece was laid";
}

TEST_F(Startup, ASecondCopyHandsOverToTheFirstAndEnds) {
    services.prevInstance = true;
    EXPECT_THROW(program().SubMain(), ProgramEnded);
    EXPECT_EQ(main().Caption.get(), "... duplicate instance.");
    EXPECT_TRUE(services.activated);
    EXPECT_FALSE(main().Visible);
    EXPECT_FALSE(program().splash.Visible);
    // The main window's set-up never ran.
    EXPECT_EQ(ini("Path"), "");
    EXPECT_TRUE(services.music.empty());
    EXPECT_TRUE(services.dialogs.empty());
}

}  // namespace
}  // namespace rw::test

// The Help menu, the web launcher, the About box and System Info; and the help pages themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "art/colours.h"
#include "game/companions.h"
#include "levels/levels.h"
#include "media/help_index.h"
#include "media/help_pictures.h"
#include "support/board_cells.h"
#include "support/game_fixture.h"
#include "toolkit/basic.h"

namespace rw::test {
namespace {

constexpr const char* kCaption = "Vendel Games - Rillowen";

class HelpAndAbout : public GameFixture {
  protected:
    void setWebPath(const std::string& webFolder) {
        // Writes the "Path" key of the web section into the program's ini. Tests that call this
        // before start() see its effect at start-up. Tests that call it in a running game need the
        // commands to read the key when they are clicked.
        program().ini.WriteIni(kIniFile, kWebSection, "Path", webFolder);
    }
    // Opens the About box and runs `inside` while it is on the screen; then clicks OK.
    void withAbout(const std::function<void(frmAbout&)>& inside) {
        // The action is queued before the menu click so that it is already waiting when the About
        // box is shown modally. The cast relies on the modal form being the About box.
        services.modalActions.push_back([inside](Control& form) {
            auto& about = static_cast<frmAbout&>(form);
            inside(about);
            // OK is clicked only if the box is still visible. A body that dismissed the box
            // itself, such as the texts test clicking OK, does not get a second dismissal.
            if (about.Visible) about.cmdOK_Click();
        });
        main().mnuAbout_Click();
    }
    // Returns null when no dialog was recorded, so callers assert non-null before reading from it.
    const FakeServices::Dialog* lastDialog() const {
        return services.dialogs.empty() ? nullptr : &services.dialogs.back();
    }
};

// ---- Help commands ----------------------------------------------------------------------

TEST_F(HelpAndAbout, EachHelpCommandOpensTheViewerWithItsCommandAndAnEmptyKeyUnpaused) {
    // Each row pairs a label with a member-function pointer and the help command expected. The
    // label is streamed into failures to tell the rows apart.
    const struct {
        const char* name;
        void (frmMain::*click)();
        int command;
    } rows[] = {
        {"Contents", &frmMain::mnuHelpContents_Click, kHelpContents},
        {"Search For Help On", &frmMain::mnuHelpSearch_Click, kHelpPartialKey},
        {"How to Use Help", &frmMain::mnuHelpHow_Click, kHelpOnHelp},
    };
    frmMain& game = start();
    for (const auto& row : rows) {
        // The requests are cleared per row, so each click must add exactly one request of its own.
        services.helps.clear();
        VBool pausedWhileOpen = False;
        // The hook runs while the viewer is open and records the pause state at that moment. The
        // test then needs False both then and afterwards, so opening help never pauses play.
        services.whileHelpOpen = [&] { pausedWhileOpen = game.paused; };
        (game.*row.click)();
        ASSERT_EQ(services.helps.size(), 1u) << row.name;
        // The expected request is the fixture's help file, the row's command and an empty key,
        // compared as a whole.
        EXPECT_EQ(services.helps[0],
                  (FakeServices::HelpRequest{services.helpFile, row.command, ""}))
            << row.name;
        EXPECT_EQ(pausedWhileOpen, False) << row.name;
        EXPECT_EQ(game.paused, False) << row.name;
    }
    // None of the three commands may raise a message box when a help file exists.
    EXPECT_TRUE(services.dialogs.empty());
}

// The test goes through the menu item's Click rather than the handler, so it also proves the item
// is wired to the Search handler.
TEST_F(HelpAndAbout, MenuItemsRunTheHelpCommands) {
    frmMain& game = start();
    game.mnuHelpSearch.Click();
    ASSERT_EQ(services.helps.size(), 1u);
    EXPECT_EQ(services.helps[0].command, kHelpPartialKey);
    EXPECT_EQ(services.helps[0].key, "");
}

TEST_F(HelpAndAbout, WithoutAHelpFileEveryHelpCommandSaysSo) {
    // With no help file, every command must fall back to an information box instead of calling the
    // viewer.
    services.helpFile.clear();
    frmMain& game = start();
    for (auto click : {&frmMain::mnuHelpContents_Click, &frmMain::mnuHelpSearch_Click,
                       &frmMain::mnuHelpHow_Click}) {
        // The dialogs are cleared per command, so each command must raise exactly one.
        services.dialogs.clear();
        (game.*click)();
        ASSERT_EQ(services.dialogs.size(), 1u);
        // The same prompt is expected for all three commands, not just for Contents.
        EXPECT_EQ(services.dialogs[0].prompt,
                  "Unable to display Help Contents. there is no Help associated with this "
                  "project.");
        EXPECT_EQ(services.dialogs[0].style, mb::Information);
        EXPECT_EQ(services.dialogs[0].title, kCaption);
        EXPECT_EQ(game.paused, False);
    }
    // No request may reach the viewer when there is no file to open.
    EXPECT_TRUE(services.helps.empty());
}

TEST_F(HelpAndAbout, AFailedHelpRequestShowsItsDescription) {
    // A failing help call makes the fake report this text. The game must show it verbatim in an OK
    // box and stay unpaused.
    services.helpError = "The help viewer is not available.";
    frmMain& game = start();
    game.mnuHelpContents_Click();
    ASSERT_NE(lastDialog(), nullptr);
    EXPECT_EQ(lastDialog()->prompt, "The help viewer is not available.");
    EXPECT_EQ(lastDialog()->style, mb::OK);
    EXPECT_EQ(game.paused, False);
}

// The viewer is a program of its own beside the game: while it is open the water runs on, the
// board takes a move, and the Pause command still pauses.
TEST_F(HelpAndAbout, PlayGoesOnWhileTheHelpIsOpen) {
    frmMain& game = start();
    // Choosing level 1 starts a game, so there is water to watch.
    game.mnuLevelChoice_Click(1);
    // Advancing just past Timer3's interval starts the flow; the 10 ms is only a margin.
    clock.advance(game.Timer3.Interval() + 10);  // the water is running now
    ASSERT_TRUE(game.Timer2.Enabled());
    // The flow front is recorded before help opens, so later movement proves the timers ran while
    // it was open.
    const std::pair<int, int> front(game.flowX, game.flowY);
    game.mnuHelpContents_Click();
    ASSERT_EQ(services.helps.size(), 1u);

    // A move on the last grass cell of the board: the queue's first piece goes there.
    const std::optional<test::CellCentre> cell = test::LastGrassCell(game.surface);
    ASSERT_TRUE(cell);
    // This counts the grass pixels still showing in that cell. A placed piece should cover most of
    // them.
    const int grassBefore = test::GrassLeftIn(game.surface, *cell);
    game.Form_MouseDown(1, 0, cell->x, cell->y);
    // One second lets both the piece placement show and the water advance.
    clock.advance(1000);
    // Less than half the grass left means a piece now covers the cell. For example, 200 grass
    // pixels before must drop below 100.
    EXPECT_LT(test::GrassLeftIn(game.surface, *cell), grassBefore / 2);
    EXPECT_NE((std::pair<int, int>(game.flowX, game.flowY)), front);
}

// ---- Web launcher -----------------------------------------------------------------------

TEST_F(HelpAndAbout, WebMenuItemIsDisabledAtStartUpOnlyWithoutAPath) {
    // The fixture writes no web path, so the item starts disabled.
    EXPECT_FALSE(start().mnuOptionsWeb.Enabled);
}

TEST_F(HelpAndAbout, WebMenuItemIsEnabledAtStartUpWithAPath) {
    setWebPath("/opt/vendel");
    EXPECT_TRUE(start().mnuOptionsWeb.Enabled);
}

// The rows show the folder and program name are joined as text. A trailing slash is not doubled,
// and spaces and shell characters pass through unchanged. Root gives "/vendelgames". Empty,
// relative and drive-letter folders give an empty result, meaning nothing to start.
TEST(WebBrowserProgram, JoinsTheRecordedFolderAndTheProgramLiterally) {
    const struct {
        const char* folder;
        const char* program;
    } rows[] = {
        {"/opt/vendel", "/opt/vendel/vendelgames"},
        {"/opt/vendel/", "/opt/vendel/vendelgames"},
        {"/opt/Vendel Games/Web Browser", "/opt/Vendel Games/Web Browser/vendelgames"},
        {"/tmp/it's \"quoted\"; rm -rf ~ $(id) `id` | x & y > z",
         "/tmp/it's \"quoted\"; rm -rf ~ $(id) `id` | x & y > z/vendelgames"},
        {"/", "/vendelgames"},
        {"", ""},
        {"vendel", ""},
        {"./vendel", ""},
        {"C:\\VENDEL", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WebBrowserProgram(row.folder), row.program) << row.folder;
}

// The Options command and the About box's address do the same thing for every recorded folder.
TEST_F(HelpAndAbout, AboutLinkAndOptionsCommandBehaveIdentically) {
    const struct {
        const char* folder;
        bool startFails;
        // Each row rewrites the path in the same running game. So both commands must read the
        // setting when clicked, not at start-up.
        const char* started;  // empty: nothing may be started
    } rows[] = {
        {"/opt/Vendel Games", false, "/opt/Vendel Games/vendelgames"},
        {"/tmp/a'b\"c; $(touch x) `y` |&", false, "/tmp/a'b\"c; $(touch x) `y` |&/vendelgames"},
        {"/opt/gone", true, "/opt/gone/vendelgames"},
        {"relative/folder", false, ""},
    };
    frmMain& game = start();
    for (const auto& row : rows) {
        setWebPath(row.folder);
        // This makes the fake's attempt to start a program fail, so the failure path can be
        // compared too.
        services.startFails = row.startFails;

        services.started.clear();
        services.dialogs.clear();
        game.mnuOptionsWeb_Click();
        // The menu's results are copied before clearing, then compared with what the About link
        // does under the same setting.
        const auto menuStarted = services.started;
        const auto menuDialogs = services.dialogs;

        services.started.clear();
        services.dialogs.clear();
        withAbout([](frmAbout& about) {
            // The link is enabled for every row, including the relative folder. So its enabling
            // does not depend on a program being formable.
            EXPECT_TRUE(about.Label1.Enabled);
            about.Label1.Click();
        });

        if (*row.started) {
            ASSERT_EQ(menuStarted.size(), 1u) << row.folder;
            // Exactly one start is expected, whose argument vector holds the whole program path as
            // a single element, not split on spaces or shell characters.
            EXPECT_EQ(menuStarted[0], std::vector<std::string>{row.started}) << row.folder;
        } else {
            EXPECT_TRUE(menuStarted.empty()) << row.folder;
        }
        // A warning is expected either when the start fails or when no program could be formed, as
        // with the relative folder.
        const bool fails = row.startFails || !*row.started;
        ASSERT_EQ(menuDialogs.size(), fails ? 1u : 0u) << row.folder;
        if (fails) {
            EXPECT_EQ(menuDialogs[0].prompt,
                      "Vendel Games Web Browser has been moved or deleted !!\r\n\r\nRun from "
                      "Start Menu Icon or reinstall Vendel Games Web\r\nBrowser to reinitiate.");
            EXPECT_EQ(menuDialogs[0].style, mb::Critical);
            EXPECT_EQ(menuDialogs[0].title, "Vendel Games Web Browser");
        }
        // The link must start exactly what the menu started and raise the same dialogs in the same
        // order.
        EXPECT_EQ(services.started, menuStarted) << row.folder;
        ASSERT_EQ(services.dialogs.size(), menuDialogs.size()) << row.folder;
        for (std::size_t i = 0; i < menuDialogs.size(); ++i) {
            EXPECT_EQ(services.dialogs[i].prompt, menuDialogs[i].prompt);
            EXPECT_EQ(services.dialogs[i].style, menuDialogs[i].style);
            EXPECT_EQ(services.dialogs[i].title, menuDialogs[i].title);
        }
    }
}

TEST_F(HelpAndAbout, WithAnEmptyOrMissingPathTheOptionsCommandWarnsAndTheLinkIsInert) {
    // The first pass has no key at all; the second writes the key as empty. Both must behave
    // alike.
    for (const bool written : {false, true}) {
        if (written) setWebPath("");
        // start() runs on each pass, so the second pass begins with the empty value already
        // written.
        frmMain& game = start();
        services.started.clear();
        services.dialogs.clear();
        game.mnuOptionsWeb_Click();
        EXPECT_TRUE(services.started.empty());
        ASSERT_EQ(services.dialogs.size(), 1u);
        EXPECT_EQ(services.dialogs[0].title, "Vendel Games Web Browser");

        services.dialogs.clear();
        withAbout([](frmAbout& about) {
            EXPECT_FALSE(about.Label1.Enabled);
            about.Label1.Click();
            // The handler is also called directly, so the handler itself must refuse an empty
            // path, not only the disabled control.
            about.Label1_Click();
        });
        EXPECT_TRUE(services.started.empty());
        EXPECT_TRUE(services.dialogs.empty());
    }
}

// ---- About box --------------------------------------------------------------------------

TEST_F(HelpAndAbout, AboutBoxShowsItsTextsAndPausesPlayUntilOK) {
    frmMain& game = start();
    VBool pausedInside = False;
    withAbout([&](frmAbout& about) {
        pausedInside = game.paused;
        EXPECT_TRUE(about.Visible);
        EXPECT_EQ(about.Caption.get(), "About Vendel Games - Rillowen");
        EXPECT_EQ(about.lblTitle.Caption.get(), "Vendel Games - Rillowen\r\nVersion 1.0");
        // Release date, credits, rights, an empty line, the web-site sentence.
        std::vector<std::string> lines;
        const std::string text = about.lblDescription.Caption;
        // This splits the text on CRLF. On the last piece find returns npos, and substr takes the
        // rest. For example, "a\r\nb" gives "a", then at 3 the piece "b", then the loop breaks.
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), 5u) << text;
        EXPECT_EQ(lines[0], "Release Date:  Sept. 1 1998");
        // The credits and rights lines are only required to be non-empty.
        EXPECT_FALSE(lines[1].empty());
        EXPECT_FALSE(lines[2].empty());
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4],
                  "Visit our Web site for continuous Updates, Free Software, On-Line Games and "
                  "more:");
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // no bare line feeds
        EXPECT_FALSE(about.lblDisclaimer.Caption.get().empty());
        EXPECT_EQ(about.Label1.Caption.get(), kMakerWebAddress);
        EXPECT_EQ(about.Label1.ForeColor.get(), RGB(0, 0, 255));
        EXPECT_EQ(about.cmdOK.Caption.get(), "OK");
        EXPECT_EQ(about.cmdSysInfo.Caption.get(), "&System Info...");
        EXPECT_EQ(about.MousePointer.get(), 2);
        // Clicking OK here hides the box, so withAbout's own OK click is skipped.
        about.cmdOK.Click();
        EXPECT_FALSE(about.Visible);
    });
    // Play was paused while the box was open and resumed after. The box was unloaded and shown
    // modally exactly once.
    EXPECT_EQ(pausedInside, True);
    EXPECT_EQ(game.paused, False);
    EXPECT_FALSE(game.aboutBox().loaded());
    ASSERT_EQ(services.modals.size(), 1u);
    EXPECT_EQ(services.modals[0], &game.aboutBox());
}

TEST_F(HelpAndAbout, ClosingTheAboutBoxByItsFrameUnloadsIt) {
    frmMain& game = start();
    // This closes the box through its unload handler instead of OK. The box must end hidden and
    // unloaded, with play resumed, just as after OK.
    services.modalActions.push_back(
        [](Control& form) { static_cast<frmAbout&>(form).Form_Unload(); });
    game.mnuAbout_Click();
    EXPECT_FALSE(game.aboutBox().Visible);
    EXPECT_FALSE(game.aboutBox().loaded());
    EXPECT_EQ(game.paused, False);
}

TEST_F(HelpAndAbout, PlayStandsStillBehindTheAboutBox) {
    frmMain& game = start();
    game.mnuLevelChoice_Click(1);
    clock.advance(game.Timer3.Interval() + 10);
    ASSERT_TRUE(game.Timer2.Enabled());
    const int x = game.flowX, y = game.flowY;
    // Two seconds pass inside the box, yet the flow front must not move.
    withAbout([&](frmAbout&) { clock.advance(2000); });
    EXPECT_EQ(game.flowX, x);
    EXPECT_EQ(game.flowY, y);
    // Half a second after closing, the front moves, so the clock is followed again once the box is
    // gone.
    clock.advance(500);
    EXPECT_NE(std::make_pair(int(game.flowX), int(game.flowY)), std::make_pair(x, y));
}

TEST_F(HelpAndAbout, AboutBoxLayoutKeepsEveryControlInsideAndTheRuleBetween) {
    start();
    withAbout([&](frmAbout& about) {
        struct Box {
            const char* name;
            int left, top, width, height;
        };
        std::vector<Box> boxes;
        for (const auto* label :
             {&about.lblTitle, &about.lblDescription, &about.Label1, &about.lblDisclaimer})
            boxes.push_back({"label", label->Left, label->Top, label->DesignWidth, label->Height});
        for (const auto* button : {&about.cmdOK, &about.cmdSysInfo})
            boxes.push_back({"button", button->Left, button->Top, button->Width, button->Height});
        for (int i : {0, 1}) {
            const auto& image = about.Image1(i);
            EXPECT_GT(image.Picture.width(), 0);
            boxes.push_back(
                {"picture", image.Left, image.Top, image.Picture.width(), image.Picture.height()});
        }
        // Every box must fit within kAboutWidthPx by kAboutHeightPx, and each pair must not
        // overlap.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_GE(a.left, 0) << a.name << i;
            EXPECT_GE(a.top, 0) << a.name << i;
            EXPECT_LE(a.left + a.width, kAboutWidthPx) << a.name << i;
            EXPECT_LE(a.top + a.height, kAboutHeightPx) << a.name << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // Two boxes are apart when one lies wholly left, right, above or below the other,
                // and shared edges count as apart. For example, a box at left 0 with width 10 and
                // one at left 10 are apart, since 0 + 10 <= 10.
                const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                   a.top + a.height <= b.top || b.top + b.height <= a.top;
                EXPECT_TRUE(apart) << a.name << i << " overlaps " << b.name << j;
            }
        }
        // Grey over white, one pixel apart, under the address and above the buttons.
        const auto& grey = about.Line1(0);
        const auto& white = about.Line1(1);
        EXPECT_EQ(grey.BorderColor, RGB(128, 128, 128));
        EXPECT_EQ(white.BorderColor, RGB(255, 255, 255));
        EXPECT_EQ(white.Y1, grey.Y1 + 1);
        EXPECT_EQ(grey.X1, white.X1);
        EXPECT_EQ(grey.X2, white.X2);
        // The rule must lie strictly below the address label and above the OK button.
        EXPECT_GT(grey.Y1, about.Label1.Top + about.Label1.Height);
        EXPECT_LT(white.Y1, about.cmdOK.Top);
        // The two pictures must differ, not be one image shown twice.
        EXPECT_FALSE(about.Image1(0).Picture == about.Image1(1).Picture);
    });
}

// ---- System Info ------------------------------------------------------------------------

TEST_F(HelpAndAbout, SystemInfoTriesTheDesktopsToolThenACommonOne) {
    // Each row sets the desktop name, the programs the fake reports as installed, and whether
    // starting fails. "ubuntu:GNOME" picks the GNOME tool even with hardinfo present. Plain GNOME
    // with only hardinfo falls back to it. An empty desktop prefers hardinfo2 over hardinfo.
    const struct {
        const char* desktop;
        std::vector<std::string> installed;
        bool startFails;
        std::vector<std::string> started;  // empty: the message instead
    } rows[] = {
        {"KDE", {"kinfocenter", "hardinfo"}, false, {"/usr/bin/kinfocenter"}},
        {"ubuntu:GNOME",
         {"hardinfo", "gnome-control-center"},
         false,
         {"/usr/bin/gnome-control-center", "system", "about"}},
        {"X-Cinnamon", {"cinnamon-settings"}, false, {"/usr/bin/cinnamon-settings", "info"}},
        {"XFCE", {"hardinfo2", "xfce4-about"}, false, {"/usr/bin/xfce4-about"}},
        {"GNOME", {"hardinfo"}, false, {"/usr/bin/hardinfo"}},
        {"", {"hardinfo2", "hardinfo"}, false, {"/usr/bin/hardinfo2"}},
        {"$(touch x);kinfocenter", {"sh"}, false, {}},
        {"", {}, false, {}},
        {"KDE", {"kinfocenter"}, true, {}},
    };
    start();
    for (const auto& row : rows) {
        // The environment is replaced whole per row, so no earlier desktop name leaks into the
        // next row.
        services.environment = {{"XDG_CURRENT_DESKTOP", row.desktop}};
        services.installedPrograms = row.installed;
        services.startFails = row.startFails;
        services.started.clear();
        services.dialogs.clear();
        bool stillOpen = false;
        withAbout([&](frmAbout& about) {
            about.cmdSysInfo.Click();
            // The box must stay open after System Info, whether or not a tool started.
            stillOpen = about.Visible;
        });
        EXPECT_TRUE(stillOpen) << row.desktop;
        if (!row.started.empty()) {
            ASSERT_EQ(services.started.size(), 1u) << row.desktop;
            EXPECT_EQ(services.started[0], row.started) << row.desktop;
            EXPECT_TRUE(services.dialogs.empty()) << row.desktop;
        } else {
            // A failed start is still recorded as one attempt before the message appears. When
            // nothing was found, no attempt is made.
            EXPECT_EQ(services.started.size(), row.startFails ? 1u : 0u) << row.desktop;
            ASSERT_EQ(services.dialogs.size(), 1u) << row.desktop;
            EXPECT_EQ(services.dialogs[0].prompt, "System Information Is Unavailable At This Time");
            EXPECT_EQ(services.dialogs[0].style, mb::OK);
            EXPECT_EQ(services.dialogs[0].title, kCaption);
        }
    }
}

// ---- The help pages ---------------------------------------------------------------------

std::string HelpFolder() {
    // The help source folder comes from a macro defined at build time.
    return RILLOWEN_HELP_SOURCE;
}

TEST(HelpPages, EveryLinkResolvesEveryPictureExistsAndEveryPageIsReachable) {
    const std::vector<HelpPage> pages = ReadHelpFolder(HelpFolder());
    // At least the contents page and the help-on-help page are needed.
    ASSERT_GE(pages.size(), 2u);
    std::set<std::string> files, pictures;
    for (const HelpPage& page : pages) files.insert(page.file);
    // Pictures drawn in code must have content. Their names are gathered so pages may show them
    // without a shipped file.
    for (const HelpPicture& picture : HelpPictures()) {
        EXPECT_GT(picture.picture.width(), 0) << picture.file;
        pictures.insert(picture.file);
    }
    ASSERT_TRUE(files.count(kHelpContentsPage));
    ASSERT_TRUE(files.count(kHelpOnHelpPage));

    std::map<std::string, std::vector<std::string>> linksOf;
    std::set<std::string> picturesUsed;
    for (const HelpPage& page : pages) {
        EXPECT_FALSE(page.title.empty()) << page.file;
        // Every page except the contents page must carry search keywords.
        if (page.file != kHelpContentsPage) {
            EXPECT_FALSE(page.keywords.empty()) << page.file;
        }
        for (const std::string& link : page.links) {
            // The help works offline: only its own pages.
            EXPECT_EQ(link.find(':'), std::string::npos) << page.file << " links to " << link;
            // The fragment is cut off. "b.html#top" becomes "b.html", and "#top" becomes empty,
            // which is allowed as a same-page anchor and left out of the link graph.
            const std::string target = link.substr(0, link.find('#'));
            EXPECT_TRUE(target.empty() || files.count(target)) << page.file << " -> " << link;
            if (!target.empty()) linksOf[page.file].push_back(target);
        }
        for (const std::string& src : page.images) {
            // An image passes if it is either drawn in code or present as a file in the help
            // folder.
            const bool generated = pictures.count(src) != 0;
            const bool shipped = std::filesystem::is_regular_file(HelpFolder() + "/" + src);
            EXPECT_TRUE(generated || shipped) << page.file << " shows missing " << src;
            picturesUsed.insert(src);
        }
    }
    // The reverse check: each picture drawn in code must appear on some page.
    for (const std::string& picture : pictures)
        EXPECT_TRUE(picturesUsed.count(picture)) << picture << " is made but shown nowhere";

    // This is a depth-first walk from the contents page. insert().second is true only on the first
    // visit, so each page is queued once. Ending equal to all files means no page is unreachable.
    std::set<std::string> reached{kHelpContentsPage};
    std::vector<std::string> todo{kHelpContentsPage};
    while (!todo.empty()) {
        const std::string file = todo.back();
        todo.pop_back();
        for (const std::string& next : linksOf[file])
            if (reached.insert(next).second) todo.push_back(next);
    }
    EXPECT_EQ(reached, files);
}

TEST(HelpPages, TellHowPasswordsAreLearnedButNeverGiveOne) {
    std::string all;
    // Every file in the folder is read as raw bytes, lowercased and appended, so the search covers
    // all pages at once.
    for (const auto& entry : std::filesystem::directory_iterator(HelpFolder())) {
        std::ifstream in(entry.path(), std::ios::binary);
        all += LCase(std::string{std::istreambuf_iterator<char>(in), {}});
    }
    EXPECT_NE(all.find("password"), std::string::npos);
    // Levels without a password return an empty line and are skipped.
    for (int level = 1; level <= 40; ++level) {
        const std::string line = LevelPassword(level);
        if (line.empty()) continue;
        // Not whole, and not its first words either.
        EXPECT_EQ(all.find(LCase(line.substr(0, 16))), std::string::npos) << "level " << level;
    }
}

TEST(HelpSearch, FindsTopicsByTheBeginningOfAnyKeywordWord) {
    const std::vector<HelpPage> pages = ReadHelpFolder(HelpFolder());
    // The lambda reduces the matches to file names, so membership can be tested by name.
    auto files = [&](const std::string& key) {
        std::vector<std::string> found;
        for (const HelpPage& p : MatchTopics(pages, key)) found.push_back(p.file);
        return found;
    };
    auto has = [&](const std::string& key, const std::string& file) {
        const auto found = files(key);
        return std::find(found.begin(), found.end(), file) != found.end();
    };
    // Matching ignores case, trims spaces around the key, and accepts a word such as
    // "vendelgames.ini" as a keyword.
    EXPECT_TRUE(has("basin", "basins.html"));
    EXPECT_TRUE(has("BAS", "basins.html"));
    EXPECT_TRUE(has("  pass ", "checkpoints.html"));
    EXPECT_TRUE(has("F8", "menus.html"));
    EXPECT_TRUE(has("speed", "speed.html"));
    EXPECT_TRUE(has("vendelgames.ini", "settings.html"));
    EXPECT_TRUE(files("zzzz").empty());
    EXPECT_FALSE(has("asin", "basins.html"));  // the beginning of a word, not any part of it
    // The empty key lists every topic, by title, without the contents page.
    const auto every = MatchTopics(pages, "");
    // The empty key returns every page but the contents page, sorted by lowercased title.
    EXPECT_EQ(every.size(), pages.size() - 1);
    EXPECT_TRUE(std::is_sorted(
        every.begin(), every.end(),
        [](const HelpPage& a, const HelpPage& b) { return LCase(a.title) < LCase(b.title); }));
}

TEST(HelpSearch, ReadsTitleKeywordsLinksAndPicturesOfAPage) {
    const HelpPage page = ParseHelpPage(
        "p.html",
        "<html><head><TITLE> Pipes &amp; Pumps </TITLE>\n"
        "<meta name=\"keywords\" content=\"pump, water &amp; more,, , x\"></head>"
        "<body><a href=\"a.html\">A</a> <A class=\"k\" HREF=\"b.html#top\">B</A>"
        "<img src=\"one.png\" alt=\"\"><img alt=\"2\" src=\"two.png\"></body></html>");
    // The title is trimmed and its entity decoded.
    EXPECT_EQ(page.title, "Pipes & Pumps");
    // Keywords are split on commas and trimmed, empty entries are dropped, and entities are
    // decoded.
    EXPECT_EQ(page.keywords, (std::vector<std::string>{"pump", "water & more", "x"}));
    // Tag and attribute names match regardless of case, other attributes are ignored, and the
    // fragment is kept.
    EXPECT_EQ(page.links, (std::vector<std::string>{"a.html", "b.html#top"}));
    // The image source is found whatever the attribute order.
    EXPECT_EQ(page.images, (std::vector<std::string>{"one.png", "two.png"}));
    // A missing folder yields an empty list rather than an error.
    EXPECT_TRUE(ReadHelpFolder("/nonexistent/help").empty());
}

}  // namespace
}  // namespace rw::test

// Tests of the help viewer, the About window and program starts on the real toolkit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "art/colours.h"
#include "desktop/about_window.h"
#include "desktop/help_viewer.h"
#include "desktop/main_window.h"
#include "desktop/qt_services.h"
#include "desktop/scaling.h"
#include "desktop/sound_loader.h"
#include "desktop/surface_widget.h"
#include "game/companions.h"
#include "media/help_index.h"
#include "settings/folder_files.h"
#include "support/board_cells.h"
#include "support/qt_test_app.h"
#include "toolkit/timer.h"

namespace rw::qt {
namespace {

const QString kHelp = QStringLiteral(RILLOWEN_BUILT_HELP);

class HelpAboutBinding : public ::testing::Test {
  protected:
    void SetUp() override { App(); }
};

// A stand-in for the companion browser: it notes each start in a file beside itself.
QString WriteStub(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/vendelgames");
    QFile stub(path);
    EXPECT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\necho started >> \"${0%/*}/started.txt\"\n");
    stub.close();
    stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool WaitForFile(const QString& path) {
    const QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired()) QTest::qWait(20);
    return QFileInfo::exists(path);
}

// The help as a separate viewer gives it, on the program's own windows: opened from the menu bar
// during a running level it holds nothing; the water runs on, a click through the window system
// lays a piece, and F1 again brings the same window forward on the contents.
TEST_F(HelpAboutBinding, HelpStandsBesideARunningLevel) {
    BasicTestForms<VirtualClock> t;
    QtServices& services = t.services;
    VirtualClock& clock = t.clock;
    frmMain& main = t.form;
    MainWindow game(main, services);
    services.windows().gameWindow = [&] { return &game; };
    HelpDesk help(game, services.windows(), [&] { main.mnuHelpContents_Click(); });
    services.helpViewer = [&](const std::string& file, int command, const std::string& key) {
        help.open(QString::fromStdString(file), command, QString::fromStdString(key));
    };
    // Should the help hold the game after all, the test fails instead of waiting for ever.
    QWidget* heldBy = nullptr;
    QTimer release;
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            heldBy = modal;
            modal->close();
        }
    });
    release.start(500);
    main.mnuSound.Checked = false;
    main.mnuMusic.Checked = false;
    main.Visible = true;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));

    main.mnuLevelChoice_Click(1);
    clock.advance(main.Timer3.Interval() + 10);  // the water runs now
    ASSERT_TRUE(main.Timer2.Enabled());

    QMenu* helpMenu = game.menuFor(main.mnuHelp);
    ASSERT_NE(helpMenu, nullptr);
    QAction* contents = nullptr;
    for (QAction* action : helpMenu->actions())
        if (action->text() == QStringLiteral("&Contents")) contents = action;
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    ASSERT_NE(help.viewer(), nullptr);
    EXPECT_TRUE(help.viewer()->isVisible());
    EXPECT_EQ(help.viewer()->browser()->source().fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(heldBy, nullptr);
    EXPECT_EQ(main.paused, False);
    const std::pair<int, int> front(main.flowX, main.flowY);

    // A grass cell far down the board, clicked as a player clicks it.
    const std::optional<test::CellCentre> cell = test::LastGrassCell(main.surface);
    ASSERT_TRUE(cell);
    const int grassBefore = test::GrassLeftIn(main.surface, *cell);
    SurfaceWidget* board = game.board();
    const QPoint at =
        board->mapTo(&game, FromDrawing(QPointF(cell->x, cell->y), board->placement()).toPoint());
    QTest::mouseClick(game.windowHandle(), Qt::LeftButton, {}, at);
    clock.advance(1000);
    EXPECT_LT(test::GrassLeftIn(main.surface, *cell), grassBefore / 2) << "the board took no click";
    EXPECT_NE((std::pair<int, int>(main.flowX, main.flowY)), front);
    EXPECT_TRUE(help.viewer()->isVisible());

    // Elsewhere in the help, then F1 on the game window twice: one window, on the contents.
    help.viewer()->browser()->setSource(
        QUrl::fromLocalFile(kHelp + QStringLiteral("/scoring.html")));
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    QTest::keyClick(game.windowHandle(), Qt::Key_F1);
    QTest::keyClick(game.windowHandle(), Qt::Key_F1);
    EXPECT_EQ(game.findChildren<HelpViewer*>().size(), 1);
    EXPECT_TRUE(help.viewer()->isVisible());
    EXPECT_EQ(help.viewer()->browser()->source().fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(heldBy, nullptr);
    help.viewer()->close();
}

TEST_F(HelpAboutBinding, ProgramsStartLiterallyAndMissingOnesFail) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QtServices services(std::make_unique<NoAudio>());
    // Blanks, quotes and shell characters are part of the folder's name, nothing more.
    const QString folder =
        root.path() + QStringLiteral("/Vendel Games 'web' \"x\"; touch pwned; $(touch pwned2) |&");
    const QString stub = WriteStub(folder);
    ASSERT_TRUE(services.StartProgram(stub.toStdString(), {}));
    EXPECT_TRUE(WaitForFile(folder + QStringLiteral("/started.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned2")));
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/pwned")));

    EXPECT_FALSE(services.StartProgram(
        (root.path() + QStringLiteral("/gone/vendelgames")).toStdString(), {}));
    QFile plain(root.path() + QStringLiteral("/not-a-program"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(services.StartProgram(plain.fileName().toStdString(), {}));
}

TEST_F(HelpAboutBinding, HelpViewerOpensEachCommandsPage) {
    HelpViewer viewer;
    const QString file = kHelp + QStringLiteral("/index.html");

    viewer.showCommand(file, kHelpContents, QString());
    EXPECT_FALSE(viewer.onSearchPage());
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(viewer.browser()->documentTitle(), QStringLiteral("Rillowen Help Contents"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Rillowen Help"));

    viewer.showCommand(file, kHelpOnHelp, QString());
    EXPECT_EQ(viewer.browser()->source().fileName(), QString::fromLatin1(kHelpOnHelpPage));

    // The empty key: the search page with an empty field and every topic listed.
    viewer.showCommand(file, kHelpPartialKey, QString());
    EXPECT_TRUE(viewer.onSearchPage());
    EXPECT_TRUE(viewer.searchField()->text().isEmpty());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Rillowen Help - Search"));
    EXPECT_EQ(viewer.topicList()->count(),
              static_cast<int>(MatchTopics(ReadHelpFolder(kHelp.toStdString()), "").size()));
    const int everyTopic = viewer.topicList()->count();
    EXPECT_GT(everyTopic, 10);

    QTest::keyClicks(viewer.searchField(), QStringLiteral("basin"));
    QStringList titles;
    for (int i = 0; i < viewer.topicList()->count(); ++i)
        titles << viewer.topicList()->item(i)->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Basins"))) << titles.join(", ").toStdString();
    EXPECT_LT(titles.size(), everyTopic);  // the key narrows the list
    viewer.topicList()->setCurrentRow(static_cast<int>(titles.indexOf(QStringLiteral("Basins"))));
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    EXPECT_FALSE(viewer.onSearchPage());
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("basins.html"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Rillowen Help - Basins"));
}

TEST_F(HelpAboutBinding, BackAndForwardWalkThePagesSeen) {
    HelpViewer viewer;
    viewer.showCommand(kHelp + QStringLiteral("/index.html"), kHelpContents, QString());
    EXPECT_FALSE(viewer.backButton()->isEnabled());
    viewer.browser()->setSource(QUrl::fromLocalFile(kHelp + QStringLiteral("/scoring.html")));
    ASSERT_TRUE(viewer.backButton()->isEnabled());
    viewer.backButton()->click();
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("index.html"));
    ASSERT_TRUE(viewer.forwardButton()->isEnabled());
    viewer.forwardButton()->click();
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("scoring.html"));
    // The keys the help page names for the same.
    QTest::keyClick(viewer.browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("index.html"));
    QTest::keyClick(viewer.browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(viewer.browser()->source().fileName(), QStringLiteral("scoring.html"));
}

// Each opening of the help starts a history of its own: opened again after a visit, Back has
// nowhere to go, on a page as on the search page and on a topic opened from there.
TEST_F(HelpAboutBinding, EachOpeningStartsAFreshHistory) {
    HelpViewer viewer;
    const QString file = kHelp + QStringLiteral("/index.html");
    const QUrl scoring = QUrl::fromLocalFile(kHelp + QStringLiteral("/scoring.html"));
    viewer.showCommand(file, kHelpContents, QString());
    viewer.browser()->setSource(scoring);
    ASSERT_TRUE(viewer.backButton()->isEnabled());
    const struct {
        int command;
        const char* page;  // on show after the opening; nullptr: the search page
    } openings[] = {
        {kHelpContents, "index.html"},
        {kHelpOnHelp, kHelpOnHelpPage},
        {kHelpPartialKey, nullptr},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.command);
        viewer.showCommand(file, o.command, QString());
        EXPECT_FALSE(viewer.backButton()->isEnabled());
        viewer.backButton()->click();
        EXPECT_EQ(viewer.onSearchPage(), o.page == nullptr);
        if (o.page) {
            EXPECT_EQ(viewer.browser()->source().fileName(), QString::fromLatin1(o.page));
        } else {
            QTest::keyClick(viewer.searchField(), Qt::Key_Return);  // the first topic
            ASSERT_FALSE(viewer.onSearchPage());
            EXPECT_FALSE(viewer.backButton()->isEnabled());
        }
        // Within one opening, Back goes on working.
        viewer.browser()->setSource(scoring);
        EXPECT_TRUE(viewer.backButton()->isEnabled());
    }
}

// A search that finds nothing says so, instead of leaving an empty list.
TEST_F(HelpAboutBinding, ASearchThatFindsNothingSaysSo) {
    HelpViewer viewer;
    viewer.showCommand(kHelp + QStringLiteral("/index.html"), kHelpPartialKey, QString());
    EXPECT_FALSE(viewer.noMatchNote()->isVisibleTo(&viewer));
    QTest::keyClicks(viewer.searchField(), QStringLiteral("zzqx"));
    EXPECT_EQ(viewer.topicList()->count(), 0);
    EXPECT_TRUE(viewer.noMatchNote()->isVisibleTo(&viewer));
    EXPECT_TRUE(viewer.noMatchNote()->text().startsWith(QStringLiteral("Nothing matches")));
    EXPECT_TRUE(viewer.noMatchNote()->text().contains(QStringLiteral("zzqx")));
    viewer.searchField()->clear();
    QTest::keyClicks(viewer.searchField(), QStringLiteral("basin"));
    EXPECT_GT(viewer.topicList()->count(), 0);
    EXPECT_FALSE(viewer.noMatchNote()->isVisibleTo(&viewer));
}

TEST_F(HelpAboutBinding, EveryPictureOfEveryBuiltPageLoads) {
    HelpViewer viewer;
    const auto pages = ReadHelpFolder(kHelp.toStdString());
    ASSERT_FALSE(pages.empty());
    int pictures = 0;
    for (const HelpPage& page : pages) {
        const QUrl url =
            QUrl::fromLocalFile(kHelp + QLatin1Char('/') + QString::fromStdString(page.file));
        viewer.browser()->setSource(url);
        for (const std::string& src : page.images) {
            const QVariant data = viewer.browser()->loadResource(
                QTextDocument::ImageResource, url.resolved(QUrl(QString::fromStdString(src))));
            const QImage image = QImage::fromData(data.toByteArray());
            EXPECT_FALSE(image.isNull()) << page.file << ": " << src;
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(HelpAboutBinding, AMissingHelpFileIsReportedByTheViewer) {
    HelpViewer viewer;
    viewer.showCommand(QStringLiteral("/nonexistent/help/index.html"), kHelpPartialKey, QString());
    EXPECT_FALSE(viewer.onSearchPage());
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("cannot be found")));
}

class AboutBinding : public HelpAboutBinding {
  protected:
    void SetUp() override {
        HelpAboutBinding::SetUp();
        ASSERT_TRUE(config.isValid());
    }
    QTemporaryDir config;
    QtServices services{std::make_unique<NoAudio>()};
    FolderFiles settingsFiles{config.path().toStdString()};
    IniStore ini{settingsFiles};
    Control owner;
    Property<std::string> caption{&owner, "Vendel Games - Rillowen"};
};

TEST_F(AboutBinding, ShowsTheFormAndItsLinkStartsTheCompanion) {
    QTemporaryDir web;
    const QString folder = web.path() + QStringLiteral("/Vendel Web; $(touch pwned)");
    WriteStub(folder);
    ini.WriteIni(kIniFile, kWebSection, "Path", folder.toStdString());
    frmAbout form(services, ini, caption);
    AboutWindow window(form, services);
    services.registerWindow(form, &window);

    bool clicked = false;
    QTimer::singleShot(50, &window, [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("About Vendel Games - Rillowen"));
        EXPECT_TRUE(window.link()->isEnabled());
        EXPECT_EQ(window.link()->text(), QString::fromLatin1(kMakerWebAddress));
        EXPECT_EQ(window.sysInfoButton()->text(), QStringLiteral("&System Info..."));
        QTest::mouseClick(window.link(), Qt::LeftButton);
        clicked = WaitForFile(folder + QStringLiteral("/started.txt"));
        window.okButton()->click();
    });
    form.Show();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(form.loaded());
}

// Return and Space close the box through "OK", its default button with the focus; the web
// address is a label and never takes the keys, so neither starts the companion browser.
TEST_F(AboutBinding, ReturnAndSpaceCloseTheBoxAndStartNothing) {
    QTemporaryDir web;
    const QString folder = web.path() + QStringLiteral("/Vendel Web");
    WriteStub(folder);
    ini.WriteIni(kIniFile, kWebSection, "Path", folder.toStdString());
    frmAbout form(services, ini, caption);
    AboutWindow window(form, services);
    services.registerWindow(form, &window);
    EXPECT_EQ(window.link()->focusPolicy(), Qt::NoFocus);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QWidget* focused = nullptr;
        QTimer::singleShot(50, &window, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            focused = window.focusWidget();
            // Through the window system, to whatever has the keys.
            QTest::keyClick(window.windowHandle(), key);
            // Should the key have gone elsewhere, the box is closed all the same.
            QTimer::singleShot(300, &window, [&] {
                if (window.isVisible()) window.okButton()->click();
            });
        });
        form.Show();
        EXPECT_EQ(focused, window.okButton()) << key;
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(form.loaded());
    }
    QTest::qWait(500);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/started.txt")))
        << "a key started the companion browser";
}

TEST_F(AboutBinding, WithoutAPathTheLinkIsGreyedAndInert) {
    frmAbout form(services, ini, caption);
    AboutWindow window(form, services);
    services.registerWindow(form, &window);
    int boxesOpened = 0;
    QTimer::singleShot(50, &window, [&] {
        EXPECT_FALSE(window.link()->isEnabled());
        EXPECT_EQ(window.link()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(window.link(), Qt::LeftButton);
        // Nothing opened a box: the window is still the active modal one. Escape closes it.
        boxesOpened = QApplication::activeModalWidget() == &window ? 0 : 1;
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    form.Show();
    EXPECT_EQ(boxesOpened, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(form.loaded());
}

}  // namespace
}  // namespace rw::qt

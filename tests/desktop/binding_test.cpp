// Tests of the Qt binding's own decisions: the way into the game, clock, labels, surfaces, fonts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "desktop/command_line.h"
#include "desktop/label_widget.h"
#include "desktop/main_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/single_instance.h"
#include "desktop/sound_loader.h"
#include "desktop/splash_window.h"
#include "desktop/surface_widget.h"
#include "desktop/x11/display_check.h"
#include "support/qt_test_app.h"
#include "windows/frm_level.h"
#include "windows/frm_splash.h"

namespace rw::qt {
namespace {

class QtBinding : public ::testing::Test {
  protected:
    void SetUp() override { App(); }
};

TEST(DisplayCheck, NeedsTheDisplayOfThePlatform) {
    EXPECT_NE(MissingDisplayReason("", "", ""), "");
    EXPECT_EQ(MissingDisplayReason("", ":0", ""), "");
    EXPECT_EQ(MissingDisplayReason("", "", "wayland-0"), "");
    EXPECT_NE(MissingDisplayReason("xcb", "", "wayland-0"), "");
    EXPECT_EQ(MissingDisplayReason("xcb:foo=1", ":3", ""), "");
    EXPECT_NE(MissingDisplayReason("wayland", ":0", ""), "");
    EXPECT_EQ(MissingDisplayReason("wayland;xcb", ":0", ""), "");
    EXPECT_EQ(MissingDisplayReason("offscreen", "", ""), "");
}

// --help and --version are answered before any display is opened; every other argument is the
// toolkit's. The usage names the options the manual page describes.
TEST(CommandLine, HelpAndVersionAreAnsweredAsTheManualPageSays) {
    const struct {
        std::vector<const char*> args;
        bool answered;
        std::string text;
    } rows[] = {
        {{"rillowen"}, false, ""},
        {{"rillowen", "--help"}, true, UsageText()},
        {{"rillowen", "-platform", "offscreen", "--version"},
         true,
         "rillowen " RILLOWEN_VERSION "\n"},
        {{"rillowen", "-platform", "offscreen"}, false, ""},
        {{"rillowen", "--helpful"}, false, ""},
    };
    for (const auto& r : rows) {
        std::vector<const char*> argv = r.args;
        argv.push_back(nullptr);
        const CommandLineAnswer answer =
            AnswerCommandLine(static_cast<int>(r.args.size()), argv.data());
        EXPECT_EQ(answer.answered, r.answered) << r.args.back();
        EXPECT_EQ(answer.text, r.text) << r.args.back();
    }
    EXPECT_EQ(UsageText().rfind("Usage: rillowen [--help] [--version]\n", 0), 0u);

    QFile page(QStringLiteral(RILLOWEN_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(page.readAll());
    for (const char* option : {"help", "version"}) {
        const QString roff = QStringLiteral("\\-\\-") + QLatin1String(option);
        EXPECT_TRUE(man.contains(QStringLiteral(".RB [ ") + roff + QStringLiteral(" ]\n")))
            << option;
        EXPECT_TRUE(man.contains(QStringLiteral(".B ") + roff + QStringLiteral("\n"))) << option;
        EXPECT_TRUE(UsageText().find(std::string("  --") + option + " ") != std::string::npos);
    }
}

// Qt's lines as it prints them when its platform plugin cannot start: the player reads the real
// reason and the fix, never Qt's "Reinstalling the application may fix this problem".
TEST(DisplayCheck, PlatformFailureNamesTheRealReasonAndTheFix) {
    const std::string giveUp =
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "offscreen, xcb.";
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> says;  // all of these, in the one line the player reads
    } rows[] = {
        {{"Could not find the Qt platform plugin \"wayland\" in \"\"", giveUp},
         {"Wayland", "qt6-wayland", "QT_QPA_PLATFORM=xcb"}},
        {{"Could not find the Qt platform plugin \"wayland-egl\" in \"\"", giveUp},
         {"qt6-wayland"}},
        {{"Could not find the Qt platform plugin \"cocoa\" in \"\"", giveUp},
         {"\"cocoa\"", "QT_QPA_PLATFORM"}},
        {{"Failed to create wl_display (No such file or directory)",
          "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
          giveUp},
         {"wayland-9", "compositor", "QT_QPA_PLATFORM=xcb"}},
        {{"could not connect to display :901", giveUp}, {"could not connect to display :901"}},
    };
    for (const auto& r : rows) {
        const std::string said = PlatformFailure(r.lines, "wayland-9");
        for (const std::string& part : r.says)
            EXPECT_NE(said.find(part), std::string::npos) << r.lines.front() << " -> " << said;
        EXPECT_EQ(said.find("Reinstalling"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    }
    // Nothing Qt said names a reason: its own line stands.
    EXPECT_EQ(PlatformFailure({giveUp}, "wayland-9"), "");
}

TEST(AppPathChoice, PrefersInstalledThenBuildTreeThenProgramFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString exe = root.path() + "/bin", build = root.path() + "/build/data";
    QDir().mkpath(exe);
    const std::string exeDir = exe.toStdString(), buildDir = build.toStdString();
    EXPECT_EQ(QtServices::ChooseAppPath(exeDir, buildDir), exeDir);
    EXPECT_EQ(QtServices::ChooseAppPath(exeDir, ""), exeDir);
    QDir().mkpath(build);
    EXPECT_EQ(QtServices::ChooseAppPath(exeDir, buildDir), buildDir);
    QDir().mkpath(root.path() + "/share/rillowen");
    EXPECT_EQ(QtServices::ChooseAppPath(exeDir, buildDir),
              (root.path() + "/share/rillowen").toStdString());
}

TEST(LabelPlacement, RightAlignedTextTooWideStartsLeftOfTheBox) {
    EXPECT_EQ(LabelWidget::TextLeft(Align::Left, 56, 80), 0);
    EXPECT_EQ(LabelWidget::TextLeft(Align::Right, 56, 80), -24);
    EXPECT_EQ(LabelWidget::TextLeft(Align::Right, 56, 30), 26);
    EXPECT_EQ(LabelWidget::TextLeft(Align::Center, 56, 30), 13);
}

// A tick enters the game as every event does: what it drew is sent to the screen before the
// next event is handled.
TEST_F(QtBinding, ClockTicksRepeatAndStopAndShowWhatEachTickDrew) {
    QtClock clock;
    Surface picture(20, 10, RGB(0, 0, 0));
    SurfaceWidget shown(picture);
    Timer timer(clock, 15);
    int ticks = 0, unshown = 0;
    timer.handler = [&] {
        if (!picture.dirty().empty()) ++unshown;
        picture.PSet(ticks, 0, RGB(255, 255, 255));
        if (++ticks == 3) timer.setEnabled(false);
    };
    timer.setEnabled(true);
    EXPECT_EQ(clock.activeCount(), 1);
    QElapsedTimer waited;
    waited.start();
    while (ticks < 3 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(unshown, 0);
    EXPECT_TRUE(picture.dirty().empty());  // the last tick's pixel too
    EXPECT_EQ(clock.activeCount(), 0);
    QTest::qWait(60);  // a stopped timer stays stopped
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtBinding, TextIsPrintedIntoTheSurfaceAndMarkedDirty) {
    QtServices services(std::make_unique<NoAudio>());
    Surface bar(200, 22, RGB(192, 192, 192));
    bar.takeDirty();
    services.PrintText(bar, 4, 2, "  Water", Font{90, false}, RGB(0, 0, 0));
    const Rect dirty = bar.dirty();
    EXPECT_FALSE(dirty.empty());
    EXPECT_LE(dirty.left, 4);
    int dark = 0, outside = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) {
            if (bar.Point(x, y) == RGB(192, 192, 192)) continue;
            ++dark;
            if (x < dirty.left || x >= dirty.right || y < dirty.top || y >= dirty.bottom) ++outside;
        }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(outside, 0);
    // Wider text measures wider, and bold is not narrower than plain.
    EXPECT_GT(services.textWidth("Giving Score:", Font{100, true}),
              services.textWidth("Score:", Font{100, true}));
    EXPECT_GE(services.textWidth("000000", Font{100, true}),
              services.textWidth("000000", Font{100, false}));
    EXPECT_EQ(services.textWidth("", Font{100, true}), 0);
}

TEST_F(QtBinding, SurfaceWidgetShowsExactPixelsAndTakesTheDirtyBox) {
    Surface s(60, 40, RGB(0, 0, 128));
    s.fillBox(10, 5, 19, 14, RGB(0, 128, 0));
    SurfaceWidget w(s);
    EXPECT_EQ(w.size(), QSize(60, 40));
    s.PSet(30, 30, RGB(255, 255, 255));
    EXPECT_FALSE(s.dirty().empty());
    SurfaceWidget::flushAll();
    EXPECT_TRUE(s.dirty().empty());
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFFu, RGB(0, 0, 128));
    EXPECT_EQ(shot.pixel(12, 7) & 0xFFFFFFu, RGB(0, 128, 0));
    EXPECT_EQ(shot.pixel(30, 30) & 0xFFFFFFu, RGB(255, 255, 255));
    s.resize(70, 50, 0);
    SurfaceWidget::flushAll();
    EXPECT_EQ(w.size(), QSize(70, 50));
}

TEST_F(QtBinding, LabelWidgetClipsRightAlignedCaptionOnTheLeft) {
    QtServices services(std::make_unique<NoAudio>());
    QWidget parent;
    parent.resize(200, 30);
    parent.setStyleSheet("background: white");
    Label label;
    label.metrics = &services;
    label.Caption = "0001234";
    label.Alignment = Align::Right;
    label.FontStyle = Font{100, true};
    label.ForeColor = RGB(128, 0, 0);
    label.DesignWidth = services.textWidth("1234", Font{100, true});
    LabelWidget w(label, services, &parent);
    EXPECT_EQ(w.width(), label.DesignWidth.get());
    // What shows must be the label's own rendering of its last four characters.
    const QImage shown = w.grab().toImage();
    label.Caption = "1234";
    const QImage lastFour = w.grab().toImage();
    EXPECT_EQ(shown, lastFour);
    label.Caption = "0001";
    EXPECT_NE(w.grab().toImage(), lastFour);
    // One pixel too narrow for four digits: the last three show, and no part of the fourth.
    label.DesignWidth = services.textWidth("1234", Font{100, true}) - 1;
    label.Caption = "0001234";
    const QImage narrow = w.grab().toImage();
    label.Caption = "234";
    EXPECT_EQ(narrow, w.grab().toImage());
    label.Left = 17;
    label.Visible = false;
    EXPECT_EQ(w.x(), 17);
    EXPECT_FALSE(w.isVisibleTo(&parent));
}

// A label the form gives no height is as high as a line of its font, so nothing of its caption
// is cut off below: the game-over banner's 18-point words and the top bar's captions. A height
// the form gives is kept.
TEST_F(QtBinding, LabelsWithoutAGivenHeightAreAsHighAsTheirFont) {
    TestForms t;
    SplashWindow banner(t.splash, t.services);
    MainWindow game(t.form, t.services);
    game.build();
    // The views are plain widgets without meta-objects of their own: told apart by type.
    std::vector<const LabelWidget*> labels;
    for (const QWidget* window : {static_cast<QWidget*>(&banner), static_cast<QWidget*>(&game)})
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (const auto* label = dynamic_cast<const LabelWidget*>(w)) labels.push_back(label);
    ASSERT_EQ(labels.size(), 8u);
    for (const LabelWidget* w : labels) {
        const Label& label = w->label();
        const int line = QFontMetrics(t.services.qfont(label.FontStyle)).height();
        EXPECT_EQ(w->height(), label.Height > 0 ? label.Height.get() : line)
            << label.Caption.get() << " in " << label.FontStyle.get().sizePt10 / 10 << " points";
    }
    EXPECT_GE(labels[0]->height(), QFontMetrics(t.services.qfont(frmSplash::kBannerFont)).height());

    Label given;
    given.metrics = &t.services;
    given.FontStyle = Font{240, true};
    given.Height = 40;
    LabelWidget w(given, t.services, nullptr);
    EXPECT_EQ(w.height(), 40);
}

TEST_F(QtBinding, SingleInstancePassesEachLaterCopysTokenAndSurvivesACrashedOne) {
    const QString name = QStringLiteral("rillowen-test-%1").arg(QCoreApplication::applicationPid());
    // A socket file left by a copy that crashed: nobody listens on it.
    {
        QLocalServer stale;
        ASSERT_TRUE(stale.listen(name));
        // Closing removes the file, so make one by hand where the server kept it.
        const QString path = stale.fullServerName();
        stale.close();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SingleInstance first(name);
    std::vector<std::string> tokens;  // as the first copy received them
    first.onActivate = [&](const std::string& token) { tokens.push_back(token); };
    EXPECT_FALSE(first.otherCopyRunning());
    EXPECT_FALSE(first.otherCopyRunning());  // decided once

    // Each later copy passes on its launcher's activation token; one that could not be used
    // (or smuggle a second request in) arrives as no token.
    const struct {
        std::string sent, received;
    } rows[] = {
        {"", ""},
        {"weston-7f3a_9:Q.2", "weston-7f3a_9:Q.2"},
        {"two words", ""},
        {"x\nactivate", ""},
        {std::string(201, 'a'), ""},
    };
    for (const auto& row : rows) {
        // The later copy blocks while it waits for the answer, so it runs on its own thread.
        bool laterSawOther = false;
        std::unique_ptr<QThread> later(QThread::create([&] {
            SingleInstance second(name);
            laterSawOther = second.otherCopyRunning();
            second.activateOther(row.sent);
        }));
        later->start();
        QElapsedTimer waited;
        waited.start();
        while (!later->isFinished() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        later->wait(1000);
        EXPECT_TRUE(laterSawOther) << row.sent;
        ASSERT_FALSE(tokens.empty()) << row.sent;
        EXPECT_EQ(tokens.back(), row.received) << row.sent;
    }
    EXPECT_EQ(tokens.size(), std::size(rows)) << "one activation per later copy";
}

QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

TEST_F(QtBinding, MenuItemsFollowTheGameAndQtNeverKeepsItsOwnCheckMark) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    MainWindow window(t.form, t.services);
    ASSERT_EQ(window.menuFor(t.form.mnuGame), window.menuFor(t.form.mnuGame));  // built once
    QMenu* options = window.menuFor(t.form.mnuOptions);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title(), QStringLiteral("&Options"));
    QAction* sound = ActionNamed(options, QStringLiteral("&Sound"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->shortcut(), QKeySequence(Qt::Key_F5));
    ASSERT_TRUE(t.form.mnuSound.Checked.get());
    EXPECT_TRUE(sound->isChecked());

    // A handler that leaves the check mark alone: Qt's own toggle must not stick.
    int clicks = 0;
    t.form.mnuSound.Click = [&] { ++clicks; };
    sound->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sound->isChecked());
    // A handler that takes it off: the menu shows it off.
    t.form.mnuSound.Click = [&] { t.form.mnuSound.Checked = false; };
    sound->trigger();
    EXPECT_FALSE(sound->isChecked());
    // Changes of the model reach the menu without any click.
    t.form.mnuSound.Checked = true;
    EXPECT_TRUE(sound->isChecked());
    t.form.mnuSound.Enabled = false;
    EXPECT_FALSE(sound->isEnabled());
    EXPECT_TRUE(sound->icon().isNull());
    t.form.mnuSound.PictureIndex = 5;
    EXPECT_FALSE(sound->icon().isNull());

    // The difficulty submenu and the separators keep the game's order.
    QMenu* difficulty = window.menuFor(t.form.mnuDiff);
    ASSERT_NE(difficulty, nullptr);
    QStringList captions;
    for (QAction* a : difficulty->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&Easy", "&Medium", "&Hard"}));
    QMenu* game = window.menuFor(t.form.mnuGame);
    ASSERT_EQ(game->actions().size(), 7);
    EXPECT_TRUE(game->actions().at(2)->isSeparator());
    EXPECT_TRUE(game->actions().at(5)->isSeparator());

    t.form.Caption = "Caption test";
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Caption test"));
    t.form.Command1.Enabled = false;
    t.form.Picture2(1).BorderStyle = 1;
    t.form.Picture2(1).Left = 9;
    t.form.Picture2(1).Top = 33;
    t.form.Picture2(3).Top = 99;  // the queue lies over the button until the window is laid out
    const QWidget* button = window.board()->childAt(9 + 25, 33 + 25);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(9, 33, 50, 50));
}

// However the player reaches into the game from its window, what the game has drawn is sent to
// the screen before the event is done, never left for some later event to show.
TEST_F(QtBinding, EveryWayIntoTheGameFromItsWindowShowsWhatTheGameDrew) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    MainWindow window(t.form, t.services);
    window.build();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction* sound = ActionNamed(window.menuFor(t.form.mnuOptions), QStringLiteral("&Sound"));
    ASSERT_NE(sound, nullptr);
    auto* speed = window.findChild<QPushButton*>();
    ASSERT_NE(speed, nullptr);
    t.form.Command1.Click = [] {};  // no level runs to speed up
    t.form.Command1.Enabled = true;
    SurfaceWidget* board = window.board();
    const QPoint onBoard = board->coverOf(QRect(300, 200, 1, 1)).center();
    const struct {
        const char* what;
        std::function<void()> enter;
    } entries[] = {
        {"a menu command", [&] { sound->trigger(); }},
        {"the >>> button", [&] { speed->click(); }},
        {"a press on the board", [&] { QTest::mousePress(board, Qt::LeftButton, {}, onBoard); }},
    };
    for (const auto& entry : entries) {
        // Drawn by the game, and not shown yet.
        t.form.surface.PSet(1, 1, RGB(255, 0, 0));
        ASSERT_FALSE(t.form.surface.dirty().empty());
        entry.enter();
        EXPECT_TRUE(t.form.surface.dirty().empty()) << entry.what;
    }
}

// A game window shown modally holds its caller until the window is hidden, while timers of the
// game go on ticking behind it.
TEST_F(QtBinding, ShowModalReturnsOnceTheWindowHidesAndTimersTickMeanwhile) {
    QtServices services(std::make_unique<NoAudio>());
    QtClock clock;
    frmLevel form(services, clock);
    QWidget window;
    services.registerWindow(form, &window);
    Timer ticker(clock, 10);
    int ticks = 0;
    ticker.handler = [&] {
        if (++ticks == 5) window.hide();
    };
    ticker.setEnabled(true);
    services.ShowModal(form);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(window.windowModality(), Qt::NonModal);

    frmLevel unknown(services, clock);  // a window without a widget is not shown and does not block
    services.ShowModal(unknown);
}

}  // namespace
}  // namespace rw::qt

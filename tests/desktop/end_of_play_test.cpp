// Tests of the Qt side of the end of play: the Top Ten window, the game over holding the game
// window, the box each style shows, the answers of dismissed boxes, any key closing a one-button
// box, boxes as wide as their titles, and signals turned into one call on the event loop.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "desktop/high_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/scaling.h"
#include "desktop/session_end.h"
#include "desktop/sound_loader.h"
#include "desktop/splash_window.h"
#include "desktop/surface_widget.h"
#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "settings/folder_files.h"
#include "support/qt_test_app.h"
#include "windows/frm_level.h"
#include "windows/frm_splash.h"

namespace rw::qt {
namespace {

class EndOfPlayBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(config.isValid());
    }
    QTemporaryDir config;
    QtServices services{std::make_unique<NoAudio>()};
    QtClock clock;
    FolderFiles settingsFiles{config.path().toStdString()};
    IniStore ini{settingsFiles};
    frmLevel level{services, clock};
    frmMain main{services, clock, ini, level, splash, high};
    frmSplash splash{services, clock, main.Caption, main.Visible};
    frmHigh high{services, ini, main.Caption};
};

// Runs `action` on the box once it is open, from the event loop the box runs.
void WhenModalOpens(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        action(box);
    });
    poll->start(10);
}

TEST_F(EndOfPlayBinding, TopTenWindowFollowsTheFormAndItsCloseBoxUnloads) {
    HighWindow window(high, services, nullptr);
    services.registerWindow(high, &window);
    ini.WriteIni(kIniFile, kGameSection, "Player 1", "Robin");
    ini.WriteIni(kIniFile, kGameSection, "Score 1", "0042");
    high.Load();
    QPushButton* button = window.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    bool shown = false;
    WhenModalOpens([&](QWidget* open) {
        shown = open == &window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Vendel Games - Rillowen Hall of Fame!!!"));
        EXPECT_EQ(window.size(), QSize(high.Width, high.Height));
        EXPECT_EQ(button->text(), QStringLiteral("&Return to Game"));
        EXPECT_EQ(button->geometry(), QRect(high.Command1.Left, high.Command1.Top,
                                            high.Command1.Width, high.Command1.Height));
        EXPECT_EQ(window.focusWidget(), button);  // Return and Space press it
        // The frame's close box: the window unloads and the table is written back.
        QCloseEvent close;
        QApplication::sendEvent(&window, &close);
        EXPECT_FALSE(close.isAccepted());
    });
    services.ShowModal(high);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(high.loaded());
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Score 1"), "42");
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Player 2"), kEmptyName);

    // The button does the same.
    high.Load();
    WhenModalOpens([&](QWidget*) { button->click(); });
    services.ShowModal(high);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(high.loaded());
}

// The game-over banner and the Top Ten window hold the game window behind them: a click on the
// board and the game's keys reach nothing there, and the game over goes on as the player
// answers the windows in front.
TEST_F(EndOfPlayBinding, TheBannerAndTheTopTenWindowBlockTheGameWindow) {
    MainWindow game(main, services);
    SplashWindow banner(splash, services);
    HighWindow table(high, services, &game);
    services.registerWindow(splash, &banner);
    services.registerWindow(high, &table);
    services.windows().gameWindow = [&] { return &game; };
    int menus = 0;  // a right click on the board pops up the Game menu
    services.menuFor = [&](MenuItem&) -> QMenu* {
        ++menus;
        return nullptr;
    };
    main.mnuSound.Checked = false;
    main.mnuMusic.Checked = false;
    main.Visible = true;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));

    // The last life of a game on level 3 has just gone, with 120 points.
    main.levelNumber = 3;
    main.showLevel();
    main.score = 120;
    main.Label1(3).Caption = "120";
    main.lives = 0;
    main.Command1.Enabled = true;  // a left click that reached the board would lay a piece
    const Surface before = main.surface;

    // What the player tries behind each window: a right and a left click on the board, then the
    // game window is given the keys, as a window manager does at a click, and F2 (New Game) and
    // F3 (Pause) are pressed.
    struct Tried {
        bool seen = false;
        int menus = 0;
        bool boardChanged = false;
        QString level;
        QWidget* modal = nullptr;
    };
    auto tryBehind = [&] {
        Tried t;
        t.seen = true;
        // Through the window system, as a real click comes: that is where modality holds.
        SurfaceWidget* board = game.board();
        const QPoint cell =
            board->mapTo(&game, FromDrawing(QPointF(100, 55), board->placement()).toPoint());
        QTest::mouseClick(game.windowHandle(), Qt::RightButton, {}, cell);
        QTest::mouseClick(game.windowHandle(), Qt::LeftButton, {}, cell);
        game.activateWindow();
        QTest::qWait(20);
        QTest::keyClick(game.windowHandle(), Qt::Key_F2);
        QTest::keyClick(game.windowHandle(), Qt::Key_F3);
        QTest::qWait(20);
        t.menus = menus;
        t.boardChanged = !(main.surface == before);
        t.level = QString::fromStdString(main.Label1(2).Caption);
        t.modal = QApplication::activeModalWidget();
        return t;
    };

    Tried duringBanner, duringTable;
    bool named = false;
    // A box that the keys opened behind the windows is closed again, so that the game over
    // goes on; a timer of its own, since a timer's handler is not run again while it waits.
    int boxes = 0;
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->close();
        }
    });
    boxCloser.start(20);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!duringBanner.seen && banner.isVisible()) {
            duringBanner = tryBehind();
            // What the banner's click does once the game has loaded (this one never did).
            splash.Visible = false;
        } else if (auto* nameBox = qobject_cast<QInputDialog*>(modal); nameBox && !named) {
            named = true;
            nameBox->setTextValue(QStringLiteral("Robin"));
            nameBox->accept();
        } else if (!duringTable.seen && table.isVisible()) {
            duringTable = tryBehind();
            table.findChild<QPushButton*>()->click();
        }
    });
    poll.start(20);
    main.GameOver();
    poll.stop();

    for (const Tried* t : {&duringBanner, &duringTable}) {
        const char* which = t == &duringBanner ? "banner" : "Top Ten window";
        EXPECT_TRUE(t->seen) << which;
        EXPECT_EQ(t->menus, 0) << which << ": the Game menu popped up";
        EXPECT_FALSE(t->boardChanged) << which << ": the board took the click";
        EXPECT_EQ(t->level, QStringLiteral("03")) << which << ": a new game started";
        EXPECT_TRUE(t->modal == &banner || t->modal == &table) << which << ": a box opened";
    }
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(named);
    EXPECT_EQ(main.lives, 0);
    EXPECT_EQ(main.Label1(2).Caption.get(), "00");
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Player 1"), "Robin");
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Score 1"), "120");
}

// The box the player sees for each style the game asks for: its buttons, its icon, and the
// button that Return presses.
TEST_F(EndOfPlayBinding, ABoxShowsTheButtonsIconAndDefaultOfItsStyle) {
    using Box = QMessageBox;
    const struct {
        const char* what;
        int style;
        Box::StandardButtons buttons;
        Box::Icon icon;
        Box::StandardButton defaultButton;
    } rows[] = {
        {"no sound card", mb::OK, Box::Ok, Box::NoIcon, Box::Ok},
        {"no web browser", mb::Critical, Box::Ok, Box::Critical, Box::Ok},
        {"pause", mb::Exclamation, Box::Ok, Box::Warning, Box::Ok},
        {"sing along", mb::OK | mb::Information, Box::Ok, Box::Information, Box::Ok},
        {"quit", mb::YesNo | mb::Question | mb::DefaultButton2, Box::Yes | Box::No, Box::Question,
         Box::No},
        {"plain question", mb::YesNo, Box::Yes | Box::No, Box::NoIcon, Box::Yes},
        {"second default of one button", mb::Exclamation | mb::DefaultButton2, Box::Ok,
         Box::Warning, Box::Ok},
        {"third default of three", 3 + 2 * mb::DefaultButton2, Box::Yes | Box::No | Box::Cancel,
         Box::NoIcon, Box::Cancel},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        bool seen = false;
        Box::StandardButtons buttons;
        Box::Icon icon = Box::NoIcon;
        bool returnPressesTheDefault = false;
        WhenModalOpens([&](QWidget* open) {
            if (auto* box = qobject_cast<QMessageBox*>(open)) {
                seen = true;
                buttons = box->standardButtons();
                icon = box->icon();
                QAbstractButton* wanted = box->button(row.defaultButton);
                returnPressesTheDefault = wanted && box->defaultButton() == wanted;
            }
            open->close();
        });
        services.MsgBox(row.what, row.style, "t");
        ASSERT_TRUE(seen);
        EXPECT_EQ(buttons, row.buttons);
        EXPECT_EQ(icon, row.icon);
        EXPECT_TRUE(returnPressesTheDefault);
    }
}

TEST_F(EndOfPlayBinding, AQuestionDismissedWithoutAnAnswerIsNo) {
    WhenModalOpens([](QWidget* box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(services.MsgBox("Do you really want to Quit?", 292, "t"), mb::AnswerNo);
    WhenModalOpens([](QWidget* box) { box->close(); });
    EXPECT_EQ(services.MsgBox("Reset?", 292, "t"), mb::AnswerNo);
}

TEST_F(EndOfPlayBinding, AnyKeyClosesAOneButtonBoxButNotAQuestion) {
    WhenModalOpens([](QWidget* box) {
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(target, &shift);
        EXPECT_TRUE(box->isVisible());  // a modifier alone does not close it
        QKeyEvent held(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
        QApplication::sendEvent(target, &held);
        EXPECT_TRUE(box->isVisible());  // nor the repeat of a key held from before
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(target, &a);
    });
    EXPECT_EQ(services.MsgBox("GAME PAUSED...\r\n\r\nPress any key or OK to continue.", 48, "t"),
              mb::AnswerOK);

    // On a Yes/No question a stray letter answers nothing; the box waits for a real answer.
    WhenModalOpens([](QWidget* box) {
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(target, &a);
        EXPECT_TRUE(box->isVisible());
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(services.MsgBox("Do you really want to Quit?", 292, "t"), mb::AnswerYes);
}

// The width a title needs in the frame Qt draws itself where the compositor draws none (weston):
// the title at 14 pixels, centred on the frame, which is 3 pixels wider than the box on each
// side, and cut 77 pixels from the frame's right edge, where its three buttons begin.
int WidthForWholeTitle(const QString& title) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * 77 - 2 * 3;
}

// The width of the box that `ask` opens.
int BoxWidth(const std::function<void()>& ask) {
    int width = 0;
    WhenModalOpens([&](QWidget* box) {
        width = box->width();
        box->close();
    });
    ask();
    return width;
}

TEST_F(EndOfPlayBinding, ABoxIsWideEnoughForItsWholeTitle) {
    const std::string paused = "GAME PAUSED...\r\n\r\nPress any key or OK to continue.";
    for (const std::string title :
         {"Vendel Games - Rillowen", "Vendel Games - Rillowen, a caption longer than its text"}) {
        const int needed = WidthForWholeTitle(QString::fromStdString(title));
        EXPECT_GE(BoxWidth([&] { services.MsgBox(paused, mb::Exclamation, title); }), needed)
            << title;
        EXPECT_GE(BoxWidth([&] {
                      services.MsgBox("Do you really want to Quit?",
                                      mb::YesNo | mb::Question | mb::DefaultButton2, title);
                  }),
                  needed)
            << title;
    }
    // A short title leaves the box as wide as its text makes it.
    EXPECT_EQ(BoxWidth([&] { services.MsgBox(paused, mb::Exclamation, "t"); }),
              BoxWidth([&] { services.MsgBox(paused, mb::Exclamation, ""); }));
}

TEST_F(EndOfPlayBinding, SignalsEndTheGameOnceFromTheEventLoop) {
    SessionEnd end;
    int ended = 0;
    end.onEnd = [&] { ++ended; };
    raise(SIGTERM);
    raise(SIGTERM);  // a second one while the first waits to be handled
    raise(SIGHUP);
    // Nothing ran inside the handler: the call comes only from the event loop.
    EXPECT_EQ(ended, 0);
    const QDeadlineTimer deadline(2000);
    while (end.requests() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(end.requests(), 3);
    EXPECT_EQ(ended, 1);
    raise(SIGINT);
    const QDeadlineTimer later(500);
    while (end.requests() < 4 && !later.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(end.requests(), 4);
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace rw::qt

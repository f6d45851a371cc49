// Tests of the rule every window of the game goes through: modal before it shows, owned by the
// game window, placed, and the keys handed back when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "desktop/window_rules.h"
#include "support/qt_test_app.h"

namespace rw::qt {
namespace {

// Notes how the window stood the moment it was shown.
class ShowWatch : public QObject {
  public:
    Qt::WindowModality modalityAtShow = Qt::NonModal;
    int shows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shows;
            modalityAtShow = static_cast<QWidget*>(watched)->windowModality();
        }
        return false;
    }
};

class WindowRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.setGeometry(100, 80, 600, 400);
        game.show();
        game.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
        rules.gameWindow = [this] { return &game; };
    }
    QApplication& app = App();  // before any widget
    QWidget game;
    WindowRules rules;
};

TEST_F(WindowRulesTest, AWindowIsModalAndOwnedBeforeItShowsAndTheGameHasTheKeysAfter) {
    // A window that showed itself too early (as the Top Ten window once did) and one that had
    // not yet shown: both are modal from the moment they show.
    for (const bool early : {true, false}) {
        QWidget window(nullptr, Qt::Dialog);
        window.resize(200, 100);
        ShowWatch watch;
        window.installEventFilter(&watch);
        if (early) window.show();
        struct {
            bool blocking = false, owned = false, active = false;
        } seen;
        QTimer::singleShot(50, &window, [&] {
            seen.blocking = QApplication::activeModalWidget() == &window;
            seen.owned = window.windowHandle()->transientParent() == game.windowHandle();
            seen.active = window.isActiveWindow();
            window.hide();
        });
        rules.runModal(window, [&] { rules.show(window); });
        EXPECT_EQ(watch.modalityAtShow, Qt::ApplicationModal) << early;
        EXPECT_TRUE(seen.blocking) << early;
        EXPECT_TRUE(seen.owned) << early;
        EXPECT_TRUE(seen.active) << early;
        EXPECT_EQ(window.windowModality(), Qt::NonModal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return game.isActiveWindow(); }, 1000))
            << "the game window has the keys again";
    }
}

// After a window of the game closes, the keys may take a moment to come back (a compositor's
// closing animation): Auto Pause waits for them for a while, counted from the close.
TEST_F(WindowRulesTest, FocusIsGivenTimeToSettleAfterAWindowCloses) {
    EXPECT_EQ(rules.focusSettlesInMs(), 0) << "nothing has closed yet";
    QWidget window(nullptr, Qt::Dialog);
    window.resize(200, 100);
    QTimer::singleShot(20, &window, [&] { window.hide(); });
    rules.runModal(window, [&] { rules.show(window); });
    const int first = rules.focusSettlesInMs();
    EXPECT_GT(first, 500) << "the wait starts when the window closes";
    QTest::qWait(200);
    const int later = rules.focusSettlesInMs();
    EXPECT_LT(later, first);
    EXPECT_GT(later, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rules.focusSettlesInMs() == 0; }, 3000))
        << "and it ends";
}

// A window whose parent widget is the game window takes it as owner too; showing it leaves
// the game window's own widgets without native windows of their own (the board paints
// straight into the game window's).
TEST_F(WindowRulesTest, AChildWindowIsOwnedAndLeavesTheGameWindowsWidgetsAlone) {
    auto* board = new QWidget(&game);
    board->setGeometry(0, 0, 600, 400);
    board->show();
    QWidget about(&game, Qt::Dialog);
    about.resize(200, 100);
    bool owned = false;
    QTimer::singleShot(50, &about, [&] {
        owned = about.windowHandle()->transientParent() == game.windowHandle();
        about.hide();
    });
    rules.runModal(about, [&] { rules.show(about); });
    EXPECT_TRUE(owned);
    EXPECT_FALSE(board->testAttribute(Qt::WA_NativeWindow));
    EXPECT_EQ(board->internalWinId(), 0u);
}

TEST_F(WindowRulesTest, WindowsOpenCentredOnTheirOwnerUnlessTheyKeepThePlaceTheGameGave) {
    QWidget centred(&game, Qt::Dialog);
    centred.resize(200, 100);
    rules.show(centred);
    EXPECT_EQ(centred.geometry().center(), game.geometry().center());
    centred.hide();

    // The splash keeps its place, as the game-over banner over the game window does.
    QWidget kept(nullptr, Qt::Window | Qt::FramelessWindowHint);
    WindowRules::keepPlace(kept);
    kept.setGeometry(130, 90, 407, 307);
    rules.show(kept);
    EXPECT_EQ(kept.geometry(), QRect(130, 90, 407, 307));
    kept.hide();

    // Without an owner on screen a window is centred on the screen (give or take its frame,
    // which nothing on screen yet tells).
    game.hide();
    QWidget alone(nullptr, Qt::Dialog);
    alone.resize(300, 200);
    rules.show(alone);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((alone.geometry().center() - area.center()).manhattanLength(), 8);
}

TEST_F(WindowRulesTest, ABoxOverAnOpenModalWindowBelongsToItAndGivesItTheKeysBack) {
    QWidget about(&game, Qt::Dialog);
    about.resize(300, 200);
    struct {
        QWidget* boxParent = nullptr;
        bool aboutActiveAfter = false;
    } seen;
    QTimer::singleShot(50, &about, [&] {
        QDialog box;
        QTimer::singleShot(50, &box, [&] {
            seen.boxParent = box.parentWidget();
            box.accept();
        });
        rules.exec(box);
        seen.aboutActiveAfter = QTest::qWaitForWindowActive(&about);
        about.hide();
    });
    rules.runModal(about, [&] { rules.show(about); });
    EXPECT_EQ(seen.boxParent, &about);
    EXPECT_TRUE(seen.aboutActiveAfter);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&game));
}

// A window beside the game stands level with it on the side with more room, and stays on the
// screen, covering the game window's edge only where the screen is too small for both.
TEST(BesidePlace, NextToTheGameOnTheRoomierSideAndOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect owner;
        QSize size;
        QPoint place;
    } rows[] = {
        {"room on the right", QRect(665, 300, 590, 460), QSize(660, 540), QPoint(1255, 260)},
        {"more room on the left", QRect(1200, 300, 590, 460), QSize(660, 540), QPoint(540, 260)},
        {"too tall: held at the top", QRect(100, 10, 590, 460), QSize(660, 540), QPoint(690, 0)},
        {"too tall: held at the bottom", QRect(100, 900, 590, 170), QSize(660, 540),
         QPoint(690, 540)},
        {"no room either side", QRect(0, 0, 1400, 900), QSize(660, 540), QPoint(1260, 180)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowRules::besidePlace(row.owner, row.size, screen), row.place) << row.name;
    // A small screen: held at its edge, over the side of the game window.
    EXPECT_EQ(WindowRules::besidePlace(QRect(218, 150, 590, 460), QSize(660, 540),
                                       QRect(0, 0, 1024, 768)),
              QPoint(0, 110));
}

}  // namespace
}  // namespace rw::qt

// Tests of the Qt side of the end of play: the Top Ten window, the answers of dismissed boxes,
// any key closing a one-button box, and signals turned into one call on the event loop.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "audio/audio_silent.h"
#include "desktop/high_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/session_end.h"
#include "game/frm_main.h"
#include "scores/frm_high.h"
#include "support/qt_test_app.h"
#include "windows/frm_level.h"

namespace rw::qt {
namespace {

class EndOfPlayBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(config.isValid());
    }
    QTemporaryDir config;
    QtServices services{std::make_unique<SilentAudio>()};
    QtClock clock;
    IniStore ini{config.path().toStdString()};
    frmLevel level{services, clock};
    frmMain main{services, clock, ini, level};
    frmHigh high{services, ini, main};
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
    ini.WriteIni(kIniFile, kGameSection, "Player 1", "Robin");
    ini.WriteIni(kIniFile, kGameSection, "Score 1", "0042");
    high.Show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vendel Games - Rillowen Hall of Fame!!!"));
    EXPECT_EQ(window.size(), QSize(high.Width, high.Height));
    auto* button = window.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("&Return to Game"));
    EXPECT_EQ(button->geometry(), QRect(high.Command1.Left, high.Command1.Top, high.Command1.Width,
                                        high.Command1.Height));

    // The frame's close box: the window unloads and the table is written back.
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(high.loaded());
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Score 1"), "42");
    EXPECT_EQ(ini.ReadIni(kIniFile, kGameSection, "Player 2"), kEmptyName);

    // The button does the same.
    high.Show();
    ASSERT_TRUE(window.isVisible());
    button->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(high.loaded());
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

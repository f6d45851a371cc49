// The interlude window on screen: a real level end on the toolkit's clock, from the spill to the
// click on the interlude, with nothing but the bird ticking while it waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "art/colours.h"
#include "desktop/level_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/sound_loader.h"
#include "game/frm_main.h"
#include "support/qt_test_app.h"
#include "windows/frm_level.h"

namespace rw::qt {
namespace {

TEST(LevelWindow, LevelEndWaitsOnTheInterludeWithOnlyTheBirdTicking) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    MainWindow window(t.form, t.services);
    LevelWindow interlude(t.level, t.services, &window);
    t.services.registerWindow(t.level, &interlude);
    t.level.Load();
    window.show();

    t.form.mnuSound.Checked = false;
    t.form.mnuMusic.Checked = false;
    t.form.levelNumber = 12;
    t.form.showLevel();
    t.form.StartLevel();
    t.form.Timer3.setEnabled(false);
    t.form.lives = 3;
    t.form.cellsToGo = 1;  // one short: the desert alone, then the same level again
    t.form.flowDirection = frmMain::Flow::None;
    t.form.SpillWater();

    struct Seen {
        bool shown = false;
        int activeTimers = -1;
        bool birdTicking = false;
        QString number;
        bool centred = false;
        QRgb numberPixel = 0;
    } seen;
    bool clicked = false;
    QEventLoop outer;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!clicked && interlude.isVisible()) {
            seen.shown = true;
            seen.activeTimers = t.clock.activeCount();
            seen.birdTicking = t.level.Timer1.Enabled();
            seen.number = QString::fromStdString(t.level.Label1(2).Caption);
            const QPoint middle = interlude.frameGeometry().center();
            const QPoint ownerMiddle = window.frameGeometry().center();
            seen.centred = (middle - ownerMiddle).manhattanLength() <= 4;
            QTest::mouseClick(interlude.childAt(200, 250), Qt::LeftButton, {}, QPoint(10, 10));
            clicked = true;
        } else if (clicked && !interlude.isVisible()) {
            outer.quit();
        }
    });
    watch.start();
    QTimer::singleShot(20000, &outer, &QEventLoop::quit);
    outer.exec();

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.activeTimers, 1) << "only the bird's timer runs behind the interlude";
    EXPECT_TRUE(seen.birdTicking);
    EXPECT_EQ(seen.number, QStringLiteral(" 12 "));

    EXPECT_TRUE(seen.centred) << "the interlude is centred on the game window";
    EXPECT_FALSE(interlude.isVisible());
    EXPECT_FALSE(t.level.Timer1.Enabled());
    EXPECT_EQ(t.form.lives, 2);
    EXPECT_TRUE(t.form.Timer3.Enabled()) << "the same level waits for its start delay";
}

// The window shows the picture with the number over it and the bird composed on top, its
// transparent parts leaving the landscape visible.
TEST(LevelWindow, PaintsPictureNumberAndBird) {
    App();
    QtServices services(std::make_unique<NoAudio>());
    QtClock clock;
    frmLevel level(services, clock);
    LevelWindow interlude(level, services, nullptr);
    level.Load();
    level.Form_Activate();  // the first showing draws the landscape
    level.Timer1.setEnabled(false);
    level.Label1(0).Caption = " 07 ";
    level.Label1(2).Caption = " 07 ";
    ImageBox& bird = level.Image1(3);
    bird.setPicture(level.Image1(4).Picture);
    bird.Left = 20;
    bird.Top = 20;
    const QImage shot = interlude.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(407, 307));
    auto at = [&](int x, int y) { return shot.pixel(x + 3, y + 3) & 0xFFFFFFu; };
    // Away from the labels and the bird the picture shows as drawn.
    for (QPoint p : {QPoint(5, 5), QPoint(390, 290), QPoint(100, 250)})
        EXPECT_EQ(at(p.x(), p.y()), level.Picture.Point(p.x(), p.y())) << p.x() << "," << p.y();
    // The bird: an opaque pixel of the icon replaces the picture; a transparent one does not.
    int opaque = 0, clear = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgb shown = at(20 + x, 20 + y);
            if (bird.Picture.transparentAt(x, y)) {
                clear += shown == level.Picture.Point(20 + x, 20 + y);
            } else {
                opaque += shown == bird.Picture.Point(x, y);
            }
        }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(clear, 400);
    // Yellow digits somewhere over the number's place.
    int yellow = 0;
    for (int y = 150; y < 200; ++y)
        for (int x = 195; x < 300; ++x) yellow += at(x, y) == RGB(255, 255, 0);
    EXPECT_GT(yellow, 20);
}

}  // namespace
}  // namespace rw::qt

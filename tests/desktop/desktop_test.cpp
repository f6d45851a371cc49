// Tests of the desktop side of the window: whole-number scaling and its mouse mapping, the
// keyboard cursor, and what counts as the player going away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "art/colours.h"
#include "desktop/desktop_shell.h"
#include "desktop/keyboard_cursor.h"
#include "desktop/main_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/scaling.h"
#include "desktop/sound_loader.h"
#include "desktop/surface_widget.h"
#include "game/module1.h"
#include "support/fake_services.h"
#include "support/qt_test_app.h"
#include "windows/frm_level.h"

namespace rw::qt {
namespace {

const QSize kDrawing(kFormWidthPx, kFormHeightPx);

TEST(Scaling, LargestWholeScaleThatFits) {
    struct Row {
        int w, h;
        double dpr;
        int scale;
    } rows[] = {
        {587, 414, 1.0, 1},    // the window as designed
        {1173, 828, 1.0, 1},   // one pixel short of twice the width
        {1174, 827, 1.0, 1},   // one pixel short of twice the height
        {1174, 828, 1.0, 2},   // exactly twice
        {1920, 1050, 1.0, 2},  // a full HD screen below its menu bar: the height decides
        {2560, 1400, 1.0, 3}, {587, 414, 2.0, 2},  // the designed size on a 2x screen
        {587, 414, 1.5, 1},                        // 880 x 621 device pixels: only 1 fits whole
        {783, 552, 1.5, 2},                        // 1174.5 x 828 device pixels
        {782, 552, 1.5, 1},                        // 1173 device pixels wide
        {1280, 720, 2.0, 3},                       // 2560 x 1440 device pixels
        {587, 414, 3.0, 3},   {100, 80, 1.0, 1},   // squeezed: never below 1
        {0, 0, 2.0, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ChooseScale(QSize(r.w, r.h), r.dpr, kDrawing), r.scale)
            << r.w << "x" << r.h << " at " << r.dpr;
}

TEST(Scaling, NewWindowStartsAtTheScreensOwnScale) {
    const struct {
        double dpr;
        int scale;
    } rows[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {2.0, 2}, {2.5, 3}, {3.0, 3}};
    for (const auto& r : rows) {
        EXPECT_EQ(PreferredScale(r.dpr), r.scale) << r.dpr;
        // and the size it asks for really gets that scale
        const QSize size = SizeForScale(kDrawing, r.scale, r.dpr);
        EXPECT_EQ(ChooseScale(size, r.dpr, kDrawing), r.scale) << r.dpr;
    }
}

TEST(Scaling, PictureIsCentredOnWholeDevicePixels) {
    const Placement p = PlaceCentred(QSize(800, 600), 1.0, kDrawing);
    EXPECT_EQ(p.scale, 1);
    EXPECT_EQ(p.offset, QPointF(106, 93));
    const Placement q = PlaceCentred(QSize(1300, 900), 1.5, kDrawing);  // 1950 x 1350 device
    EXPECT_EQ(q.scale, 3);
    EXPECT_EQ(q.offset, QPointF((1950 - 1761) / 2, (1350 - 1242) / 2));
    // Too small a window keeps the top-left of the game in view.
    EXPECT_EQ(PlaceCentred(QSize(500, 300), 1.0, kDrawing).offset, QPointF(0, 0));
}

// Every scale and ratio the issue names, with a window around the picture, so the offset plays.
std::vector<Placement> Placements() {
    std::vector<Placement> all;
    for (double dpr : {1.0, 1.5, 2.0, 3.0})
        for (QSize area : {QSize(587, 414), QSize(1000, 700), QSize(1920, 1080)})
            all.push_back(PlaceCentred(area, dpr, kDrawing));
    return all;
}

TEST(Scaling, ScreenPositionsMapBackToDrawingPixelsExactly) {
    for (const Placement& p : Placements()) {
        SCOPED_TRACE(::testing::Message() << "dpr " << p.dpr << " scale " << p.scale << " offset "
                                          << p.offset.x() << "," << p.offset.y());
        // At 1x the mapping is the identity, fractions included.
        if (p.dpr == 1.0 && p.scale == 1 && p.offset.isNull()) {
            EXPECT_EQ(ToDrawing(QPointF(124.5, 79.25), p), QPointF(124.5, 79.25));
        }
        // The scaled centre of every board cell, the edge cells included, comes back as the
        // cell's centre.
        for (int c : {0, 1, 8, 9})
            for (int r : {0, 1, 5, 6}) {
                const QPointF centre(kBoardLeftPx + kCellPx * c + 25,
                                     kBoardTopPx + kCellPx * r + 25);
                EXPECT_EQ(ToDrawing(FromDrawing(centre, p), p), centre);
            }
        // The first and last device pixel of the board's edge pixels land inside them; the
        // device pixel just outside lands outside. Positions are device pixel centres.
        auto deviceCentre = [&](double devX, double devY) {
            return ToDrawing(QPointF(devX + 0.5, devY + 0.5) / p.dpr, p);
        };
        const double left = p.offset.x() + kBoardLeftPx * p.scale;
        const double top = p.offset.y() + kBoardTopPx * p.scale;
        const double right = p.offset.x() + (kBoardRightPx + 1) * p.scale;  // first device px past
        const double bottom = p.offset.y() + (kBoardBottomPx + 1) * p.scale;
        EXPECT_GE(deviceCentre(left, top).x(), kBoardLeftPx);
        EXPECT_LT(deviceCentre(left - 1, top).x(), kBoardLeftPx);
        EXPECT_LT(deviceCentre(right - 1, top).x(), kBoardRightPx + 1);
        EXPECT_GE(deviceCentre(right - 1, top).x(), kBoardRightPx);
        EXPECT_GE(deviceCentre(right, top).x(), kBoardRightPx + 1);
        EXPECT_GE(deviceCentre(left, top).y(), kBoardTopPx);
        EXPECT_LT(deviceCentre(left, top - 1).y(), kBoardTopPx);
        EXPECT_LT(deviceCentre(left, bottom - 1).y(), kBoardBottomPx + 1);
        EXPECT_GE(deviceCentre(left, bottom).y(), kBoardBottomPx + 1);
        // Between two cells: a device pixel straddling x = 125 maps to a fraction in (124, 125)
        // whenever the scale splits a drawing pixel, and never rounds into the next cell.
        const QPointF inside = deviceCentre(p.offset.x() + 125 * p.scale - 1, top);
        EXPECT_LT(inside.x(), 125.0);
        EXPECT_GT(inside.x(), 124.0);
    }
}

TEST(Scaling, RepaintCoversExactlyTheChangedPixels) {
    Placement p;
    p.scale = 3;
    p.offset = QPointF(5, 7);
    EXPECT_EQ(LogicalCover(QRect(100, 100, 10, 10), p), QRect(305, 307, 30, 30));
    p.dpr = 2.0;
    p.scale = 4;
    EXPECT_EQ(LogicalCover(QRect(100, 100, 10, 10), p), QRect(202, 203, 21, 21));
    p.dpr = 1.5;
    p.scale = 3;
    p.offset = QPointF(0, 0);
    EXPECT_EQ(LogicalCover(QRect(1, 1, 1, 1), p), QRect(2, 2, 2, 2));
    EXPECT_EQ(LogicalCover(QRect(), p), QRect());
}

TEST(Scaling, PicturesOverTheBoardShareItsDeviceGrid) {
    for (const Placement& board : Placements()) {
        for (QPoint at : {QPoint(9, 33), QPoint(0, 392), QPoint(5, 99)}) {
            const QSize size(50, 50);
            const ChildGeometry g = ChildPlacement(at, size, board);
            SCOPED_TRACE(::testing::Message() << board.dpr << " " << board.scale);
            // The child's first device pixel is the board's device pixel for `at`.
            const double childDevX = g.geometry.x() * board.dpr + g.placement.offset.x();
            const double boardDevX = board.offset.x() + at.x() * board.scale;
            EXPECT_DOUBLE_EQ(childDevX, boardDevX);
            const double childDevY = g.geometry.y() * board.dpr + g.placement.offset.y();
            EXPECT_DOUBLE_EQ(childDevY, board.offset.y() + at.y() * board.scale);
            // Its offset is less than one logical pixel, and its box holds the whole picture.
            EXPECT_LT(g.placement.offset.x(), board.dpr);
            EXPECT_GE(g.geometry.width() * board.dpr, g.placement.offset.x() + 50 * board.scale);
            EXPECT_GE(g.geometry.height() * board.dpr, g.placement.offset.y() + 50 * board.scale);
            EXPECT_EQ(g.placement.scale, board.scale);
        }
    }
}

// The game's fonts are built from their family and size, never from the application's font:
// on Wayland that one is resolved before the screen exists and measures a pixel taller. Whatever
// it is, 10-point bold is 13 px and six digits of the High Score take 54 px, as under X11.
TEST(GameFontTest, MeasuresTheSameWhateverTheApplicationsFont) {
    App();
    const QFont original = QApplication::font();
    QFont large(QStringLiteral("Monospace"), 20);
    QFont pixels(QStringLiteral("Serif"));
    pixels.setPixelSize(14);
    for (const QFont& application : {original, large, pixels}) {
        QApplication::setFont(application);
        QtServices services(std::make_unique<NoAudio>());
        const QFont label = services.qfont(Font{100, true});
        EXPECT_EQ(QFontInfo(label).pixelSize(), 13) << application.toString().toStdString();
        EXPECT_EQ(QFontMetrics(label).horizontalAdvance(QStringLiteral("000000")), 54)
            << application.toString().toStdString();
    }
    QApplication::setFont(original);
}

TEST(CellCursorTest, StopsAtTheBoardsEdges) {
    const struct {
        int fromColumn, fromRow, columns, rows, column, row;
    } moves[] = {
        {0, 0, -1, 0, 0, 0}, {0, 0, 0, -1, 0, 0}, {9, 6, 1, 0, 9, 6},   {9, 6, 0, 1, 9, 6},
        {0, 6, -1, 1, 0, 6}, {9, 0, 1, -1, 9, 0}, {8, 5, 1, 1, 9, 6},   {1, 1, -1, -1, 0, 0},
        {4, 3, 0, 0, 4, 3},  {0, 3, 9, 0, 9, 3},  {0, 3, 20, 20, 9, 6},
    };
    for (const auto& m : moves) {
        CellCursor cursor;
        cursor.moveTo(m.fromColumn, m.fromRow);
        cursor.move(m.columns, m.rows);
        EXPECT_EQ(cursor.column(), m.column) << m.fromColumn << "," << m.fromRow;
        EXPECT_EQ(cursor.row(), m.row) << m.fromColumn << "," << m.fromRow;
    }
    CellCursor corner;
    corner.moveTo(0, 0);
    EXPECT_EQ(corner.centre(), QPointF(100, 55));
    EXPECT_EQ(corner.cell(), QRect(75, 30, 50, 50));
    corner.moveTo(9, 6);
    EXPECT_EQ(corner.centre(), QPointF(550, 355));
    EXPECT_EQ(corner.cell(), QRect(525, 330, 50, 50));
}

TEST(CellCursorTest, CellUnderAPositionUsesTheBoardsBounds) {
    using Cell = std::optional<std::pair<int, int>>;
    EXPECT_EQ(CellCursor::cellAt({75, 30}), Cell({0, 0}));
    EXPECT_EQ(CellCursor::cellAt({124, 79}), Cell({0, 0}));
    EXPECT_EQ(CellCursor::cellAt({124.5, 50}), Cell());  // between two cells
    EXPECT_EQ(CellCursor::cellAt({125, 80}), Cell({1, 1}));
    EXPECT_EQ(CellCursor::cellAt({574, 379}), Cell({9, 6}));
    EXPECT_EQ(CellCursor::cellAt({575, 379}), Cell());
    EXPECT_EQ(CellCursor::cellAt({74.9, 40}), Cell());
}

TEST(AwayTest, WhatCountsAsLeavingTheGame) {
    const struct {
        bool active, minimised, visible, away;
    } rows[] = {
        {true, false, true, false},  // playing, or one of the game's own dialogs has the focus
        {false, false, true, true},  // another program has the focus
        {true, true, true, true},    // minimised
        {false, true, true, true},  {true, false, false, true},  // hidden by the window system
    };
    for (const auto& r : rows)
        EXPECT_EQ(PlayerIsAway({r.active, r.minimised, r.visible}), r.away)
            << r.active << r.minimised << r.visible;
}

TEST(AwayTest, WhatAutoPauseDoesOnEachDesktop) {
    using K = AwayStep::Kind;
    const struct {
        bool active, minimised, visible, wayland;
        int settlesInMs;
        K kind;
        const char* why;
    } rows[] = {
        {true, false, true, false, 0, K::Stay, "playing"},
        {true, false, true, true, 900, K::Stay, "the keys came back before the animation ended"},
        {false, false, true, false, 0, K::PauseNow, "another program took the keys (X11)"},
        {false, false, true, true, 0, K::Hold, "Wayland: inactive may be minimised, no lone box"},
        {false, false, true, false, 700, K::Wait, "a window of the game just closed"},
        {false, false, true, true, 700, K::Wait, "weston's closing animation"},
        {true, true, true, false, 700, K::Hold, "minimised as a window closed: out of sight"},
        {true, true, true, false, 0, K::Hold, "minimised"},
        {true, false, false, true, 0, K::Hold, "hidden by the window system"},
    };
    for (const auto& r : rows) {
        const AwayStep step =
            DecideAway({r.active, r.minimised, r.visible}, r.wayland, r.settlesInMs);
        EXPECT_EQ(step.kind, r.kind) << r.why;
        if (r.kind == K::Wait) {
            EXPECT_EQ(step.waitMs, r.settlesInMs) << r.why;
        }
    }
}

// A dialog of the game taking the focus leaves the program active: no auto-pause behind it.
TEST(AwayTest, OwnDialogKeepsTheProgramActive) {
    App();
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    QDialog dialog(&window);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
}

TEST(DesktopShellTest, AutoPauseIsAnOptionsItemKeptInQtsSettings) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    MainWindow window(t.form, t.services);
    const QString file = t.config.filePath(QStringLiteral("rillowen.conf"));
    QAction* item = nullptr;
    {
        QSettings settings(file, QSettings::IniFormat);
        DesktopShell shell(window, t.form, settings);
        QMenu* options = window.menuFor(t.form.mnuOptions);
        ASSERT_NE(options, nullptr);
        // After the game's own items, which keep their places.
        const QList<QAction*> actions = options->actions();
        ASSERT_GE(actions.size(), 2);
        item = actions.back();
        EXPECT_EQ(item->text(), QStringLiteral("&Auto Pause"));
        EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
        EXPECT_EQ(actions.first()->text(), QStringLiteral("&Sound"));
        EXPECT_TRUE(item->isCheckable());
        EXPECT_TRUE(item->isChecked()) << "on by default";
        EXPECT_TRUE(shell.autoPause());
        item->trigger();
        EXPECT_FALSE(shell.autoPause());
    }
    QSettings reread(file, QSettings::IniFormat);
    EXPECT_EQ(reread.value(DesktopShell::kAutoPauseKey).toBool(), false);
}

// Under Wayland every window reads as placed at 0,0: the place saved there must not pin the
// window to the top-left corner in the next X11 session. A first Wayland run takes X11's size.
TEST(DesktopShellTest, WaylandKeepsItsWindowPlaceApartFromX11s) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    MainWindow window(t.form, t.services);
    window.build();
    window.setPlaced(true);
    QSettings settings(t.config.filePath(QStringLiteral("rillowen.conf")), QSettings::IniFormat);
    const QRect onX11(100, 60, 620, 470), onWayland(0, 0, 660, 500);
    window.setGeometry(onX11);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DesktopShell(window, t.form, settings, QStringLiteral("xcb")).saveGeometryNow();

    window.setGeometry(QRect(QPoint(), onWayland.size() / 2));
    ASSERT_TRUE(
        DesktopShell(window, t.form, settings, QStringLiteral("wayland")).restoreGeometry());
    EXPECT_EQ(window.geometry().size(), onX11.size()) << "the first Wayland run keeps the size";
    window.setGeometry(onWayland);
    DesktopShell(window, t.form, settings, QStringLiteral("wayland")).saveGeometryNow();

    window.setGeometry(QRect(QPoint(), onX11.size() / 2));
    ASSERT_TRUE(DesktopShell(window, t.form, settings, QStringLiteral("xcb")).restoreGeometry());
    EXPECT_EQ(window.geometry(), onX11);
    ASSERT_TRUE(
        DesktopShell(window, t.form, settings, QStringLiteral("wayland")).restoreGeometry());
    EXPECT_EQ(window.geometry().size(), onWayland.size());
}

TEST(DesktopShellTest, TabReachesTheSuperSpeedButtonAndSpacePressesIt) {
    TestForms t;
    ASSERT_TRUE(t.config.isValid());
    int clicks = 0;
    t.form.Command1.Click = [&] { ++clicks; };
    t.form.Command1.Enabled = true;
    MainWindow window(t.form, t.services);
    window.build();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.board()->setFocus();
    ASSERT_TRUE(window.board()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, window.board());
    EXPECT_EQ(focused->property("text").toString(), QStringLiteral(">>>"));
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    // A mouse click on the button leaves the focus where it was (the board keeps the keys).
    window.board()->setFocus();
    QTest::mouseClick(focused, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(window.board()->hasFocus());
}

// The painted widget, read back: whole-number blocks, navy around, the cursor over the picture.
class ScaledBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        program.SubMain();
        program.splash.Form_Click();
    }
    test::FakeServices services;
    VirtualClock clock;
    MemoryFiles files;
    Module1 program{services, clock, files};
};

QImage Grab(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(ScaledBoard, EveryDrawingPixelIsASolidBlockCentredOnNavy) {
    frmMain& form = program.main;
    SurfaceWidget board(form.surface);
    board.setStretch(true, QColor::fromRgb(form.BackColor));
    board.resize(587 * 2 + 40, 414 * 2 + 30);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    const Placement p = board.placement();
    ASSERT_EQ(p.scale, 2);
    ASSERT_EQ(p.offset, QPointF(20, 15));
    const QImage shot = Grab(board);
    ASSERT_EQ(shot.size(), board.size());
    int mismatches = 0;
    for (int y = 0; y < form.surface.height(); ++y)
        for (int x = 0; x < form.surface.width(); ++x) {
            const QRgb want = 0xFF000000u | form.surface.Point(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (shot.pixel(20 + 2 * x + dx, 15 + 2 * y + dy) != want) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(shot.pixel(0, 0), 0xFF000080u);
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), 0xFF000080u);
    EXPECT_EQ(shot.pixel(19, 15 + 100), 0xFF000080u);
}

TEST_F(ScaledBoard, ScaledRepaintCoversOnlyTheChangedPixels) {
    frmMain& form = program.main;
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        SurfaceWidget board(form.surface);
        board.setStretch(true, QColor::fromRgb(form.BackColor));
        board.resize(587 * scale + 10, 414 * scale + 6);
        board.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
        ASSERT_EQ(board.placement().scale, scale);
        QTest::qWait(20);
        // What one super-speed tick of the water changes: a few pixels of one channel.
        form.surface.fillBox(200, 100 + scale, 209, 104 + scale, kWaterBlue);
        SurfaceWidget::flushAll();
        const QRect expected(5 + 200 * scale, 3 + (100 + scale) * scale, 10 * scale, 5 * scale);
        EXPECT_EQ(board.lastFlushed(), expected);
        // And what reached the screen there is the water, in whole blocks.
        QTest::qWait(20);
        const QImage shot = Grab(board);
        EXPECT_EQ(shot.pixel(expected.topLeft()), 0xFF0000FFu);
        EXPECT_EQ(shot.pixel(expected.bottomRight()), 0xFF0000FFu);
        EXPECT_NE(shot.pixel(expected.bottomRight() + QPoint(1, 1)), 0xFF0000FFu);
    }
}

TEST_F(ScaledBoard, KeysMoveTheCursorAndLayAPieceAtItsCell) {
    frmMain& form = program.main;
    form.levelNumber = 1;
    form.showLevel();
    form.StartLevel();
    SurfaceWidget board(form.surface);
    board.setStretch(true, QColor::fromRgb(form.BackColor));
    board.resize(587 * 3, 414 * 3);
    KeyboardPlay keys(form, board);
    board.show();
    board.activateWindow();
    board.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    ASSERT_TRUE(board.hasFocus());

    const Surface before = form.surface;
    QTest::keyClick(&board, Qt::Key_Left);  // shows the cursor where it starts
    EXPECT_TRUE(keys.shown());
    EXPECT_TRUE(form.surface == before) << "the cursor is drawn over the picture, not into it";
    // To the top-left corner cell, and a key more that it ignores.
    for (int i = 0; i < 6; ++i) QTest::keyClick(&board, Qt::Key_Left);
    for (int i = 0; i < 4; ++i) QTest::keyClick(&board, Qt::Key_Up);
    EXPECT_EQ(keys.cursor().column(), 0);
    EXPECT_EQ(keys.cursor().row(), 0);
    QTest::keyClick(&board, Qt::Key_Right);
    QTest::keyClick(&board, Qt::Key_Down);
    const QRect cell = keys.cursor().cell();  // column 1, row 1
    // The cursor shows on screen: the cell's top-left device block is the cursor's yellow.
    const QImage shot = Grab(board);
    const Placement p = board.placement();
    const QPoint corner = (QPointF(cell.topLeft()) * p.scale + p.offset).toPoint();
    EXPECT_EQ(shot.pixel(corner), qRgb(255, 230, 0));
    ASSERT_NE(before.Point(cell.left(), cell.top()), kBevelWhite) << "the cell was empty";

    QTest::keyClick(&board, Qt::Key_Space);
    // The next piece of the queue now lies in that cell: its raised bevel's white corner.
    EXPECT_EQ(form.surface.Point(cell.left(), cell.top()), kBevelWhite);
    EXPECT_TRUE(form.surface.dirty().empty()) << "the piece laid by a key waits to be shown";
    EXPECT_TRUE(form.Timer1.Enabled());  // the queue scrolls, as after a click
    // No other cell changed.
    int changedOutside = 0;
    for (int y = kBoardTopPx; y <= kBoardBottomPx; ++y)
        for (int x = kBoardLeftPx; x <= kBoardRightPx; ++x)
            if (!cell.contains(x, y) && form.surface.Point(x, y) != before.Point(x, y))
                ++changedOutside;
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(ScaledBoard, ClickAtTheScaledCentreOfACellLaysThePieceThere) {
    frmMain& form = program.main;
    form.levelNumber = 1;
    form.showLevel();
    form.StartLevel();
    SurfaceWidget board(form.surface);
    board.setStretch(true, QColor::fromRgb(form.BackColor));
    board.resize(1300, 900);
    board.mouse = [&](bool press, QMouseEvent* e) {
        if (!press) return;
        const QPointF at = board.toDrawing(e->position());
        form.Form_MouseDown(ButtonCode(e), ShiftCode(e), at.x(), at.y());
    };
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    const Placement p = board.placement();
    ASSERT_EQ(p.scale, 2);
    // Column 9, row 6: the far corner cell.
    const QPointF centre = FromDrawing(QPointF(550, 355), p);
    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_EQ(form.surface.Point(525, 330), kBevelWhite);
}

}  // namespace
}  // namespace rw::qt

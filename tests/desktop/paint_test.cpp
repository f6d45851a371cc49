// Tests of the binding's painting shortcuts: prepared status text gives the very pixels of plain
// text drawing, a bar redrawn whole repaints only the pixels that changed on screen, and water
// drawn at once reaches the screen whatever native windows lie between. Run offscreen, and on an
// X server by tests/e2e/x11.sh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <string>

#include "desktop/qt_services.h"
#include "desktop/sound_loader.h"
#include "desktop/surface_widget.h"

namespace rw::qt {
namespace {

class Painting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "rillowen_qt_paint_tests";
        static char* argv[] = {name, nullptr};
        // Kept for the whole run, as the platform plugin wants.
        if (!qApp) new QApplication(argc, argv);
    }
};

// A bar with something under the text: stripes and an icon-like block, so blending shows.
Surface Backdrop() {
    Surface s(300, 22, RGB(192, 192, 192));
    for (int x = 0; x < 300; x += 7) s.fillBox(x, 0, x + 2, 21, RGB(0, 0, 128));
    s.fillBox(40, 3, 53, 16, RGB(255, 255, 0));
    return s;
}

// What printing looks like without any preparation: the text drawn at its baseline.
Surface DrawnPlainly(QtServices& services, int x, int y, const std::string& text, const Font& font,
                     Rgb colour) {
    Surface s = Backdrop();
    QImage image(reinterpret_cast<uchar*>(s.bits()), s.width(), s.height(), s.width() * 4,
                 QImage::Format_RGB32);
    const QFont f = services.qfont(font);
    QPainter painter(&image);
    painter.setFont(f);
    painter.setPen(QColor::fromRgb(colour & 0xFFFFFFu));
    painter.drawText(QPoint(x, y + QFontMetrics(f).ascent()), QString::fromStdString(text));
    return s;
}

TEST_F(Painting, PrintedTextHasThePixelsOfPlainTextDrawing) {
    QtServices services(std::make_unique<NoAudio>());
    const struct {
        int x, y;
        const char* text;
        Font font;
        Rgb colour;
    } cases[] = {
        {0, 2, "  Water has spilled.", Font{90, false}, RGB(0, 0, 0)},
        {0, 2, "  Super Speed!", Font{90, false}, RGB(0, 0, 0)},
        {5, 0, "  Water has spilled.", Font{100, true}, RGB(128, 0, 0)},
        {-3, 4, "Level: 012 \xC2\xA9 Ww", Font{180, true}, RGB(255, 255, 0)},
        {0, 2, "  Water has spilled.", Font{90, false}, RGB(0, 0, 0)},  // prepared already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Surface printed = Backdrop();
        printed.takeDirty();
        services.PrintText(printed, c.x, c.y, c.text, c.font, c.colour);
        const Surface want = DrawnPlainly(services, c.x, c.y, c.text, c.font, c.colour);
        EXPECT_TRUE(printed == want);
        // Every pixel the text changed lies in the box marked for repainting.
        const Surface before = Backdrop();
        const Rect dirty = printed.dirty();
        int changed = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x) {
                if (printed.Point(x, y) == before.Point(x, y)) continue;
                ++changed;
                EXPECT_TRUE(x >= dirty.left && x < dirty.right && y >= dirty.top &&
                            y < dirty.bottom)
                    << x << "," << y;
            }
        EXPECT_GT(changed, 0);
    }
}

// The picture the window system holds for a shown widget.
QImage OnScreen(const SurfaceWidget& w) {
    QTest::qWait(20);
    return QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QImage Wrapped(Surface& s) {
    return QImage(reinterpret_cast<uchar*>(s.bits()), s.width(), s.height(), s.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

TEST_F(Painting, ABarRedrawnWholeRepaintsOnlyWhatChanged) {
    Surface bar(587, 22, RGB(192, 192, 192));
    bar.fillBox(553, 2, 580, 15, RGB(0, 0, 255));
    SurfaceWidget w(bar);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SurfaceWidget::flushAll();
    EXPECT_EQ(OnScreen(w), Wrapped(bar));

    // Cleared and drawn again the same: nothing to repaint.
    bar.clear(RGB(192, 192, 192));
    bar.fillBox(553, 2, 580, 15, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    EXPECT_TRUE(w.lastFlushed().isEmpty());

    // One icon fewer: only its box.
    bar.clear(RGB(192, 192, 192));
    bar.fillBox(567, 2, 580, 15, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    EXPECT_EQ(w.lastFlushed(), QRect(553, 2, 14, 14));
    EXPECT_EQ(OnScreen(w), Wrapped(bar));

    // Changes at both ends of a row and in several rows make one box around them all.
    bar.PSet(0, 0, RGB(1, 2, 3));
    bar.PSet(586, 21, RGB(4, 5, 6));
    bar.PSet(300, 10, RGB(7, 8, 9));
    SurfaceWidget::flushAll();
    EXPECT_EQ(w.lastFlushed(), QRect(0, 0, 587, 22));
    EXPECT_EQ(OnScreen(w), Wrapped(bar));
}

TEST_F(Painting, ALargeSurfaceRepaintsItsDirtyBoxAsMarked) {
    Surface board(587, 414, RGB(0, 0, 128));
    SurfaceWidget w(board);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SurfaceWidget::flushAll();
    board.fillBox(100, 50, 109, 51, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    EXPECT_EQ(w.lastFlushed(), QRect(100, 50, 10, 2));
    EXPECT_EQ(OnScreen(w), Wrapped(board));
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(Painting, WaterIsDrawnAtOnceUnlessSomethingLiesOverIt) {
    Surface board(200, 100, RGB(0, 0, 128));
    QWidget window;
    auto* shown = new SurfaceWidget(board, &window);
    shown->move(5, 7);                 // not at the window's corner, as under a menu bar
    auto* cover = new QWidget(shown);  // a child over part of the picture, in its own colour
    cover->setGeometry(100, 0, 40, 30);
    cover->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    cover->setPalette(palette);
    window.resize(210, 110);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SurfaceWidget::flushAll();
    QTest::qWait(20);
    PaintCounter counter;
    shown->installEventFilter(&counter);

    // Open water: drawn straight away, no repaint queued.
    board.fillBox(20, 40, 29, 41, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    // Under the child: the window repaints, and the child stays on top.
    board.fillBox(110, 10, 119, 11, RGB(0, 0, 255));
    board.fillBox(150, 10, 159, 11, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    QTest::qWait(20);
    EXPECT_GE(counter.paints, 1);

    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(window.winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.pixel(5 + 25, 7 + 40) & 0xFFFFFFu, RGB(0, 0, 255));
    EXPECT_EQ(screen.pixel(5 + 115, 7 + 10) & 0xFFFFFFu, RGB(255, 0, 255));
    EXPECT_EQ(screen.pixel(5 + 155, 7 + 10) & 0xFFFFFFu, RGB(0, 0, 255));
    EXPECT_EQ(screen.pixel(5 + 60, 7 + 60) & 0xFFFFFFu, RGB(0, 0, 128));
    shown->removeEventFilter(&counter);
}

TEST_F(Painting, WaterDrawnAtOnceReachesTheScreenThroughNativeChildWindows) {
    // A native window between the board and its top-level window (any widget whose window id was
    // asked for), or the board's own: the screen must show the new pixels all the same.
    enum Native { kHolder, kBoard, kBoth };
    for (const Native native : {kHolder, kBoard, kBoth}) {
        SCOPED_TRACE(native);
        Surface board(200, 100, RGB(0, 0, 128));
        QWidget window;
        auto* holder = new QWidget(&window);
        holder->setGeometry(4, 6, 220, 120);
        auto* shown = new SurfaceWidget(board, holder);
        shown->move(5, 7);
        window.resize(240, 140);
        if (native != kBoard) (void)holder->winId();
        if (native != kHolder) (void)shown->winId();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        SurfaceWidget::flushAll();
        QTest::qWait(50);

        for (int step = 0; step < 3; ++step) {
            board.fillBox(20 + 10 * step, 40, 29 + 10 * step, 41, RGB(0, 0, 255));
            SurfaceWidget::flushAll();
        }
        QTest::qWait(20);
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(window.winId())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        int stale = 0;
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x)
                stale += (screen.pixel(9 + x, 13 + y) & 0xFFFFFFu) != board.Point(x, y);
        EXPECT_EQ(stale, 0) << "pixels of the board that the screen does not show";
    }
}

}  // namespace
}  // namespace rw::qt

// The water's pixels sent straight to an X server: what the screen shows, and the window's own
// copy that later repaints come from, must both be the surface's pixels. Run on a real X server
// (tests/e2e/x11_paint.sh starts one); elsewhere the tests are skipped.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QWindow>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "desktop/surface_widget.h"
#include "desktop/x11/early_splash.h"
#include "desktop/x11/x11_blit.h"
#include "support/qt_test_app.h"

namespace rw::qt {
namespace {

// Each test gets a top-level window at 40,40 with the board placed at 30,20 inside it, showing a
// 120x80 surface, so surface pixel (x, y) is read back at window pixel (30 + x, 20 + y).
class X11Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pixel reads below go through the X connection, so the fixture skips itself on any
        // other platform.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(40, 40, 200, 120);
        // The board is a child of window_ and is destroyed with it, which is why board_ is a plain
        // pointer.
        board_ = new SurfaceWidget(surface_, window_.get());
        board_->move(30, 20);
        window_->show();
        QElapsedTimer waited;
        waited.start();
        // Exposure is polled in 20 ms slices for up to five seconds; the assertion after the loop
        // fails the test if it never came.
        while (!window_->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(window_->windowHandle()->isExposed());
        settle();
    }

    // Runs the event loop for 100 ms so that paints still queued reach the server before its
    // pixels are read.
    static void settle() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The window's pixels as the X server holds them.
    QImage onScreen() {
        // The request asks for all planes of the top-level window in Z pixmap format, and the rows
        // are read as 4 bytes per pixel.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(window_->winId());
        const QSize size = window_->size();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, size.width(), size.height(), ~0u),
            nullptr);
        // A failed request yields a null image, which the tests assert against before reading
        // pixels.
        if (!reply) return {};
        const QImage image(xcb_get_image_data(reply), size.width(), size.height(), size.width() * 4,
                           QImage::Format_RGB32);
        // The wrapping image only points into the reply's memory, so it is copied before the reply
        // is freed.
        QImage copy = image.copy();
        std::free(reply);
        return copy;
    }

    // The surface's pixel (x, y) at its place in the window.
    QRgb expected(int x, int y) const { return 0xFF000000u | surface_.Point(x, y); }

    // Declared before window_, so it is destroyed after the widget that shows it.
    Surface surface_{120, 80, RGB(0, 128, 0)};
    std::unique_ptr<QWidget> window_;
    SurfaceWidget* board_ = nullptr;
};

TEST_F(X11Painting, ChangedPixelsReachTheScreenAndTheWindowsOwnCopy) {
    ASSERT_NE(X11Blit::of(window_->windowHandle()), nullptr) << "a 24-bit X server takes them";
    const struct {
        int left, top, right, bottom;
        Rgb colour;
    } boxes[] = {
        {10, 10, 11, 10, RGB(0, 0, 255)},    // two pixels of water
        {0, 0, 119, 0, RGB(255, 0, 0)},      // a whole row at the very top
        {50, 30, 80, 79, RGB(255, 255, 0)},  // down to the bottom edge
        {119, 0, 119, 79, RGB(1, 2, 3)},     // the rightmost column
    };
    // Box bounds are inclusive, so the flushed rectangle is one wider and taller than right minus
    // left: the first box, 10..11 by 10..10, gives QRect(10, 10, 2, 1).
    for (const auto& b : boxes) {
        surface_.fillBox(b.left, b.top, b.right, b.bottom, b.colour);
        SurfaceWidget::flushAll();
        EXPECT_EQ(board_->lastFlushed(),
                  QRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1));
    }
    const QImage screen = onScreen();
    ASSERT_FALSE(screen.isNull());
    // The backing store's image is the copy later repaints come from; it is checked alongside the
    // screen so the two cannot drift apart.
    auto* copy = dynamic_cast<QImage*>(window_->backingStore()->paintDevice());
    ASSERT_NE(copy, nullptr);
    int wrong = 0, wrongCopy = 0;
    for (int y = 0; y < surface_.height(); ++y)
        for (int x = 0; x < surface_.width(); ++x) {
            wrong += screen.pixel(30 + x, 20 + y) != expected(x, y);
            wrongCopy += copy->pixel(30 + x, 20 + y) != expected(x, y);
        }
    EXPECT_EQ(wrong, 0) << "pixels on screen differ from the surface";
    EXPECT_EQ(wrongCopy, 0) << "pixels of the window's own copy differ from the surface";
    // Around the board the window is untouched.
    EXPECT_EQ(screen.pixel(29, 19), copy->pixel(29, 19));
    EXPECT_EQ(screen.pixel(30 + 120, 20 + 80), copy->pixel(30 + 120, 20 + 80));
}

TEST_F(X11Painting, ALaterRepaintOfTheWindowShowsTheSamePixels) {
    surface_.fillBox(20, 20, 60, 40, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    // Qt puts the window's own copy back on screen, as after another window uncovered it.
    window_->backingStore()->flush(QRegion(window_->rect()), window_->windowHandle());
    settle();
    const QImage screen = onScreen();
    int wrong = 0;
    for (int y = 0; y < surface_.height(); ++y)
        for (int x = 0; x < surface_.width(); ++x)
            wrong += screen.pixel(30 + x, 20 + y) != expected(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(X11Painting, WhatIsDrawnOverThePictureKeepsTheUsualWay) {
    // A frame drawn above the picture where the pixels change: the shortcut would wipe it.
    const QRect frame(40, 40, 10, 10);
    // The frame covers board pixels 40..49 each way, and the filled box 42..45 lies inside it, so
    // (43, 43) must stay yellow.
    board_->drawOver = [&](QPainter& p) { p.fillRect(frame, QColor(255, 230, 0)); };
    board_->overArea = [&] { return frame; };
    surface_.fillBox(42, 42, 45, 45, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    settle();
    const QImage screen = onScreen();
    EXPECT_EQ(screen.pixel(30 + 43, 20 + 43), qRgb(255, 230, 0));
    // Elsewhere the pixels still go out.
    surface_.fillBox(5, 5, 6, 6, RGB(0, 0, 255));
    SurfaceWidget::flushAll();
    EXPECT_EQ(onScreen().pixel(30 + 5, 20 + 5), qRgb(0, 0, 255));
    board_->drawOver = nullptr;
    board_->overArea = nullptr;
}

// ---- The picture shown before the toolkit has started ------------------------------------

TEST(EarlySplashFits, OnlyWhereTheSplashWindowWillShowTheSamePixels) {
    // Each row pairs a set of environment variables with whether the early splash may be shown
    // under them.
    const struct {
        std::map<std::string, std::string> env;
        bool fits;
    } cases[] = {
        {{{"DISPLAY", ":5"}}, true},
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},  // the toolkit may pick it
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{}, false},
        {{{"DISPLAY", ":5"}, {"QT_SCALE_FACTOR", "2"}}, false},
        {{{"DISPLAY", ":5"}, {"QT_SCREEN_SCALE_FACTORS", "1.5"}}, false},
        {{{"DISPLAY", ":5"}, {"QT_FONT_DPI", "144"}}, false},
    };
    for (const auto& c : cases) {
        // A variable absent from the row reads as an empty string.
        const auto env = [&c](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        // The map itself is not printed, only its size, to tell the failing row apart.
        EXPECT_EQ(EarlySplash::Fits(env), c.fits) << c.env.size() << " variables";
    }
}

// Uses the application's own X connection and the root window of its first screen.
class EarlySplashOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }

    // The mapped windows right under the root, with their geometry.
    std::map<xcb_window_t, QRect> shownTopLevels() {
        std::map<xcb_window_t, QRect> found;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* a = xcb_get_window_attributes_reply(
                c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr);
            if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE)
                found[children[i]] = QRect(g->x, g->y, g->width, g->height);
            std::free(a);
            std::free(g);
        }
        std::free(tree);
        return found;
    }

    // Reads from the root window, so it returns what the screen shows at that place rather than
    // one window's contents.
    QImage rootPixels(const QRect& r) {
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, r.x(), r.y(),
                                              r.width(), r.height(), ~0u),
                                nullptr);
        if (!reply) return {};
        QImage copy = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4,
                             QImage::Format_RGB32)
                          .copy();
        std::free(reply);
        return copy;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(EarlySplashOnX, ShowsThePictureCentredAndGoesWithoutATrace) {
    // A picture with a pattern that shows any shift or swapped colour channel.
    Surface picture(407, 307, RGB(0, 0, 128));
    picture.fillBox(0, 0, 406, 0, RGB(255, 0, 0));
    picture.fillBox(0, 306, 406, 306, RGB(0, 255, 0));
    picture.fillBox(100, 50, 120, 250, RGB(255, 255, 0));
    for (int x = 0; x < 407; x += 3) picture.PSet(x, 150, RGB(x % 256, 200, 7));
    // The promise is fulfilled before the splash is made, so its future is ready from the start.
    std::promise<Surface> drawn;
    drawn.set_value(picture);

    const auto before = shownTopLevels();
    EarlySplash early(drawn.get_future().share());
    ASSERT_TRUE(early.shown());
    auto during = shownTopLevels();
    // Removing every window that was already shown leaves only the ones the splash added.
    for (const auto& [id, r] : before) during.erase(id);
    ASSERT_EQ(during.size(), 1u) << "one window more";
    const QRect where = during.begin()->second;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    // The expected place is centred by integer division: on a 1920x1080 screen, (1920 - 407) / 2 =
    // 756 and (1080 - 307) / 2 = 386.
    EXPECT_EQ(where, QRect((screen->width_in_pixels - 407) / 2,
                           (screen->height_in_pixels - 307) / 2, 407, 307));
    const QImage shown = rootPixels(where);
    int wrong = 0;
    for (int y = 0; y < 307; ++y)
        for (int x = 0; x < 407; ++x)
            wrong += (shown.pixel(x, y) & 0xFFFFFFu) != picture.Point(x, y);
    EXPECT_EQ(wrong, 0);

    // Closing must unmap the window, so the count of shown windows returns to what it was before.
    early.close();
    EXPECT_EQ(shownTopLevels().size(), before.size());
    early.close();  // a second close is harmless
}

TEST_F(EarlySplashOnX, NothingShowsWithoutAPicture) {
    const auto before = shownTopLevels();
    // A default-constructed shared future holds no picture, so nothing may be shown and no window
    // added.
    EarlySplash early{std::shared_future<Surface>()};
    EXPECT_FALSE(early.shown());
    EXPECT_EQ(shownTopLevels().size(), before.size());
}

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The application is made before any test runs, so each fixture's SetUp can ask for the
    // platform name and the X connection.
    rw::qt::App();
    return RUN_ALL_TESTS();
}

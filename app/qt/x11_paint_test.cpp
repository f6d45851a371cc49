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
#include <memory>

#include "app/qt/surface_widget.h"
#include "app/qt/test_app.h"
#include "app/qt/x11_blit.h"

namespace rw::qt {
namespace {

class X11Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(40, 40, 200, 120);
        board_ = new SurfaceWidget(surface_, window_.get());
        board_->move(30, 20);
        window_->show();
        QElapsedTimer waited;
        waited.start();
        while (!window_->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(window_->windowHandle()->isExposed());
        settle();
    }

    static void settle() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The window's pixels as the X server holds them.
    QImage onScreen() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(window_->winId());
        const QSize size = window_->size();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, size.width(), size.height(), ~0u),
            nullptr);
        if (!reply) return {};
        const QImage image(xcb_get_image_data(reply), size.width(), size.height(), size.width() * 4,
                           QImage::Format_RGB32);
        QImage copy = image.copy();
        std::free(reply);
        return copy;
    }

    // The surface's pixel (x, y) at its place in the window.
    QRgb expected(int x, int y) const { return 0xFF000000u | surface_.Point(x, y); }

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
    for (const auto& b : boxes) {
        surface_.fillBox(b.left, b.top, b.right, b.bottom, b.colour);
        SurfaceWidget::flushAll();
        EXPECT_EQ(board_->lastFlushed(),
                  QRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1));
    }
    const QImage screen = onScreen();
    ASSERT_FALSE(screen.isNull());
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

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    rw::qt::App();
    return RUN_ALL_TESTS();
}

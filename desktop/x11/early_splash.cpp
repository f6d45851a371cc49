// EarlySplash: the picture as a window background, so the X server paints it by itself from the
// moment the window is mapped; nothing here waits for an event.
#include "desktop/x11/early_splash.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "desktop/x11/x11_blit.h"

namespace rw::qt {

namespace {

// The size of the primary monitor, which is what the toolkit calls the screen; the whole root
// window when the server cannot tell.
std::pair<int, int> PrimarySize(xcb_connection_t* c, const xcb_screen_t* screen) {
    std::pair<int, int> size{screen->width_in_pixels, screen->height_in_pixels};
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return size;
    xcb_randr_get_monitors_reply_t* monitors =
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen->root, 1), nullptr);
    if (!monitors) return size;
    bool first = true;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        if (first || it.data->primary) size = {it.data->width, it.data->height};
        if (it.data->primary) break;
        first = false;
    }
    std::free(monitors);
    return size;
}

// The resolution the desktop asks programs to draw at (the Xft.dpi resource); 0 when unset.
int DesktopDpi(xcb_connection_t* c, const xcb_screen_t* screen) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, 64 * 1024),
                               nullptr);
    if (!reply) return 0;
    const std::string resources(static_cast<const char*>(xcb_get_property_value(reply)),
                                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    const std::size_t at = resources.find("Xft.dpi:");
    if (at == std::string::npos || (at > 0 && resources[at - 1] != '\n')) return 0;
    return std::atoi(resources.c_str() + at + 8);
}

}  // namespace

bool EarlySplash::Fits(const std::function<std::string(const char*)>& env) {
    const std::string platform = env("QT_QPA_PLATFORM");
    if (!(platform == "xcb" || (platform.empty() && env("WAYLAND_DISPLAY").empty()))) return false;
    if (env("DISPLAY").empty()) return false;
    // Any scaling of the toolkit's own moves and enlarges the splash window.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        if (!env(name).empty()) return false;
    return true;
}

EarlySplash::EarlySplash(std::shared_future<Surface> picture) {
    if (!picture.valid()) return;
    thread_ = std::thread([this, picture] { show(picture); });
}

EarlySplash::~EarlySplash() {
    close();
}

void EarlySplash::show(std::shared_future<Surface> picture) {
    int screenNumber = 0;
    auto* c = xcb_connect(nullptr, &screenNumber);
    connection_ = c;
    if (xcb_connection_has_error(c)) return;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return;
    const xcb_screen_t* screen = screens.data;
    // Only where the splash window will show the very same pixels: true colour, and the
    // desktop's resolution at the toolkit's one pixel per pixel.
    if (!X11PlainRgb32(c, screen->root_depth, screen->root_visual)) return;
    const int dpi = DesktopDpi(c, screen);
    if (dpi != 0 && dpi != 96) return;
    const auto [screenWidth, screenHeight] = PrimarySize(c, screen);

    const Surface& pixels = picture.get();
    const int w = pixels.width(), h = pixels.height();
    if (w <= 0 || h <= 0) return;
    pixmap_ = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap_, screen->root, static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap_, 0, nullptr);
    X11PutImage(c, pixmap_, gc, pixels.bits(), w, 0, 0, w, h);
    xcb_free_gc(c, gc);

    // Where the splash window places itself: centred on the screen the toolkit reports.
    window_ = xcb_generate_id(c);
    const std::uint32_t values[] = {pixmap_, 1};  // background, override-redirect
    xcb_create_window(c, screen->root_depth, window_, screen->root,
                      static_cast<std::int16_t>((screenWidth - w) / 2),
                      static_cast<std::int16_t>((screenHeight - h) / 2),
                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window_);
    // A round trip: once answered, the server has mapped and painted the window.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    shown_ = !xcb_connection_has_error(c);
}

bool EarlySplash::shown() {
    if (thread_.joinable()) thread_.join();
    return shown_;
}

void EarlySplash::close(void* replacedBy) {
    if (thread_.joinable()) thread_.join();
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return;
    if (auto* other = static_cast<xcb_connection_t*>(replacedBy); other && shown_)
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    if (!xcb_connection_has_error(c)) {
        if (window_) xcb_destroy_window(c, window_);
        if (pixmap_) xcb_free_pixmap(c, pixmap_);
        // Answered only once the server has taken the window away.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    connection_ = nullptr;
    window_ = pixmap_ = 0;
    shown_ = false;
}

}  // namespace rw::qt

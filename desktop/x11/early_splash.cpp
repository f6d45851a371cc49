// EarlySplash: the picture as a window background, so the X server paints it by itself from the
// moment the window is mapped; nothing here waits for an event.
#include "desktop/x11/early_splash.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace rw::qt {

namespace {

// True when a drawable of this depth and visual holds 0x00RRGGBB in 32-bit words, in the byte
// order of this machine: the layout of the game's surfaces.
bool PlainRgb32(xcb_connection_t* c, std::uint8_t depth, std::uint32_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const std::uint16_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
    if (depth != 24) return false;
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) wordPixels = f.data->bits_per_pixel == 32;
    if (!wordPixels) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF;
    return false;
}

// Sends a picture of 0x00RRGGBB rows to (0, 0) of a 24-bit drawable, in as many requests as
// the server's request size needs.
void PutPicture(xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc,
                const Surface& picture) {
    const int width = picture.width(), height = picture.height();
    // Room for the request's own header below the server's limit (given in 4-byte units).
    const std::size_t limit = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    const std::size_t maxBytes =
        std::clamp<std::size_t>(limit > 1024 ? limit - 1024 : 0, std::size_t{4} * width, 1 << 18);
    const int rowsPerRequest =
        std::max(1, static_cast<int>(maxBytes / (static_cast<std::size_t>(width) * 4)));
    for (int top = 0; top < height; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, height - top);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, 24,
                      static_cast<std::uint32_t>(static_cast<std::size_t>(width) * rows * 4),
                      reinterpret_cast<const std::uint8_t*>(
                          picture.bits() + static_cast<std::ptrdiff_t>(top) * width));
    }
}

// The size of the primary monitor, which is what the toolkit calls the screen; the whole root
// window when the server has no monitor list. None when the server lists no monitor at all:
// the toolkit then places its windows by rules of its own.
std::optional<std::pair<int, int>> PrimarySize(xcb_connection_t* c, const xcb_screen_t* screen) {
    std::pair<int, int> size{screen->width_in_pixels, screen->height_in_pixels};
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return size;
    xcb_randr_get_monitors_reply_t* monitors =
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen->root, 1), nullptr);
    if (!monitors) return size;
    std::optional<std::pair<int, int>> found;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        if (!found || it.data->primary)
            found = std::pair<int, int>{it.data->width, it.data->height};
        if (it.data->primary) break;
    }
    std::free(monitors);
    return found;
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

// Marks the window as a splash screen, for compositors and anything else that looks.
void MarkAsSplash(xcb_connection_t* c, xcb_window_t window) {
    auto intern = [c](const char* name) {
        return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    const auto typeCookie = intern("_NET_WM_WINDOW_TYPE");
    const auto splashCookie = intern("_NET_WM_WINDOW_TYPE_SPLASH");
    xcb_intern_atom_reply_t* type = xcb_intern_atom_reply(c, typeCookie, nullptr);
    xcb_intern_atom_reply_t* splash = xcb_intern_atom_reply(c, splashCookie, nullptr);
    if (type && splash)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, type->atom, XCB_ATOM_ATOM, 32, 1,
                            &splash->atom);
    std::free(type);
    std::free(splash);
}

}  // namespace

bool EarlySplash::Fits(const std::function<std::string(const char*)>& env,
                       const std::vector<std::string>& args) {
    const std::string platform = env("QT_QPA_PLATFORM");
    if (!(platform == "xcb" || (platform.empty() && env("WAYLAND_DISPLAY").empty()))) return false;
    if (env("DISPLAY").empty()) return false;
    // Any scaling of the toolkit's own moves and enlarges the splash window.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        if (!env(name).empty()) return false;
    // The toolkit's own options choose another platform or display ("-platform offscreen",
    // "--display :1"); with either, the splash window may not be where $DISPLAY's picture is.
    for (std::string option : args) {
        if (option.rfind("--", 0) == 0) option.erase(0, 1);
        option = option.substr(0, option.find('='));
        if (option == "-platform" || option == "-display") return false;
    }
    return true;
}

EarlySplash::EarlySplash(std::shared_future<Surface> picture) {
    if (!picture.valid()) return;
    // Done here, not on the thread: libXau hands out the name of the authority file in a static
    // buffer while a connection is made, and the toolkit makes its own right after this.
    auto* c = xcb_connect(nullptr, &screenNumber_);
    connection_ = c;
    if (xcb_connection_has_error(c)) return;
    thread_ = std::thread([this, picture = std::move(picture)] { show(picture); });
}

EarlySplash::~EarlySplash() {
    close();
}

void EarlySplash::show(const std::shared_future<Surface>& picture) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber_ && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return;
    const xcb_screen_t* screen = screens.data;
    // Only where the splash window will show the very same pixels: true colour, and the
    // desktop's resolution at the toolkit's one pixel per pixel.
    if (!PlainRgb32(c, screen->root_depth, screen->root_visual)) return;
    const int dpi = DesktopDpi(c, screen);
    if (dpi != 0 && dpi != 96) return;
    const auto monitor = PrimarySize(c, screen);
    if (!monitor) return;
    const auto [screenWidth, screenHeight] = *monitor;

    const Surface& pixels = picture.get();
    const int w = pixels.width(), h = pixels.height();
    if (w <= 0 || h <= 0) return;
    pixmap_ = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap_, screen->root, static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap_, 0, nullptr);
    PutPicture(c, pixmap_, gc, pixels);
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
    MarkAsSplash(c, window_);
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

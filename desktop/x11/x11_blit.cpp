// X11Blit: one PutImage request per changed box, on the connection Qt already has open.
//
// Through a painter and the backing store's flush, a box of a few pixels costs about 50 µs of
// set-up every time; the water changes one 40 times a second. The request itself is a copy.
#include "desktop/x11/x11_blit.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace rw::qt {

namespace {

struct Known {
    std::uint32_t window = 0;
    std::unique_ptr<X11Blit> blit;  // null: this window takes the usual way
};

std::map<const QWindow*, Known>& known() {
    static std::map<const QWindow*, Known> windows;
    return windows;
}

}  // namespace

bool X11PlainRgb32(void* connection, std::uint8_t depth, std::uint32_t visual) {
    auto* c = static_cast<xcb_connection_t*>(connection);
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

void X11PutImage(void* connection, std::uint32_t drawable, std::uint32_t gc,
                 const std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    auto* c = static_cast<xcb_connection_t*>(connection);
    // Room for the request's own header below the server's limit (given in 4-byte units).
    const std::size_t limit = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    const std::size_t maxBytes =
        std::clamp<std::size_t>(limit > 1024 ? limit - 1024 : 0, std::size_t{4} * width, 1 << 18);
    const int rowsPerRequest =
        std::max(1, static_cast<int>(maxBytes / (static_cast<std::size_t>(width) * 4)));
    std::vector<std::uint32_t> packed;
    for (int top = 0; top < height; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, height - top);
        const std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(top) * stride;
        const std::uint32_t* data = first;
        if (stride != width) {
            // The request wants its rows back to back.
            packed.resize(static_cast<std::size_t>(width) * rows);
            for (int r = 0; r < rows; ++r)
                std::copy_n(first + static_cast<std::ptrdiff_t>(r) * stride, width,
                            packed.begin() + static_cast<std::ptrdiff_t>(r) * width);
            data = packed.data();
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y + top), 0, 24,
                      static_cast<std::uint32_t>(static_cast<std::size_t>(width) * rows * 4),
                      reinterpret_cast<const std::uint8_t*>(data));
    }
}

X11Blit::X11Blit(void* connection, std::uint32_t window, std::uint32_t gc)
    : connection_(connection), window_(window), gc_(gc) {}

X11Blit* X11Blit::of(QWindow* window) {
    if (!window) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    const auto id = static_cast<std::uint32_t>(window->winId());
    // A window object may be given a new native window: the answer is found again for it.
    if (auto it = known().find(window); it != known().end() && it->second.window == id)
        return it->second.blit.get();
    Known& entry = known()[window];
    entry.window = id;
    entry.blit.reset();  // until found otherwise, the usual way

    xcb_connection_t* c = x11->connection();
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const bool plain =
        attributes && geometry && X11PlainRgb32(c, geometry->depth, attributes->visual);
    std::free(attributes);
    std::free(geometry);
    if (!plain) return nullptr;

    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    entry.blit.reset(new X11Blit(c, id, gc));
    return entry.blit.get();
}

void X11Blit::put(const std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
    X11PutImage(connection_, window_, gc_, pixels, stride, x, y, width, height);
    xcb_flush(static_cast<xcb_connection_t*>(connection_));
}

}  // namespace rw::qt

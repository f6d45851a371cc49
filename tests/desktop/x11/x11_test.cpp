// The program's own X11 paths on a real X server: the splash picture shown before the toolkit
// starts, and Qt honouring the request for plain images. Run by tests/e2e/x11.sh under a private
// Xvfb; elsewhere the tests are skipped.
#include <gtest/gtest.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/x11/early_splash.h"
#include "desktop/x11/plain_images.h"

namespace rw::qt {
namespace {

bool OnX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// ---- The picture shown before the toolkit has started ------------------------------------

TEST(EarlySplashFits, OnlyWhereTheSplashWindowWillShowTheSamePixels) {
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        bool fits;
    } cases[] = {
        {{{"DISPLAY", ":5"}}, {}, true},
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb"}}, {}, true},
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         {},
         true},
        {{{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         {},
         false},  // the toolkit may pick it
        {{{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{}, {}, false},
        {{{"DISPLAY", ":5"}, {"QT_SCALE_FACTOR", "2"}}, {}, false},
        {{{"DISPLAY", ":5"}, {"QT_SCREEN_SCALE_FACTORS", "1.5"}}, {}, false},
        {{{"DISPLAY", ":5"}, {"QT_FONT_DPI", "144"}}, {}, false},
        // The toolkit's own options on the command line: another platform or display.
        {{{"DISPLAY", ":5"}}, {"-platform", "offscreen"}, false},
        {{{"DISPLAY", ":5"}}, {"--platform", "xcb"}, false},
        {{{"DISPLAY", ":5"}}, {"-display", ":7"}, false},
        {{{"DISPLAY", ":5"}}, {"--display=:7"}, false},
        {{{"DISPLAY", ":5"}}, {"-reverse", "platform"}, true},  // other options and words
    };
    for (const auto& c : cases) {
        const auto env = [&c](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(EarlySplash::Fits(env, c.args), c.fits)
            << c.env.size() << " variables, " << c.args.size() << " options";
    }
}

class EarlySplashOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OnX()) GTEST_SKIP() << "needs an X server";
        c_ = Connection();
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

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }

    // The window types a window declares.
    std::vector<xcb_atom_t> windowTypes(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 16),
            nullptr);
        std::vector<xcb_atom_t> types;
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            types.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return types;
    }

    static std::shared_future<Surface> Ready(const Surface& picture) {
        std::promise<Surface> drawn;
        drawn.set_value(picture);
        return drawn.get_future().share();
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(EarlySplashOnX, ShowsThePictureCentredAsASplashAndGoesWithoutATrace) {
    // A picture with a pattern that shows any shift or swapped colour channel.
    Surface picture(407, 307, RGB(0, 0, 128));
    picture.fillBox(0, 0, 406, 0, RGB(255, 0, 0));
    picture.fillBox(0, 306, 406, 306, RGB(0, 255, 0));
    picture.fillBox(100, 50, 120, 250, RGB(255, 255, 0));
    for (int x = 0; x < 407; x += 3) picture.PSet(x, 150, RGB(x % 256, 200, 7));

    const auto before = shownTopLevels();
    EarlySplash early(Ready(picture));
    ASSERT_TRUE(early.shown());
    auto during = shownTopLevels();
    for (const auto& [id, r] : before) during.erase(id);
    ASSERT_EQ(during.size(), 1u) << "one window more";
    const QRect where = during.begin()->second;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    EXPECT_EQ(where, QRect((screen->width_in_pixels - 407) / 2,
                           (screen->height_in_pixels - 307) / 2, 407, 307));
    const QImage shown = rootPixels(where);
    int wrong = 0;
    for (int y = 0; y < 307; ++y)
        for (int x = 0; x < 407; ++x)
            wrong += (shown.pixel(x, y) & 0xFFFFFFu) != picture.Point(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(windowTypes(during.begin()->first),
              std::vector<xcb_atom_t>{atom("_NET_WM_WINDOW_TYPE_SPLASH")});

    early.close();
    EXPECT_EQ(shownTopLevels().size(), before.size());
    early.close();  // a second close is harmless
}

TEST_F(EarlySplashOnX, NothingShowsWithoutAPicture) {
    const auto before = shownTopLevels();
    EarlySplash early{std::shared_future<Surface>()};
    EXPECT_FALSE(early.shown());
    EXPECT_EQ(shownTopLevels().size(), before.size());
}

// Every output of the screen switched off for the test's length, as on a machine whose only
// monitor is unplugged: the server then lists no monitor at all.
class NoMonitors {
  public:
    explicit NoMonitors(xcb_connection_t* c, xcb_window_t root) : c_(c) {
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr);
        if (!resources) return;
        const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources); ++i) {
            auto* info = xcb_randr_get_crtc_info_reply(
                c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), nullptr);
            if (info && info->mode) {
                const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(info);
                saved_.push_back(
                    {crtcs[i], info->x, info->y, info->mode, info->rotation,
                     std::vector<xcb_randr_output_t>(
                         outputs, outputs + xcb_randr_get_crtc_info_outputs_length(info))});
                std::free(xcb_randr_set_crtc_config_reply(
                    c,
                    xcb_randr_set_crtc_config(c, crtcs[i], XCB_CURRENT_TIME,
                                              resources->config_timestamp, 0, 0, XCB_NONE,
                                              XCB_RANDR_ROTATION_ROTATE_0, 0, nullptr),
                    nullptr));
            }
            std::free(info);
        }
        std::free(resources);
    }
    ~NoMonitors() {
        for (const Crtc& s : saved_)
            std::free(xcb_randr_set_crtc_config_reply(
                c_,
                xcb_randr_set_crtc_config(
                    c_, s.crtc, XCB_CURRENT_TIME, XCB_CURRENT_TIME, s.x, s.y, s.mode, s.rotation,
                    static_cast<std::uint32_t>(s.outputs.size()), s.outputs.data()),
                nullptr));
    }
    NoMonitors(const NoMonitors&) = delete;
    NoMonitors& operator=(const NoMonitors&) = delete;

  private:
    struct Crtc {
        xcb_randr_crtc_t crtc;
        std::int16_t x, y;
        xcb_randr_mode_t mode;
        std::uint16_t rotation;
        std::vector<xcb_randr_output_t> outputs;
    };
    xcb_connection_t* c_;
    std::vector<Crtc> saved_;
};

int MonitorCount(xcb_connection_t* c, xcb_window_t root) {
    auto* monitors = xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr);
    const int n = monitors ? monitors->nMonitors : -1;
    std::free(monitors);
    return n;
}

TEST_F(EarlySplashOnX, NothingShowsWhenTheServerListsNoMonitor) {
    // Where it would show, the toolkit's splash window lands somewhere else entirely.
    const auto before = shownTopLevels();
    {
        NoMonitors off(c_, root_);
        ASSERT_EQ(MonitorCount(c_, root_), 0) << "the outputs could not be switched off";
        EarlySplash early(Ready(Surface(407, 307, RGB(0, 0, 128))));
        EXPECT_FALSE(early.shown());
        EXPECT_EQ(shownTopLevels().size(), before.size());
    }
    EXPECT_GT(MonitorCount(c_, root_), 0) << "the outputs are back on";
}

// ---- Paints in the request, not through shared memory ------------------------------------

// How many shared-memory segments the X server holds for this program once a window of the
// game's size has been shown and painted.
int SharedSegmentsAfterAPaint() {
    QWidget window;
    window.resize(587, 460);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.windowHandle()->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
    xcb_connection_t* c = Connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The server's own account of this client's resources, found through one of them.
    auto* reply = xcb_res_query_client_resources_reply(
        c, xcb_res_query_client_resources(c, static_cast<std::uint32_t>(window.winId())), nullptr);
    if (!reply) return -1;
    int segments = 0;
    for (auto it = xcb_res_query_client_resources_types_iterator(reply); it.rem;
         xcb_res_type_next(&it)) {
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->resource_type), nullptr);
        if (name &&
            std::string(xcb_get_atom_name_name(name),
                        static_cast<std::size_t>(xcb_get_atom_name_name_length(name))) == "ShmSeg")
            segments += static_cast<int>(it.data->count);
        std::free(name);
    }
    std::free(reply);
    return segments;
}

constexpr char kCountSegments[] = "--count-shared-segments";

TEST(PlainImagesOnX, QtSendsThePaintsInTheRequestWhenAsked) {
    if (!OnX()) GTEST_SKIP() << "needs an X server";
    // This program asked before its application object was made, as the game does; the same
    // program started without asking shows that this server and Qt do use shared memory, so a
    // count of 0 here means Qt honoured the request.
    QProcess plain;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
    plain.setProcessEnvironment(env);
    plain.start(QCoreApplication::applicationFilePath(), {QLatin1String(kCountSegments)});
    ASSERT_TRUE(plain.waitForFinished(30000));
    const int without = QString::fromLatin1(plain.readAllStandardOutput()).trimmed().toInt();
    EXPECT_GT(without, 0) << "without asking, Qt paints through shared memory here";
    EXPECT_EQ(SharedSegmentsAfterAPaint(), 0) << "Qt no longer honours QT_XCB_NO_MITSHM";
}

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    // The count asked for by the test above, in a program that did not ask for plain images.
    if (argc == 2 && std::strcmp(argv[1], rw::qt::kCountSegments) == 0) {
        QApplication app(argc, argv);
        std::printf("%d\n", rw::qt::SharedSegmentsAfterAPaint());
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    rw::qt::PlainImages plainImages;
    QApplication app(argc, argv);
    plainImages.connected();
    return RUN_ALL_TESTS();
}

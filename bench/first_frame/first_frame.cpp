// Launch to first painted frame: starts a program on the current X display several times and
// reports, for each launch, the seconds from the start of the process to the first moment one
// of its top-level windows shows more than one colour; then the median.
//
//   rillowen_first_frame [--launches N] [--timeout SECONDS] PROGRAM [ARGUMENT ...]
//
// The program is started directly (no shell) and ended after its first frame. The display should
// be a private one without a window manager, whose frames would count as pictures, and without
// other clients' windows (bench/first_frame.sh makes one).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(1);

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// The windows that were already on the display before the launch are not the program's.
std::set<xcb_window_t> TopLevelWindows(xcb_connection_t* c, xcb_window_t root) {
    std::set<xcb_window_t> windows;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    windows.insert(children, children + xcb_query_tree_children_length(tree.get()));
    return windows;
}

// Whether a mapped window currently shows at least two different pixel values.
bool ShowsPicture(xcb_connection_t* c, xcb_window_t w) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
        return false;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0) return false;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, geometry->width,
                                          geometry->height, ~0u),
                            &error));
    std::free(error);
    if (!image) return false;
    const int bytes = xcb_get_image_data_length(image.get());
    const uint8_t* data = xcb_get_image_data(image.get());
    if (bytes < 8) return false;
    // 24- and 32-bit visuals hold a pixel in four bytes; the padding byte is not compared.
    const uint32_t mask = 0x00FFFFFFu;
    uint32_t first;
    std::memcpy(&first, data, 4);
    for (int i = 4; i + 4 <= bytes; i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, data + i, 4);
        if ((pixel & mask) != (first & mask)) return true;
    }
    return false;
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One launch: seconds to the first frame, or nothing when none came in time.
std::optional<double> Launch(xcb_connection_t* c, xcb_window_t root, char** argv,
                             double timeoutSeconds) {
    const std::set<xcb_window_t> before = TopLevelWindows(c, root);
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        return std::nullopt;
    }
    std::optional<double> seconds;
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    while (!seconds && Clock::now() < deadline) {
        for (xcb_window_t w : TopLevelWindows(c, root)) {
            if (before.count(w) || !ShowsPicture(c, w)) continue;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        if (!seconds) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fprintf(stderr, "%s ended before showing a frame\n", argv[0]);
                return std::nullopt;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    EndProgram(pid);
    return seconds;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: rillowen_first_frame [--launches N] [--timeout SECONDS] PROGRAM "
                 "[ARGUMENT ...]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int launches = 7;
    double timeout = 15;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (i + 1 >= argc) Usage();
        if (std::strcmp(argv[i], "--launches") == 0) {
            launches = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--timeout") == 0) {
            timeout = std::atof(argv[++i]);
        } else {
            Usage();
        }
    }
    if (i >= argc || launches < 1 || timeout <= 0) Usage();
    char** program = argv + i;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int s = 0; s < screenNumber; ++s) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    std::vector<double> times;
    for (int n = 0; n < launches; ++n) {
        const std::optional<double> t = Launch(c, root, program, timeout);
        if (!t) {
            std::fprintf(stderr, "launch %d: no frame within %.0f s\n", n + 1, timeout);
            xcb_disconnect(c);
            return 1;
        }
        std::printf("launch %d: %.4f s\n", n + 1, *t);
        std::fflush(stdout);
        times.push_back(*t);
        // Let the display settle so one launch's teardown does not slow the next one's start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    xcb_disconnect(c);
    std::sort(times.begin(), times.end());
    const std::size_t m = times.size();
    const double median = m % 2 ? times[m / 2] : (times[m / 2 - 1] + times[m / 2]) / 2;
    std::printf("first painted frame: median %.4f s, best %.4f s, worst %.4f s over %zu launches\n",
                median, times.front(), times.back(), m);
    return 0;
}

// The water's pacing in the real window: how evenly the water's front moves on screen at super
// speed, against the interval of the timer that moves it. Polls the screen every millisecond
// and takes the moments the count of water pixels on the board grows.
//
//   rillowen_water_pacing game PROGRAM [--busy]   the game: level 1 begun with F2, pieces laid
//                                                  along the water's way, ">>>" pressed
//   rillowen_water_pacing peer PROGRAM [--busy]   a peer whose liquid is bright green in a
//                                                  640 x 480 window at the screen's corner,
//                                                  started and sped up with Return
//
// --busy keeps a busy loop running beside it (on the other core of a two-core machine).
// Prints one line: "intervals N median MS p95 MS max MS halts N cpu US per move, PCT % of a
// core". Halts (gaps of four usual steps or more: a basin's ripple, 150 ms a step) are left out of
// the interval figures and counted. The processor time is the program's, all its threads, from the
// first move on screen to the last: per move, and as a share of one core over that time. Needs a
// private X server without a window manager and xdotool (bench/water_pacing.sh sets both up).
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
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kHaltSteps = 4;  // a gap of this many usual steps or more is a halt

// ---- the screen ---------------------------------------------------------------------------------

struct Screen {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
};

// A box of the screen as 0xRRGGBB pixels.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> p;
    std::uint32_t at(int x, int y) const {
        return p[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu;
    }
};

bool Grab(const Screen& s, int x, int y, int w, int h, Pixels& out) {
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        s.c,
        xcb_get_image(s.c, XCB_IMAGE_FORMAT_Z_PIXMAP, s.root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h), ~0u),
        nullptr);
    if (!r) return false;
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(r));
    const bool whole = length == static_cast<std::size_t>(w) * h * 4;
    if (whole) {
        out.width = w;
        out.height = h;
        out.p.resize(static_cast<std::size_t>(w) * h);
        std::memcpy(out.p.data(), xcb_get_image_data(r), length);
    }
    std::free(r);
    return whole;
}

// ---- input, through xdotool ---------------------------------------------------------------------

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void Run(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args);
    if (pid > 0) waitpid(pid, nullptr, 0);
}

void Key(const char* key) {
    Run({"xdotool", "key", key});
}

void Click(int x, int y) {
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// ---- the game's board ---------------------------------------------------------------------------

// The drawing surface's corner: found by the surround's white top line, (71, 24) to (579, 24).
std::optional<std::pair<int, int>> BoardOrigin(const Screen& s) {
    Pixels all;
    if (!Grab(s, 0, 0, 1024, 768, all)) return std::nullopt;
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width;) {
            if (all.at(x, y) != 0xFFFFFFu) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < all.width && all.at(x, y) == 0xFFFFFFu) ++x;
            if (x - start == 509) return std::pair{start - 71, y - 24};
        }
    return std::nullopt;
}

enum Side { kUp, kDown, kLeft, kRight };
constexpr int kDx[] = {0, 0, -1, 1}, kDy[] = {-1, 1, 0, 0};
constexpr Side kOpposite[] = {kDown, kUp, kRight, kLeft};

// The sides of the 50 x 50 piece at (x, y) whose edge middles are channel black.
std::set<Side> Openings(const Pixels& shot, int x, int y) {
    std::set<Side> open;
    const int at[][2] = {{25, 2}, {25, 47}, {2, 25}, {47, 25}};
    for (Side side : {kUp, kDown, kLeft, kRight})
        if (shot.at(x + at[side][0], y + at[side][1]) == 0) open.insert(side);
    return open;
}

// Lays pieces from the queue along the water's way for up to `seconds`; false without a board.
bool Lay(const Screen& s, int ox, int oy, double seconds) {
    auto cell = [&](int c, int r) { return std::pair{ox + 75 + 50 * c, oy + 30 + 50 * r}; };
    auto inside = [](int c, int r) { return c >= 0 && c < 10 && r >= 0 && r < 7; };
    Pixels shot;
    if (!Grab(s, 0, 0, 1024, 768, shot)) return false;
    std::optional<std::pair<int, int>> source;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) {
            const auto [x, y] = cell(c, r);
            if (shot.at(x + 25, y + 25) == 0x0000FFu) source = {c, r};
        }
    if (!source) return false;
    const auto [sx, sy] = cell(source->first, source->second);
    const std::set<Side> out = Openings(shot, sx, sy);
    if (out.size() != 1) return false;
    Side d = *out.begin();
    std::set<std::pair<int, int>> used{*source};
    std::pair<int, int> head = *source;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int laid = 0; Clock::now() < end && laid < 30;) {
        const std::pair<int, int> next{head.first + kDx[d], head.second + kDy[d]};
        if (!inside(next.first, next.second) || used.count(next)) break;
        if (!Grab(s, 0, 0, 1024, 768, shot)) return false;
        std::set<Side> piece = Openings(shot, ox + 9, oy + 300);  // the queue's bottom slot
        std::optional<Side> exit;
        if (piece.count(kOpposite[d]) && piece.size() >= 2) {
            piece.erase(kOpposite[d]);
            if (piece.count(d)) {
                exit = d;
            } else if (piece.size() == 1) {
                exit = *piece.begin();
            }
            if (exit) {
                const std::pair<int, int> after{next.first + kDx[*exit], next.second + kDy[*exit]};
                if (!inside(after.first, after.second) || used.count(after)) exit.reset();
            }
        }
        std::pair<int, int> target = next;
        if (exit) {
            head = next;
            d = *exit;
            ++laid;
        } else {
            // Not a piece for the way: onto the free cell farthest from it.
            int best = -1;
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 10; ++c) {
                    if (used.count({c, r}) || std::pair{c, r} == next) continue;
                    const int far = std::min(std::abs(c - next.first) + std::abs(r - next.second),
                                             std::abs(c - head.first) + std::abs(r - head.second));
                    if (far > best) best = far, target = {c, r};
                }
            if (best < 0) break;
        }
        used.insert(target);
        const auto [x, y] = cell(target.first, target.second);
        Click(x + 25, y + 25);
        // The queue scrolls for five ticks; presses meanwhile are refused.
        std::this_thread::sleep_for(milliseconds(220));
    }
    return true;
}

// ---- watching -----------------------------------------------------------------------------------

struct Box {
    int x, y, w, h;
};

using Counter = int (*)(const Pixels&);

int WaterBlue(const Pixels& p) {
    return static_cast<int>(std::count_if(
        p.p.begin(), p.p.end(), [](std::uint32_t v) { return (v & 0xFFFFFFu) == 0xFFu; }));
}

int LiquidGreen(const Pixels& p) {
    int n = 0;
    for (std::uint32_t v : p.p) {
        const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        n += g > 180 && r < 120 && b < 120;
    }
    return n;
}

// ---- the program's processor time --------------------------------------------------------------

// Nanoseconds on a processor so far, summed over the threads the program has now.
std::uint64_t CpuNs(pid_t pid) {
    std::uint64_t sum = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        std::uint64_t ns = 0;
        if (in >> ns) sum += ns;
    }
    return sum;
}

struct Watched {
    std::vector<double> moves;   // ms from the start of the watch
    std::uint64_t firstCpu = 0;  // the program's processor time at the first move
    std::uint64_t lastCpu = 0;   // and at the last
};

// The moments (ms from the start) the count grew, polled every millisecond until it has not
// grown for `quiet` after growing, with `program`'s processor time at the first and the last of
// them. `onFirst` runs once, at the first growth.
Watched Watch(const Screen& s, pid_t program, Box box, Counter count, milliseconds quiet,
              void (*onFirst)()) {
    Watched run;
    std::vector<double>& moves = run.moves;
    Pixels p;
    int before = -1;
    const auto start = Clock::now();
    auto next = start;
    Clock::time_point last{};
    while (Clock::now() - start < std::chrono::seconds(60)) {
        next += milliseconds(1);
        std::this_thread::sleep_until(next);
        if (!Grab(s, box.x, box.y, box.w, box.h, p)) break;
        const auto now = Clock::now();
        const int n = count(p);
        // Grown since the last poll (a title screen that goes first may hold more of the colour).
        if (before >= 0 && n > before) {
            if (moves.empty() && onFirst) onFirst();
            const std::uint64_t cpu = CpuNs(program);
            if (moves.empty()) run.firstCpu = cpu;
            run.lastCpu = cpu;
            moves.push_back(std::chrono::duration<double, std::milli>(now - start).count());
            last = now;
        }
        before = n;
        if (!moves.empty() && now - last > quiet) break;
        if (now > next + milliseconds(20)) next = now;  // fell behind: no burst of catch-up polls
    }
    return run;
}

void Report(const Watched& run) {
    const std::vector<double>& moves = run.moves;
    std::vector<double> all;
    for (std::size_t i = 1; i < moves.size(); ++i) all.push_back(moves[i] - moves[i - 1]);
    if (all.empty()) {
        std::printf("intervals 0 (too few to measure)\n");
        return;
    }
    // A gap of several steps is a halt of the flow (a basin's ripple), not a late step.
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    const double halt = kHaltSteps * sorted[sorted.size() / 2];
    std::vector<double> gaps;
    int halts = 0;
    for (const double gap : all) {
        if (gap >= halt) {
            ++halts;
        } else {
            gaps.push_back(gap);
        }
    }
    if (gaps.size() < 10) {
        std::printf("intervals %zu (too few to measure)\n", gaps.size());
        return;
    }
    std::sort(gaps.begin(), gaps.end());
    auto quantile = [&](double q) {
        return gaps[std::min(gaps.size() - 1,
                             static_cast<std::size_t>(q * (gaps.size() - 1) + 0.5))];
    };
    const double cpuUs = static_cast<double>(run.lastCpu - run.firstCpu) / 1e3;
    const double wallUs = (moves.back() - moves.front()) * 1e3;
    std::printf(
        "intervals %zu median %.1f p95 %.1f max %.1f halts %d cpu %.0f us per move, %.3f %% "
        "of a core\n",
        gaps.size(), quantile(0.5), quantile(0.95), gaps.back(), halts,
        cpuUs / static_cast<double>(all.size()), 100.0 * cpuUs / wallUs);
}

pid_t StartBusyLoop() {
    const pid_t pid = fork();
    if (pid == 0) {
        // A loop the compiler must keep: each step reads and writes memory.
        volatile unsigned long spin = 0;
        for (;;) spin = static_cast<unsigned long>(spin) + 1;
    }
    return pid;
}

void End(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "peer") != 0)) {
        std::fprintf(stderr, "usage: %s game|peer PROGRAM [--busy]\n", argv[0]);
        return 2;
    }
    const bool game = std::strcmp(argv[1], "game") == 0;
    const bool busy = argc > 3 && std::strcmp(argv[3], "--busy") == 0;
    Screen s;
    s.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(s.c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    s.root = xcb_setup_roots_iterator(xcb_get_setup(s.c)).data->root;
    const pid_t program = Spawn({argv[2]});
    if (program <= 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[2]);
        return 1;
    }
    int status = 1;
    Watched run;
    pid_t spinner = -1;
    if (game) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Key("space");  // the splash goes
        std::optional<std::pair<int, int>> origin;
        for (int i = 0; i < 100 && !origin; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            origin = BoardOrigin(s);
        }
        if (origin) {
            const auto [ox, oy] = *origin;
            // Without a window manager the keys go to the window under the pointer.
            Run({"xdotool", "mousemove", std::to_string(ox + 300), std::to_string(oy + 200)});
            Key("F2");
            std::this_thread::sleep_for(milliseconds(1000));
            if (Lay(s, ox, oy, 12)) {
                if (busy) spinner = StartBusyLoop();
                Click(ox + 34, oy + 378);  // ">>>"
                run = Watch(s, program, {ox + 75, oy + 30, 500, 350}, WaterBlue, milliseconds(1000),
                            nullptr);
                status = 0;
            }
        }
        if (status != 0) std::fprintf(stderr, "no board to play on\n");
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Run({"xdotool", "mousemove", "320", "240"});  // the keys go to the window under it
        Key("Return");
        if (busy) spinner = StartBusyLoop();
        run = Watch(s, program, {100, 0, 540, 480}, LiquidGreen, milliseconds(1500),
                    [] { Key("Return"); });
        status = 0;
    }
    End(spinner);
    End(program);
    xcb_disconnect(s.c);
    if (status == 0) Report(run);
    return status;
}

// A long random play of the game on the virtual clock: levels of every kind, clicks on random
// cells at random times and random presses of ">>>", with the rules' invariants checked all
// along. Usage: rillowen_soak [--levels N] [--seed S] [--verbose]; exit status 1 on the first
// broken invariant, with what was seen and how to repeat the run.
//
// The summary ends with a digest of how every level ended (the window's pixels, the score, the
// level number and the lives). The driver draws its choices from its own generator with integer
// arithmetic only, so a seed plays the same game, and gives the same digest, whatever the
// standard library or the target: two builds of the game that behave alike print the same line.
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "art/colours.h"
#include "game/module1.h"
#include "support/fake_services.h"

namespace rw::test {
namespace {

// How long a level may run on the virtual clock after its start delay. The water visits every
// cell and direction at most once (the channels never lead back onto their own way in), which
// at the slowest pace and with every ripple is far below this.
constexpr std::int64_t kFlowBoundMs = 15 * 60 * 1000;
// A level ends after its start delay and the flow, so any level still going past this has
// stalled or is running in circles.
constexpr std::int64_t kMaxStartDelayMs = 20000;
// The end of a level: a second of splash, at most 100 ms for each of the 70 cells of the desert,
// and the flowers finishing within a row of it; with room to spare.
constexpr std::int64_t kLevelEndBoundMs = 20000;

// SplitMix64: small, fast and fully defined by its integer steps. The standard distributions
// are not (each library draws differently from the same engine), so the driver uses none.
class DriverRandom {
  public:
    explicit DriverRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included, every one equally likely: draws below
    // 2^64 mod span would favour the small remainders, so they are drawn again.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        const std::uint64_t span =
            static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1u;
        const std::uint64_t skip = (0u - span) % span;
        std::uint64_t draw = next();
        while (draw < skip) draw = next();
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % span);
    }

    // True with a probability of perMille / 1000.
    bool chance(std::int64_t perMille) { return between(0, 999) < perMille; }

    // A position from low (included) to high (excluded) in quarter pixels: fine enough to land
    // between cells and on their edges, and exact in a double.
    double position(int low, int high) {
        return static_cast<double>(between(std::int64_t{4} * low, std::int64_t{4} * high - 1)) /
               4.0;
    }

  private:
    std::uint64_t state_;
};

// FNV-1a over 64 bits, fed whole numbers byte by byte from the lowest, so that the digest does
// not depend on the machine's byte order.
class Digest {
  public:
    void add(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3u;
        }
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// The level being played, as the game keeps it: 0 for Bonus Practice and the idle window.
int LevelNumber(const frmMain& m) {
    return m.levelNumber;
}

// The water's direction as the driver reasons about it: "1" right, "2" left, "3" down, "4" up,
// empty before the first level.
std::string DirectionTag(const frmMain& m) {
    return m.flowDirection == frmMain::Flow::None
               ? std::string()
               : std::to_string(static_cast<int>(m.flowDirection));
}

// Chooses the level that StartLevel deals next, as level completion leaves it.
void ChooseLevel(frmMain& m, int level) {
    m.levelNumber = level;
    m.showLevel();
}

struct Options {
    long levels = 300;
    std::uint32_t seed = 1;
    bool verbose = false;
};

struct Tally {
    long levels = 0;
    long bonusLevels = 0;
    long newGames = 0;
    long steps = 0;
    long clicks = 0;
    long laidAhead = 0;
    long blasts = 0;
    long superSpeed = 0;
    long ripples = 0;
    long rippleCharges = 0;
    long portalLevels = 0;
    std::int64_t virtualMs = 0;
    std::int64_t longestLevelMs = 0;
    std::int32_t highestScore = 0;
    std::int32_t lowestScore = 0;
};

// Thrown at the first broken invariant.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The score label shows the score as plain digits; the new-game reset shows it as "000000".
bool LabelShows(const std::string& caption, std::int32_t score) {
    if (caption.empty() || caption.size() > 12) return false;
    std::size_t at = caption[0] == '-' ? 1 : 0;
    if (at == caption.size()) return false;
    long long value = 0;
    for (; at < caption.size(); ++at) {
        if (caption[at] < '0' || caption[at] > '9') return false;
        value = value * 10 + (caption[at] - '0');
    }
    if (caption[0] == '-') value = -value;
    return value == score;
}

class Soak {
  public:
    explicit Soak(const Options& options)
        : options_(options), random_(options.seed), services_(&clock_, options.seed) {
        program_ = std::make_unique<Module1>(services_, clock_, settings_);
    }

    const Tally& tally() const { return tally_; }
    std::uint64_t digest() const { return digest_.value(); }

    void run() {
        program_->SubMain();
        program_->splash.Form_Click();
        frmMain& m = program_->main;
        collectColours(m);
        const Subscription scoreWatch = m.Label1(3).watch([this] { scoreShown(); });
        lastScore_ = m.score;
        for (long level = 0; level < options_.levels; ++level) {
            levelIndex_ = level;
            playLevel(m);
        }
    }

    std::string where() const {
        char text[160];
        std::snprintf(text, sizeof text,
                      "level %ld of the run (board level %d), %" PRId64 " ms into it, step %ld",
                      levelIndex_ + 1, levelNumber_, clock_.now() - levelStartMs_, stepInLevel_);
        return text;
    }

  private:
    std::int64_t uniform(std::int64_t low, std::int64_t high) { return random_.between(low, high); }
    bool chance(std::int64_t perMille) { return random_.chance(perMille); }

    // Folds how the level stands at one of the moments of its end into the digest: which moment,
    // every pixel of the window's surface, the score, the level number and the lives.
    void fold(const frmMain& m, int moment) {
        digest_.add(static_cast<std::uint64_t>(moment), 1);
        const Surface& board = m.surface;
        digest_.add(static_cast<std::uint64_t>(board.width()), 4);
        digest_.add(static_cast<std::uint64_t>(board.height()), 4);
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x) digest_.add(board.Point(x, y), 3);
        // Negative numbers are folded as their two's complement of the same width.
        digest_.add(static_cast<std::uint32_t>(m.score), 4);
        digest_.add(static_cast<std::uint32_t>(LevelNumber(m)), 4);
        digest_.add(static_cast<std::uint16_t>(m.lives), 2);
    }

    // Every colour the board may show: the rules' vocabulary and the colours of the stored
    // pictures that are painted onto it.
    void collectColours(frmMain& m) {
        for (const Rgb c : {kWaterBlue, kChannelBlack, kWallRed, kBevelWhite, kBevelGrey,
                            kGrassGreen, kPortalCyan})
            allowed_.set(c);
        const auto add = [this](const Surface& picture) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (!picture.transparentAt(x, y)) allowed_.set(picture.Point(x, y));
        };
        for (const auto& [index, holder] : m.Image3) add(holder.Picture);
        add(m.Picture2(1).Picture);
    }

    // The level is dealt as level completion or a new game would deal it: a random level of
    // any kind (giving, bonus giving with its sliding tiles, Bonus Practice, with and without
    // portals and fixtures), now and then as a new game that starts the score afresh.
    void dealLevel(frmMain& m) {
        services_.seed(static_cast<std::uint32_t>(uniform(0, 0xFFFFFF)));
        if (tally_.levels == 0 || chance(150)) {
            // The two choices that need no password: Giving Level 1 and Bonus Practice.
            m.mnuLevelChoice_Click(chance(500) ? 1 : 40);
            ++tally_.newGames;
        } else {
            ChooseLevel(m, static_cast<int>(uniform(0, 38)));
            m.StartLevel();
        }
        levelNumber_ = LevelNumber(m);
        if (m.slideMode == True) ++tally_.bonusLevels;
        if (levelNumber_ == 4 || levelNumber_ > 7) ++tally_.portalLevels;
        lastScore_ = m.score;
    }

    void playLevel(frmMain& m) {
        dealLevel(m);
        ++tally_.levels;
        levelStartMs_ = clock_.now();
        stepInLevel_ = 0;
        checkBoard(m, /*whole=*/true);
        // Each level gets a player of its own temper (chances in thousandths): how often it
        // clicks, how far from the water front, and how soon it loses patience and presses ">>>".
        const std::int64_t clickRate = uniform(200, 900);
        const std::int64_t nearFront = uniform(300, 950);
        const std::int64_t thoughtful = chance(200) ? 0 : uniform(500, 1000);
        // Some players never press ">>>"; the others press it some time into the level.
        const std::int64_t speedAtMs =
            chance(400) ? std::numeric_limits<std::int64_t>::max() : uniform(0, 30000);
        const std::int64_t bound = kMaxStartDelayMs + kFlowBoundMs;

        // The spill starts the splash (Timer4), which hands over to the desert sweep (Timer5)
        // within a second: one step of the player may pass over the splash entirely.
        while (!m.Timer4.Enabled() && !m.Timer5.Enabled()) {
            ++stepInLevel_;
            ++tally_.steps;
            if (clock_.now() - levelStartMs_ > bound)
                throw Broken("the level has not spilled within its bound of virtual time");
            if (!m.Timer1.Enabled() && !m.Timer2.Enabled() && !m.Timer3.Enabled() &&
                !m.Timer7.Enabled())
                throw Broken("nothing is running, yet the water has not spilled (a stall)");

            if (chance(clickRate)) click(m, nearFront, thoughtful);
            if (m.Command1.Enabled.get() && clock_.now() - levelStartMs_ >= speedAtMs) {
                m.Command1_Click();
                ++tally_.superSpeed;
            }
            const std::int64_t wait = chance(700) ? uniform(1, 60) : uniform(60, 1500);
            advance(m, wait);
        }

        // ---- The end of a level ---------------------------------------------------------
        // The water has spilled. The clock runs the splash, the desert and the flowers to level
        // completion, whose interlude the player clicks away at once; then the next level is
        // dealt as above.
        if (m.Command1.Enabled.get())
            throw Broken("the speed button is still enabled after the spill");
        // The whole board once more, in case a drawing routine changed pixels it did not mark.
        checkBoard(m, /*whole=*/true);
        fold(m, kAtSpill);
        // The first window the end opens (the interlude, or the game-over banner) shows while
        // the board still holds the garden or the desert: that board goes into the digest. A
        // Bonus Practice level opens none and leaves its board as it is.
        frmLevel& interlude = program_->level;
        bool sweptFolded = false;
        services_.modalActions.push_back([this, &m, &interlude, &sweptFolded](Control&) {
            fold(m, kSwept);
            sweptFolded = true;
            interlude.Form_Click();
        });
        const std::int64_t endStartMs = clock_.now();
        while (m.Timer4.Enabled() || m.Timer5.Enabled() || m.Timer6.Enabled()) {
            if (clock_.now() - endStartMs > kLevelEndBoundMs)
                throw Broken("the splash and the sweeps have not ended within their bound");
            advance(m, uniform(1, 200));
        }
        if (interlude.Visible) throw Broken("the interlude is still showing after its click");
        services_.modalActions.clear();
        if (!sweptFolded) fold(m, kSwept);
        // What the level hands on: the next level dealt, a life gone, or the idle window.
        fold(m, kHandedOn);
        // ---------------------------------------------------------------------------------

        const std::int64_t took = clock_.now() - levelStartMs_;
        tally_.longestLevelMs = std::max(tally_.longestLevelMs, took);
        tally_.virtualMs += took;
        if (options_.verbose)
            std::printf("level %ld: board level %d, %s, %" PRId64 " ms, score %" PRId32 "\n",
                        levelIndex_ + 1, levelNumber_, m.slideMode == True ? "sliding" : "giving",
                        took, m.score);
    }

    // The kind (1 to 7) of the dry piece shown at (x, y) of a surface, or 0 for anything else.
    static int PieceAt(frmMain& m, const Surface& on, int x, int y) {
        for (int kind = 1; kind <= 7; ++kind) {
            const Surface& picture = m.Image3(kind).Picture;
            bool same = true;
            for (int py = 0; py < kCellPx && same; ++py)
                for (int px = 0; px < kCellPx && same; ++px)
                    same = on.Point(x + px, y + py) == picture.Point(px, py);
            if (same) return kind;
        }
        return 0;
    }

    // The way out of a piece for water coming in moving in `tag`.
    static std::string ExitOf(int kind, const std::string& tag) {
        if (kind >= 1 && kind <= 3) return tag;
        static const struct {
            int kind;
            const char* in;
            const char* out;
        } kTurns[] = {{4, "1", "3"}, {4, "4", "2"}, {5, "2", "3"}, {5, "4", "1"},
                      {6, "2", "4"}, {6, "3", "1"}, {7, "1", "4"}, {7, "3", "2"}};
        for (const auto& turn : kTurns)
            if (turn.kind == kind && tag == turn.in) return turn.out;
        return {};
    }

    // Whether a piece kind is open on the side the water comes in from, moving in `tag`.
    static bool Fits(int kind, const std::string& tag) {
        // Open sides by kind: 1 vertical, 2 horizontal, 3 cross, 4 left-bottom, 5 right-bottom,
        // 6 top-right, 7 left-top.
        static const char* const kOpenLeft = "2347";
        static const char* const kOpenRight = "2356";
        static const char* const kOpenTop = "1367";
        static const char* const kOpenBottom = "1345";
        const char* open = tag == "1"   ? kOpenLeft
                           : tag == "2" ? kOpenRight
                           : tag == "3" ? kOpenTop
                           : tag == "4" ? kOpenBottom
                                        : "";
        return std::strchr(open, '0' + kind) != nullptr;
    }

    static bool IsGrass(const frmMain& m, int column, int row) {
        const int x = kBoardLeftPx + kCellPx * column, y = kBoardTopPx + kCellPx * row;
        return m.surface.Point(x + 25, y + 25) == kGrassGreen &&
               m.surface.Point(x, y) == kBevelGrey;
    }

    // A player who looks: follows the dry pieces already laid ahead of the water, lays the next
    // piece where that way meets open grass when it fits there, and otherwise gets rid of it
    // on open grass away from the way.
    bool thoughtfulCell(frmMain& m, int& column, int& row) {
        std::string tag = DirectionTag(m);
        int c = (m.flowX - kBoardLeftPx) / kCellPx;
        int r = (m.flowY - kBoardTopPx) / kCellPx;
        for (int hop = 0; hop < kColumns * kRows && !tag.empty(); ++hop) {
            c += tag == "1" ? 1 : tag == "2" ? -1 : 0;
            r += tag == "3" ? 1 : tag == "4" ? -1 : 0;
            if (c < 0 || c >= kColumns || r < 0 || r >= kRows) break;
            if (IsGrass(m, c, r)) {
                if (Fits(PieceAt(m, m.Picture2(3).surface, 0, 200), tag)) {
                    column = c;
                    row = r;
                    ++tally_.laidAhead;
                    return true;
                }
                break;
            }
            const int kind =
                PieceAt(m, m.surface, kBoardLeftPx + kCellPx * c, kBoardTopPx + kCellPx * r);
            tag = Fits(kind, tag) ? ExitOf(kind, tag) : std::string();
        }
        for (int tries = 0; tries < 20; ++tries) {
            column = static_cast<int>(uniform(0, kColumns - 1));
            row = static_cast<int>(uniform(0, kRows - 1));
            if (std::abs(column - c) + std::abs(row - r) > 1 && IsGrass(m, column, row))
                return true;
        }
        return false;
    }

    void click(frmMain& m, std::int64_t nearFront, std::int64_t thoughtful) {
        double x, y;
        int aimColumn = 0, aimRow = 0;
        if (chance(thoughtful) && thoughtfulCell(m, aimColumn, aimRow)) {
            x = kBoardLeftPx + kCellPx * aimColumn + random_.position(1, kCellPx - 1);
            y = kBoardTopPx + kCellPx * aimRow + random_.position(1, kCellPx - 1);
        } else if (chance(nearFront)) {
            // The cell the water enters next (where a piece that fits makes the level go on),
            // or somewhere within two cells of the front.
            const int column = std::clamp((m.flowX - kBoardLeftPx) / kCellPx, 0, kColumns - 1);
            const int row = std::clamp((m.flowY - kBoardTopPx) / kCellPx, 0, kRows - 1);
            int c = column, r = row;
            if (chance(500)) {
                const std::string tag = DirectionTag(m);
                c += tag == "1" ? 1 : tag == "2" ? -1 : 0;
                r += tag == "3" ? 1 : tag == "4" ? -1 : 0;
            } else {
                c += static_cast<int>(uniform(-2, 2));
                r += static_cast<int>(uniform(-2, 2));
            }
            c = std::clamp(c, 0, kColumns - 1);
            r = std::clamp(r, 0, kRows - 1);
            x = kBoardLeftPx + kCellPx * c + random_.position(0, kCellPx);
            y = kBoardTopPx + kCellPx * r + random_.position(0, kCellPx);
        } else {
            // Anywhere on the window, the rim, the gaps between cells and the outside included.
            x = random_.position(-5, kFormWidthPx + 5);
            y = random_.position(-5, kFormHeightPx + 5);
        }
        const int button = chance(30) ? 2 : (chance(50) ? 4 : 1);
        const VBool blastBefore = m.blastPending;
        m.Form_MouseDown(button, 0, x, y);
        ++tally_.clicks;
        if (blastBefore == False && m.blastPending == True) {
            ++tally_.blasts;
            // A blast costs 50 and clamps at zero: no score below zero survives it.
            if (m.score < 0) throw Broken("the score is below zero right after a blast");
        }
        afterEvent(m);
    }

    void advance(frmMain& m, std::int64_t ms) {
        const bool rippling = m.Timer7.Enabled();
        clock_.advance(ms);
        if (!rippling && m.Timer7.Enabled()) ++tally_.ripples;
        afterEvent(m);
    }

    void afterEvent(frmMain& m) {
        if (!LabelShows(m.Label1(3).Caption.get(), m.score))
            throw Broken("the score label shows \"" + m.Label1(3).Caption.get() +
                         "\" while the score is " + std::to_string(m.score));
        lastScore_ = m.score;
        tally_.highestScore = std::max(tally_.highestScore, m.score);
        tally_.lowestScore = std::min(tally_.lowestScore, m.score);
        checkBoard(m, /*whole=*/false);
    }

    // Called whenever the score label changes, so that a drop below zero is caught in the
    // handler that made it.
    void scoreShown() {
        const frmMain& m = program_->main;
        const std::int32_t score = m.score;
        if (score < 0 && score < lastScore_) {
            // Only the end of a basin ripple charges 400 when the goal is not met yet.
            const bool rippleCharge = m.rippleRadius == 18 && m.Timer7.Enabled() && m.cellsToGo > 0;
            if (!rippleCharge)
                throw Broken("the score fell to " + std::to_string(score) + " from " +
                             std::to_string(lastScore_) + " other than by a ripple's charge");
            ++tally_.rippleCharges;
        }
        lastScore_ = score;
    }

    // Every changed pixel of the board (or all of them) must be a colour the board may show.
    void checkBoard(frmMain& m, bool whole) {
        Rect r = m.surface.takeDirty();
        if (whole) r = {0, 0, m.surface.width(), m.surface.height()};
        const int left = std::max(r.left, kBoardLeftPx);
        const int top = std::max(r.top, kBoardTopPx);
        const int right = std::min(r.right, kBoardRightPx + 1);
        const int bottom = std::min(r.bottom, kBoardBottomPx + 1);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb c = m.surface.Point(x, y);
                if (!allowed_.test(c)) {
                    char text[120];
                    std::snprintf(text, sizeof text,
                                  "board pixel (%d, %d) is 0x%06X, a colour of no stored picture",
                                  x, y, static_cast<unsigned>(c));
                    throw Broken(text);
                }
            }
    }

    Options options_;
    // The moments of a level's end that go into the digest.
    static constexpr int kAtSpill = 1;
    static constexpr int kSwept = 2;
    static constexpr int kHandedOn = 3;

    DriverRandom random_;
    Digest digest_;
    VirtualClock clock_;
    FakeServices services_;
    // The Top Ten and the switches live on between levels, as in a real run, but in memory.
    MemoryFiles settings_;
    std::unique_ptr<Module1> program_;
    std::bitset<1u << 24> allowed_;
    Tally tally_;
    std::int32_t lastScore_ = 0;
    long levelIndex_ = 0;
    long stepInLevel_ = 0;
    std::int64_t levelStartMs_ = 0;
    int levelNumber_ = 0;
};

bool ParseCount(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0) return false;
    out = value;
    return true;
}

int Main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        if (arg == "--levels" && i + 1 < argc && ParseCount(argv[i + 1], value)) {
            options.levels = value;
            ++i;
        } else if (arg == "--seed" && i + 1 < argc && ParseCount(argv[i + 1], value)) {
            options.seed = static_cast<std::uint32_t>(value);
            ++i;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr, "usage: %s [--levels N] [--seed S] [--verbose]\n", argv[0]);
            return 2;
        }
    }
    // The allowed-colour table is large; keep it off the stack.
    auto soak = std::make_unique<Soak>(options);
    try {
        soak->run();
    } catch (const Broken& broken) {
        std::printf("soak FAILED at %s: %s\nrepeat with: --levels %ld --seed %" PRIu32 "\n",
                    soak->where().c_str(), broken.what(), options.levels, options.seed);
        return 1;
    } catch (const std::exception& error) {
        std::printf("soak FAILED at %s: exception: %s\nrepeat with: --levels %ld --seed %" PRIu32
                    "\n",
                    soak->where().c_str(), error.what(), options.levels, options.seed);
        return 1;
    }
    const Tally& t = soak->tally();
    std::printf(
        "soak: %ld levels (%ld sliding, %ld with portals, %ld new games), %ld steps, %ld clicks "
        "(%ld laid in the water's way), "
        "%ld blasts, %ld super speed, %ld ripples (%ld charged below zero), %.1f virtual hours, "
        "longest level %.1f s, score from %" PRId32 " to %" PRId32
        "; every invariant held; "
        "digest %016" PRIx64 "\n",
        t.levels, t.bonusLevels, t.portalLevels, t.newGames, t.steps, t.clicks, t.laidAhead,
        t.blasts, t.superSpeed, t.ripples, t.rippleCharges,
        static_cast<double>(t.virtualMs) / 3.6e6, static_cast<double>(t.longestLevelMs) / 1000.0,
        t.lowestScore, t.highestScore, soak->digest());
    return 0;
}

}  // namespace
}  // namespace rw::test

int main(int argc, char** argv) {
    return rw::test::Main(argc, argv);
}

// Tests of the form model's building blocks: basic helpers, the pixel surface, timers on the
// virtual clock and control arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/fake_services.h"
#include "toolkit/basic.h"
#include "toolkit/controls.h"
#include "toolkit/surface.h"
#include "toolkit/timer.h"

namespace rw {
namespace {

// ---- Basic helpers ------------------------------------------------------------------------

TEST(BasicHelpers, ValTakesTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},   {"abc", 0},   {"0010", 10},       {"12ab", 12},   {"  42", 42}, {"-7", -7},
        {"+5", 5}, {"3.5", 3.5}, {".5", 0.5},        {"1.2.3", 1.2}, {"1 2", 12},  {"1e3", 1000},
        {"-", 0},  {"&H1F", 31}, {"000000800", 800}, {"7x9", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(BasicHelpers, IntRoundsTowardsMinusInfinity) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.7, 2}, {2.0, 2}, {0.999, 0}, {0.0, 0}, {-0.5, -1}, {-2.1, -3}, {-2.0, -2}, {18.99, 18},
    };
    for (const auto& [value, whole] : cases) EXPECT_EQ(Int(value), whole) << value;
}

// Numbers read from a damaged text reach far beyond any integer; each conversion gives the
// nearest end of the 32-bit range (the sanitizer build checks that none of them overflows).
TEST(BasicHelpers, ConversionsToIntegersHoldToTheRange) {
    const struct {
        const char* text;
        std::int32_t whole, rounded;
    } cases[] = {
        {"1e19", INT32_MAX, INT32_MAX},
        {"-1e19", INT32_MIN, INT32_MIN},
        {"1e300", INT32_MAX, INT32_MAX},
        {"2147483647.5", INT32_MAX, INT32_MAX},
        {"2147483646.5", 2147483646, 2147483646},
        {"-2147483648.5", INT32_MIN, INT32_MIN},
        {"-2147483647.5", -2147483648, -2147483648},
        {"2.5", 2, 2},
        {"3.5", 3, 4},
        {"-1.5", -2, -2},
        {"0.5", 0, 0},
        {"1.5", 1, 2},
        {"2.4999", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(Val(c.text)), c.whole) << c.text;
        EXPECT_EQ(CLng(Val(c.text)), c.rounded) << c.text;
    }
}

TEST(BasicHelpers, NumberTextWritesWholeNumbersAsDigitsAndHugeOnesWithAnExponent) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},        {-0.0, "0"},     {1234, "1234"},
        {-7, "-7"},      {12.5, "12.5"},  {123456789012345, "123456789012345"},
        {1e15, "1E+15"}, {1e19, "1E+19"}, {-2.5e-7, "-2.5E-07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

TEST(BasicHelpers, TextToBoolConvertsWordsAndNumbersOnly) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true},     {"False", false},      {"true", true},       {"FALSE", false},
        {"0", false},       {"-1", true},          {"5", true},          {"abc", std::nullopt},
        {"", std::nullopt}, {"Yes", std::nullopt}, {"1x", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextToBool(text), expected) << '"' << text << '"';
}

// ---- Surface ------------------------------------------------------------------------------

constexpr Rgb kBack = RGB(1, 2, 3);
constexpr Rgb kInk = RGB(200, 100, 50);

// The pixels of a surface that differ from `background`.
std::vector<std::pair<int, int>> Changed(const Surface& s, Rgb background) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.Point(x, y) != background) out.emplace_back(x, y);
    return out;
}

TEST(SurfaceReads, ReturnExactlyWhatWasDrawnAndNothingOutside) {
    Surface s(8, 6, kBack);
    s.PSet(3, 2, RGB(0, 0, 255));
    s.PSet(7, 5, RGB(128, 128, 128));
    EXPECT_EQ(s.Point(3, 2), RGB(0, 0, 255));
    EXPECT_EQ(s.Point(7, 5), RGB(128, 128, 128));
    EXPECT_EQ(s.Point(2, 2), kBack);
    EXPECT_EQ(s.Point(4, 2), kBack);
    EXPECT_EQ(Changed(s, kBack).size(), 2u);

    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 6}, {8, 6}, {-100, 3}})
        EXPECT_EQ(s.Point(x, y), kNoPixel) << x << "," << y;
    // A drawing outside changes nothing and does not fail.
    s.PSet(-1, 0, kInk);
    s.PSet(8, 5, kInk);
    EXPECT_EQ(Changed(s, kBack).size(), 2u);
}

TEST(SurfaceFillBox, IncludesBothCornersInAnyOrder) {
    Surface forward(10, 10, kBack);
    forward.fillBox(2, 3, 5, 7, kInk);
    EXPECT_EQ(forward.Point(2, 3), kInk);
    EXPECT_EQ(forward.Point(5, 7), kInk);
    EXPECT_EQ(forward.Point(5, 3), kInk);
    EXPECT_EQ(forward.Point(1, 3), kBack);
    EXPECT_EQ(forward.Point(6, 7), kBack);
    EXPECT_EQ(forward.Point(5, 8), kBack);
    EXPECT_EQ(forward.Point(2, 2), kBack);
    EXPECT_EQ(Changed(forward, kBack).size(), 4u * 5u);

    // The same box given by the other pair of corners, or with the corners swapped.
    for (auto [x1, y1, x2, y2] : {std::tuple{5, 7, 2, 3}, {2, 7, 5, 3}, {5, 3, 2, 7}}) {
        Surface other(10, 10, kBack);
        other.fillBox(x1, y1, x2, y2, kInk);
        EXPECT_TRUE(other == forward) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(SurfaceFillBox, ClipsToTheSurface) {
    Surface s(10, 10, kBack);
    s.fillBox(-5, -5, 2, 1, kInk);
    EXPECT_EQ(Changed(s, kBack).size(), 3u * 2u);
    EXPECT_EQ(s.Point(0, 0), kInk);
    EXPECT_EQ(s.Point(2, 1), kInk);

    s.fillBox(8, 8, 40, 40, kInk);
    EXPECT_EQ(s.Point(9, 9), kInk);
    EXPECT_EQ(s.Point(8, 8), kInk);
    EXPECT_EQ(Changed(s, kBack).size(), 6u + 4u);

    s.fillBox(20, 20, 30, 30, kInk);  // wholly outside
    s.fillBox(-9, 3, -1, 4, kInk);
    EXPECT_EQ(Changed(s, kBack).size(), 10u);
}

// A surface whose row y is coloured y + 1 (or column x, when `byColumn`).
Surface Striped(int w, int h, bool byColumn) {
    Surface s(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.PSet(x, y, static_cast<Rgb>((byColumn ? x : y) + 1));
    return s;
}

TEST(SurfaceCopyBlock, OverlapWithinOneSurfaceIsAMove) {
    {  // Five rows moved two rows down: the rows must arrive as they were before the copy.
        Surface s = Striped(4, 10, false);
        s.copyBlock(s, 0, 0, 4, 5, 0, 2);
        const Rgb expected[10] = {1, 2, 1, 2, 3, 4, 5, 8, 9, 10};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Point(x, y), expected[y]) << "down row " << y;
    }
    {  // Five rows moved two rows up.
        Surface s = Striped(4, 10, false);
        s.copyBlock(s, 0, 2, 4, 5, 0, 0);
        const Rgb expected[10] = {3, 4, 5, 6, 7, 6, 7, 8, 9, 10};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Point(x, y), expected[y]) << "up row " << y;
    }
    {  // Within one row, to the right.
        Surface s = Striped(10, 3, true);
        s.copyBlock(s, 0, 0, 5, 3, 3, 0);
        const Rgb expected[10] = {1, 2, 3, 1, 2, 3, 4, 5, 9, 10};
        for (int x = 0; x < 10; ++x) EXPECT_EQ(s.Point(x, 1), expected[x]) << "right col " << x;
    }
}

TEST(SurfaceCopyBlock, BetweenSurfacesWithTheSourcePartlyOutside) {
    const Surface source = Striped(6, 6, true);  // columns 1..6
    {  // Three columns left of the source copy nothing: the destination keeps its pixels.
        Surface d(8, 8, kBack);
        d.copyBlock(source, -3, 0, 5, 2, 1, 1);
        for (int x = 0; x < 8; ++x) {
            const Rgb want = (x == 4 || x == 5) ? static_cast<Rgb>(x - 3) : kBack;
            EXPECT_EQ(d.Point(x, 1), want) << "col " << x;
            EXPECT_EQ(d.Point(x, 2), want) << "col " << x;
        }
        EXPECT_EQ(Changed(d, kBack).size(), 4u);
    }
    {  // Beyond the source's right and bottom edge.
        Surface d(8, 8, kBack);
        d.copyBlock(source, 4, 5, 4, 4, 0, 0);
        EXPECT_EQ(d.Point(0, 0), 5u);
        EXPECT_EQ(d.Point(1, 0), 6u);
        EXPECT_EQ(Changed(d, kBack).size(), 2u);
    }
    {  // A destination partly off the surface is clipped there.
        Surface d(8, 8, kBack);
        d.copyBlock(source, 0, 0, 6, 6, 5, -4);
        EXPECT_EQ(d.Point(5, 0), 1u);
        EXPECT_EQ(d.Point(7, 1), 3u);
        EXPECT_EQ(Changed(d, kBack).size(), 3u * 2u);
    }
}

TEST(SurfacePaint, KeepsTransparentPixelsAndClips) {
    Surface picture(3, 3, kInk);
    picture.PSet(0, 0, RGB(0, 0, 255));
    picture.setTransparent(1, 1);

    Surface s(6, 6, kBack);
    s.paint(picture, 2, 2);
    EXPECT_EQ(s.Point(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(s.Point(3, 3), kBack);  // the transparent centre
    EXPECT_EQ(s.Point(4, 4), kInk);
    EXPECT_FALSE(s.transparentAt(3, 3));
    EXPECT_EQ(Changed(s, kBack).size(), 8u);

    Surface corner(6, 6, kBack);
    corner.paint(picture, -1, -1);         // only the picture's lower right 2 x 2 lands
    EXPECT_EQ(corner.Point(0, 0), kBack);  // picture (1, 1) is transparent
    EXPECT_EQ(corner.Point(1, 0), kInk);
    EXPECT_EQ(corner.Point(0, 1), kInk);
    EXPECT_EQ(Changed(corner, kBack).size(), 3u);

    Surface far(6, 6, kBack);
    far.paint(picture, 5, 5);
    far.paint(picture, 9, 0);
    far.paint(picture, -3, 0);
    EXPECT_EQ(far.Point(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(Changed(far, kBack).size(), 1u);
}

TEST(SurfaceCircle, RadiusZeroIsOnePixel) {
    Surface s(9, 9, kBack);
    s.circle(4, 4, 0, kInk, kInk);
    ASSERT_EQ(Changed(s, kBack).size(), 1u);
    EXPECT_EQ(s.Point(4, 4), kInk);
}

TEST(SurfaceCircle, RadiusRReachesRPixelsOnEachAxisAndNoCorner) {
    constexpr Rgb kFill = RGB(0, 0, 255);
    for (int r : {1, 3, 7, 17}) {
        Surface s(60, 60, kBack);
        const int c = 30;
        s.circle(c, c, r, kInk, kFill);
        EXPECT_NE(s.Point(c + r, c), kBack) << r;
        EXPECT_NE(s.Point(c - r, c), kBack) << r;
        EXPECT_NE(s.Point(c, c + r), kBack) << r;
        EXPECT_NE(s.Point(c, c - r), kBack) << r;
        EXPECT_EQ(s.Point(c + r + 1, c), kBack) << r;
        EXPECT_EQ(s.Point(c - r - 1, c), kBack) << r;
        EXPECT_EQ(s.Point(c, c + r + 1), kBack) << r;
        EXPECT_EQ(s.Point(c, c - r - 1), kBack) << r;
        if (r >= 2) {  // a radius of 1 still reaches the diagonal neighbours
            EXPECT_EQ(s.Point(c + r, c + r), kBack) << r;
            EXPECT_EQ(s.Point(c - r, c - r), kBack) << r;
        }
        EXPECT_EQ(s.Point(c + r, c), kInk) << "outline " << r;
        if (r >= 2) {
            EXPECT_EQ(s.Point(c, c), kFill) << "inside " << r;
        }
        // Nothing outside the bounding square.
        for (auto [x, y] : Changed(s, kBack)) {
            EXPECT_LE(std::abs(x - c), r);
            EXPECT_LE(std::abs(y - c), r);
        }
    }
}

TEST(SurfaceDirty, CoversWhatChangedClippedToTheSurface) {
    Surface s(20, 10, kBack);
    Rect all = s.takeDirty();
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.top, 0);
    EXPECT_EQ(all.right, 20);
    EXPECT_EQ(all.bottom, 10);
    EXPECT_TRUE(s.takeDirty().empty());

    s.PSet(3, 4, kInk);
    Rect one = s.takeDirty();
    EXPECT_EQ(one.left, 3);
    EXPECT_EQ(one.top, 4);
    EXPECT_EQ(one.right, 4);
    EXPECT_EQ(one.bottom, 5);

    s.fillBox(1, 1, 2, 2, kInk);
    s.PSet(5, 6, kInk);
    Rect both = s.takeDirty();
    EXPECT_EQ(both.left, 1);
    EXPECT_EQ(both.top, 1);
    EXPECT_EQ(both.right, 6);
    EXPECT_EQ(both.bottom, 7);

    s.fillBox(15, 5, 40, 40, kInk);
    Rect clipped = s.takeDirty();
    EXPECT_EQ(clipped.left, 15);
    EXPECT_EQ(clipped.top, 5);
    EXPECT_EQ(clipped.right, 20);
    EXPECT_EQ(clipped.bottom, 10);

    s.fillBox(30, 30, 40, 40, kInk);
    s.PSet(-1, -1, kInk);
    EXPECT_TRUE(s.takeDirty().empty());
}

// ---- Timers on the virtual clock --------------------------------------------------------

TEST(TimerSemantics, EnablingAnEnabledTimerDoesNotRestartTheCount) {
    VirtualClock clock;
    Timer t(clock, 100);
    std::vector<std::int64_t> ticks;
    t.handler = [&] { ticks.push_back(clock.now()); };
    t.setEnabled(true);
    clock.advance(60);
    t.setEnabled(true);
    clock.advance(40);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
}

TEST(TimerSemantics, ChangingTheIntervalRestartsTheCount) {
    VirtualClock clock;
    Timer t(clock, 100);
    std::vector<std::int64_t> ticks;
    t.handler = [&] { ticks.push_back(clock.now()); };
    t.setEnabled(true);
    clock.advance(60);
    t.setInterval(100);  // same value, still a restart
    clock.advance(99);
    EXPECT_TRUE(ticks.empty());
    clock.advance(1);
    t.setInterval(30);
    clock.advance(70);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{160, 190, 220}));

    // While disabled an interval change does not start the timer.
    t.setEnabled(false);
    t.setInterval(10);
    clock.advance(100);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_FALSE(t.Enabled());
}

TEST(TimerSemantics, DisablingStopsAndEnablingCountsFromNow) {
    VirtualClock clock;
    Timer t(clock, 100);
    std::vector<std::int64_t> ticks;
    t.handler = [&] { ticks.push_back(clock.now()); };
    t.setEnabled(true);
    clock.advance(250);
    t.setEnabled(false);
    clock.advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200}));
    t.setEnabled(true);  // at 1250
    clock.advance(100);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200, 1350}));
}

TEST(TimerSemantics, TwoTimersTickInTimeOrder) {
    VirtualClock clock;
    Timer a(clock, 30), b(clock, 50);
    std::vector<std::pair<char, std::int64_t>> ticks;
    a.handler = [&] { ticks.emplace_back('a', clock.now()); };
    b.handler = [&] { ticks.emplace_back('b', clock.now()); };
    b.setEnabled(true);
    a.setEnabled(true);
    clock.advance(140);
    const std::vector<std::pair<char, std::int64_t>> expected = {{'a', 30}, {'b', 50},  {'a', 60},
                                                                 {'a', 90}, {'b', 100}, {'a', 120}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(clock.now(), 140);
}

TEST(TimerSemantics, AHandlerTurnedOffByAnotherTimerDoesNotTick) {
    VirtualClock clock;
    Timer a(clock, 10), b(clock, 25);
    int aTicks = 0;
    a.handler = [&] { ++aTicks; };
    b.handler = [&] { a.setEnabled(false); };
    a.setEnabled(true);
    b.setEnabled(true);
    clock.advance(100);
    EXPECT_EQ(aTicks, 2);  // 10 and 20; at 25 it was switched off
}

TEST(TimerSemantics, AModalDialogInsideAHandlerDoesNotReEnterIt) {
    VirtualClock clock;
    test::FakeServices services(&clock);
    Timer slow(clock, 100), other(clock, 120);
    int depth = 0, maxDepth = 0, slowTicks = 0;
    std::vector<std::int64_t> otherTicks;
    slow.handler = [&] {
        ++slowTicks;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (slowTicks == 1) services.MsgBox("modal", mb::OK, "title");  // open 350 ms
        --depth;
    };
    other.handler = [&] { otherTicks.push_back(clock.now()); };
    services.answers.push_back({mb::AnswerOK, {}, 350});
    slow.setEnabled(true);
    other.setEnabled(true);

    clock.advance(100);  // the dialog opens at 100 and closes at 450
    EXPECT_EQ(slowTicks, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(clock.now(), 450);
    // The other timer kept ticking while the dialog was open.
    EXPECT_EQ(otherTicks, (std::vector<std::int64_t>{120, 240, 360}));

    // Once the handler has returned, the timer ticks again.
    clock.advance(200);
    EXPECT_GE(slowTicks, 2);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_FALSE(slow.running());
}

// ---- Change notification ------------------------------------------------------------------

// A view hears of its control's changes while its subscription lives, and never after: a
// window closed before the game is done with its model must not be called.
TEST(ControlWatch, ChangesReachTheViewUntilItsSubscriptionEnds) {
    Label label;
    int first = 0, second = 0;
    {
        const Subscription watch = label.watch([&] { ++first; });
        label.Caption = "one";
        label.Visible = false;
        EXPECT_EQ(first, 2);
    }
    label.Caption = "two";
    EXPECT_EQ(first, 2);

    // Moved into the view that keeps it: the watch goes on, and ends once, with the new holder.
    Subscription kept;
    {
        Subscription made = label.watch([&] { ++first; });
        kept = std::move(made);
    }
    label.Caption = "three";
    EXPECT_EQ(first, 3);
    kept.end();
    label.Caption = "four";
    EXPECT_EQ(first, 3);

    // A newer watch takes over; the older one ending later leaves the newer alone.
    Subscription older = label.watch([&] { ++first; });
    const Subscription newer = label.watch([&] { ++second; });
    label.Caption = "five";
    older = Subscription();
    label.Caption = "six";
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 2);
}

// ---- Control arrays -----------------------------------------------------------------------

TEST(ControlArrays, IndexedElementsExistOnlyWhereAdded) {
    ControlArray<Label> labels;
    labels.add(2).Caption = "02";
    labels.add(5);
    EXPECT_EQ(labels(2).Caption.get(), "02");
    EXPECT_TRUE(labels.contains(5));
    EXPECT_FALSE(labels.contains(3));
    EXPECT_THROW(labels(3), std::out_of_range);
    EXPECT_THROW(labels(-1), std::out_of_range);
    const ControlArray<Label>& constant = labels;
    EXPECT_THROW(constant(4), std::out_of_range);
    EXPECT_NO_THROW(constant(5));
}

}  // namespace
}  // namespace rw

// Sound that ends without a click: short gain ramps, and the rewrite that fades out a stream the
// sound server already holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

struct pa_stream;

namespace rw::qt {

// A stop or a cut falls to silence over this long: too short to hear as a fade, long enough that
// the step it replaces is gone.
inline constexpr int kFadeMs = 5;
// A fade starts this far past the sample being heard: the server can still take back what it has
// mixed from there on, and the clock it reports is good to well within this.
inline constexpr int kFadeLeadMs = 30;
// A faded stream is let go this long after its fade should have been heard: the server's clock
// may be a little behind.
inline constexpr int kFadeHeardMarginMs = 30;

// Multiplies frames [begin, begin + count) of interleaved 16-bit samples, frame 0 of which is frame
// `first` of a ramp of `length` frames, by that ramp: a raised cosine from silence to full
// (`rising`) or back. Frames past the ramp's end are left as they are when rising, silenced when
// falling.
void ApplyRamp(std::int16_t* samples, std::size_t count, int channels, std::size_t first,
               std::size_t length, bool rising);

// What a stream was given at byte `at` (from the stream's first byte): `bytes` of it into `out`.
using WrittenBytes = std::function<void(std::uint64_t at, std::size_t bytes, char* out)>;

// Fades out a playing stream of 16-bit samples that has been given `writtenEnd` bytes: from a
// little past the sample being heard, what it would play falls to silence over kFadeMs, and what
// follows becomes silence. With the server's lock held. Returns how long until the fade has been
// heard, in microseconds; nothing when the stream is not playing (nothing of it has sounded, or
// the server is gone), and it can simply be ended.
std::optional<std::uint64_t> FadeOut(pa_stream* stream, std::uint64_t writtenEnd,
                                     const WrittenBytes& written);

}  // namespace rw::qt

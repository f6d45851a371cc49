// Gain ramps, and the fade-out rewritten over what the sound server still holds of a stream. The
// server takes back what it has mixed but not yet played (it rewinds the sink), so the rewrite is
// heard seamlessly: the samples before it are exactly those it was given.
#include "audio/audio_fade.h"

#include <pulse/sample.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace rw::qt {

void ApplyRamp(std::int16_t* samples, std::size_t count, int channels, std::size_t first,
               std::size_t length, bool rising) {
    for (std::size_t f = 0; f < count; ++f) {
        const std::size_t k = first + f;
        double gain = rising ? 1.0 : 0.0;
        if (k < length) {
            const double up =
                0.5 - 0.5 * std::cos(std::numbers::pi * (double(k) + 0.5) / double(length));
            gain = rising ? up : 1.0 - up;
        } else if (rising) {
            return;  // the rest is at full gain already
        }
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s = samples[f * static_cast<std::size_t>(channels) + c];
            s = static_cast<std::int16_t>(std::lround(s * gain));
        }
    }
}

std::optional<std::uint64_t> FadeOut(pa_stream* stream, std::uint64_t writtenEnd,
                                     const WrittenBytes& written) {
    if (pa_stream_get_state(stream) != PA_STREAM_READY) return {};
    const pa_sample_spec* layout = pa_stream_get_sample_spec(stream);
    const std::size_t frame = pa_frame_size(layout);
    pa_usec_t heard = 0;
    // Without a report from the server yet, the stream has only just begun.
    if (pa_stream_get_time(stream, &heard) < 0) heard = 0;
    const std::uint64_t from = pa_usec_to_bytes(heard + pa_usec_t{kFadeLeadMs} * 1000, layout);
    const std::uint64_t rampBytes = pa_usec_to_bytes(pa_usec_t{kFadeMs} * 1000, layout);
    if (from < writtenEnd) {
        std::vector<char> bytes(writtenEnd - from, 0);
        const std::size_t ramp = std::min<std::size_t>(bytes.size(), rampBytes);
        written(from, ramp, bytes.data());
        ApplyRamp(reinterpret_cast<std::int16_t*>(bytes.data()), ramp / frame, layout->channels, 0,
                  rampBytes / frame, false);
        // Over the rest of what was given too: the server would play whatever lies there.
        if (pa_stream_write(stream, bytes.data(), bytes.size(), nullptr,
                            static_cast<std::int64_t>(from), PA_SEEK_ABSOLUTE) < 0)
            return {};
    }
    const std::uint64_t end = std::min(from + rampBytes, writtenEnd);
    const pa_usec_t endUs = pa_bytes_to_usec(end, layout);
    return endUs - std::min(heard, endUs);
}

}  // namespace rw::qt

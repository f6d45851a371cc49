// Measures of a sound as a listener hears it: K-weighted loudness (ITU-R BS.1770: momentary,
// short-term, gated integrated), peak, DC offset, edge levels and where the energy lies.
// The effect generator levels its sounds with it, and the measuring tool and tests report it.
#pragma once

#include <cstddef>
#include <vector>

namespace rw::media {

// Loudness of a sound that never rises above silence.
constexpr double kSilentLufs = -120.0;

// One second-order section, normalised so that a0 is 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two stages of the K-weighting filter at `rateHz`: a high shelf for the head, then a
// high-pass that discounts the lowest notes.
Biquad KShelf(double rateHz);
Biquad KHighPass(double rateHz);

struct SoundFigures {
    double peak = 0;                      // largest magnitude of any sample, 1 = full scale
    double truePeak = 0;                  // the same between the samples, as a player rebuilds them
    double integratedLufs = kSilentLufs;  // gated over 400 ms blocks
    double momentaryLufs = kSilentLufs;   // loudest 400 ms
    double shortTermLufs = kSilentLufs;   // loudest 3 s
    double dc = 0;                        // mean sample value; of several channels the largest
    double first = 0, last = 0;           // first and last frame's sample of largest magnitude
    double shareBelow150Hz = 0;           // fraction of the energy below 150 Hz
    double share200To2kHz = 0;            // fraction of the energy from 200 Hz to 2 kHz
};

// For each sample of a mono sound, the largest magnitude of the waveform from it up to the next
// sample (four times oversampled): what the sound server's resampler and the loudspeaker's
// converter may reach between the samples.
std::vector<double> PeakEnvelope(const std::vector<float>& mono);
// The largest value of the peak envelope over all channels.
double TruePeak(const std::vector<float>& interleaved, int channels);

// Measures `frames` frames of `channels` interleaved samples in [-1, 1]. The sound is taken as
// standing in silence: the loudness windows slide in from before its start and out past its end.
SoundFigures Measure(const std::vector<float>& interleaved, int channels, double rateHz);

// A mono effect as the sound server plays it beside stereo music: the same samples on both
// loudspeakers, so its loudness compares directly with the music's.
SoundFigures MeasureMonoOnTwoSpeakers(const std::vector<float>& mono, double rateHz);

}  // namespace rw::media

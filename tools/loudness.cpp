// K-weighted loudness after ITU-R BS.1770 and the other figures of a sound, from its samples.
#include "tools/loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace rw::media {

namespace {

constexpr double kPi = 3.14159265358979323846;
// BS.1770: loudness = -0.691 + 10 log10(sum of the channels' mean square after K-weighting).
constexpr double kLoudnessOffset = -0.691;
constexpr double kMomentarySeconds = 0.4;
constexpr double kShortTermSeconds = 3.0;
constexpr double kBlockHopSeconds = 0.1;  // gating blocks overlap by three quarters
constexpr double kMaxHopSeconds = 0.01;   // the loudest window is looked for in 10 ms steps
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;

double Lufs(double meanSquare) {
    return meanSquare > 0 ? std::max(kSilentLufs, kLoudnessOffset + 10 * std::log10(meanSquare))
                          : kSilentLufs;
}

std::vector<double> Filter(const std::vector<double>& in, const Biquad& f) {
    std::vector<double> out(in.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double y = f.b0 * in[i] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = in[i];
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    return out;
}

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Energy of `x` below `lowHz`, from `lowHz` to `highHz`, and in all.
struct BandEnergy {
    double below150 = 0, from200To2k = 0, total = 0;
};

void AddBands(const std::vector<double>& x, double rateHz, BandEnergy& e) {
    std::size_t n = 1;
    while (n < x.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    std::copy(x.begin(), x.end(), a.begin());
    Fft(a);
    // Both halves of the spectrum count: bin k and n - k are the same frequency.
    for (std::size_t k = 0; k < n; ++k) {
        const double hz = static_cast<double>(std::min(k, n - k)) * rateHz / static_cast<double>(n);
        const double p = std::norm(a[k]);
        e.total += p;
        if (hz < 150) e.below150 += p;
        if (hz >= 200 && hz <= 2000) e.from200To2k += p;
    }
}

}  // namespace

std::vector<double> PeakEnvelope(const std::vector<float>& mono) {
    // Each of the three points between two samples is a Hann-windowed sinc over 12 neighbours on
    // either side.
    constexpr int kOver = 4, kTaps = 12;
    static const std::vector<std::vector<double>> phases = [] {
        std::vector<std::vector<double>> p(kOver, std::vector<double>(2 * kTaps));
        for (int f = 1; f < kOver; ++f)
            for (int t = 0; t < 2 * kTaps; ++t) {
                const double x = (t - kTaps + 1) - static_cast<double>(f) / kOver;
                const double window = 0.5 + 0.5 * std::cos(kPi * x / (kTaps + 1));
                p[static_cast<std::size_t>(f)][static_cast<std::size_t>(t)] =
                    std::sin(kPi * x) / (kPi * x) * window;
            }
        return p;
    }();
    const auto n = static_cast<std::ptrdiff_t>(mono.size());
    const auto at = [&](std::ptrdiff_t i) {
        return i < 0 || i >= n ? 0.0 : static_cast<double>(mono[static_cast<std::size_t>(i)]);
    };
    std::vector<double> envelope(mono.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double top = std::fabs(at(i));
        for (int f = 1; f < kOver; ++f) {
            double v = 0;
            for (int t = 0; t < 2 * kTaps; ++t)
                v += phases[static_cast<std::size_t>(f)][static_cast<std::size_t>(t)] *
                     at(i + t - kTaps + 1);
            top = std::max(top, std::fabs(v));
        }
        envelope[static_cast<std::size_t>(i)] = top;
    }
    return envelope;
}

double TruePeak(const std::vector<float>& interleaved, int channels) {
    const auto ch = static_cast<std::size_t>(std::max(1, channels));
    double top = 0;
    for (std::size_t c = 0; c < ch; ++c) {
        std::vector<float> one;
        one.reserve(interleaved.size() / ch);
        for (std::size_t i = c; i < interleaved.size(); i += ch) one.push_back(interleaved[i]);
        for (double v : PeakEnvelope(one)) top = std::max(top, v);
    }
    return top;
}

Biquad KShelf(double rateHz) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rateHz);
    const double vh = std::pow(10.0, gainDb / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad KHighPass(double rateHz) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rateHz);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

SoundFigures Measure(const std::vector<float>& interleaved, int channels, double rateHz) {
    SoundFigures out;
    const auto ch = static_cast<std::size_t>(std::max(1, channels));
    const std::size_t frames = interleaved.size() / ch;
    if (frames == 0) return out;
    const auto samples = [&](double seconds) {
        return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rateHz)));
    };
    const std::size_t shortTerm = samples(kShortTermSeconds);
    // The filters ring on after the last sample: the sound is followed by a window of silence.
    const std::size_t padded = frames + shortTerm;

    std::vector<double> power(padded, 0.0);  // K-weighted power of each frame, channels summed
    BandEnergy bands;
    const Biquad shelf = KShelf(rateHz), highPass = KHighPass(rateHz);
    for (std::size_t c = 0; c < ch; ++c) {
        std::vector<double> x(padded, 0.0);
        double sum = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            x[i] = interleaved[i * ch + c];
            sum += x[i];
            out.peak = std::max(out.peak, std::fabs(x[i]));
        }
        const double dc = sum / static_cast<double>(frames);
        if (std::fabs(dc) > std::fabs(out.dc)) out.dc = dc;
        if (std::fabs(x[0]) > std::fabs(out.first)) out.first = x[0];
        if (std::fabs(x[frames - 1]) > std::fabs(out.last)) out.last = x[frames - 1];
        AddBands(std::vector<double>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(frames)),
                 rateHz, bands);
        const std::vector<double> k = Filter(Filter(x, shelf), highPass);
        for (std::size_t i = 0; i < padded; ++i) power[i] += k[i] * k[i];
    }
    out.truePeak = TruePeak(interleaved, channels);
    if (bands.total > 0) {
        out.shareBelow150Hz = bands.below150 / bands.total;
        out.share200To2kHz = bands.from200To2k / bands.total;
    }

    std::vector<double> sum(padded + 1, 0.0);
    for (std::size_t i = 0; i < padded; ++i) sum[i + 1] = sum[i] + power[i];
    // Mean power of the window of `length` frames that ends just before frame `end`; the part
    // of it before the sound's start is silence.
    const auto mean = [&](std::size_t end, std::size_t length) {
        const std::size_t from = end > length ? end - length : 0;
        return (sum[std::min(end, padded)] - sum[from]) / static_cast<double>(length);
    };
    const auto loudest = [&](std::size_t length) {
        double top = 0;
        for (std::size_t end = 1; end < padded + length; end += samples(kMaxHopSeconds))
            top = std::max(top, mean(end, length));
        return Lufs(top);
    };
    const std::size_t block = samples(kMomentarySeconds);
    out.momentaryLufs = loudest(block);
    out.shortTermLufs = loudest(shortTerm);

    // Integrated: the 400 ms blocks inside the sound (a shorter sound is one block with silence
    // after it) above the absolute gate, then those within 10 LU of their own mean.
    std::vector<double> blocks;
    for (std::size_t end = block; end <= std::max(frames, block);
         end += samples(kBlockHopSeconds)) {
        const double p = mean(end, block);
        if (Lufs(p) > kAbsoluteGateLufs) blocks.push_back(p);
    }
    const auto gatedMean = [&blocks](double gateLufs) {
        double total = 0;
        int n = 0;
        for (double p : blocks)
            if (Lufs(p) > gateLufs) {
                total += p;
                ++n;
            }
        return n ? total / n : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGateLufs);
    if (ungated > 0) out.integratedLufs = Lufs(gatedMean(Lufs(ungated) + kRelativeGateLu));
    return out;
}

SoundFigures MeasureMonoOnTwoSpeakers(const std::vector<float>& mono, double rateHz) {
    std::vector<float> both(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) both[2 * i] = both[2 * i + 1] = mono[i];
    return Measure(both, 2, rateHz);
}

}  // namespace rw::media

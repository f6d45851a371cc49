// Synthesis of the seven sound effects: envelopes, filtered noise, chirps and plucked strings,
// all driven by a seeded generator so that every build writes the same bytes. Each effect is
// then levelled by its loudness against the music and kept under a peak that leaves the music
// room, so that effect and music together never clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "tools/loudness.h"
#include "tools/media_gen.h"

namespace rw::media {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kEffectRateHz;

// A small deterministic noise source (xorshift), so no library's generator decides the sound.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Uniform in [0, 1).
    double unit() { return (next() + 1.0) / 2.0; }

  private:
    std::uint32_t state_;
};

// A state-variable filter whose cutoff may move from sample to sample.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    Out step(double in, double cutoffHz, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate / 6.5) / kRate);
        const double damp = 1.0 / q;
        low_ += f * band_;
        const double high = in - low_ - damp * band_;
        band_ += f * high;
        return {low_, band_, high};
    }

  private:
    double low_ = 0, band_ = 0;
};

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

double Seconds(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A half cosine from 0 to 1 as `x` goes from 0 to 1: a fade without a corner at either end.
double SoftRamp(double x) {
    return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(kPi * x);
}

// Takes away any offset and the inaudible lowest rumble (a one-pole high-pass at 20 Hz): an
// offset would make the effect start and stop with a thump of its own.
void BlockDc(std::vector<float>& s) {
    const double r = 1 - 2 * kPi * 20 / kRate;
    double x1 = 0, y1 = 0;
    for (float& v : s) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = static_cast<float>(y);
    }
}

// Fades the first `in` and the last `out` seconds, so the effect begins and ends in silence.
void Fade(std::vector<float>& s, double in, double out) {
    const std::size_t head = std::min(s.size(), Samples(in));
    for (std::size_t i = 0; i < head; ++i)
        s[i] = static_cast<float>(s[i] * SoftRamp(static_cast<double>(i) / head));
    const std::size_t tail = std::min(s.size(), Samples(out));
    for (std::size_t i = 0; i < tail; ++i)
        s[s.size() - 1 - i] =
            static_cast<float>(s[s.size() - 1 - i] * SoftRamp(static_cast<double>(i) / tail));
}

// Holds the waveform under `ceiling` with a smooth gain that dips ahead of each peak (1.5 ms)
// and recovers over about 40 ms: the few peaks that stick out of an effect are turned down
// without the hard corners clipping would leave.
void Limit(std::vector<float>& s, double ceiling) {
    const std::size_t ahead = Samples(0.0015);
    const double recover = 1 - std::exp(-1 / (0.04 * kRate));
    const std::size_t n = s.size();
    const std::vector<double> peaks = PeakEnvelope(s);
    std::vector<double> need(n + ahead, 1.0);
    for (std::size_t i = 0; i < n; ++i) need[i] = std::min(1.0, ceiling / std::max(1e-9, peaks[i]));
    // The least gain needed within the look-ahead, let back up slowly, then smoothed over the
    // look-ahead: the gain has reached its low before the peak arrives.
    std::vector<double> gain(n);
    double held = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double least =
            *std::min_element(need.begin() + static_cast<std::ptrdiff_t>(i),
                              need.begin() + static_cast<std::ptrdiff_t>(i + ahead));
        held = std::min(least, held + (1 - held) * recover);
        gain[i] = held;
    }
    double sum = static_cast<double>(ahead);  // before the start the gain is 1
    for (std::size_t i = 0; i < n; ++i) {
        sum += gain[i] - (i >= ahead ? gain[i - ahead] : 1.0);
        s[i] = static_cast<float>(s[i] * sum / static_cast<double>(ahead));
    }
}

// The effect finished for the game: no offset, silent at both ends, at `loudnessLufs` (its
// loudest 400 ms, heard on both loudspeakers) and never above kEffectPeakCeiling, even between
// the samples.
std::vector<float> Finish(std::vector<float> s, double loudnessLufs, double fadeOut) {
    BlockDc(s);
    Fade(s, 0.002, fadeOut);
    const auto scale = [&s](double gain) {
        for (float& v : s) v = static_cast<float>(v * gain);
    };
    for (int round = 0; round < 8; ++round) {
        const double now = MeasureMonoOnTwoSpeakers(s, kRate).momentaryLufs;
        scale(std::pow(10.0, (loudnessLufs - now) / 20));
        if (TruePeak(s, 1) <= kEffectPeakCeiling) break;
        // A little below the ceiling, for the rounding to 16 bits and the smoothing of the gain.
        Limit(s, 0.99 * kEffectPeakCeiling);
    }
    const double peak = TruePeak(s, 1);
    if (peak > kEffectPeakCeiling) scale(kEffectPeakCeiling / peak);
    return s;
}

// How loud each effect is against the music (the title song's integrated loudness): the click
// that sounds hundreds of times an evening sits well under it, the chime and the bird under
// it, the spill and the applause above it.
constexpr double kMusicLufs = -19.0;
constexpr double kClickLufs = kMusicLufs - 8;
constexpr double kBonusLufs = kMusicLufs - 5;
constexpr double kBirdLufs = kMusicLufs - 4;
constexpr double kFlowerLufs = kMusicLufs - 3;
constexpr double kExplodeLufs = kMusicLufs - 2;
constexpr double kWaterLufs = kMusicLufs + 1.5;
constexpr double kClapLufs = kMusicLufs + 1.5;

// A plucked string (Karplus-Strong): a burst of noise circulating in a damped delay line. The
// burst is softened and has no offset, so the string rings at its notes and nothing below;
// an all-pass in the loop tunes it between whole samples, so it plays in tune with the music.
void Pluck(std::vector<float>& out, double start, double freq, double gain, double seconds,
           Noise& noise) {
    const double loop = kRate / freq;  // the loop's delay in samples: the delay line, half a
                                       // sample of the averaging and the all-pass's fraction
    const auto period = static_cast<std::size_t>(loop - 0.6);
    const double fraction = loop - 0.5 - static_cast<double>(period);
    const double c = (1 - fraction) / (1 + fraction);
    std::vector<double> line(period);
    double soft = 0, mean = 0;
    for (double& v : line) {
        soft += 0.5 * (noise.next() - soft);
        v = soft;
        mean += v / static_cast<double>(period);
    }
    for (double& v : line) v -= mean;
    const std::size_t first = Samples(start);
    const std::size_t n = Samples(seconds);
    double previous = 0, apIn = 0, apOut = 0;
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const std::size_t k = i % period;
        const double v = line[k];
        const double averaged = 0.996 * 0.5 * (v + previous);
        previous = v;
        apOut = c * averaged + apIn - c * apOut;
        apIn = averaged;
        line[k] = apOut;
        // The pick leaves the string over a millisecond and a half.
        out[first + i] += static_cast<float>(gain * v * SoftRamp(Seconds(i) / 0.0015));
    }
}

// A bell-like tone: a few inharmonic partials, each dying away at its own pace.
void Bell(std::vector<float>& out, double start, double freq, double gain, double decay) {
    static const double ratios[] = {1.0, 2.0, 2.76, 5.4};
    static const double weights[] = {1.0, 0.5, 0.35, 0.15};
    const std::size_t first = Samples(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = Seconds(i - first);
        double v = 0;
        for (int p = 0; p < 4; ++p)
            if (freq * ratios[p] < kRate / 2)  // a partial above half the rate would fold back
                v += weights[p] * std::sin(2 * kPi * freq * ratios[p] * t) *
                     std::exp(-t * (1.0 + p) / decay);
        out[i] += static_cast<float>(gain * v * std::min(1.0, t / 0.002));
    }
}

// A laid piece: a short, round knock of wood on wood, two modes of the block under a soft tick.
std::vector<float> Click() {
    std::vector<float> s(Samples(0.12));
    Noise noise(7);
    Svf tick;
    double low = 0, high = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // The knock's pitch settles a little as it starts, as struck wood does.
        low += 2 * kPi * 1000 * (1 + 0.04 * std::exp(-t / 0.004)) / kRate;
        high += 2 * kPi * 1650 / kRate;
        const double body =
            std::sin(low) * Env(t, 0.0012, 0.02) + 0.45 * std::sin(high) * Env(t, 0.0008, 0.009);
        const double crack = tick.step(noise.next(), 2800, 1.2).band * Env(t, 0.0006, 0.003);
        s[i] = static_cast<float>(body + 0.8 * crack);
    }
    return Finish(s, kClickLufs, 0.02);
}

// The water: a splash of falling filtered noise with bubbles rising through it.
std::vector<float> Water() {
    std::vector<float> s(Samples(0.75));
    Noise noise(11);
    Svf splash;
    double soft = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // Soften the noise first: water hisses far less than it gurgles.
        soft += 0.3 * (noise.next() - soft);
        const double cutoff = 450 + 1900 * std::exp(-t / 0.14);
        const double v = splash.step(soft, cutoff, 1.6).band;
        s[i] = static_cast<float>(1.6 * v * Env(t, 0.01, 0.22));
    }
    // Bubbles: short sines whose pitch rises as they pop.
    Noise timing(23);
    for (int b = 0; b < 12; ++b) {
        const double start = 0.03 + 0.55 * timing.unit();
        const double f0 = 300 + 600 * timing.unit();
        const double life = 0.04 + 0.05 * timing.unit();
        const std::size_t first = Samples(start);
        double phase = 0;
        for (std::size_t i = first; i < s.size() && i < first + Samples(life); ++i) {
            const double t = Seconds(i - first);
            phase += 2 * kPi * f0 * (1 + 2.5 * t / life) / kRate;
            s[i] += static_cast<float>(0.5 * std::sin(phase) * Env(t, 0.002, life / 3));
        }
    }
    return Finish(s, kWaterLufs, 0.08);
}

// A BONUS channel: a bright rising arpeggio of bells, in the key of the songs (D major).
std::vector<float> Bonus() {
    std::vector<float> s(Samples(0.7));
    const double notes[] = {1174.7, 1480.0, 1760.0, 2349.3};  // D6 F#6 A6 D7
    for (int k = 0; k < 4; ++k) Bell(s, 0.06 * k, notes[k], 0.5 + 0.1 * k, 0.18);
    return Finish(s, kBonusLufs, 0.1);
}

// A bird: three quick warbling chirps, the last one rising highest. A little breath and a
// flutter of the voice keep it from sounding like a whistle.
std::vector<float> Bird() {
    std::vector<float> s(Samples(0.6));
    Noise noise(5);
    struct Chirp {
        double start, length, from, to;
    };
    const Chirp chirps[] = {
        {0.00, 0.07, 1900, 2900}, {0.11, 0.07, 2000, 3100}, {0.24, 0.16, 2100, 3400}};
    for (const Chirp& c : chirps) {
        const std::size_t first = Samples(c.start);
        double phase = 0;
        Svf breath, breath2;  // two in a row: the breath stays close to the voice
        for (std::size_t i = first; i < s.size() && i < first + Samples(c.length); ++i) {
            const double x = Seconds(i - first) / c.length;
            // Up and over: the pitch climbs, then falls back a little at the end.
            const double sweep = c.from + (c.to - c.from) * std::sin(kPi * 0.75 * x) / 0.7071;
            const double trill = 1 + 0.04 * std::sin(2 * kPi * 38 * x * c.length);
            phase += 2 * kPi * sweep * trill / kRate;
            const double env = std::sin(kPi * x);
            const double flutter = 1 - 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * 70 * x * c.length));
            const double voice = std::sin(phase) + 0.08 * std::sin(2 * phase + 0.6);
            const double air =
                breath2.step(breath.step(noise.next(), sweep, 6).band, sweep, 6).band;
            s[i] += static_cast<float>(env * env * (flutter * voice + 0.01 * air));
        }
    }
    return Finish(s, kBirdLufs, 0.05);
}

// Flowers opening: a harp glissando up a pentatonic scale.
std::vector<float> Flower() {
    std::vector<float> s(Samples(0.9));
    Noise noise(31);
    const double notes[] = {587.3, 659.3, 740.0, 880.0, 987.8, 1174.7, 1318.5};  // D5 pentatonic
    for (int k = 0; k < 7; ++k) Pluck(s, 0.045 * k, notes[k], 0.5, 0.9, noise);
    // A soft shimmer over the top.
    Bell(s, 0.32, 2349.3, 0.12, 0.25);
    return Finish(s, kFlowerLufs, 0.15);
}

// A blast: a sharp crack, a burst whose pitch falls through the middle of the range (what
// small loudspeakers play), and a rumble under it.
std::vector<float> Explode() {
    std::vector<float> s(Samples(0.95));
    Noise noise(43);
    Svf body, body2;  // two in a row: the burst stays in its band
    Svf rumble;
    Svf crack;
    double brown = 0, soft = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        const double n = noise.next();
        brown = 0.985 * brown + 0.15 * n;
        soft += 0.35 * (n - soft);
        const double hit = crack.step(n, 2500, 0.7).band * Env(t, 0.0005, 0.015);
        const double centre = 220 + 600 * std::exp(-t / 0.15);
        const double burst =
            body2.step(body.step(soft, centre, 1.0).band, centre, 1.0).band * Env(t, 0.002, 0.22);
        const double low =
            rumble.step(brown, 100 + 900 * std::exp(-t / 0.05), 0.8).low * Env(t, 0.004, 0.3);
        const double thump =
            std::sin(2 * kPi * (60 + 80 * std::exp(-t / 0.04)) * t) * Env(t, 0.002, 0.08);
        s[i] = static_cast<float>(0.5 * hit + 2.4 * burst + 0.3 * low + 0.15 * thump);
    }
    return Finish(s, kExplodeLufs, 0.2);
}

// Applause: a small crowd clapping, each clap a burst of band-passed noise.
std::vector<float> Clap() {
    std::vector<float> s(Samples(1.3));
    Noise noise(59);
    Noise timing(61);
    constexpr int kClappers = 6;
    for (int c = 0; c < kClappers; ++c) {
        const double tone = 900 + 900 * timing.unit();
        double t0 = 0.02 * timing.unit();
        const double beat = 0.13 + 0.05 * timing.unit();
        while (t0 < 1.1) {
            Svf filter;
            const std::size_t first = Samples(t0);
            const double gain = (0.6 + 0.4 * timing.unit()) * (t0 < 0.8 ? 1.0 : (1.1 - t0) / 0.3);
            for (std::size_t i = first; i < s.size() && i < first + Samples(0.05); ++i) {
                const double t = Seconds(i - first);
                const double v = filter.step(noise.next(), tone, 1.6).band;
                s[i] += static_cast<float>(gain * v * Env(t, 0.001, 0.011));
            }
            t0 += beat * (0.85 + 0.3 * timing.unit());
        }
    }
    return Finish(s, kClapLufs, 0.15);
}

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

Bytes WaveFile(const std::vector<float>& samples, int rateHz) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<std::uint32_t>(rateHz));
    Put32(b, static_cast<std::uint32_t>(rateHz * 2));  // bytes per second
    Put16(b, 2);                                       // bytes per frame
    Put16(b, 16);                                      // bits per sample
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float v : samples) {
        const double clipped = std::clamp(static_cast<double>(v), -1.0, 1.0);
        const auto q = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
        Put16(b, static_cast<std::uint16_t>(q));
    }
    return b;
}

WaveSound ReadWaveFile(const Bytes& b) {
    const auto le = [&b](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
        return v;
    };
    const auto tag = [&b](std::size_t at, const char* t) {
        return std::equal(t, t + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
    };
    WaveSound out;
    if (b.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) return {};
    bool pcm16 = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = le(at + 4, 4), body = at + 8;
        if (size > b.size() - body) return {};
        if (tag(at, "fmt ") && size >= 16) {
            pcm16 = le(body, 2) == 1 && le(body + 14, 2) == 16;
            out.channels = static_cast<int>(le(body + 2, 2));
            out.rateHz = static_cast<int>(le(body + 4, 4));
        } else if (tag(at, "data")) {
            if (!pcm16 || out.channels < 1 || out.rateHz < 1) return {};
            for (std::size_t i = body; i + 1 < body + size; i += 2)
                out.samples.push_back(static_cast<std::int16_t>(le(i, 2)) / 32768.0f);
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {"click",  "water",   "bonus", "bird",
                                                   "flower", "explode", "clap"};
    return names;
}

std::vector<float> SynthesiseEffect(const std::string& name) {
    if (name == "click") return Click();
    if (name == "water") return Water();
    if (name == "bonus") return Bonus();
    if (name == "bird") return Bird();
    if (name == "flower") return Flower();
    if (name == "explode") return Explode();
    if (name == "clap") return Clap();
    throw std::invalid_argument("no such effect: " + name);
}

std::vector<MediaFile> GenerateMedia() {
    std::vector<MediaFile> files;
    for (const std::string& name : EffectNames())
        files.push_back({name + ".wav", WaveFile(SynthesiseEffect(name), kEffectRateHz)});
    files.push_back({"Rillowen.mid", TitleSong()});
    files.push_back({"giving.mid", GivingSong()});
    return files;
}

}  // namespace rw::media

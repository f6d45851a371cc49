// Synthesis of the seven sound effects: envelopes, filtered noise, chirps and plucked strings,
// all driven by a seeded generator so that every build writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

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

// Fades the last `fade` seconds to silence, so no effect ends with a click of its own.
void FadeTail(std::vector<float>& s, double fade) {
    const std::size_t n = std::min(s.size(), Samples(fade));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        s[s.size() - 1 - i] = static_cast<float>(s[s.size() - 1 - i] * g);
    }
}

// Brings the loudest sample to `peak`.
void Normalise(std::vector<float>& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    const double g = peak / top;
    for (float& v : s) v = static_cast<float>(v * g);
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a damped delay line.
void Pluck(std::vector<float>& out, double start, double freq, double gain, double seconds,
           Noise& noise) {
    const auto period = static_cast<std::size_t>(kRate / freq);
    std::vector<double> line(period);
    for (double& v : line) v = noise.next();
    const std::size_t first = Samples(start);
    const std::size_t n = Samples(seconds);
    double previous = 0;
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const std::size_t k = i % period;
        const double v = line[k];
        line[k] = 0.996 * 0.5 * (v + previous);
        previous = v;
        out[first + i] += static_cast<float>(gain * v);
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

// A laid piece: a short knock of wood on wood, a body tone under a bright tick.
std::vector<float> Click() {
    std::vector<float> s(Samples(0.12));
    Noise noise(7);
    Svf tick;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        const double body = std::sin(2 * kPi * 820 * t) * Env(t, 0.0008, 0.018) +
                            0.6 * std::sin(2 * kPi * 1370 * t) * Env(t, 0.0005, 0.010);
        const double crack = tick.step(noise.next(), 3800, 1.5).band * Env(t, 0.0003, 0.004);
        s[i] = static_cast<float>(0.8 * body + 1.4 * crack);
    }
    FadeTail(s, 0.02);
    Normalise(s, 0.85);
    return s;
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
    FadeTail(s, 0.08);
    Normalise(s, 0.8);
    return s;
}

// A BONUS channel: a bright rising arpeggio of bells.
std::vector<float> Bonus() {
    std::vector<float> s(Samples(0.7));
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) Bell(s, 0.06 * k, notes[k], 0.5 + 0.1 * k, 0.18);
    FadeTail(s, 0.1);
    Normalise(s, 0.8);
    return s;
}

// A bird: three quick warbling chirps, the last one rising highest.
std::vector<float> Bird() {
    std::vector<float> s(Samples(0.6));
    struct Chirp {
        double start, length, from, to;
    };
    const Chirp chirps[] = {
        {0.00, 0.07, 2600, 4200}, {0.11, 0.07, 2800, 4500}, {0.24, 0.16, 3000, 5200}};
    for (const Chirp& c : chirps) {
        const std::size_t first = Samples(c.start);
        double phase = 0;
        for (std::size_t i = first; i < s.size() && i < first + Samples(c.length); ++i) {
            const double x = Seconds(i - first) / c.length;
            // Up and over: the pitch climbs, then falls back a little at the end.
            const double sweep = c.from + (c.to - c.from) * std::sin(kPi * 0.75 * x) / 0.7071;
            const double trill = 1 + 0.04 * std::sin(2 * kPi * 38 * x * c.length);
            phase += 2 * kPi * sweep * trill / kRate;
            const double env = std::sin(kPi * x);
            s[i] += static_cast<float>(env * env * std::sin(phase));
        }
    }
    FadeTail(s, 0.05);
    Normalise(s, 0.7);
    return s;
}

// Flowers opening: a harp glissando up a pentatonic scale.
std::vector<float> Flower() {
    std::vector<float> s(Samples(0.9));
    Noise noise(31);
    const double notes[] = {587.3, 659.3, 740.0, 880.0, 987.8, 1174.7, 1318.5};  // D5 pentatonic
    for (int k = 0; k < 7; ++k) Pluck(s, 0.045 * k, notes[k], 0.5, 0.9, noise);
    // A soft shimmer over the top.
    Bell(s, 0.32, 2349.3, 0.12, 0.25);
    FadeTail(s, 0.15);
    Normalise(s, 0.75);
    return s;
}

// A blast: a sharp crack, then a rumble whose brightness falls away.
std::vector<float> Explode() {
    std::vector<float> s(Samples(0.95));
    Noise noise(43);
    Svf rumble;
    Svf crack;
    double brown = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        const double n = noise.next();
        brown = 0.985 * brown + 0.15 * n;
        const double cutoff = 180 + 2600 * std::exp(-t / 0.07);
        const double low = rumble.step(brown + 0.4 * n, cutoff, 0.8).low * Env(t, 0.003, 0.28);
        const double hit = crack.step(n, 2500, 0.7).band * Env(t, 0.0005, 0.015);
        const double thump =
            std::sin(2 * kPi * (55 + 60 * std::exp(-t / 0.05)) * t) * Env(t, 0.002, 0.12);
        s[i] = static_cast<float>(1.2 * low + 0.9 * hit + 0.7 * thump);
    }
    FadeTail(s, 0.2);
    Normalise(s, 0.9);
    return s;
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
    FadeTail(s, 0.15);
    Normalise(s, 0.8);
    return s;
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

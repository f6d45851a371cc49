// Tests of the sound measures: the K-weighting filter, loudness as the broadcast standard defines
// it, the peak between samples, the offset and where the energy lies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/loudness.h"

namespace rw::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double hz, double amplitude, double seconds, double rate,
                        double phase = 0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude *
                                  std::sin(2 * kPi * hz * static_cast<double>(i) / rate + phase));
    return s;
}

// The published coefficients of the filter at 48 kHz.
TEST(Loudness, KWeightingMatchesTheStandardsCoefficientsAt48kHz) {
    const media::Biquad shelf = media::KShelf(48000);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-12);
    const media::Biquad highPass = media::KHighPass(48000);
    EXPECT_EQ(highPass.b0, 1);
    EXPECT_EQ(highPass.b1, -2);
    EXPECT_EQ(highPass.b2, 1);
    EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-12);
    EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-12);
}

// A full-scale 997 Hz sine in one channel reads -3.01 LUFS at every rate the game uses; in both
// channels 3 dB more; half the amplitude 6 dB less.
TEST(Loudness, AFullScaleSineInOneChannelIsMinus3Lufs) {
    const struct {
        double rate, amplitude;
        bool bothChannels;
        double lufs;
    } cases[] = {
        {48000, 1, false, -3.01}, {22050, 1, false, -3.01},   {32000, 1, false, -3.01},
        {48000, 1, true, 0.0},    {48000, 0.5, false, -9.03},
    };
    for (const auto& c : cases) {
        const std::vector<float> one = Sine(997, c.amplitude, 5, c.rate);
        std::vector<float> stereo(one.size() * 2, 0.0f);
        for (std::size_t i = 0; i < one.size(); ++i) {
            stereo[2 * i] = one[i];
            if (c.bothChannels) stereo[2 * i + 1] = one[i];
        }
        const media::SoundFigures f = media::Measure(stereo, 2, c.rate);
        EXPECT_NEAR(f.integratedLufs, c.lufs, 0.05) << c.rate;
        EXPECT_NEAR(f.momentaryLufs, c.lufs, 0.05) << c.rate;
        EXPECT_NEAR(f.shortTermLufs, c.lufs, 0.05) << c.rate;
    }
    EXPECT_NEAR(media::MeasureMonoOnTwoSpeakers(Sine(997, 1, 5, 48000), 48000).momentaryLufs, 0.0,
                0.05);
}

// Short sounds: the 400 ms window takes in a 100 ms burst whole, the 3 s window spreads it; and
// the gate keeps a quiet tail out of the integrated figure.
TEST(Loudness, WindowsAndGateTreatShortSoundsAndQuietTailsAsDefined) {
    const double rate = 48000;
    const media::SoundFigures burst = media::Measure(Sine(997, 1, 0.1, rate), 1, rate);
    EXPECT_NEAR(burst.momentaryLufs, -3.01 + 10 * std::log10(0.1 / 0.4), 0.1);
    EXPECT_NEAR(burst.shortTermLufs, -3.01 + 10 * std::log10(0.1 / 3.0), 0.1);
    EXPECT_NEAR(burst.integratedLufs, burst.momentaryLufs, 0.1);

    std::vector<float> loudThenQuiet = Sine(997, 1, 2, rate);
    const std::vector<float> quiet = Sine(997, 0.01, 10, rate);  // 40 dB down
    loudThenQuiet.insert(loudThenQuiet.end(), quiet.begin(), quiet.end());
    // Seventeen loud blocks and the three that overlap the step (three, two and one quarter
    // loud) pass the gate; the 40 dB quieter ones do not.
    EXPECT_NEAR(media::Measure(loudThenQuiet, 1, rate).integratedLufs,
                -3.01 + 10 * std::log10((17 + 0.75 + 0.5 + 0.25) / 20), 0.02);

    EXPECT_EQ(media::Measure(std::vector<float>(48000, 0.0f), 1, rate).integratedLufs,
              media::kSilentLufs);
}

// A quarter-rate sine sampled 45 degrees off its crests: every sample is at 0.707, the wave
// between them reaches 1.
TEST(Loudness, TruePeakFindsTheCrestsBetweenTheSamples) {
    const std::vector<float> s = Sine(12000, 1, 0.5, 48000, kPi / 4);
    const media::SoundFigures f = media::Measure(s, 1, 48000);
    EXPECT_NEAR(f.peak, 0.7071, 0.001);
    EXPECT_NEAR(f.truePeak, 1.0, 0.02);
}

TEST(Loudness, OffsetEdgesAndBandsAreMeasured) {
    const double rate = 22050;
    std::vector<float> s = Sine(1000, 0.5, 1, rate);
    const std::vector<float> low = Sine(80, 0.5, 1, rate);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += low[i] + 0.03f;
    const media::SoundFigures f = media::Measure(s, 1, rate);
    EXPECT_NEAR(f.dc, 0.03, 0.001);
    EXPECT_NEAR(f.first, 0.03, 1e-6);
    // Equal sines at 80 Hz and 1 kHz: half the energy below 150 Hz (and the offset's share),
    // the other half between 200 Hz and 2 kHz.
    EXPECT_NEAR(f.shareBelow150Hz, 0.5, 0.03);
    EXPECT_NEAR(f.share200To2kHz, 0.5, 0.03);
}

}  // namespace
}  // namespace rw::test

// Tests of the generated effects and songs: valid wave and MIDI files read back byte by byte,
// the same bytes on every run, the effects' loudness and cleanliness against the music, and the
// bar grid the music positions of the game rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/loudness.h"
#include "tools/media_gen.h"

namespace rw::test {
namespace {

using media::Bytes;

std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

std::uint32_t Be(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

std::string Tag(const Bytes& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

const std::vector<media::MediaFile>& Generated() {
    static const std::vector<media::MediaFile> files = media::GenerateMedia();
    return files;
}

const Bytes& File(const std::string& name) {
    for (const auto& f : Generated())
        if (f.name == name) return f.bytes;
    throw std::runtime_error("not generated: " + name);
}

TEST(MediaFiles, AreTheSameBytesOnEveryRunAndInTheBuild) {
    const std::vector<media::MediaFile> again = media::GenerateMedia();
    ASSERT_EQ(again.size(), Generated().size());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].name, Generated()[i].name);
        EXPECT_TRUE(again[i].bytes == Generated()[i].bytes) << again[i].name;
        names.push_back(again[i].name);
        // The build wrote these very bytes beside the program.
        std::ifstream in(std::string(RILLOWEN_BUILD_DATA) + "/" + again[i].name, std::ios::binary);
        ASSERT_TRUE(in) << again[i].name;
        const Bytes built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(built == again[i].bytes) << again[i].name;
    }
    const std::vector<std::string> expected = {"click.wav", "water.wav",    "bonus.wav",
                                               "bird.wav",  "flower.wav",   "explode.wav",
                                               "clap.wav",  "Rillowen.mid", "giving.mid"};
    EXPECT_EQ(names, expected);
}

// ---- Wave files ---------------------------------------------------------------------------

TEST(MediaFiles, EffectsAreShortLoudMono16BitWaveFiles) {
    std::vector<Bytes> seen;
    for (const std::string& name : media::EffectNames()) {
        SCOPED_TRACE(name);
        const Bytes& b = File(name + ".wav");
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        EXPECT_EQ(Le(b, 16, 4), 16u);
        EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
        EXPECT_EQ(Le(b, 24, 4), static_cast<std::uint32_t>(media::kEffectRateHz));
        EXPECT_EQ(Le(b, 28, 4), static_cast<std::uint32_t>(media::kEffectRateHz * 2));
        EXPECT_EQ(Le(b, 32, 2), 2u);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        EXPECT_EQ(Tag(b, 36), "data");
        const std::uint32_t data = Le(b, 40, 4);
        ASSERT_EQ(data, b.size() - 44);
        ASSERT_EQ(data % 2, 0u);

        std::vector<int> s;
        for (std::size_t at = 44; at < b.size(); at += 2)
            s.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
        const double seconds = static_cast<double>(s.size()) / media::kEffectRateHz;
        EXPECT_GE(seconds, 0.08);
        EXPECT_LE(seconds, 1.5);
        int peak = 0;
        for (int v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GE(peak, 3000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // It sounds at once: something within the first 20 ms; and it ends in silence.
        const auto ms = [](int n) {
            return static_cast<std::size_t>(media::kEffectRateHz * n / 1000);
        };
        const int onset =
            *std::max_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(ms(20)),
                              [](int a, int c) { return std::abs(a) < std::abs(c); });
        EXPECT_GE(std::abs(onset), 300);
        for (std::size_t i = s.size() - ms(2); i < s.size(); ++i) EXPECT_LE(std::abs(s[i]), 400);
        for (const Bytes& other : seen) EXPECT_FALSE(other == b) << "two effects are the same";
        seen.push_back(b);
    }
}

// Each effect lives in its own register: the weighted rate of zero crossings tells a rumble
// from a chirp, so a swapped or broken effect shows.
TEST(MediaFiles, EachEffectSoundsInItsOwnRegister) {
    const struct {
        const char* name;
        double lowHz, highHz;
    } cases[] = {
        // The blast has its body in the middle range (what small loudspeakers play) over a
        // rumble: the lowest of the effects, but no longer a rumble alone.
        {"explode", 300, 1200}, {"water", 700, 2500}, {"click", 1000, 4000}, {"bonus", 1000, 3000},
        {"flower", 1000, 3000}, {"clap", 1500, 4500}, {"bird", 3000, 7000},
    };
    for (const auto& c : cases) {
        const Bytes& b = File(std::string(c.name) + ".wav");
        std::vector<double> s;
        for (std::size_t at = 44; at + 1 < b.size(); at += 2)
            s.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
        const std::size_t frame = media::kEffectRateHz / 100;  // 10 ms
        double weighted = 0, energy = 0;
        for (std::size_t f = 0; f + frame <= s.size(); f += frame) {
            double e = 0;
            int crossings = 0;
            for (std::size_t i = f; i < f + frame; ++i) {
                e += s[i] * s[i];
                if (i > f && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
            }
            weighted += e * crossings / 2 / 0.01;
            energy += e;
        }
        const double hz = weighted / energy;
        EXPECT_GE(hz, c.lowHz) << c.name;
        EXPECT_LE(hz, c.highHz) << c.name;
    }
}

// The title song's integrated loudness as the build renders it: the level the effects are set
// against.
constexpr double kMusicLufs = -19.0;

media::WaveSound Effect(const std::string& name) {
    return media::ReadWaveFile(File(name + ".wav"));
}

// How loud each effect sounds against the music, by what it is for: the loudest 400 ms of it, on
// both loudspeakers as the sound server plays it, beside the music's loudness.
TEST(MediaFiles, EachEffectSitsAtItsLoudnessAgainstTheMusic) {
    const struct {
        const char* name;
        double lowLu, highLu;  // relative to the music
    } cases[] = {
        {"click", -9, -7},    // under the music: heard hundreds of times an evening
        {"bonus", -6, -4},    // a chime that restarts many times a pass
        {"bird", -5, -3},     // the goal met, never shrill
        {"flower", -4, -2},   // the speed button, the garden growing
        {"explode", -3, -1},  // a blast
        {"water", 0.5, 2.5},  // the spill: above the music
        {"clap", 0.5, 2.5},   // the Top Ten applause: above the music
    };
    for (const auto& c : cases) {
        const media::WaveSound sound = Effect(c.name);
        const double lufs =
            media::MeasureMonoOnTwoSpeakers(sound.samples, sound.rateHz).momentaryLufs;
        EXPECT_GE(lufs, kMusicLufs + c.lowLu) << c.name;
        EXPECT_LE(lufs, kMusicLufs + c.highLu) << c.name;
    }
}

// Each file starts and ends in silence, carries no offset (either would click as it starts or is
// cut), stays under the ceiling that leaves the music its room, and puts its energy where a
// loudspeaker plays it.
TEST(MediaFiles, EffectsStartAndEndInSilenceWithoutOffsetOrClipping) {
    const struct {
        const char* name;
        double mostBelow150Hz;
        double least200To2kHz;
    } cases[] = {
        {"click", 0.02, 0.5},  {"water", 0.02, 0.5},  {"bonus", 0.02, 0.3}, {"bird", 0.02, 0},
        {"flower", 0.02, 0.5}, {"explode", 0.3, 0.5}, {"clap", 0.02, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const media::WaveSound sound = Effect(c.name);
        ASSERT_EQ(sound.channels, 1);
        const media::SoundFigures f = media::Measure(sound.samples, 1, sound.rateHz);
        EXPECT_LE(std::fabs(f.first), 0.01);
        EXPECT_LE(std::fabs(f.last), 0.01);
        EXPECT_LE(std::fabs(f.dc), 0.002);
        EXPECT_LE(f.truePeak, media::kEffectPeakCeiling);
        EXPECT_LE(f.shareBelow150Hz, c.mostBelow150Hz);
        EXPECT_GE(f.share200To2kHz, c.least200To2kHz);
    }
}

// The songs the build rendered leave the effects their room: the loudest effect over the
// loudest moment of either song stays under full scale, and the music is as loud as the effects
// were levelled against.
TEST(MediaFiles, EffectsOverTheRenderedSongsNeverClip) {
    for (const char* song : {"Rillowen.mid.pcm", "giving.mid.pcm"}) {
        std::ifstream in(std::string(RILLOWEN_BUILD_DATA) + "/" + song, std::ios::binary);
        if (!in) GTEST_SKIP() << "the build rendered no songs (no SoundFont)";
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        constexpr std::size_t kHeader = 32;  // the rendition's header: samples follow, stereo
        ASSERT_GT(bytes.size(), kHeader);
        const auto rate = static_cast<double>(Le(bytes, 16, 4));
        std::vector<float> pcm;
        for (std::size_t at = kHeader; at + 1 < bytes.size(); at += 2)
            pcm.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)) / 32768.0f);
        const media::SoundFigures music = media::Measure(pcm, 2, rate);
        double loudestEffect = 0;
        for (const std::string& name : media::EffectNames()) {
            const media::WaveSound effect = Effect(name);
            loudestEffect = std::max(loudestEffect, media::TruePeak(effect.samples, 1));
        }
        EXPECT_LT(music.truePeak + loudestEffect, 0.99) << song;
        EXPECT_NEAR(music.integratedLufs, kMusicLufs, 1.0) << song;
    }
}

TEST(MediaFiles, WaveFilesReadBackAsWritten) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.25f, 1.0f, -1.0f};
    const media::WaveSound back = media::ReadWaveFile(media::WaveFile(samples, 8000));
    EXPECT_EQ(back.channels, 1);
    EXPECT_EQ(back.rateHz, 8000);
    ASSERT_EQ(back.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(back.samples[i], samples[i], 1.0 / 32767);
    Bytes cut = media::WaveFile(samples, 8000);
    cut.resize(cut.size() - 4);  // the data chunk says more than there is
    EXPECT_TRUE(media::ReadWaveFile(cut).samples.empty());
    EXPECT_TRUE(media::ReadWaveFile(Bytes(44, 0)).samples.empty());
}

// ---- MIDI files ---------------------------------------------------------------------------

struct NoteOn {
    std::uint32_t tick;
    int channel, pitch;
};

struct Song {
    int format = -1, division = 0;
    std::vector<std::vector<NoteOn>> tracks;                      // note-ons of each track
    std::map<int, int> programs;                                  // channel -> program
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
    std::uint32_t lastTick = 0;
    int unmatchedNotes = 0;
};

std::uint32_t VarLen(const Bytes& b, std::size_t& at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = b.at(at++);
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    ADD_FAILURE() << "a variable-length number longer than four bytes";
    return v;
}

// Reads a Standard MIDI File completely, failing the test on any malformed part.
Song ReadMidi(const Bytes& b) {
    Song song;
    EXPECT_EQ(Tag(b, 0), "MThd");
    EXPECT_EQ(Be(b, 4, 4), 6u);
    song.format = static_cast<int>(Be(b, 8, 2));
    const std::uint32_t tracks = Be(b, 10, 2);
    song.division = static_cast<int>(Be(b, 12, 2));
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        EXPECT_EQ(Tag(b, at), "MTrk") << "track " << t;
        const std::size_t end = at + 8 + Be(b, at + 4, 4);
        EXPECT_LE(end, b.size());
        at += 8;
        std::vector<NoteOn> notes;
        std::map<std::pair<int, int>, int> sounding;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        while (at < end && !ended) {
            tick += VarLen(b, at);
            std::uint8_t first = b.at(at);
            if (first & 0x80) {
                status = first;
                ++at;
            }
            if (status == 0xFF) {
                const std::uint8_t type = b.at(at++);
                const std::uint32_t length = VarLen(b, at);
                if (type == 0x2F) ended = true;
                if (type == 0x51) song.tempos.push_back({tick, Be(b, at, 3)});
                at += length;
                continue;
            }
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            if (kind < 0x80 || kind > 0xE0) {
                ADD_FAILURE() << "no status byte at " << at;
                return song;
            }
            const int data1 = b.at(at++);
            const int data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b.at(at++);
            EXPECT_LT(data1, 128);
            EXPECT_LT(data2, 128);
            if (kind == 0xC0) song.programs[channel] = data1;
            if (kind == 0x90 && data2 > 0) {
                notes.push_back({tick, channel, data1});
                ++sounding[{channel, data1}];
            } else if (kind == 0x80 || kind == 0x90) {
                --sounding[{channel, data1}];
            }
        }
        EXPECT_TRUE(ended) << "track " << t << " has no end-of-track event";
        EXPECT_EQ(at, end) << "track " << t << " goes on after its end";
        for (const auto& [key, n] : sounding) song.unmatchedNotes += std::abs(n);
        song.lastTick = std::max(song.lastTick, tick);
        song.tracks.push_back(notes);
        at = end;
    }
    EXPECT_EQ(at, b.size()) << "bytes after the last track";
    return song;
}

double Seconds(const Song& s, std::uint32_t tick) {
    double seconds = 0;
    std::uint32_t from = 0, us = 500000;
    for (const auto& [t, tempo] : s.tempos) {
        if (t >= tick) break;
        seconds += static_cast<double>(t - from) * us / 1e6 / s.division;
        from = t;
        us = tempo;
    }
    return seconds + static_cast<double>(tick - from) * us / 1e6 / s.division;
}

TEST(MediaFiles, SongsAreCompleteStandardMidiFiles) {
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {{"Rillowen.mid", 80, 100}, {"giving.mid", 40, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Song s = ReadMidi(File(c.name));
        EXPECT_EQ(s.format, 1);
        EXPECT_EQ(s.division, media::kTicksPerQuarter);
        ASSERT_GE(s.tracks.size(), 5u);
        EXPECT_TRUE(s.tracks[0].empty()) << "the first track holds the tempo map only";
        EXPECT_EQ(s.unmatchedNotes, 0) << "every note ends";
        ASSERT_FALSE(s.tempos.empty());
        const double seconds = Seconds(s, s.lastTick);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // General MIDI: instruments chosen on the melodic channels, a kit on channel 10.
        std::map<int, int> notesPerChannel;
        for (const auto& track : s.tracks)
            for (const NoteOn& n : track) ++notesPerChannel[n.channel];
        EXPECT_GT(notesPerChannel[9], 50);
        for (const auto& [channel, count] : notesPerChannel)
            if (channel != 9) {
                EXPECT_TRUE(s.programs.count(channel)) << "channel " << channel;
            }
    }
    const Song title = ReadMidi(File("Rillowen.mid"));
    const Song giving = ReadMidi(File("giving.mid"));
    EXPECT_LT(title.tempos[0].second, 600000u);
    EXPECT_LT(giving.tempos[0].second, title.tempos[0].second) << "the lively piece is faster";
}

// Positions are tenths of a quarter note. Position 510 (where the level-end music starts) is
// a downbeat of the title song's first chorus, and the lively piece is the title song without
// its first verse, so title position P > 321 is the same spot of the tune at P - 320 there.
TEST(MediaFiles, MusicPositionsLandOnTheBarsOfTheTune) {
    const Song title = ReadMidi(File("Rillowen.mid"));
    const Song giving = ReadMidi(File("giving.mid"));
    const std::uint32_t unit = media::kTicksPerPositionUnit;
    const std::vector<NoteOn>& tune = title.tracks[1];
    const std::vector<NoteOn>& lively = giving.tracks[1];

    const auto at = [](const std::vector<NoteOn>& notes, std::uint32_t tick) {
        for (const NoteOn& n : notes)
            if (n.tick == tick) return n.pitch;
        return -1;
    };
    // The chorus opens on D5 (74); 510 is three lead-in beats and twelve bars of four beats.
    EXPECT_EQ(510u * unit, (3 + 12 * 4) * static_cast<std::uint32_t>(media::kTicksPerQuarter));
    EXPECT_EQ(at(tune, 510 * unit), 74);
    // The opening four bars (chorus tune as introduction) also open on it.
    EXPECT_EQ(at(tune, 30 * unit), 74);

    int compared = 0;
    for (const NoteOn& n : tune) {
        if (n.tick < 510 * unit) continue;
        EXPECT_EQ(at(lively, n.tick - 320 * unit), n.pitch) << "title tick " << n.tick;
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // Before the first verse the two pieces share their positions unchanged.
    for (const NoteOn& n : tune)
        if (n.tick < 190 * unit) {
            EXPECT_EQ(at(lively, n.tick), n.pitch) << n.tick;
        }
}

}  // namespace
}  // namespace rw::test

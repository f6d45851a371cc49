// The game's own sounds and songs, made from code: seven effects synthesised as 16-bit PCM
// wave files and two songs written as Standard MIDI Files from the note tables in songs.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw::media {

using Bytes = std::vector<std::uint8_t>;

struct MediaFile {
    std::string name;  // the file name in the program folder ("click.wav", "Rillowen.mid")
    Bytes bytes;
};

// Effects are mono, 16-bit, at this rate.
constexpr int kEffectRateHz = 22050;
// No effect reaches above this, even between its samples: the songs peak at about 0.50 of full
// scale, so an effect over the loudest moment of the music still does not clip.
constexpr double kEffectPeakCeiling = 0.47;

// MIDI ticks per quarter note of both songs.
constexpr int kTicksPerQuarter = 480;
// The music position the game reads and sets is counted in tenths of a quarter note, so that a
// position means the same place in the tune whatever the tempo of the arrangement.
constexpr int kTicksPerPositionUnit = kTicksPerQuarter / 10;

// A whole effect: samples in [-1, 1] at kEffectRateHz, written out as a wave file.
Bytes WaveFile(const std::vector<float>& samples, int rateHz);

// The samples of a 16-bit PCM wave file, interleaved, in [-1, 1]; empty when the bytes are no
// such file.
struct WaveSound {
    int channels = 0, rateHz = 0;
    std::vector<float> samples;
};
WaveSound ReadWaveFile(const Bytes& bytes);

// The seven effects, by name without extension: "click", "water", "bonus", "bird", "flower",
// "explode", "clap".
std::vector<float> SynthesiseEffect(const std::string& name);
const std::vector<std::string>& EffectNames();

// The title song and its lively arrangement for super speed.
Bytes TitleSong();
Bytes GivingSong();

// Everything the program folder needs, in a fixed order. Same bytes on every run.
std::vector<MediaFile> GenerateMedia();

}  // namespace rw::media

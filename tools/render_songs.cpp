// Renders songs ahead of time with the live music's synthesiser settings, so the game can play
// them without synthesising while it runs. Usage:
//   rillowen_render_songs SOUNDFONT STAMP SONG.mid...
// writes SONG.mid.pcm beside each song, then touches STAMP. Without a usable SoundFont it writes
// no rendition (the game then synthesises live) and still succeeds.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/live_synth_settings.h"
#include "audio/midi_facts.h"
#include "audio/rendition_file.h"

namespace {

constexpr int kBlock = 64;  // frames per call: the synthesiser's own block
// After the last event the notes' release and the reverb ring on for at most this long, fading
// out over its second half, and the rendition ends at the first silent block after that.
constexpr double kTailSeconds = 1.2;
constexpr int kSilence = 4;  // sample magnitude that counts as silent

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// The song's samples, interleaved stereo; empty when it cannot be rendered.
std::vector<std::int16_t> Render(fluid_synth_t* synth, const std::vector<char>& midi) {
    std::vector<std::int16_t> pcm;
    fluid_player_t* player = new_fluid_player(synth);
    if (!player) return pcm;
    if (fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return pcm;
    }
    std::int16_t block[kBlock * 2];
    const auto write = [&] {
        fluid_synth_write_s16(synth, kBlock, block, 0, 2, block, 1, 2);
        pcm.insert(pcm.end(), block, block + kBlock * 2);
    };
    // An hour at most, whatever the file says.
    const std::size_t limit = std::size_t{rw::qt::kSynthRateHz} * 3600 * 2;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && pcm.size() < limit) write();
    const std::size_t end = pcm.size();
    const std::size_t tail = static_cast<std::size_t>(kTailSeconds * rw::qt::kSynthRateHz) * 2;
    while (pcm.size() < end + tail) write();
    // The release's second half fades to nothing, so the sound ends as the live one would stop.
    const std::size_t fadeFrom = end + tail / 2;
    for (std::size_t i = fadeFrom; i < pcm.size(); ++i) {
        const double gain = 1.0 - double(i - fadeFrom) / double(pcm.size() - fadeFrom);
        pcm[i] = static_cast<std::int16_t>(pcm[i] * gain);
    }
    // Trailing silence is dropped, block by block.
    std::size_t last = pcm.size();
    while (last > end) {
        const auto from = pcm.begin() + static_cast<std::ptrdiff_t>(last - kBlock * 2);
        const bool silent = std::all_of(from, pcm.begin() + static_cast<std::ptrdiff_t>(last),
                                        [](std::int16_t s) { return std::abs(s) <= kSilence; });
        if (!silent) break;
        last -= kBlock * 2;
    }
    pcm.resize(last);
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return pcm;
}

bool WriteRendition(const std::string& path, const std::vector<char>& midi,
                    const std::vector<std::int16_t>& pcm) {
    rw::qt::RenditionHeader header;
    header.midiHash = rw::qt::Fnv1a64(midi.data(), midi.size());
    header.rate = rw::qt::kSynthRateHz;
    header.channels = 2;
    header.frames = pcm.size() / 2;
    std::string bytes = rw::qt::EncodeRenditionHeader(header);
    bytes.reserve(bytes.size() + pcm.size() * 2);
    for (const std::int16_t s : pcm) {
        const auto u = static_cast<std::uint16_t>(s);
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    // Written beside the final name and renamed: an interrupted build leaves no half file.
    const std::string partial = path + ".part";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out && std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOUNDFONT STAMP SONG.mid...\n", argv[0]);
        return 2;
    }
    const std::string soundFont = argv[1];
    const std::string stamp = argv[2];
    rw::qt::QuietSynthLog();
    fluid_settings_t* settings = new_fluid_settings();
    rw::qt::ApplyLiveSynthSettings(settings);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const bool usable = synth && fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string song = argv[i];
        const std::string target = rw::qt::RenditionPathFor(song);
        std::remove(target.c_str());  // an older rendition never outlives its song
        if (!usable) continue;
        std::vector<char> midi;
        if (!ReadFile(song, midi) || !rw::qt::ReadPieceFacts(midi)) {
            std::fprintf(stderr, "cannot read the song %s\n", song.c_str());
            status = 1;
            continue;
        }
        const std::vector<std::int16_t> pcm = Render(synth, midi);
        if (pcm.empty() || !WriteRendition(target, midi, pcm)) {
            std::fprintf(stderr, "cannot render %s\n", target.c_str());
            status = 1;
        }
    }
    if (!usable) std::printf("No usable SoundFont at %s: the songs play live\n", soundFont.c_str());
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    if (status == 0) std::ofstream(stamp, std::ios::trunc).put('\n');
    return status;
}

// Prints what a listener would measure of the game's sounds: for each wave effect and each
// rendered song (*.mid.pcm) its peak, loudness, DC offset, edge samples and low energy.
//   rillowen_measure_sound FILE_OR_FOLDER...
// A folder stands for the wave files and renditions in it, by name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/rendition_file.h"
#include "tools/loudness.h"
#include "tools/media_gen.h"

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsSound(const fs::path& p) {
    const std::string name = p.filename().string();
    return EndsWith(name, ".wav") || EndsWith(name, ".mid.pcm");
}

// The sound of one file as interleaved samples; false when it is not one the game uses.
bool Load(const fs::path& path, rw::media::WaveSound& out) {
    std::ifstream in(path, std::ios::binary);
    const rw::media::Bytes bytes{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    if (!EndsWith(path.string(), ".pcm")) {
        out = rw::media::ReadWaveFile(bytes);
        return !out.samples.empty();
    }
    const auto header = rw::qt::DecodeRenditionHeader(reinterpret_cast<const char*>(bytes.data()),
                                                      bytes.size(), bytes.size());
    if (!header) return false;
    out.channels = header->channels;
    out.rateHz = static_cast<int>(header->rate);
    out.samples.clear();
    for (std::size_t i = rw::qt::kRenditionHeaderBytes; i + 1 < bytes.size(); i += 2)
        out.samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)) / 32768.0f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (fs::is_directory(argv[i], error)) {
            std::vector<fs::path> inside;
            for (const auto& entry : fs::directory_iterator(argv[i], error))
                if (IsSound(entry.path())) inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // Mono effects are measured as the sound server plays them: on both loudspeakers.
    std::printf("%-17s %6s %6s %9s %9s %9s %8s %7s %7s %6s %6s\n", "file", "peak", "true", "short",
                "moment", "integr", "dc", "first", "last", "<150", "200-2k");
    std::printf("%-17s %6s %6s %9s %9s %9s %8s %7s %7s %6s %6s\n", "", "", "peak", "max LUFS",
                "max LUFS", "LUFS", "", "", "", "Hz %", "Hz %");
    int status = 0;
    for (const fs::path& path : files) {
        rw::media::WaveSound sound;
        if (!Load(path, sound)) {
            std::fprintf(stderr, "%s: not a 16-bit wave file or rendition\n",
                         path.string().c_str());
            status = 1;
            continue;
        }
        const rw::media::SoundFigures f =
            sound.channels == 1 ? rw::media::MeasureMonoOnTwoSpeakers(sound.samples, sound.rateHz)
                                : rw::media::Measure(sound.samples, sound.channels, sound.rateHz);
        std::printf("%-17s %6.3f %6.3f %9.1f %9.1f %9.1f %8.4f %7.3f %7.3f %6.1f %6.1f\n",
                    path.filename().string().c_str(), f.peak, f.truePeak, f.shortTermLufs,
                    f.momentaryLufs, f.integratedLufs, f.dc, f.first, f.last,
                    100 * f.shareBelow150Hz, 100 * f.share200To2kHz);
    }
    return status;
}

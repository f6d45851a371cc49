// Writes where each place of a song falls in time, for a player that plays the song's rendition
// but counts positions as the music device does (tenths of a quarter note). Usage:
//   rillowen_song_timing SONG.mid...
// writes SONG.mid.timing beside each song: a first line "UNITS_AT_END FIRST_UNIT_PAST_END
// END_SECONDS", then the seconds at which each unit from 0 up to FIRST_UNIT_PAST_END - 1 starts,
// one a line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/midi_facts.h"

namespace {

bool WriteTiming(const std::string& song) {
    std::ifstream in(song, std::ios::binary);
    const std::vector<char> midi{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    const std::optional<rw::qt::PieceFacts> facts = rw::qt::ReadPieceFacts(midi);
    if (!facts) return false;
    const auto ticksOf = [&](long long units) {
        return units * facts->division / rw::qt::kPositionUnitsPerQuarter;
    };
    const long long unitsAtEnd =
        static_cast<long long>(facts->length) * rw::qt::kPositionUnitsPerQuarter / facts->division;
    long long pastEnd = 0;
    while (ticksOf(pastEnd) < facts->length) ++pastEnd;
    std::ofstream out(song + ".timing", std::ios::trunc);
    char line[64];
    std::snprintf(line, sizeof line, "%lld %lld %.6f\n", unitsAtEnd, pastEnd,
                  facts->secondsAt(facts->length));
    out << line;
    for (long long u = 0; u < pastEnd; ++u) {
        std::snprintf(line, sizeof line, "%.6f\n", facts->secondsAt(static_cast<int>(ticksOf(u))));
        out << line;
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SONG.mid...\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (WriteTiming(argv[i])) continue;
        std::fprintf(stderr, "cannot read the song %s\n", argv[i]);
        status = 1;
    }
    return status;
}

// What the music device needs to know of a Standard MIDI File before it plays it: its resolution,
// its length, and its tempo map, which turns ticks into seconds and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rw::qt {

// The music device counts places in a piece in tenths of a quarter note: a place in the tune,
// whatever its tempo.
inline constexpr int kPositionUnitsPerQuarter = 10;

struct PieceFacts {
    int division = 0;         // ticks per quarter note
    int length = 0;           // ticks up to the last event of the longest track
    bool frameTimed = false;  // the file counts time in frames, not quarter notes

    struct TempoChange {
        int tick = 0;
        std::uint32_t usPerQuarter = 500000;
    };
    // In tick order; the first one is at tick 0 (MIDI's 120 quarter notes a minute when the
    // file sets no tempo there).
    std::vector<TempoChange> tempos;

    // Seconds from the start of the piece to `tick`.
    double secondsAt(int tick) const;
    // The tick reached after `seconds` of the piece; never beyond the piece's end.
    int tickAt(double seconds) const;
};

// Walks the tracks; nothing for bytes that are not a complete, well-formed file.
std::optional<PieceFacts> ReadPieceFacts(const std::vector<char>& midi);

// 64-bit FNV-1a: the fingerprint of the bytes a rendition was made from.
std::uint64_t Fnv1a64(const char* data, std::size_t size);

}  // namespace rw::qt

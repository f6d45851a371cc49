// Standard MIDI File facts: resolution, length and tempo map.
#include "audio/midi_facts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rw::qt {

namespace {

// Overview: ReadPieceFacts walks the header and every track once, checking bounds before each
// read. It collects the resolution, the length and the tempo events, then sorts them into a map
// that starts at tick 0. secondsAt and tickAt walk that map segment by segment to turn ticks into
// seconds and back. Fnv1a64 fingerprints raw bytes.
constexpr int kFallbackDivision = 480;
constexpr std::uint32_t kDefaultUsPerQuarter = 500000;

}  // namespace

// Sums each tempo segment up to `tick`. With division 480 and 500000 µs at tick 0, tick 960 gives
// 960 × 0.5 / 480 = 1.0 s, and tick 0 or less gives 0.
double PieceFacts::secondsAt(int tick) const {
    double seconds = 0;
    for (std::size_t i = 0; i < tempos.size(); ++i) {
        const int from = tempos[i].tick;
        if (tick <= from) break;
        const int to = i + 1 < tempos.size() ? std::min(tick, tempos[i + 1].tick) : tick;
        seconds += double(to - from) * tempos[i].usPerQuarter / 1e6 / division;
    }
    return seconds;
}

int PieceFacts::tickAt(double seconds) const {
    // A zero, negative or NaN time maps to tick 0.
    if (!(seconds > 0) || tempos.empty()) return 0;
    double start = 0;  // seconds at tempos[i].tick
    for (std::size_t i = 0; i < tempos.size(); ++i) {
        const double secondsPerTick = tempos[i].usPerQuarter / 1e6 / division;
        const bool last = i + 1 == tempos.size();
        const double end =
            last ? 0 : start + double(tempos[i + 1].tick - tempos[i].tick) * secondsPerTick;
        // The last segment has no end, so any time beyond the last change falls into it.
        if (last || seconds < end) {
            // A hair of tolerance, so a time computed from a tick maps back onto that tick.
            const double ticks = std::floor((seconds - start) / secondsPerTick + 1e-6);
            const double tick = tempos[i].tick + ticks;
            // Clamped so that a time past the last event reports the end of the piece.
            return static_cast<int>(std::min<double>(tick, length));
        }
        start = end;
    }
    return length;
}

std::optional<PieceFacts> ReadPieceFacts(const std::vector<char>& midi) {
    const auto byte = [&midi](std::size_t i) { return static_cast<unsigned char>(midi[i]); };
    const auto be32 = [&byte](std::size_t i) {
        return (std::uint32_t{byte(i)} << 24) | (std::uint32_t{byte(i + 1)} << 16) |
               (std::uint32_t{byte(i + 2)} << 8) | byte(i + 3);
    };
    // The header length can exceed 6, so the first track starts at 8 plus that length, not at a
    // fixed offset.
    if (midi.size() < 14 || std::string(midi.data(), 4) != "MThd" || be32(4) < 6) return {};
    PieceFacts facts;
    const int division = (byte(12) << 8) | byte(13);
    // Frame-based timing has no quarter note: count its ticks as if at a common resolution.
    facts.frameTimed = (division & 0x8000) != 0;
    facts.division = (facts.frameTimed || division == 0) ? kFallbackDivision : division;
    const int tracks = (byte(10) << 8) | byte(11);
    std::vector<PieceFacts::TempoChange> tempos;
    std::size_t at = 8 + std::size_t{be32(4)};
    for (int t = 0; t < tracks; ++t) {
        // Every track must start with "MTrk" and its stated length must fit in the file.
        if (at + 8 > midi.size() || std::string(midi.data() + at, 4) != "MTrk") return {};
        const std::size_t end = at + 8 + be32(at + 4);
        if (end > midi.size()) return {};
        at += 8;
        long long tick = 0;
        unsigned char status = 0;
        // A variable-length number has at most four bytes of seven bits each. It fails when the
        // track runs out or when the fourth byte still has its high bit set.
        const auto varLen = [&](long long& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                if (at >= end) return false;
                const unsigned char c = byte(at++);
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) return true;
            }
            return false;
        };
        while (at < end) {
            long long delta = 0;
            if (!varLen(delta) || at >= end) return {};
            // Ticks saturate at the largest int rather than overflowing on huge deltas.
            tick = std::min<long long>(tick + delta, 0x7FFFFFFF);
            // Running status: a byte without the high bit is data for the previous status.
            if (byte(at) & 0x80) status = byte(at++);
            long long skip = 0;
            if (status == 0xFF) {
                if (at >= end) return {};
                const unsigned char type = byte(at++);
                if (!varLen(skip)) return {};
                // A tempo event holds 3 big-endian bytes of microseconds per quarter note. A value
                // of zero is dropped.
                if (type == 0x51 && skip == 3 && at + 3 <= end) {
                    const std::uint32_t us = (std::uint32_t{byte(at)} << 16) |
                                             (std::uint32_t{byte(at + 1)} << 8) | byte(at + 2);
                    if (us > 0) tempos.push_back({static_cast<int>(tick), us});
                }
            } else if (status == 0xF0 || status == 0xF7) {
                if (!varLen(skip)) return {};
            } else if (status >= 0x80) {
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, and other channel
                // messages carry two.
                skip = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            } else {
                return {};  // data with no status before it
            }
            if (skip > static_cast<long long>(end - at)) return {};
            at += static_cast<std::size_t>(skip);
        }
        // The piece is as long as its longest track.
        facts.length = static_cast<int>(std::max<long long>(facts.length, tick));
    }
    // The tempo map: in tick order (a later track's change at the same tick wins), starting at 0.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    // Changes at the same tick collapse into one entry, so after the stable sort the last one
    // wins. A change at tick 0 overrides this default.
    facts.tempos.push_back({0, kDefaultUsPerQuarter});
    for (const PieceFacts::TempoChange& change : tempos) {
        if (change.tick == facts.tempos.back().tick) {
            facts.tempos.back().usPerQuarter = change.usPerQuarter;
        } else {
            facts.tempos.push_back(change);
        }
    }
    return facts;
}

// These are the standard 64-bit FNV-1a offset basis and prime.
std::uint64_t Fnv1a64(const char* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace rw::qt

// A song rendered ahead of time: 16-bit little-endian samples, interleaved, after a small header
// that names the exact MIDI bytes they were made from. The file sits beside its piece, named
// after it with ".pcm" added ("Rillowen.mid.pcm").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rw::qt {

struct RenditionHeader {
    std::uint64_t midiHash = 0;  // Fnv1a64 of the .mid file's bytes
    std::uint32_t rate = 0;      // frames a second
    std::uint16_t channels = 0;  // 1 or 2
    std::uint64_t frames = 0;
};

inline constexpr std::size_t kRenditionHeaderBytes = 32;

std::string EncodeRenditionHeader(const RenditionHeader& header);
// The header of a rendition file of `fileSize` bytes whose first bytes are `bytes`; nothing when
// the header is damaged or the samples it announces are not all there.
std::optional<RenditionHeader> DecodeRenditionHeader(const char* bytes, std::size_t size,
                                                     std::uint64_t fileSize);

inline std::string RenditionPathFor(const std::string& midiPath) {
    return midiPath + ".pcm";
}

}  // namespace rw::qt

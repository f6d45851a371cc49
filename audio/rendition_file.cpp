// The rendition file's header.
#include "audio/rendition_file.h"

#include <cstring>

namespace rw::qt {

namespace {

constexpr char kMagic[8] = {'R', 'W', 'S', 'O', 'N', 'G', '0', '1'};
constexpr std::uint16_t kBits = 16;

// Appends the low `bytes` bytes of `v`, least significant first; for example, v = 0x1234 with
// bytes = 2 appends 0x34 then 0x12.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Inverse of Put: walks from the last byte down, shifting each into place, so that bytes 0x34 0x12
// give 0x1234.
std::uint64_t Get(const char* at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}

}  // namespace

// Fields follow the magic at offsets 8, 16, 20, 22 and 24, which makes 32 bytes, equal to
// kRenditionHeaderBytes; the sample width is always written as kBits.
std::string EncodeRenditionHeader(const RenditionHeader& header) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, header.midiHash, 8);
    Put(out, header.rate, 4);
    Put(out, header.channels, 2);
    Put(out, kBits, 2);
    Put(out, header.frames, 8);
    return out;
}

std::optional<RenditionHeader> DecodeRenditionHeader(const char* bytes, std::size_t size,
                                                     std::uint64_t fileSize) {
    // Every read below lies within the first 32 bytes, so this check must come first.
    if (size < kRenditionHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return {};
    RenditionHeader header;
    header.midiHash = Get(bytes + 8, 8);
    header.rate = static_cast<std::uint32_t>(Get(bytes + 16, 4));
    header.channels = static_cast<std::uint16_t>(Get(bytes + 20, 2));
    const std::uint64_t bits = Get(bytes + 22, 2);
    header.frames = Get(bytes + 24, 8);
    if (bits != kBits || header.channels < 1 || header.channels > 2) return {};
    if (header.rate < 8000 || header.rate > 192000) return {};
    // An hour is far more than any song; beyond it the size check below could overflow.
    if (header.frames == 0 || header.frames > std::uint64_t{header.rate} * 3600) return {};
    // For example, 44100 frames a second, 2 channels and 441000 frames need 32 + 441000 × 2 × 2 =
    // 1764032 bytes.
    const std::uint64_t want = kRenditionHeaderBytes + header.frames * header.channels * 2;
    // An exact match, so trailing bytes are rejected as well as missing ones.
    if (fileSize != want) return {};
    return header;
}

}  // namespace rw::qt

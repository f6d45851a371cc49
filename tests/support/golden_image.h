// Golden board images: a surface compared pixel for pixel with an image checked into
// tests/data/, written anew only on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/surface.h"

namespace rw::test {

// ---- Golden images -----------------------------------------------------------------------
//
// A small format of our own: the text "RWB1", width and height as 16-bit little-endian
// numbers, then runs of equal pixels, each a 16-bit little-endian count followed by the colour
// as three bytes, red first. The file is written only when RILLOWEN_UPDATE_GOLDEN=1 is set.

inline void WriteU16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline std::string EncodeImage(const Surface& s) {
    std::string out = "RWB1";
    WriteU16(out, static_cast<unsigned>(s.width()));
    WriteU16(out, static_cast<unsigned>(s.height()));
    const long total = static_cast<long>(s.width()) * s.height();
    for (long i = 0; i < total;) {
        const Rgb colour =
            s.Point(static_cast<int>(i % s.width()), static_cast<int>(i / s.width()));
        long run = 1;
        while (i + run < total && run < 0xFFFF &&
               s.Point(static_cast<int>((i + run) % s.width()),
                       static_cast<int>((i + run) / s.width())) == colour)
            ++run;
        WriteU16(out, static_cast<unsigned>(run));
        out.push_back(static_cast<char>((colour >> 16) & 0xFF));
        out.push_back(static_cast<char>((colour >> 8) & 0xFF));
        out.push_back(static_cast<char>(colour & 0xFF));
        i += run;
    }
    return out;
}

// The decoded image, or an empty surface when the bytes are not a whole image.
inline Surface DecodeImage(const std::string& bytes) {
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    };
    if (bytes.size() < 8 || bytes.compare(0, 4, "RWB1") != 0) return {};
    const int w = static_cast<int>(u16(4)), h = static_cast<int>(u16(6));
    Surface s(w, h);
    long at = 0;
    const long total = static_cast<long>(w) * h;
    for (std::size_t p = 8; p + 5 <= bytes.size(); p += 5) {
        const long run = u16(p);
        const Rgb colour =
            RGB(static_cast<unsigned char>(bytes[p + 2]), static_cast<unsigned char>(bytes[p + 3]),
                static_cast<unsigned char>(bytes[p + 4]));
        for (long k = 0; k < run && at < total; ++k, ++at)
            s.PSet(static_cast<int>(at % w), static_cast<int>(at / w), colour);
    }
    return at == total ? s : Surface{};
}

// Compares a surface with the golden image of that name, or writes it when asked to.
inline void ExpectGolden(const Surface& actual, const std::string& name) {
    const std::string path = std::string(RILLOWEN_TEST_DATA) + "/" + name;
    const char* update = std::getenv("RILLOWEN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << EncodeImage(actual);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run once with RILLOWEN_UPDATE_GOLDEN=1 to make it";
    const Surface golden =
        DecodeImage({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    ASSERT_EQ(golden.width(), actual.width()) << path << " is damaged or of another size";
    ASSERT_EQ(golden.height(), actual.height());
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (golden.Point(x, y) != actual.Point(x, y) && differ++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differ, 0) << "pixels differ from " << name << ", the first at (" << firstX << ", "
                         << firstY << ")";
}

}  // namespace rw::test

// Classic-basic helpers the game's rules are written in: numeric value of a text, whole part,
// boolean texts, 16-bit arithmetic without undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The numeric value of the leading number in a text: blanks are skipped, then an optional sign,
// digits, an optional fraction and exponent; anything else ends the number. "" and "abc" give 0,
// "0010" gives 10, "12ab" gives 12, "&H1F" gives 31.
double Val(std::string_view text);

// Every conversion of a number to an integer below is held to the 32-bit range: a damaged text
// ("1e19" in the settings file) gives the nearest end of the range, never undefined behaviour.

// The whole part towards minus infinity, as the classic Int does: Int(2.7) = 2, Int(-2.1) = -3.
inline std::int32_t Int(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::floor(value);
    if (whole >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (whole <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(whole);
}

// The nearest whole number, halves to the even neighbour, as the classic CLng rounds:
// CLng(2.5) = 2, CLng(3.5) = 4, CLng(-1.5) = -2.
inline std::int32_t CLng(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return value > 0 ? INT32_MAX : INT32_MIN;
    const double nearest = value - std::remainder(value, 1.0);
    if (nearest >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (nearest <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(nearest);
}

// The decimal text of a number as the classic conversion writes it: whole numbers below 10^15
// as plain digits ("1234", "-7"), others with up to 15 significant digits ("12.5", "1E+19").
std::string NumberText(double value);

// The text a check state converts to.
inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Converts "True", "False" (any letter case) or a number to a check state; anything else,
// the empty text included, cannot be converted.
std::optional<bool> TextToBool(std::string_view text);

// 16-bit counters wrap the way the two's-complement hardware does, never with undefined behaviour.
inline std::int16_t Wrap16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Lower-case copy of a text (ASCII letters only; other bytes are kept).
std::string LCase(std::string_view text);

}  // namespace rw

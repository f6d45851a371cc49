// Classic-basic helpers: Val, boolean texts, decimal digits.
#include "toolkit/basic.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rw {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

double Val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // A "&H" prefix reads hexadecimal digits with no sign: "&H1F" gives 1*16+15 = 31. Reading
    // stops at the first non-hex character.
    if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        std::int64_t v = 0;
        for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            v = v * 16 + (isDigit(text[i]) ? text[i] - '0' : (std::tolower(text[i]) - 'a' + 10));
            // Stopping once the value passes 0xFFFFFFFF keeps the 64-bit accumulator from
            // overflowing on long digit runs.
            if (v > 0xFFFFFFFFLL) break;
        }
        return static_cast<double>(v);
    }
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    // Blanks between digits are skipped, so "1 2" reads as 12.
    while (i < text.size() && (isDigit(text[i]) || isBlank(text[i]))) {
        if (isDigit(text[i])) {
            number += text[i];
            digits = true;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    // A text with no digits, such as a lone "-" or ".", gives 0.
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it: "3e" gives 3, while "3e2" gives 300.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < text.size() && isDigit(text[j])) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    double value = std::strtod(number.c_str(), nullptr);
    // A result too large to hold, as from "1e999", gives 0 rather than infinity.
    return std::isfinite(value) ? value : 0.0;
}

std::optional<bool> TextToBool(std::string_view text) {
    std::string lower = LCase(text);
    // Only spaces are trimmed, so a tab around "true" makes the text unconvertible.
    std::size_t b = lower.find_first_not_of(' ');
    std::size_t e = lower.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    lower = lower.substr(b, e - b + 1);
    if (lower == "true") return true;
    if (lower == "false") return false;
    // A number converts too: zero is unchecked, anything else checked.
    char* end = nullptr;
    double v = std::strtod(lower.c_str(), &end);
    // The whole trimmed text must parse: "1x" cannot be converted, and "0.0" gives false.
    if (end == lower.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v != 0.0;
}

std::string NumberText(double value) {
    // Minus zero compares equal to 0.0, so it never prints as "-0".
    if (value == 0.0) return "0";  // minus zero too
    char text[32];
    // 15 significant digits: 1e19 prints as "1E+19".
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

std::string LCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace rw

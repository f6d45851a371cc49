// The INI text model: parsing lines, finding and storing values, writing the text back.
#include "settings/ini.h"

#include <algorithm>
#include <utility>

namespace rw {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A section name can go between brackets unless it would break the line.
bool StorableSection(std::string_view name) {
    return !HasLineBreak(name);
}

// A key must read back as the same key from "key=value": no '=' inside, and no first character
// that would turn the line into a section header or a comment.
bool StorableKey(std::string_view name) {
    if (name.empty() || HasLineBreak(name)) return false;
    if (name.find('=') != std::string_view::npos) return false;
    return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

}  // namespace

IniDocument::IniDocument(std::string text) : text_(std::move(text)) {
    if (std::string_view(text_).substr(0, kBom.size()) == kBom) bomSize_ = kBom.size();
}

IniDocument::Span IniDocument::LineAt(std::size_t at) const {
    Span line;
    line.begin = at;
    const std::size_t nl = text_.find('\n', at);
    if (nl == std::string::npos) {
        line.end = text_.size();
        line.bodyEnd = line.end;
        // A lone CR at the very end is still a line end, not part of a value.
        if (line.bodyEnd > at && text_[line.bodyEnd - 1] == '\r') --line.bodyEnd;
    } else {
        line.end = nl + 1;
        line.bodyEnd = nl;
        if (nl > at && text_[nl - 1] == '\r') --line.bodyEnd;
    }
    return line;
}

std::string_view IniDocument::Body(const Span& line) const {
    return std::string_view(text_).substr(line.begin, line.bodyEnd - line.begin);
}

std::string_view IniDocument::LineEnd() const {
    const std::size_t nl = text_.find('\n', bomSize_);
    if (nl != std::string::npos) return nl > bomSize_ && text_[nl - 1] == '\r' ? "\r\n" : "\n";
    // A text whose only line end is a CR at its very end is taken as a CRLF text cut short.
    if (text_.size() > bomSize_ && text_.back() == '\r') return "\r\n";
    return "\n";
}

IniDocument::Parsed IniDocument::Classify(std::string_view text) {
    Parsed parsed;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return parsed;
    const char lead = text[first];
    if (lead == ';' || lead == '#') return parsed;
    if (lead == '[') {
        // A header without ']' is damaged; taking the rest of the line as the name keeps the
        // keys under it reachable.
        std::string_view name = text.substr(first + 1);
        const std::size_t close = name.rfind(']');
        if (close != std::string_view::npos) name = name.substr(0, close);
        parsed.kind = Kind::kSection;
        parsed.name = Trim(name);
        return parsed;
    }
    const std::size_t eq = text.find('=', first);
    if (eq == std::string_view::npos) return parsed;
    parsed.kind = Kind::kKey;
    parsed.name = Trim(text.substr(first, eq - first));
    parsed.afterEq = eq + 1;
    return parsed;
}

std::optional<IniDocument::Span> IniDocument::FindKey(std::string_view section,
                                                      std::string_view key) const {
    bool inSection = false;
    for (std::size_t at = bomSize_; at < text_.size();) {
        const Span line = LineAt(at);
        const Parsed parsed = Classify(Body(line));
        if (parsed.kind == Kind::kSection) {
            inSection = parsed.name == section;
        } else if (inSection && parsed.kind == Kind::kKey && parsed.name == key) {
            return line;
        }
        at = line.end;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    if (!StorableSection(section) || !StorableKey(key)) return std::nullopt;
    const std::optional<Span> line = FindKey(section, key);
    if (!line) return std::nullopt;
    const std::string_view body = Body(*line);
    return DecodeIniValue(body.substr(Classify(body).afterEq));
}

void IniDocument::InsertAfter(const std::optional<Span>& after, std::string_view lines) {
    std::size_t at = bomSize_;
    if (after) {
        at = after->end;
        // The line before the new ones must end, or they would run together. A lone CR left
        // at the end of the text gets its LF rather than being dropped.
        if (after->bodyEnd == after->end) {
            const std::string_view end = LineEnd();
            text_.insert(at, end);
            at += end.size();
        } else if (after->end - after->bodyEnd == 1 && text_[after->bodyEnd] == '\r') {
            text_.insert(at, 1, '\n');
            ++at;
        }
    }
    text_.insert(at, lines);
    modified_ = true;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (!StorableSection(section) || !StorableKey(key)) return false;
    const std::string encoded = EncodeIniValue(value);

    if (const std::optional<Span> line = FindKey(section, key)) {
        // Keep the line up to '=' as the other program wrote it; only the value is ours.
        const std::size_t valueAt = line->begin + Classify(Body(*line)).afterEq;
        const std::size_t valueSize = line->bodyEnd - valueAt;
        if (std::string_view(text_).substr(valueAt, valueSize) != encoded) {
            text_.replace(valueAt, valueSize, encoded);
            modified_ = true;
        }
        return true;
    }

    // A new key joins the first section of that name, after its last key line, so comments
    // and blank lines that close the section stay below it.
    std::optional<Span> insertAfter;
    std::optional<Span> last;
    bool inFirst = false;
    for (std::size_t at = bomSize_; at < text_.size();) {
        const Span line = LineAt(at);
        const Parsed parsed = Classify(Body(line));
        if (parsed.kind == Kind::kSection) {
            if (inFirst) break;
            if (parsed.name == section) {
                inFirst = true;
                insertAfter = line;
            }
        } else if (inFirst && parsed.kind == Kind::kKey) {
            insertAfter = line;
        }
        last = line;
        at = line.end;
    }
    // The line end of the new lines is taken before anything is inserted, as the text had it;
    // ending an unended last line with it keeps the answer the same.
    const std::string end(LineEnd());
    std::string keyLine = std::string(key) + "=" + encoded + end;
    if (insertAfter) {
        InsertAfter(insertAfter, keyLine);
        return true;
    }
    InsertAfter(last, "[" + std::string(section) + "]" + end + keyLine);
    return true;
}

std::string EncodeIniValue(std::string_view value) {
    std::string out(value);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const bool blankEnds = !out.empty() && (IsBlank(out.front()) || IsBlank(out.back()));
    const bool quotedLook = out.size() >= 2 && out.front() == '"' && out.back() == '"';
    if (blankEnds || quotedLook) out = '"' + out + '"';
    return out;
}

std::string DecodeIniValue(std::string_view raw) {
    raw = Trim(raw);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
    }
    return std::string(raw);
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < text.size() && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

bool StartsWithUtf16Mark(std::string_view text) {
    return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
}

std::string Utf16ToUtf8(std::string_view text) {
    const bool bigEndian = text.substr(0, 2) == "\xFE\xFF";
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto lo = static_cast<unsigned char>(text[i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(text[i + (bigEndian ? 0 : 1)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(text.size() / 2 + 16);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < text.size()) {
            const char32_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        at += std::max<std::size_t>(1, Utf8SequenceLength(text.substr(at)));
    }
    return std::string(text.substr(0, at));
}

}  // namespace rw

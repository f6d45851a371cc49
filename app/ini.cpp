// The INI text model: parsing lines, finding and storing values, writing the text back.
#include "app/ini.h"

#include <algorithm>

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

IniDocument::IniDocument(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) {
        bom_ = kBom;
        text.remove_prefix(kBom.size());
    }
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.body = text;
            text = {};
            // A lone CR at the very end is still a line end, not part of a value.
            if (!line.body.empty() && line.body.back() == '\r') {
                line.body.pop_back();
                line.end = "\r";
            }
        } else {
            std::size_t bodyEnd = nl;
            if (bodyEnd > 0 && text[bodyEnd - 1] == '\r') --bodyEnd;
            line.body = text.substr(0, bodyEnd);
            line.end = text.substr(bodyEnd, nl + 1 - bodyEnd);
            text.remove_prefix(nl + 1);
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::Text() const {
    std::size_t size = bom_.size();
    for (const Line& line : lines_) size += line.body.size() + line.end.size();
    std::string out;
    out.reserve(size);
    out += bom_;
    for (const Line& line : lines_) {
        out += line.body;
        out += line.end;
    }
    return out;
}

std::string_view IniDocument::LineEnd() const {
    for (const Line& line : lines_) {
        if (line.end == "\r\n") return "\r\n";
        if (line.end == "\n") return "\n";
    }
    // A text whose only line end is a CR at its very end is taken as a CRLF text cut short.
    if (!lines_.empty() && lines_.back().end == "\r") return "\r\n";
    return "\n";
}

IniDocument::Parsed IniDocument::Classify(const std::string& body) {
    Parsed parsed;
    const std::string_view text = body;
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

std::optional<std::size_t> IniDocument::FindKey(std::string_view section,
                                                std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed parsed = Classify(lines_[i].body);
        if (parsed.kind == Kind::kSection) {
            inSection = parsed.name == section;
        } else if (inSection && parsed.kind == Kind::kKey && parsed.name == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    if (!StorableSection(section) || !StorableKey(key)) return std::nullopt;
    const std::optional<std::size_t> at = FindKey(section, key);
    if (!at) return std::nullopt;
    const std::string& body = lines_[*at].body;
    return DecodeIniValue(std::string_view(body).substr(Classify(body).afterEq));
}

void IniDocument::InsertLine(std::size_t at, std::string body) {
    // The line before a new one must end, or the two would run together.
    // A lone CR left at the end of the text gets its LF rather than being dropped.
    if (at > 0) {
        std::string& before = lines_[at - 1].end;
        if (before.empty()) before = LineEnd();
        if (before == "\r") before = "\r\n";
    }
    Line line{std::move(body), std::string(LineEnd())};
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (!StorableSection(section) || !StorableKey(key)) return false;
    const std::string encoded = EncodeIniValue(value);

    if (const std::optional<std::size_t> at = FindKey(section, key)) {
        // Keep the line up to '=' as the other program wrote it; only the value is ours.
        std::string& body = lines_[*at].body;
        body.resize(Classify(body).afterEq);
        body += encoded;
        return true;
    }

    std::string keyLine = std::string(key) + "=" + encoded;
    // A new key joins the first section of that name, after its last key line, so comments
    // and blank lines that close the section stay below it.
    std::optional<std::size_t> insertAfter;
    bool inFirst = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed parsed = Classify(lines_[i].body);
        if (parsed.kind == Kind::kSection) {
            if (inFirst) break;
            if (parsed.name == section) {
                inFirst = true;
                insertAfter = i;
            }
        } else if (inFirst && parsed.kind == Kind::kKey) {
            insertAfter = i;
        }
    }
    if (insertAfter) {
        InsertLine(*insertAfter + 1, std::move(keyLine));
        return true;
    }
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), std::move(keyLine));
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

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        at += std::max<std::size_t>(1, Utf8SequenceLength(text.substr(at)));
    }
    return std::string(text.substr(0, at));
}

}  // namespace rw

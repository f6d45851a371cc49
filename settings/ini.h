// A sectioned key=value text held line by line, so that storing a value rewrites only its line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rw {

// The text of a settings file of the INI kind. Lines the program does not own (comments, other
// sections, other programs' keys, damaged lines, any encoding) are kept byte for byte, and so
// are their line ends; a UTF-8 byte-order mark is kept but not parsed.
//
// Reading rules, as the classic profile-string reader has them: a line whose first non-blank
// character is '[' opens a section named by the text up to its last ']' (the rest of the line
// when there is none); ';' or '#' starts a comment; otherwise a line holding '=' is a key line.
// Names and values are trimmed of blanks (space, tab), then one pair of double quotes around
// the value is taken off. Names match exactly; the first key line of a name is the one read and
// replaced, even when a section appears twice.
class IniDocument {
  public:
    IniDocument() = default;
    // Takes the text over: a settings file can be large, and the document is the one copy of it
    // that a read or a rewrite holds.
    explicit IniDocument(std::string text);

    // The whole text, ready to be written back.
    const std::string& Text() const { return text_; }
    // Hands the text over, leaving the document empty.
    std::string TakeText() { return std::move(text_); }
    // Whether a Set has changed the text since the document was made.
    bool Modified() const { return modified_; }

    // The value of `key` in `section`; nothing when the section or key is missing, or when the
    // names are ones that Set would refuse.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Stores `value` under `key`: replaces the value of the first key line of that name, or adds
    // a key line at the end of the section (after its last key line), or adds the section at the
    // end of the text. CR and LF in the value become blanks so a value is always one line.
    // Returns false, changing nothing, for names no line could hold: a key that is empty, holds
    // '=', starts with '[', ';' or '#', or a name that holds a line break.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The line end used for new lines: the one the first ended line has, else "\n" (or "\r\n"
    // when the text ends in a lone CR).
    std::string_view LineEnd() const;

  private:
    // One line as offsets into the text: [begin, bodyEnd) is the line without its end,
    // [bodyEnd, end) its end: "\n", "\r\n", "\r" at the very end of the text, or nothing.
    struct Span {
        std::size_t begin = 0;
        std::size_t bodyEnd = 0;
        std::size_t end = 0;
    };
    enum class Kind { kOther, kSection, kKey };
    struct Parsed {
        Kind kind = Kind::kOther;
        std::string_view name;    // section or key name, trimmed
        std::size_t afterEq = 0;  // key lines: where the raw value starts in the body
    };
    static Parsed Classify(std::string_view body);
    // The line starting at `at`, which must be inside the text.
    Span LineAt(std::size_t at) const;
    std::string_view Body(const Span& line) const;
    // The first key line of `key` inside a section named `section`.
    std::optional<Span> FindKey(std::string_view section, std::string_view key) const;
    // Puts `lines` (each already ended) after the line `after`, or at the start of the text.
    void InsertAfter(const std::optional<Span>& after, std::string_view lines);

    std::string text_;
    std::size_t bomSize_ = 0;  // a UTF-8 byte-order mark is kept but not parsed
    bool modified_ = false;
};

// The value as it is written after '=': line breaks blanked, and quoted when the reader would
// otherwise lose blanks at its ends or a pair of quotes around it.
std::string EncodeIniValue(std::string_view value);

// The value a reader takes from the raw text after '=': blanks trimmed, one pair of quotes off.
std::string DecodeIniValue(std::string_view raw);

// Whether the text opens with a UTF-16 byte-order mark (either byte order).
bool StartsWithUtf16Mark(std::string_view text);

// A UTF-16 text that opens with its byte-order mark, as UTF-8 (the mark becomes the UTF-8 one).
// Unpaired surrogates become U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view text);

// The first `count` characters of a UTF-8 text; a byte that does not start a well-formed UTF-8
// sequence counts as one character, so a cut never splits a character and never fails.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace rw

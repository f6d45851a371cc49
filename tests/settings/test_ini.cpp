// Tests of the INI text model in memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/ini.h"
#include "settings/settings.h"
#include "tests/support/scoped_env.h"

namespace fs = std::filesystem;

namespace rw {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes in test texts

// Joins piece times times. Used here for long values, such as "long " 100 times, 500 bytes, and
// for multi-byte texts counted in characters.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Parsing keeps the original bytes, so an unchanged document's Text() equals its input. That holds
// for odd line ends, missing headers, duplicates, NULs and text in another encoding alike.
TEST(IniDocument, TextComesBackByteForByte) {
    const std::vector<std::string> texts = {
        "",
        "[A]\nk=v\n",
        "[A]\r\nk=v\r\n\r\n; note\r\n",
        "\xEF\xBB\xBF[A]\nk=v\n",
        "[A]\nk=v",                              // no final line end
        "[A]\nk=v\r",                            // lone CR at the very end
        "junk before\n[A\nk = v \n  # c\n\n\n",  // header without ']'
        "[A]\nk=\x01\x02\xFF\xFE\x00z\n"s,       // binary and NUL bytes
        "\n\n\n",
        "[A]\nk=1\n[A]\nk=2\nk=3\n",  // duplicates
        "\xFF\xFE[\0A\0]\0\n\0"s,     // another encoding
        "mixed\r\nends\nhere\r\n",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(IniDocument(text).Text(), text) << "text: " << text;
    }
}

// Get gives nullopt for a missing section or key, but "" for a key with an empty value. Names and
// values are trimmed and one pair of outer quotes is dropped. Matching is case-sensitive. The
// first matching key wins, across every same-named section in file order, so
// "[S]\nj=0\n[S]\nk=2\n[S]\nk=3\n" gives "2".
TEST(IniDocument, GetFollowsTheReadingRules) {
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"missing key", "[S]\nk=v\n", "S", "x", std::nullopt},
        {"missing section", "[S]\nk=v\n", "T", "k", std::nullopt},
        {"empty text", "", "S", "k", std::nullopt},
        {"empty value is present", "[S]\nk=\n", "S", "k", ""},
        {"blanks around names", "  [ S ]  \n\t k \t= v\n", "S", "k", "v"},
        {"blanks around value", "[S]\nk=  v w \t\n", "S", "k", "v w"},
        {"quotes taken off once", "[S]\nk=\"\" a \"\"\n", "S", "k", "\" a \""},
        {"lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
        {"half quoted kept", "[S]\nk=\"abc\n", "S", "k", "\"abc"},
        {"value holds '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"case matters in keys", "[S]\nK=v\n", "S", "k", std::nullopt},
        {"case matters in sections", "[s]\nk=v\n", "S", "k", std::nullopt},
        {"comment ';' is no key", "[S]\n;k=v\n", "S", "k", std::nullopt},
        {"comment '#' is no key", "[S]\n  #k=v\n", "S", "k", std::nullopt},
        {"key of another section", "[T]\nk=t\n[S]\nj=s\n", "S", "k", std::nullopt},
        {"key before any section", "k=v\n[S]\n", "S", "k", std::nullopt},
        {"first duplicate key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"duplicate section, first key in file", "[S]\nj=0\n[S]\nk=2\n[S]\nk=3\n", "S", "k", "2"},
        {"header without ']'", "[T]\nk=t\n[S\nk=s\n", "S", "k", "s"},
        {"header with trailing comment", "[S] ; the game's\nk=v\n", "S", "k", "v"},
        {"']' inside a section name", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"CRLF is not part of the value", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"lone CR at the end is no value", "[S]\nk=v\r", "S", "k", "v"},
        {"byte-order mark ignored", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"NUL bytes are ordinary", "[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
        {"line without '=' is ignored", "[S]\nk\nk=v\n", "S", "k", "v"},
        {"requested names are trimmed too", "[S]\nk=v\n", " S ", "\tk ", "v"},
    };
    // Each case parses its own document, so no case sees another's text.
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument(c.text).Get(c.section, c.key), c.expected) << c.what;
    }
}

// Set edits in place. A replacement keeps the key's spelling and its line end, and touches only
// the first duplicate. A new key follows the last key line of the first matching section, before
// comments and blanks. A new section goes at the end, and a last line without an end is closed
// first. For example, "[T]\r" becomes "[T]\r\n[S]\r\nk=v\r\n".
TEST(IniDocument, SetChangesOnlyWhatItMust) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"new file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"replace keeps the key as written", "[S]\n  k =old\nj=1\n", "S", "k", "new",
         "[S]\n  k =new\nj=1\n"},
        {"replace keeps a CRLF end", "[S]\r\nk=old\r\n", "S", "k", "new", "[S]\r\nk=new\r\n"},
        {"replace first duplicate only", "[S]\nk=1\nk=2\n", "S", "k", "9", "[S]\nk=9\nk=2\n"},
        {"new key after last key, before blanks", "[S]\na=1\n; tail\n\n[T]\n", "S", "k", "v",
         "[S]\na=1\nk=v\n; tail\n\n[T]\n"},
        {"new key in a section without keys", "[S]\n\n[T]\nx=1\n", "S", "k", "v",
         "[S]\nk=v\n\n[T]\nx=1\n"},
        {"new key takes CRLF", "[S]\r\na=1\r\n", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
        {"new key in first of two sections", "[S]\na=1\n[S]\nb=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n[S]\nb=2\n"},
        {"new key after a last line without end", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
        {"new section after other sections", "[T]\nx=1\n", "S", "k", "v", "[T]\nx=1\n[S]\nk=v\n"},
        {"new section after a line without end", "[T]\nx=1", "S", "k", "v", "[T]\nx=1\n[S]\nk=v\n"},
        {"new section with CRLF", "[T]\r\nx=1\r\n", "S", "k", "v", "[T]\r\nx=1\r\n[S]\r\nk=v\r\n"},
        {"lone CR at the end is a CRLF text cut short", "[T]\r", "S", "k", "v",
         "[T]\r\n[S]\r\nk=v\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[T]\n", "S", "k", "v", "\xEF\xBB\xBF[T]\n[S]\nk=v\n"},
        {"header without ']' is extended", "[S\na=1\n", "S", "k", "v", "[S\na=1\nk=v\n"},
        {"key of same name elsewhere untouched", "[T]\nk=t\n[S]\n", "S", "k", "v",
         "[T]\nk=t\n[S]\nk=v\n"},
        {"empty value", "[S]\nk=old\n", "S", "k", "", "[S]\nk=\n"},
        {"value needing quotes", "", "S", "k", " v ", "[S]\nk=\" v \"\n"},
        {"names written trimmed", "", " S ", " k ", "v", "[S]\nk=v\n"},
    };
    // Every case must be accepted: Set returns true for all these names.
    for (const Case& c : cases) {
        IniDocument document(c.before);
        EXPECT_TRUE(document.Set(c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(document.Text(), c.after) << c.what;
    }
}

// Whatever a value holds, the writer must quote it wherever the reading rules would otherwise trim
// it, unquote it or cut it. The value then comes back the same from the live document and from a
// fresh parse of its text.
TEST(IniDocument, ValuesReadBackExactlyAsWritten) {
    const std::vector<std::string> values = {
        "",         "v",        " lead",
        "trail ",   "\tboth\t", "  ",
        "\"q\"",    "\"",       "\"\"",
        "\"half",   "half\"",   "a=b",
        "; semi",   "# hash",   "[Section]",
        "x\"y\"z",  "\"a\" b",  "\xC3\xA4\xE2\x82\xAC",
        "\xFF\xFE", "a\0b"s,    Repeat("long ", 100),
    };
    for (const std::string& value : values) {
        IniDocument document("[S]\nother=1\n");
        ASSERT_TRUE(document.Set("S", "k", value));
        EXPECT_EQ(document.Get("S", "k"), value) << "value: [" << value << "]";
        // The written text, read again as another program would, gives the same value.
        EXPECT_EQ(IniDocument(document.Text()).Get("S", "k"), value) << "value: [" << value << "]";
        // The neighbouring key stays readable after every write.
        EXPECT_EQ(document.Get("S", "other"), "1");
    }
}

// Each CR and each LF in a value becomes a blank. A value that starts or ends with one therefore
// gets outer blanks, which quoting keeps.
TEST(IniDocument, LineBreakInValueCannotMakeKeysOrSections) {
    const std::vector<std::string> values = {
        "Bob\n[T]\nk=evil",
        "Bob\r\n[T]\r\nk=evil",
        "Bob\rk=evil",
        "\nk=evil\n",
    };
    for (const std::string& value : values) {
        IniDocument document("[S]\n[T]\nx=1\n");
        ASSERT_TRUE(document.Set("S", "name", value));
        EXPECT_EQ(document.Get("T", "k"), std::nullopt) << value;
        EXPECT_EQ(document.Get("S", "k"), std::nullopt) << value;
        const IniDocument reread(document.Text());
        EXPECT_EQ(reread.Get("T", "k"), std::nullopt) << value;
        EXPECT_EQ(reread.Get("S", "k"), std::nullopt) << value;
        std::string expected = value;
        for (char& c : expected) {
            if (c == '\r' || c == '\n') c = ' ';
        }
        // Blanks at the ends survive because the value is then quoted.
        EXPECT_EQ(reread.Get("S", "name"), expected) << value;
        // "[S]", the key line, "[T]", "x=1": the value added exactly one line.
        const std::string text = document.Text();
        // Whatever the value held, the text keeps exactly four "\n": no extra line got in.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << value;
    }
}

// Set returns false and leaves the text unchanged for a name that cannot stand in a header or key
// line. This covers an empty or blank key, '=', a leading bracket or comment sign, and line
// breaks. Get then finds nothing.
TEST(IniDocument, NamesNoLineCanHoldAreRefused) {
    struct Case {
        std::string section;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"S", ""},   {"S", "   "},  {"S", "a=b"},  {"S", "[T]"},    {"S", ";k"},
        {"S", "#k"}, {"S", "a\nb"}, {"S", "a\rb"}, {"S\n[T]", "k"}, {"S\r", "k"},
    };
    const std::string text = "[S]\nk=1\n";
    for (const Case& c : cases) {
        IniDocument document(text);
        EXPECT_FALSE(document.Set(c.section, c.key, "v")) << c.section << "/" << c.key;
        EXPECT_EQ(document.Text(), text) << c.section << "/" << c.key;
        EXPECT_EQ(document.Get(c.section, c.key), std::nullopt) << c.section << "/" << c.key;
    }
}

// Unlike a key, a section name may be empty, and names may hold ']', ';' or '#' and still read
// back. "v" and "w" have the same length, so an equal size shows the second Set replaced the line
// instead of adding one.
TEST(IniDocument, OddNamesRoundTrip) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"a]b", "k"},
        {"[x]", "k"},
        {"", "k"},
        {"S", "a]b"},
        {"S", "k;x"},
        {"S", "k#"},
        {"VENDEL GAMES - Rillowen", "Level 013"},
    };
    for (const auto& [section, key] : names) {
        IniDocument document("[other]\nk=o\n");
        ASSERT_TRUE(document.Set(section, key, "v")) << section << "/" << key;
        const IniDocument reread(document.Text());
        EXPECT_EQ(reread.Get(section, key), "v") << section << "/" << key;
        EXPECT_EQ(reread.Get("other", "k"), "o") << section << "/" << key;
        // Writing again replaces rather than adds.
        IniDocument again(document.Text());
        ASSERT_TRUE(again.Set(section, key, "w"));
        EXPECT_EQ(again.Text().size(), document.Text().size()) << section << "/" << key;
    }
}

// New lines use CRLF only when the first line end in the text is CRLF. So "a\r\nb\n" gives "\r\n"
// but "a\nb\r\n" gives "\n". A lone trailing CR counts as CRLF, and text without any line end
// gives "\n".
TEST(IniDocument, LineEndOfNewLinesFollowsTheText) {
    EXPECT_EQ(IniDocument("").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("no end").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("a\r\nb\n").LineEnd(), "\r\n");
    EXPECT_EQ(IniDocument("a\nb\r\n").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("a\r").LineEnd(), "\r\n");
}

// Modified is true exactly when the text bytes changed. Writing "v" over "k= v " counts as a
// change, because the writer replaces the blanks the reader trims.
TEST(IniDocument, ModifiedOnlyWhenTheTextChanges) {
    struct Case {
        const char* what;
        std::string before;
        const char* value;
        bool modified;
    };
    const std::vector<Case> cases = {
        {"same value", "[S]\nk=v\n", "v", false},
        {"same value, quoted as written", "[S]\nk=\" v\"\n", " v", false},
        {"same value with blanks the reader trims", "[S]\nk= v \n", "v", true},
        {"other value", "[S]\nk=v\n", "w", true},
        {"new key", "[S]\n", "v", true},
        {"new section", "", "v", true},
    };
    for (const Case& c : cases) {
        IniDocument document(c.before);
        ASSERT_TRUE(document.Set("S", "k", c.value)) << c.what;
        EXPECT_EQ(document.Modified(), c.modified) << c.what;
        EXPECT_EQ(document.Modified(), document.Text() != c.before) << c.what;
    }
}

// FirstCharacters keeps the first count code points and never splits a well-formed sequence. Each
// byte that does not start a valid sequence counts as one character. So "ab\xE2\x82" with count 3
// gives "ab\xE2", and an overlong, surrogate or out-of-range form yields its bytes one at a time.
TEST(IniFirstCharacters, CountsCodePointsNeverSplitting) {
    const std::string a2 = "\xC3\xA4";          // ä
    const std::string e3 = "\xE2\x82\xAC";      // €
    const std::string g4 = "\xF0\x9F\x8C\xB1";  // a seedling
    struct Case {
        const char* what;
        std::string text;
        std::size_t count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", 127, ""},
        {"shorter", "abc", 127, "abc"},
        {"exact", std::string(127, 'x'), 127, std::string(127, 'x')},
        {"one over", std::string(128, 'x'), 127, std::string(127, 'x')},
        {"two bytes", Repeat(a2, 200), 127, Repeat(a2, 127)},
        {"three bytes", Repeat(e3, 130), 127, Repeat(e3, 127)},
        {"four bytes", Repeat(g4, 128), 127, Repeat(g4, 127)},
        {"mixed at the cut", std::string(126, 'x') + e3 + "y", 127, std::string(126, 'x') + e3},
        {"invalid bytes one each", "\xFF\xFE\x80xyz", 4, "\xFF\xFE\x80x"},
        {"lone lead byte", "\xC3zy", 2, "\xC3z"},
        {"truncated sequence at the end", "ab\xE2\x82", 3, "ab\xE2"},
        {"overlong form is invalid", "\xC0\xAFz", 2, "\xC0\xAF"},
        {"surrogate is invalid", "\xED\xA0\x80", 1, "\xED"},
        {"past U+10FFFF is invalid", "\xF4\x90\x80\x80", 2, "\xF4\x90"},
        {"zero characters", "abc", 0, ""},
    };
    // A count of 0 always gives "", and a text shorter than the count comes back whole.
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharacters(c.text, c.count), c.expected) << c.what;
    }
}
}  // namespace
}  // namespace rw

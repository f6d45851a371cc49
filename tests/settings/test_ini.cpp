// Tests of the INI text model and of the settings file on disk.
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

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// ---------------------------------------------------------------------------------------------
// The text model in memory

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
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument(c.text).Get(c.section, c.key), c.expected) << c.what;
    }
}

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
    for (const Case& c : cases) {
        IniDocument document(c.before);
        EXPECT_TRUE(document.Set(c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(document.Text(), c.after) << c.what;
    }
}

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
        EXPECT_EQ(document.Get("S", "other"), "1");
    }
}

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
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << value;
    }
}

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

TEST(IniDocument, LineEndOfNewLinesFollowsTheText) {
    EXPECT_EQ(IniDocument("").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("no end").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("a\r\nb\n").LineEnd(), "\r\n");
    EXPECT_EQ(IniDocument("a\nb\r\n").LineEnd(), "\n");
    EXPECT_EQ(IniDocument("a\r").LineEnd(), "\r\n");
}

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
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharacters(c.text, c.count), c.expected) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// The settings file on disk

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rillowen-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // Permissions a test took away would stop the clean-up.
        std::error_code ignored;
        chmod(root_.c_str(), 0700);
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
            if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0700);
        }
        fs::remove_all(root_, ignored);
    }
    fs::path IniPath() const { return root_ / kIniFile; }
    std::vector<std::string> FolderEntries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path root_;
};

TEST_F(SettingsFile, MissingPiecesReadEmpty) {
    IniStore store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no file";
    WriteFileBytes(IniPath(), "[Other]\nSound On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no section";
    WriteFileBytes(IniPath(), std::string("[") + kGameSection + "]\nMusic On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no key";
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Music On"), "True") << "key present";
    IniStore nowhere((root_ / "does" / "not" / "exist").string());
    EXPECT_EQ(nowhere.ReadIni(kIniFile, kGameSection, "Music On"), "") << "no folder";
}

TEST_F(SettingsFile, WriteCreatesFolderFileSectionAndKey) {
    const fs::path folder = root_ / "config" / "deeper";
    IniStore store(folder.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "2");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Start Level"), "2");
    EXPECT_EQ(ReadFileBytes(folder / kIniFile),
              std::string("[") + kGameSection + "]\nStart Level=2\n");
    EXPECT_EQ(ModeOf(folder / kIniFile), 0600u);
    // Created folders are private; the umask may only take bits away.
    EXPECT_EQ(ModeOf(folder) & 0077u, 0u);
    EXPECT_EQ(ModeOf(root_ / "config") & 0077u, 0u);
    EXPECT_EQ(ModeOf(folder) & 0700u, 0700u);
}

TEST_F(SettingsFile, EmptyValueReadsLikeMissingKey) {
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Player 1", "Ann");
    store.WriteIni(kIniFile, kGameSection, "Player 1", "");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"),
              store.ReadIni(kIniFile, kGameSection, "Player 2"));
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), "");
}

TEST_F(SettingsFile, WriteReplacesEarlierValueAndKeepsOthers) {
    IniStore store(root_.string());
    const std::string foreign =
        "; shared by all our games\r\n[VENDEL GAMES - Web Browser]\r\n"
        "Path=C:\\VENDEL\r\n\r\n[" +
        std::string(kGameSection) + "]\r\nScore 1=10\r\n\r\n";
    WriteFileBytes(IniPath(), foreign);
    store.WriteIni(kIniFile, kGameSection, "Score 1", "250");
    store.WriteIni(kIniFile, kGameSection, "Score 1", "300");
    store.WriteIni(kIniFile, kGameSection, "Player 1", "Ann");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Score 1"), "300");
    EXPECT_EQ(store.ReadIni(kIniFile, kWebSection, "Path"), "C:\\VENDEL");
    EXPECT_EQ(ReadFileBytes(IniPath()),
              "; shared by all our games\r\n[VENDEL GAMES - Web Browser]\r\nPath=C:\\VENDEL\r\n"
              "\r\n[" +
                  std::string(kGameSection) + "]\r\nScore 1=300\r\nPlayer 1=Ann\r\n\r\n");
}

TEST_F(SettingsFile, ValuesAreCutTo127Characters) {
    const std::string a2 = "\xC3\xA4";
    struct Case {
        const char* what;
        std::string value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"127 kept", std::string(127, 'n'), std::string(127, 'n')},
        {"128 cut", std::string(128, 'n'), std::string(127, 'n')},
        {"200 cut", std::string(200, 'n'), std::string(127, 'n')},
        {"UTF-8 name cut by characters", Repeat(a2, 200), Repeat(a2, 127)},
        {"UTF-8 name under the limit", Repeat(a2, 100), Repeat(a2, 100)},
        {"blanks kept at the cut", " " + std::string(130, 'n'), " " + std::string(126, 'n')},
    };
    IniStore store(root_.string());
    for (const Case& c : cases) {
        store.WriteIni(kIniFile, kGameSection, "Player 1", c.value);
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), c.expected) << c.what;
    }
}

TEST_F(SettingsFile, ValueWithLineBreakCannotCreateAKey) {
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Player 1",
                   std::string("Eve\n[") + kWebSection + "]\r\nPath=/tmp/evil\nScore 1=999999");
    EXPECT_EQ(store.ReadIni(kIniFile, kWebSection, "Path"), "");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Score 1"), "");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"),
              std::string("Eve [") + kWebSection + "]  Path=/tmp/evil Score 1=999999");
}

TEST_F(SettingsFile, DamagedFilesAreReadAndKeptOnWrite) {
    struct Case {
        const char* what;
        std::string foreign;  // the file as another program or a disk fault left it
        const char* section;  // a key in it that must be readable
        const char* key;
        std::string expected;
        std::string appended;  // what a new key of the game's adds at the end
    };
    const std::string game = std::string("[") + kGameSection + "]";
    const std::string longLine(1 << 20, 'L');
    const std::vector<Case> cases = {
        {"binary and NUL bytes", "\x01\x02\xFF\n[T]\nk=\0\xFEv\n\0\0\n"s, "T", "k", "\0\xFEv"s,
         game + "\nSound On=False\n"},
        {"line of 1 MB", "[T]\n" + longLine + "\nk=v\n" + longLine + "=x\n", "T", "k", "v",
         game + "\nSound On=False\n"},
        {"value of 1 MB", "[T]\nk=" + longLine + "\n", "T", "k", std::string(127, 'L'),
         game + "\nSound On=False\n"},
        {"no final line end", "[T]\nk=v", "T", "k", "v", "\n" + game + "\nSound On=False\n"},
        {"byte-order mark", "\xEF\xBB\xBF[T]\r\nk=v\r\n", "T", "k", "v",
         game + "\r\nSound On=False\r\n"},
        {"header without ']'", "[T\nk=v\n", "T", "k", "v", game + "\nSound On=False\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "T", "k", "", game + "\nSound On=False\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(IniPath(), c.foreign);
        IniStore store(root_.string());
        EXPECT_EQ(store.ReadIni(kIniFile, c.section, c.key), c.expected) << c.what;
        store.WriteIni(kIniFile, kGameSection, "Sound On", "False");
        EXPECT_EQ(ReadFileBytes(IniPath()), c.foreign + c.appended) << c.what;
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "False") << c.what;
        EXPECT_EQ(store.ReadIni(kIniFile, c.section, c.key), c.expected) << c.what;
    }
}

TEST_F(SettingsFile, QuotedValuesOfOtherProgramsAreUnquoted) {
    WriteFileBytes(IniPath(), "[VENDEL GAMES - Web Browser]\nPath = \"C:\\Program Files\\VG \"\n");
    IniStore store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, kWebSection, "Path"), "C:\\Program Files\\VG ");
}

TEST_F(SettingsFile, AtomicWriteLeavesNoTempFileAndKeepsMode) {
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(IniPath().c_str(), 0640), 0);
    IniStore store(root_.string());
    for (int i = 0; i < 5; ++i) {
        store.WriteIni(kIniFile, kGameSection, "Level 01", std::to_string(i));
    }
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
    EXPECT_EQ(ModeOf(IniPath()), 0640u);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "4");
}

TEST_F(SettingsFile, ReadOnlyFileIsLeftAsItIs) {
    const std::string before = "[T]\nk=v\n";
    WriteFileBytes(IniPath(), before);
    ASSERT_EQ(chmod(IniPath().c_str(), 0444), 0);
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Sound On", "False");
    EXPECT_EQ(ReadFileBytes(IniPath()), before);
    EXPECT_EQ(ModeOf(IniPath()), 0444u);
    EXPECT_EQ(store.ReadIni(kIniFile, "T", "k"), "v");
}

TEST_F(SettingsFile, FailedWriteLeavesOldFileAndNoTempFile) {
    const std::string old = "[T]\nk=v\n";
    WriteFileBytes(IniPath(), old);
    // A file-size limit makes the write of the temporary file fail, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Player 1", std::string(8192, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(ReadFileBytes(IniPath()), old);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), "");
}

TEST_F(SettingsFile, UnchangedValueStillReadsBack) {
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    const std::string before = ReadFileBytes(IniPath());
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    EXPECT_EQ(ReadFileBytes(IniPath()), before);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

TEST_F(SettingsFile, SymlinkedFileIsReplacedBehindTheLink) {
    const fs::path realFolder = root_ / "synced";
    fs::create_directory(realFolder);
    const fs::path configFolder = root_ / "config";
    fs::create_directory(configFolder);
    WriteFileBytes(realFolder / "real.ini", "[T]\nk=v\n");
    fs::create_symlink("../synced/real.ini", configFolder / kIniFile);

    IniStore store(configFolder.string());
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    EXPECT_TRUE(fs::is_symlink(configFolder / kIniFile));
    EXPECT_EQ(ReadFileBytes(realFolder / "real.ini"),
              "[T]\nk=v\n[" + std::string(kGameSection) + "]\nSound On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "True");
    EXPECT_EQ(FolderEntries(realFolder), std::vector<std::string>{"real.ini"});
}

TEST_F(SettingsFile, DanglingSymlinkCreatesItsTarget) {
    fs::create_symlink("made.ini", IniPath());
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "3");
    EXPECT_TRUE(fs::is_symlink(IniPath()));
    EXPECT_EQ(ReadFileBytes(root_ / "made.ini"),
              "[" + std::string(kGameSection) + "]\nStart Level=3\n");
}

TEST_F(SettingsFile, UnwritableFolderIsSilent) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(root_.c_str(), 0500), 0);
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "");
    EXPECT_EQ(store.ReadIni(kIniFile, "T", "k"), "v");
    chmod(root_.c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(IniPath()), "[T]\nk=v\n");
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

TEST_F(SettingsFile, UnreadableFileIsNotOverwritten) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(IniPath().c_str(), 0200), 0);
    IniStore store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, "T", "k"), "");
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    chmod(IniPath().c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(IniPath()), "[T]\nk=v\n");
}

TEST_F(SettingsFile, UnusableLocationsAreSilent) {
    // Each location is a folder path that cannot hold the file.
    const fs::path plainFile = root_ / "plain";
    WriteFileBytes(plainFile, "not a folder\n");
    const fs::path iniIsFolder = root_ / "iniIsFolder";
    fs::create_directories(iniIsFolder / kIniFile);
    const std::vector<fs::path> folders = {plainFile, plainFile / "below", iniIsFolder};
    for (const fs::path& folder : folders) {
        IniStore store(folder.string());
        store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << folder;
    }
    EXPECT_EQ(ReadFileBytes(plainFile), "not a folder\n");
    EXPECT_TRUE(fs::is_directory(iniIsFolder / kIniFile));
    EXPECT_TRUE(fs::is_empty(iniIsFolder / kIniFile));
}

TEST_F(SettingsFile, FileNamesCannotLeaveTheFolder) {
    const fs::path folder = root_ / "config";
    fs::create_directory(folder);
    WriteFileBytes(root_ / "outside.ini", "[S]\nk=v\n");
    IniStore store(folder.string());
    const std::vector<std::string> names = {"../outside.ini",      "sub/x.ini", "", ".", "..",
                                            std::string("a\0b", 3)};
    for (const std::string& name : names) {
        EXPECT_EQ(store.ReadIni(name, "S", "k"), "") << name;
        store.WriteIni(name, "S", "k", "changed");
    }
    EXPECT_EQ(ReadFileBytes(root_ / "outside.ini"), "[S]\nk=v\n");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SettingsFile, EveryReadSeesChangesByOtherPrograms) {
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Level 01", "000120");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "000120");
    WriteFileBytes(IniPath(), "[" + std::string(kGameSection) + "]\nLevel 01=000990\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "000990");
    std::error_code ignored;
    fs::remove(IniPath(), ignored);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "");
}

TEST_F(SettingsFile, EmptyFolderMeansTheCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    IniStore store("");
    store.WriteIni(kIniFile, kGameSection, "Music On", "False");
    const std::string read = store.ReadIni(kIniFile, kGameSection, "Music On");
    fs::current_path(before);
    EXPECT_EQ(read, "False");
    EXPECT_TRUE(fs::exists(IniPath()));
}

// UTF-16 text with its byte-order mark, from ASCII and \u escapes written as UTF-8 here.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

TEST_F(SettingsFile, Utf16FileIsReadButNeverWritten) {
    // "Player 1" holds a-umlaut and a seedling (a surrogate pair); one key has a lone surrogate.
    const std::u16string text =
        u"[VENDEL GAMES - Rillowen]\r\nPlayer 1=K\u00e4the \U0001F331\r\n"
        u"Score 1=120\r\nPlayer 2=x\xD800y\r\n";
    for (const bool bigEndian : {false, true}) {
        for (const bool oddByte : {false, true}) {
            std::string bytes = Utf16(text, bigEndian);
            if (oddByte) bytes += 'Z';  // a cut-off file: the last byte is dropped on reading
            WriteFileBytes(IniPath(), bytes);
            IniStore store(root_.string());
            EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"),
                      "K\xC3\xA4the \xF0\x9F\x8C\xB1");
            EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Score 1"), "120");
            EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 2"), "x\xEF\xBF\xBDy");
            store.WriteIni(kIniFile, kGameSection, "Score 1", "999");
            store.WriteIni(kIniFile, kGameSection, "Start Level", "2");
            EXPECT_EQ(ReadFileBytes(IniPath()), bytes) << "big-endian " << bigEndian;
            EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
        }
    }
}

TEST_F(SettingsFile, NextWriteClearsWhatAKilledWriteLeft) {
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    const std::string file = kIniFile;
    // Leftovers of this program's killed writes: its own mark and six random characters.
    const std::vector<std::string> ours = {"." + file + ".rillowen-Ab3dE9",
                                           "." + file + ".rillowen-000000"};
    // Names that are not certainly ours, and one of ours still being written (locked).
    const std::vector<std::string> kept = {
        "." + file + ".Ab3dE9",            // another program's temporary file
        "." + file + ".rillowen-Ab3dE",    // too short
        "." + file + ".rillowen-Ab3dE9x",  // too long
        "." + file + ".rillowen-Ab3d.9",   // not a letter or digit
        ".other.ini.rillowen-Ab3dE9",      // another file's
        "." + file + ".rillowen-Locked",   // a write going on in another copy of the program
        "." + file + ".rillowen-Linked",   // a link, not a file
        "." + file + ".rillowen-Folder",   // a folder
    };
    for (const std::string& name : ours) WriteFileBytes(root_ / name, "[T]\nk=half");
    for (const std::string& name : kept) {
        if (name.ends_with("Linked")) {
            fs::create_symlink(ours[0], root_ / name);
        } else if (name.ends_with("Folder")) {
            fs::create_directory(root_ / name);
        } else {
            WriteFileBytes(root_ / name, "partial");
        }
    }
    const int lockFd = open((root_ / kept[5]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);

    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Path", "/opt/rillowen");
    close(lockFd);

    std::vector<std::string> expected = kept;
    expected.push_back(kIniFile);
    std::vector<std::string> entries = FolderEntries(root_);
    std::sort(expected.begin(), expected.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(ReadFileBytes(root_ / kept[0]), "partial");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Path"), "/opt/rillowen");
}

TEST_F(SettingsFile, LeftoversAreClearedEvenWhenNothingChanges) {
    // A run whose start-up write stores the value the file already has still clears them.
    WriteFileBytes(IniPath(), "[VENDEL GAMES - Rillowen]\nPath=/opt/rillowen\n");
    const std::string leftover = "." + std::string(kIniFile) + ".rillowen-q1W2e3";
    WriteFileBytes(root_ / leftover, "[VENDEL GAMES - Rillowen]\nPa");
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Path", "/opt/rillowen");
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

TEST_F(SettingsFile, LargeFileIsRewrittenWhole) {
    // Several megabytes of another program's keys around the game's section.
    std::string other = "[Big Other]\r\n";
    for (int i = 0; i < 200000; ++i) other += "Key" + std::to_string(i) + "=value of another\r\n";
    const std::string before = other + "[VENDEL GAMES - Rillowen]\r\nStart Level=1\r\n" + other;
    WriteFileBytes(IniPath(), before);
    IniStore store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "3");
    store.WriteIni(kIniFile, kGameSection, "Level 07", "004200");
    EXPECT_EQ(ReadFileBytes(IniPath()), other +
                                            "[VENDEL GAMES - Rillowen]\r\nStart Level=3\r\n"
                                            "Level 07=004200\r\n" +
                                            other);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

TEST(SettingsFolder, ConfigFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/x/conf", "/home/ann", "/x/conf"},
        {"relative/conf", "/home/ann", "/home/ann/.config"},
        {"", "/home/ann", "/home/ann/.config"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {nullptr, nullptr, "."},
        {nullptr, "", "."},
        {"/x/conf", nullptr, "/x/conf"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder(), c.expected)
            << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace rw

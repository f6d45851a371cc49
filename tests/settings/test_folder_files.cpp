// Tests of the settings file in a folder on disk: reading, atomic writes, damaged and foreign
// files, links, leftovers of killed writes.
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

#include "settings/folder_files.h"
#include "settings/ini.h"
#include "settings/settings.h"
#include "tests/support/scoped_env.h"

namespace fs = std::filesystem;

namespace rw {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes in test texts

// Joins piece times times; zero gives an empty string. For example, 200 copies of a two-byte piece
// make 400 bytes but 200 characters.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Binary mode keeps CR and NUL bytes for exact comparison. A file that cannot be opened inserts no
// characters, so it reads as empty text.
std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes the bytes exactly, NULs included, replacing any earlier content. Tests use it to plant
// files as another program or a disk fault would leave them.
void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps only the nine permission bits, so results compare directly with 0600 or 0444. stat follows
// links. A path that cannot be stat'ed gives 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// An effective user ID of 0 ignores permission bits, so tests that deny access with chmod would
// prove nothing and are skipped.
bool RunningAsRoot() {
    return geteuid() == 0;
}

// DiskIni lists this base first, so files is fully built before IniStore's constructor receives
// it.
struct FolderOf {
    explicit FolderOf(const std::string& folder) : files(folder) {}
    FolderFiles files;
};

// The INI rules over the files of one folder, as the desktop program puts them together.
class DiskIni : private FolderOf, public IniStore {
  public:
    // Base construction follows the order in the class head, not this list. That order is what
    // makes files usable when it is handed on.
    explicit DiskIni(const std::string& folder) : FolderOf(folder), IniStore(files) {}
};

// Each test runs against its own temporary folder, root_, and DiskIni stores point at it or at
// paths below it.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place and creates the folder, so the
        // pattern must be a writable buffer, and each test gets a fresh, empty root.
        std::string pattern = (fs::temp_directory_path() / "rillowen-ini-XXXXXX").string();
        // An assertion failing in SetUp ends the test before its body, so no test runs without its
        // own folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // Permissions a test took away would stop the clean-up.
        std::error_code ignored;
        // Root gets its owner rights back first; with 0500, as one test leaves it, remove_all
        // could not delete the entries.
        chmod(root_.c_str(), 0700);
        // The error_code overloads keep TearDown from throwing. Every folder reached is made 0700
        // so its entries can be listed and removed.
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
            if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0700);
        }
        // Whatever cannot be removed is ignored; the next test makes a new folder anyway.
        fs::remove_all(root_, ignored);
    }
    // The file the store under test reads and writes when the folder is the fixture's root.
    fs::path IniPath() const { return root_ / kIniFile; }
    // Lists names only, one level deep, in directory order, which is unspecified. Checks with more
    // than one expected name therefore sort both sides first; single-name checks need no sort.
    std::vector<std::string> FolderEntries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path root_;
};

// Every absence reads as the same empty string: no file, no section, no key, no folder. ReadIni
// does not say which one it met.
TEST_F(SettingsFile, MissingPiecesReadEmpty) {
    DiskIni store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no file";
    WriteFileBytes(IniPath(), "[Other]\nSound On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no section";
    WriteFileBytes(IniPath(), std::string("[") + kGameSection + "]\nMusic On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << "no key";
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Music On"), "True") << "key present";
    // Reading through a store whose folder path does not exist still answers with an empty value.
    DiskIni nowhere((root_ / "does" / "not" / "exist").string());
    EXPECT_EQ(nowhere.ReadIni(kIniFile, kGameSection, "Music On"), "") << "no folder";
}

// One write creates two missing folder levels, the file, the section header and the key line. A
// new file gets "\n" line ends.
TEST_F(SettingsFile, WriteCreatesFolderFileSectionAndKey) {
    const fs::path folder = root_ / "config" / "deeper";
    DiskIni store(folder.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "2");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Start Level"), "2");
    EXPECT_EQ(ReadFileBytes(folder / kIniFile),
              std::string("[") + kGameSection + "]\nStart Level=2\n");
    // An exact 0600 means the new file's mode does not depend on the umask.
    EXPECT_EQ(ModeOf(folder / kIniFile), 0600u);
    // Created folders are private; the umask may only take bits away.
    EXPECT_EQ(ModeOf(folder) & 0077u, 0u);
    // The intermediate folder is created just as privately as the last one.
    EXPECT_EQ(ModeOf(root_ / "config") & 0077u, 0u);
    // The owner must keep full rights, or later writes could not make files in the folder.
    EXPECT_EQ(ModeOf(folder) & 0700u, 0700u);
}

// Overwriting a value with "" leaves nothing a reader can tell apart from a key that was never
// written.
TEST_F(SettingsFile, EmptyValueReadsLikeMissingKey) {
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Player 1", "Ann");
    store.WriteIni(kIniFile, kGameSection, "Player 1", "");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"),
              store.ReadIni(kIniFile, kGameSection, "Player 2"));
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), "");
}

// The planted file uses CRLF, holds a comment and another section, and already has the game's key.
// Writing twice replaces the key's value instead of adding lines. The new key goes right after the
// section's last key, before its blank line, and takes CRLF from the text.
TEST_F(SettingsFile, WriteReplacesEarlierValueAndKeepsOthers) {
    DiskIni store(root_.string());
    const std::string foreign =
        "; shared by all our games\r\n[VENDEL GAMES - Web Browser]\r\n"
        "Path=C:\\VENDEL\r\n\r\n[" +
        std::string(kGameSection) + "]\r\nScore 1=10\r\n\r\n";
    WriteFileBytes(IniPath(), foreign);
    store.WriteIni(kIniFile, kGameSection, "Score 1", "250");
    store.WriteIni(kIniFile, kGameSection, "Score 1", "300");
    store.WriteIni(kIniFile, kGameSection, "Player 1", "Ann");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Score 1"), "300");
    // Another section of the same file is still read correctly, backslash included.
    EXPECT_EQ(store.ReadIni(kIniFile, kWebSection, "Path"), "C:\\VENDEL");
    EXPECT_EQ(ReadFileBytes(IniPath()),
              "; shared by all our games\r\n[VENDEL GAMES - Web Browser]\r\nPath=C:\\VENDEL\r\n"
              "\r\n[" +
                  std::string(kGameSection) + "]\r\nScore 1=300\r\nPlayer 1=Ann\r\n\r\n");
}

// The limit counts characters, not bytes. A cut never splits a multi-byte sequence, and a leading
// blank counts as one character, so " " plus 130 n gives " " plus 126 n, 127 in all.
TEST_F(SettingsFile, ValuesAreCutTo127Characters) {
    // A two-byte piece: 200 copies, 400 bytes, are cut to 127 characters, that is 254 bytes.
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
    DiskIni store(root_.string());
    // Every case writes the same key, so each one replaces the value left by the previous case.
    for (const Case& c : cases) {
        store.WriteIni(kIniFile, kGameSection, "Player 1", c.value);
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), c.expected) << c.what;
    }
}

// Each CR and each LF in a value turns into a blank, so "\r\n" becomes two blanks. The text that
// looks like a header and keys stays inside the one Player 1 value.
TEST_F(SettingsFile, ValueWithLineBreakCannotCreateAKey) {
    DiskIni store(root_.string());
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
    // 1 << 20 is 1048576 bytes of 'L', used both as a line and as a value.
    const std::string longLine(1 << 20, 'L');
    // The foreign bytes must survive a write unchanged as a prefix; appended is all a write adds.
    // It shows the line end chosen: CRLF after a byte-order-marked CRLF file, "\n" otherwise. With
    // no final line end, a "\n" first closes the last line. A 1 MB value reads as 127 characters,
    // and "[T" without ']' still opens section T.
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
    // Each case gets a freshly written file and a new store, so no earlier case's write carries
    // over.
    for (const Case& c : cases) {
        WriteFileBytes(IniPath(), c.foreign);
        DiskIni store(root_.string());
        EXPECT_EQ(store.ReadIni(kIniFile, c.section, c.key), c.expected) << c.what;
        store.WriteIni(kIniFile, kGameSection, "Sound On", "False");
        // None of the files has the game's section, so the write appends a new section at the end
        // and leaves every earlier byte in place.
        EXPECT_EQ(ReadFileBytes(IniPath()), c.foreign + c.appended) << c.what;
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "False") << c.what;
        // The foreign key still reads the same after the rewrite.
        EXPECT_EQ(store.ReadIni(kIniFile, c.section, c.key), c.expected) << c.what;
    }
}

// Blanks around '=' are trimmed, and one pair of surrounding quotes is taken off. The blank inside
// the quotes stays.
TEST_F(SettingsFile, QuotedValuesOfOtherProgramsAreUnquoted) {
    WriteFileBytes(IniPath(), "[VENDEL GAMES - Web Browser]\nPath = \"C:\\Program Files\\VG \"\n");
    DiskIni store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, kWebSection, "Path"), "C:\\Program Files\\VG ");
}

// Five replacements in a row must each carry the existing 0640 mode to the new file and leave no
// temporary file behind. The last value written, "4", is the one read back.
TEST_F(SettingsFile, AtomicWriteLeavesNoTempFileAndKeepsMode) {
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(IniPath().c_str(), 0640), 0);
    DiskIni store(root_.string());
    for (int i = 0; i < 5; ++i) {
        store.WriteIni(kIniFile, kGameSection, "Level 01", std::to_string(i));
    }
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
    EXPECT_EQ(ModeOf(IniPath()), 0640u);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "4");
}

// The folder is writable, so a replacement could be renamed into place. The file's own 0444 mode
// is what keeps it unchanged, mode included, while reading goes on working.
TEST_F(SettingsFile, ReadOnlyFileIsLeftAsItIs) {
    const std::string before = "[T]\nk=v\n";
    WriteFileBytes(IniPath(), before);
    ASSERT_EQ(chmod(IniPath().c_str(), 0444), 0);
    DiskIni store(root_.string());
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
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Player 1", std::string(8192, 'n'));
    // The limit and the signal action are restored before the checks, so a failing expectation
    // does not leave later tests under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(ReadFileBytes(IniPath()), old);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), "");
}

// Storing a value the file already holds leaves its bytes as they were, and no temporary file
// stays behind.
TEST_F(SettingsFile, UnchangedValueStillReadsBack) {
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    const std::string before = ReadFileBytes(IniPath());
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    EXPECT_EQ(ReadFileBytes(IniPath()), before);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

// The relative link target is resolved from the link's own folder. A write replaces the target's
// content and keeps the link as a link. Nothing but real.ini is left in the target's folder, so no
// temporary file remains there.
TEST_F(SettingsFile, SymlinkedFileIsReplacedBehindTheLink) {
    const fs::path realFolder = root_ / "synced";
    fs::create_directory(realFolder);
    const fs::path configFolder = root_ / "config";
    fs::create_directory(configFolder);
    WriteFileBytes(realFolder / "real.ini", "[T]\nk=v\n");
    fs::create_symlink("../synced/real.ini", configFolder / kIniFile);

    DiskIni store(configFolder.string());
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    EXPECT_TRUE(fs::is_symlink(configFolder / kIniFile));
    EXPECT_EQ(ReadFileBytes(realFolder / "real.ini"),
              "[T]\nk=v\n[" + std::string(kGameSection) + "]\nSound On=True\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "True");
    EXPECT_EQ(FolderEntries(realFolder), std::vector<std::string>{"real.ini"});
}

// A link whose target does not exist yet is kept, and the target is created under the name the
// link points to.
TEST_F(SettingsFile, DanglingSymlinkCreatesItsTarget) {
    fs::create_symlink("made.ini", IniPath());
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "3");
    EXPECT_TRUE(fs::is_symlink(IniPath()));
    EXPECT_EQ(ReadFileBytes(root_ / "made.ini"),
              "[" + std::string(kGameSection) + "]\nStart Level=3\n");
}

// With the folder at 0500 no new file can be made there. The write has no effect and reports
// nothing, and the existing key still reads.
TEST_F(SettingsFile, UnwritableFolderIsSilent) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(root_.c_str(), 0500), 0);
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "");
    EXPECT_EQ(store.ReadIni(kIniFile, "T", "k"), "v");
    chmod(root_.c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(IniPath()), "[T]\nk=v\n");
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

// A write-only file reads as empty. A write must not replace it with a file built from that empty
// text, which would lose k=v.
TEST_F(SettingsFile, UnreadableFileIsNotOverwritten) {
    if (RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    WriteFileBytes(IniPath(), "[T]\nk=v\n");
    ASSERT_EQ(chmod(IniPath().c_str(), 0200), 0);
    DiskIni store(root_.string());
    EXPECT_EQ(store.ReadIni(kIniFile, "T", "k"), "");
    store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
    // Read permission is given back only so the test can compare the bytes.
    chmod(IniPath().c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(IniPath()), "[T]\nk=v\n");
}

// Three cases: the folder path is a regular file, a path below a regular file, and a folder
// standing where the settings file should be. Each write does nothing, each read is empty, and the
// objects in the way are left unchanged.
TEST_F(SettingsFile, UnusableLocationsAreSilent) {
    // Each location is a folder path that cannot hold the file.
    const fs::path plainFile = root_ / "plain";
    WriteFileBytes(plainFile, "not a folder\n");
    const fs::path iniIsFolder = root_ / "iniIsFolder";
    fs::create_directories(iniIsFolder / kIniFile);
    const std::vector<fs::path> folders = {plainFile, plainFile / "below", iniIsFolder};
    for (const fs::path& folder : folders) {
        DiskIni store(folder.string());
        store.WriteIni(kIniFile, kGameSection, "Sound On", "True");
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), "") << folder;
    }
    EXPECT_EQ(ReadFileBytes(plainFile), "not a folder\n");
    EXPECT_TRUE(fs::is_directory(iniIsFolder / kIniFile));
    EXPECT_TRUE(fs::is_empty(iniIsFolder / kIniFile));
}

// Names with a separator, empty names, "." and ".." are refused, for reading and for writing. So
// is a name with an embedded NUL, which a C path would cut to "a". The outside file keeps its
// bytes, and the config folder stays empty.
TEST_F(SettingsFile, FileNamesCannotLeaveTheFolder) {
    const fs::path folder = root_ / "config";
    fs::create_directory(folder);
    WriteFileBytes(root_ / "outside.ini", "[S]\nk=v\n");
    DiskIni store(folder.string());
    // std::string("a\0b", 3) keeps the NUL. A plain literal would stop at it and give "a".
    const std::vector<std::string> names = {"../outside.ini",      "sub/x.ini", "", ".", "..",
                                            std::string("a\0b", 3)};
    for (const std::string& name : names) {
        EXPECT_EQ(store.ReadIni(name, "S", "k"), "") << name;
        store.WriteIni(name, "S", "k", "changed");
    }
    EXPECT_EQ(ReadFileBytes(root_ / "outside.ini"), "[S]\nk=v\n");
    EXPECT_TRUE(fs::is_empty(folder));
}

// Nothing is cached between calls. Each ReadIni reads the file again, so an outside overwrite and
// a removal both show at once.
TEST_F(SettingsFile, EveryReadSeesChangesByOtherPrograms) {
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Level 01", "000120");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "000120");
    WriteFileBytes(IniPath(), "[" + std::string(kGameSection) + "]\nLevel 01=000990\n");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "000990");
    std::error_code ignored;
    fs::remove(IniPath(), ignored);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Level 01"), "");
}

// An empty folder string resolves against the working directory. The test switches to root_ and
// switches back before its checks, so a failing check leaves the directory as it was.
TEST_F(SettingsFile, EmptyFolderMeansTheCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    DiskIni store("");
    store.WriteIni(kIniFile, kGameSection, "Music On", "False");
    const std::string read = store.ReadIni(kIniFile, kGameSection, "Music On");
    fs::current_path(before);
    EXPECT_EQ(read, "False");
    EXPECT_TRUE(fs::exists(IniPath()));
}

// UTF-16 text with its byte-order mark, from ASCII and \u escapes written as UTF-8 here.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // The byte-order mark is written in the same byte order as the text that follows it.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // Each 16-bit unit is split into a high and a low byte. Surrogate pairs and lone
        // surrogates pass through unit by unit, so the file can hold either.
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// A UTF-16 file is read in both byte orders, even with one stray byte at the end, and values come
// out as UTF-8. Writes to such a file are refused altogether: neither replacing a key nor adding
// one changes a byte or leaves a temporary file.
TEST_F(SettingsFile, Utf16FileIsReadButNeverWritten) {
    // "Player 1" holds a-umlaut and a seedling (a surrogate pair); one key has a lone surrogate.
    const std::u16string text =
        u"[VENDEL GAMES - Rillowen]\r\nPlayer 1=K\u00e4the \U0001F331\r\n"
        u"Score 1=120\r\nPlayer 2=x\xD800y\r\n";
    // All four combinations of byte order and a cut-off last byte are tried.
    for (const bool bigEndian : {false, true}) {
        for (const bool oddByte : {false, true}) {
            std::string bytes = Utf16(text, bigEndian);
            if (oddByte) bytes += 'Z';  // a cut-off file: the last byte is dropped on reading
            WriteFileBytes(IniPath(), bytes);
            DiskIni store(root_.string());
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

// Only a regular, unlocked file named "." plus the settings file's name, the program's own mark
// and exactly six letters or digits is removed on the next write. Each kept name breaks one of
// these conditions.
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
            // The link points at a leftover that this write removes. The link itself still stays,
            // which shows that links are never removed as leftovers.
            fs::create_symlink(ours[0], root_ / name);
        } else if (name.ends_with("Folder")) {
            fs::create_directory(root_ / name);
        } else {
            WriteFileBytes(root_ / name, "partial");
        }
    }
    // flock needs only an open descriptor, so read-only is enough. The test holds the exclusive
    // lock through the whole write, as a running copy of the program would.
    const int lockFd = open((root_ / kept[5]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);

    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Path", "/opt/rillowen");
    // The lock is released only after WriteIni has returned, so the store saw the file locked for
    // the whole write.
    close(lockFd);

    std::vector<std::string> expected = kept;
    expected.push_back(kIniFile);
    std::vector<std::string> entries = FolderEntries(root_);
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
    // The other program's file keeps its content, not just its name.
    EXPECT_EQ(ReadFileBytes(root_ / kept[0]), "partial");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Path"), "/opt/rillowen");
}

TEST_F(SettingsFile, LeftoversAreClearedEvenWhenNothingChanges) {
    // A run whose start-up write stores the value the file already has still clears them.
    WriteFileBytes(IniPath(), "[VENDEL GAMES - Rillowen]\nPath=/opt/rillowen\n");
    // Six letters or digits after the mark make this a leftover the store may remove.
    const std::string leftover = "." + std::string(kIniFile) + ".rillowen-q1W2e3";
    WriteFileBytes(root_ / leftover, "[VENDEL GAMES - Rillowen]\nPa");
    DiskIni store(root_.string());
    // The value equals the one in the file, so the file itself stays unchanged, yet the leftover
    // is still removed.
    store.WriteIni(kIniFile, kGameSection, "Path", "/opt/rillowen");
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

TEST_F(SettingsFile, LargeFileIsRewrittenWhole) {
    // Several megabytes of another program's keys around the game's section.
    std::string other = "[Big Other]\r\n";
    // 200000 lines of 23 to 28 bytes come to several megabytes, and the block appears twice in the
    // file.
    for (int i = 0; i < 200000; ++i) other += "Key" + std::to_string(i) + "=value of another\r\n";
    const std::string before = other + "[VENDEL GAMES - Rillowen]\r\nStart Level=1\r\n" + other;
    WriteFileBytes(IniPath(), before);
    DiskIni store(root_.string());
    store.WriteIni(kIniFile, kGameSection, "Start Level", "3");
    store.WriteIni(kIniFile, kGameSection, "Level 07", "004200");
    // Both large blocks come back byte for byte around the edited section, and the new key follows
    // the existing one with CRLF.
    EXPECT_EQ(ReadFileBytes(IniPath()), other +
                                            "[VENDEL GAMES - Rillowen]\r\nStart Level=3\r\n"
                                            "Level 07=004200\r\n" +
                                            other);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{kIniFile});
}

// What the folder's files say of themselves, before any INI rule: only a missing file may be
// created afresh, and only a regular file is read.
TEST_F(SettingsFile, FilesReadAsMissingUnreadableOrPresent) {
    using State = SettingsText::State;
    // The s suffix keeps the NUL, so Present text must match byte for byte.
    WriteFileBytes(root_ / "plain.ini", "[T]\r\nk=\0v\n"s);
    fs::create_directory(root_ / "folder.ini");
    // The FIFO has no writer. The test can only finish if the FIFO is reported Unreadable without
    // being waited on.
    ASSERT_EQ(mkfifo((root_ / "fifo.ini").c_str(), 0600), 0);
    WriteFileBytes(root_ / "notafolder", "x");
    struct Case {
        const char* what;
        std::string folder;
        std::string name;
        State state;
        std::string text;
    };
    // Only Missing covers a missing file or a missing folder. A folder, a FIFO, a regular file
    // standing as the folder, and a name with a path are all Unreadable, with empty text. Only
    // Present carries text.
    const std::vector<Case> cases = {
        {"no such file", root_.string(), "none.ini", State::Missing, ""},
        {"no such folder", (root_ / "none").string(), "x.ini", State::Missing, ""},
        {"a regular file, byte for byte", root_.string(), "plain.ini", State::Present,
         "[T]\r\nk=\0v\n"s},
        {"a folder in its place", root_.string(), "folder.ini", State::Unreadable, ""},
        {"a FIFO in its place", root_.string(), "fifo.ini", State::Unreadable, ""},
        {"a file where the folder should be", (root_ / "notafolder").string(), "x.ini",
         State::Unreadable, ""},
        {"a name with a path", root_.string(), "../plain.ini", State::Unreadable, ""},
    };
    for (const Case& c : cases) {
        FolderFiles files(c.folder);
        // read and readForChange must agree on state and text in every case.
        for (const SettingsText& got : {files.read(c.name), files.readForChange(c.name)}) {
            EXPECT_EQ(got.state, c.state) << c.what;
            EXPECT_EQ(got.text, c.text) << c.what;
        }
    }
}

// replace returns true only when the text was stored. It returns false for a read-only file, for a
// folder in the file's place, which stays empty, and for a name with a path, which creates nothing
// above root_. Missing folders are created first.
TEST_F(SettingsFile, ReplaceSaysWhetherTheTextWasStored) {
    WriteFileBytes(IniPath(), "old\n");
    FolderFiles files(root_.string());
    EXPECT_TRUE(files.replace(kIniFile, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(IniPath()), "new\r\n");

    ASSERT_EQ(chmod(IniPath().c_str(), 0400), 0);
    EXPECT_FALSE(files.replace(kIniFile, "refused\n")) << "read-only";
    EXPECT_EQ(ReadFileBytes(IniPath()), "new\r\n");

    fs::create_directory(root_ / "folder.ini");
    EXPECT_FALSE(files.replace("folder.ini", "x")) << "a folder in its place";
    EXPECT_TRUE(fs::is_empty(root_ / "folder.ini"));
    EXPECT_FALSE(files.replace("../escape.ini", "x")) << "a name with a path";
    EXPECT_FALSE(fs::exists(root_.parent_path() / "escape.ini"));

    FolderFiles deeper((root_ / "made" / "here").string());
    EXPECT_TRUE(deeper.replace(kIniFile, "text"));
    EXPECT_EQ(ReadFileBytes(root_ / "made" / "here" / kIniFile), "text");
}

// XDG_CONFIG_HOME is used only when it is set and absolute, even without HOME. Otherwise HOME plus
// "/.config" is used, and "." when HOME is unset or empty. For example, "relative/conf" with
// HOME=/home/ann gives "/home/ann/.config".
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
        // A nullptr in a case stands for an unset variable, as the failure message prints it.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder(), c.expected)
            << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace rw

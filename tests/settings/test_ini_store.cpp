// Tests of the INI rules over settings files kept in memory: what a missing, an unreadable and
// a present file give, and what happens when the storage refuses a write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_files.h"

namespace rw {
namespace {

using State = SettingsText::State;

// The section header line built from kGameSection, so the expected texts below follow whatever
// that constant holds.
const std::string kGameLine = std::string("[") + kGameSection + "]\n";
const std::string kUtf16("\xFF\xFE[\0", 4);

TEST(IniStoreFiles, MissingUnreadableAndPresentFilesAreKeptApart) {
    struct Case {
        const char* what;
        SettingsText before;
        std::string read;  // what ReadIni gives of "Sound On" first
        bool rewritten;    // whether WriteIni replaces the text
        SettingsText after;
    };
    // Each case gives the file as stored before, the value the first read must give, whether the
    // write must replace the text, and the file as stored after. For the unreadable case the test
    // expects files.read to give no text, even though text was put there.
    const std::vector<Case> cases = {
        {"missing: created afresh",
         {State::Missing, {}},
         "",
         true,
         {State::Present, kGameLine + "Sound On=False\n"}},
        {"unreadable: never overwritten",
         {State::Unreadable, kGameLine + "Sound On=True\n"},
         "",
         false,
         {State::Unreadable, {}}},
        {"present: its line changed",
         {State::Present, "[T]\r\nk=v\r\n" + kGameLine + "Sound On=True\n"},
         "True",
         true,
         {State::Present, "[T]\r\nk=v\r\n" + kGameLine + "Sound On=False\n"}},
        {"present and empty: the section added",
         {State::Present, ""},
         "",
         true,
         {State::Present, kGameLine + "Sound On=False\n"}},
        {"present in UTF-16: never written",
         {State::Present, kUtf16},
         "",
         false,
         {State::Present, kUtf16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh MemoryFiles for each case, so replaced() counts only this case's write and must
        // be exactly 0 or 1.
        MemoryFiles files;
        files.put(kIniFile, c.before);
        IniStore store(files);
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"), c.read);
        store.WriteIni(kIniFile, kGameSection, "Sound On", "False");
        EXPECT_EQ(files.replaced(), c.rewritten ? 1 : 0);
        const SettingsText after = files.read(kIniFile);
        EXPECT_EQ(after.state, c.after.state);
        EXPECT_EQ(after.text, c.after.text);
        // A second read must give the new value only when the text was replaced; otherwise it must
        // still match the first read.
        EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Sound On"),
                  c.rewritten ? "False" : c.read);
    }
}

TEST(IniStoreFiles, RefusedReplaceKeepsTheOldTextAndTheNextWriteWorks) {
    MemoryFiles files;
    const std::string old = "; another program's\n" + kGameLine + "Score 1=120\n";
    files.put(kIniFile, {State::Present, old});
    IniStore store(files);
    // From here on the storage refuses every replace. One write changes an existing key and one
    // adds a new key, and neither may reach the stored text or later reads.
    files.failWrites(true);
    store.WriteIni(kIniFile, kGameSection, "Score 1", "999");
    store.WriteIni(kIniFile, kGameSection, "Player 1", "Ann");
    EXPECT_EQ(files.read(kIniFile).text, old);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Score 1"), "120");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Player 1"), "");
    EXPECT_EQ(files.replaced(), 0);

    // Once writes are allowed again, the next write must apply only its own change to the old
    // text. The refused Player 1 line is not carried along, and the other program's comment line
    // stays.
    files.failWrites(false);
    store.WriteIni(kIniFile, kGameSection, "Score 1", "999");
    EXPECT_EQ(files.read(kIniFile).text, "; another program's\n" + kGameLine + "Score 1=999\n");
}

TEST(IniStoreFiles, RefusedFirstWriteLeavesTheFileMissing) {
    MemoryFiles files;
    files.failWrites(true);
    IniStore store(files);
    store.WriteIni(kIniFile, kGameSection, "Start Level", "2");
    // A refused write to a file that does not exist must not create it.
    EXPECT_EQ(files.read(kIniFile).state, State::Missing);
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Start Level"), "");
}

TEST(IniStoreFiles, OnlyAChangeIsWritten) {
    MemoryFiles files;
    IniStore store(files);
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    // The same value written again must not replace the text, so the count stays at 1.
    store.WriteIni(kIniFile, kGameSection, "Music On", "True");
    EXPECT_EQ(files.replaced(), 1);
    store.WriteIni(kIniFile, kGameSection, "Music On", "False");
    EXPECT_EQ(files.replaced(), 2);
    // A name no line could hold changes nothing.
    store.WriteIni(kIniFile, kGameSection, "Bad=Key", "x");
    EXPECT_EQ(files.replaced(), 2);
}

TEST(IniStoreFiles, EachFileIsKeptOnItsOwn) {
    MemoryFiles files;
    IniStore store(files);
    store.WriteIni(kIniFile, kGameSection, "Path", "/opt/rillowen");
    store.WriteIni("other.ini", kGameSection, "Path", "/elsewhere");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Path"), "/opt/rillowen");
    EXPECT_EQ(store.ReadIni("other.ini", kGameSection, "Path"), "/elsewhere");
    // The file is made missing behind the store's back. The store must then read it as empty,
    // while the other file keeps its value.
    files.put("other.ini", {State::Missing, {}});
    EXPECT_EQ(store.ReadIni("other.ini", kGameSection, "Path"), "");
    EXPECT_EQ(store.ReadIni(kIniFile, kGameSection, "Path"), "/opt/rillowen");
}

}  // namespace
}  // namespace rw

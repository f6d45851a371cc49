// Fuzz target for the settings file: any bytes as the file, then a series of writes and reads
// drawn from the input. Checks that nothing crashes, that every line outside the game's section
// survives byte for byte, and that every value written reads back, both in memory and through
// the file on disk.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/folder_files.h"
#include "settings/ini.h"
#include "settings/settings.h"

namespace {

using rw::IniDocument;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what.c_str());
    std::abort();
}

// ---- An independent reading of the text, kept simple on purpose ---------------------------

struct Line {
    std::string body;
    std::string end;
    bool operator==(const Line&) const = default;
};

std::vector<Line> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.body = text;
            text = {};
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
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The section a header line opens, or nothing for any other line.
std::optional<std::string> HeaderName(std::string_view body) {
    body = TrimBlanks(body);
    if (body.empty() || body.front() != '[') return std::nullopt;
    std::string_view name = body.substr(1);
    const std::size_t close = name.rfind(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    return std::string(TrimBlanks(name));
}

// The lines outside every section of the game's name, each with its line end.
std::vector<Line> ForeignLines(std::string_view text) {
    std::vector<Line> out;
    bool inGame = false;
    for (Line& line : SplitLines(text)) {
        if (const std::optional<std::string> name = HeaderName(line.body)) {
            inGame = *name == rw::kGameSection;
            if (inGame) continue;
        }
        if (!inGame) out.push_back(std::move(line));
    }
    return out;
}

// The foreign lines after a rewrite must be those before, byte for byte; only the text's last
// line may have been given an end (or its lone CR an LF) so that a new line could follow it.
void ExpectForeignKept(const std::string& before, const std::string& after, const char* where) {
    std::vector<Line> was = ForeignLines(before);
    const std::vector<Line> now = ForeignLines(after);
    const std::vector<Line> all = SplitLines(before);
    if (!all.empty() && !was.empty() && was.back() == all.back() && was.size() == now.size() &&
        was.back().body == now.back().body) {
        const std::string& end = was.back().end;
        const std::string& newEnd = now.back().end;
        const bool ended = (end.empty() && (newEnd == "\n" || newEnd == "\r\n")) ||
                           (end == "\r" && newEnd == "\r\n");
        if (ended) was.back().end = newEnd;
    }
    if (was != now) Fail(std::string("a line outside the game's section changed (") + where + ")");
    const bool hadBom = before.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (hadBom != (after.compare(0, 3, "\xEF\xBB\xBF") == 0))
        Fail(std::string("the byte-order mark changed (") + where + ")");
}

std::string AsStored(std::string value) {
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

// ---- What the input asks for --------------------------------------------------------------

const char* const kGameKeys[] = {"Sound On", "Music On",   "Start Level", "Path",      "Level 00",
                                 "Level 01", "Level 013",  "Player 1",    "Player 10", "Score 1",
                                 "Score 10", " Player 2 ", "Level 07"};
const char* const kValues[] = {
    "",    "True",     "False",  "1",    "3",    "000450", "  pad ",       "\"q\"",        "\"",
    "a=b", "[T]\nk=v", "x\r\ny", "; no", "# no", "\t",     "\xC3\xA4\xFF", "/opt/rillowen"};
const char* const kOtherSections[] = {rw::kWebSection, "", "Other", " spaced ", "a]b", "[x"};

std::string DrawText(FuzzedDataProvider& in, const char* const* table, std::size_t count) {
    const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < 200) return table[pick % count];
    // Some bytes of their own, drawn from the end of the input like every choice.
    std::string text;
    const std::size_t size = in.ConsumeIntegralInRange<std::size_t>(0, 140);
    for (std::size_t i = 0; i < size && in.remaining_bytes() > 0; ++i)
        text += static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    return text;
}

template <std::size_t N>
std::string Draw(FuzzedDataProvider& in, const char* const (&table)[N]) {
    return DrawText(in, table, N);
}

struct Write {
    std::string section;
    std::string key;
    std::string value;
};

// ---- The settings file in memory ----------------------------------------------------------

void CheckInMemory(const std::string& text, const std::vector<Write>& writes) {
    IniDocument document{std::string(text)};
    std::map<std::pair<std::string, std::string>, std::string> written;
    bool onlyGame = true;
    for (const Write& w : writes) {
        const std::string before = document.Text();
        if (!document.Set(w.section, w.key, w.value)) {
            if (document.Text() != before) Fail("a refused write changed the text");
            continue;
        }
        const std::string section(TrimBlanks(w.section)), key(TrimBlanks(w.key));
        written[{section, key}] = AsStored(w.value);
        if (!document.Modified() && document.Text() != text)
            Fail("the text changed, yet the document says it is unmodified");
        if (document.Get(section, key) != AsStored(w.value))
            Fail("a written value reads back wrong");
        if (section != rw::kGameSection) onlyGame = false;
    }
    // Another reader of the written text sees every value as last written.
    const IniDocument reread{std::string(document.Text())};
    for (const auto& [name, value] : written) {
        if (document.Get(name.first, name.second) != value) Fail("an earlier write was lost");
        if (reread.Get(name.first, name.second) != value) Fail("a value reads back wrong afresh");
    }
    if (onlyGame) ExpectForeignKept(text, document.Text(), "in memory");
    // The UTF-16 reading never fails and gives UTF-8 whole characters.
    if (rw::StartsWithUtf16Mark(text)) {
        const std::string utf8 = rw::Utf16ToUtf8(text);
        if (rw::FirstCharacters(utf8, utf8.size()) != utf8) Fail("UTF-16 reading cut a character");
    }
}

// ---- The settings file on disk ------------------------------------------------------------

// One scratch folder for the whole run, on a memory file system when there is one, so that
// the writes' syncs cost nothing.
const std::string& ScratchFolder() {
    // Never destroyed, so that the clean-up at exit still finds the name.
    static const std::string* const folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* made = new std::string(std::string(base) + "/rillowen-fuzz-XXXXXX");
        if (mkdtemp(made->data()) == nullptr) Fail("cannot make a scratch folder");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckOnDisk(const std::string& text, const std::vector<Write>& writes) {
    const std::string& folder = ScratchFolder();
    const std::string path = folder + "/" + rw::kIniFile;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    rw::FolderFiles files(folder);
    rw::IniStore store(files);
    std::map<std::string, std::string> written;
    for (const Write& w : writes) {
        store.WriteIni(rw::kIniFile, rw::kGameSection, w.key, w.value);
        const std::string key(TrimBlanks(w.key));
        if (IniDocument().Set(rw::kGameSection, key, "")) written[key] = AsStored(w.value);
    }
    const std::string after = ReadBytes(path);
    if (rw::StartsWithUtf16Mark(text)) {
        if (after != text) Fail("a UTF-16 file was written to");
    } else {
        ExpectForeignKept(text, after, "on disk");
        for (const auto& [key, value] : written)
            if (store.ReadIni(rw::kIniFile, rw::kGameSection, key) !=
                rw::FirstCharacters(value, 127))
                Fail("a value written to the file reads back wrong");
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != rw::kIniFile) Fail("a temporary file was left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Choices come from the end of the input; the bytes left at its front are the file, so a
    // real settings file in the corpus stays readable as one.
    const bool onDisk = in.ConsumeIntegralInRange<std::uint8_t>(0, 15) == 0;
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    std::vector<Write> game, mixed;
    for (std::size_t i = 0; i < count; ++i) {
        Write w;
        const bool gameSection = in.ConsumeIntegralInRange<std::uint8_t>(0, 3) != 0;
        w.section = gameSection ? rw::kGameSection : Draw(in, kOtherSections);
        w.key = Draw(in, kGameKeys);
        w.value = Draw(in, kValues);
        if (gameSection) game.push_back(w);
        mixed.push_back(std::move(w));
    }
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckInMemory(text, game);
    CheckInMemory(text, mixed);
    if (onDisk) CheckOnDisk(text, game);
    return 0;
}

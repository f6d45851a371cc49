// The settings file's INI rules over whatever keeps its text: read afresh for every value,
// replaced whole on every write.
#include "settings/settings.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "settings/ini.h"

namespace rw {

namespace {

// The caller's buffer of the classic routine held 128 characters, the last one the terminator.
constexpr std::size_t kMaxValueChars = 127;

}  // namespace

IniStore::IniStore(SettingsFiles& files) : files_(files) {}

std::string IniStore::ReadIni(const std::string& fileName, const std::string& section,
                              const std::string& key) const {
    try {
        SettingsText content = files_.read(fileName);
        if (content.state != SettingsText::State::Present) return {};
        if (StartsWithUtf16Mark(content.text)) content.text = Utf16ToUtf8(content.text);
        const std::optional<std::string> value =
            IniDocument(std::move(content.text)).Get(section, key);
        return value ? FirstCharacters(*value, kMaxValueChars) : std::string();
    } catch (...) {
        // Settings failures are silent: a value that cannot be read is a missing value.
        return {};
    }
}

void IniStore::WriteIni(const std::string& fileName, const std::string& section,
                        const std::string& key, const std::string& value) {
    try {
        SettingsText old = files_.readForChange(fileName);
        if (old.state == SettingsText::State::Unreadable) return;
        const bool present = old.state == SettingsText::State::Present;
        // Lines of another encoding could not be added to a UTF-16 file without damaging it.
        if (present && StartsWithUtf16Mark(old.text)) return;
        IniDocument document(std::move(old.text));
        if (!document.Set(section, key, value)) return;
        if (present && !document.Modified()) return;
        files_.replace(fileName, document.Text());
    } catch (...) {
        // A failed write is silent and leaves the old file.
    }
}

}  // namespace rw

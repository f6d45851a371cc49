// Settings files held in memory.
#include "settings/settings_files.h"

#include <utility>

namespace rw {

// A name never put or replaced gives the default SettingsText, which is Missing with empty text;
// an Unreadable entry comes back with empty text, whatever text put stored with it.
SettingsText MemoryFiles::read(const std::string& fileName) const {
    const auto found = files_.find(fileName);
    if (found == files_.end()) return {};
    if (found->second.state == SettingsText::State::Unreadable) {
        return {SettingsText::State::Unreadable, {}};
    }
    return found->second;
}

// While failWrites_ is on, this returns before touching the map or the count, so the old text
// stays as it was.
bool MemoryFiles::replace(const std::string& fileName, const std::string& text) {
    if (failWrites_) return false;
    files_[fileName] = {SettingsText::State::Present, text};
    ++replaced_;
    return true;
}

// Missing is never stored: it erases the entry, so read then falls back to the default.
void MemoryFiles::put(const std::string& fileName, SettingsText content) {
    if (content.state == SettingsText::State::Missing) {
        files_.erase(fileName);
    } else {
        files_[fileName] = std::move(content);
    }
}

}  // namespace rw

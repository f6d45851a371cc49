// BrowserFiles: settings files kept in the page's local storage.
#include "web/browser_files.h"

#include "web/page.h"

namespace rw::web {

SettingsText BrowserFiles::read(const std::string& fileName) const {
    SettingsText result;
    // ReadStoredFile fills result.text and reports the entry's state, which is translated case by
    // case: a refused read becomes Unreadable, not Missing, so it is kept apart from an absent
    // entry.
    switch (page::ReadStoredFile(fileName, result.text)) {
        case page::Stored::Present:
            result.state = SettingsText::State::Present;
            break;
        case page::Stored::Missing:
            result.state = SettingsText::State::Missing;
            break;
        case page::Stored::Refused:
            result.state = SettingsText::State::Unreadable;
            break;
    }
    return result;
}

// The result is exactly what page::StoreFile reports, with no retry or fallback here.
bool BrowserFiles::replace(const std::string& fileName, const std::string& text) {
    return page::StoreFile(fileName, text);
}

}  // namespace rw::web

// The settings files in the browser's storage: one entry of the page's local storage holds the
// whole text of one file.
#pragma once

#include "settings/settings_files.h"

namespace rw::web {

class BrowserFiles : public SettingsFiles {
  public:
    // Storage that refuses to be read (blocked, a private window) reads as a file that cannot
    // be read, which is never overwritten: the game plays on with its defaults.
    SettingsText read(const std::string& fileName) const override;
    // Storage that refuses a write (full, blocked) keeps the old text: the write fails quietly
    // as on a read-only settings file.
    bool replace(const std::string& fileName, const std::string& text) override;
};

}  // namespace rw::web

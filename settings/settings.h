// ReadIni and WriteIni: the only access to the settings file the game shares with the maker's
// other programs.
#pragma once

#include <string>

#include "settings/settings_files.h"

namespace rw {

constexpr const char* kIniFile = "vendelgames.ini";
constexpr const char* kGameSection = "VENDEL GAMES - Rillowen";
constexpr const char* kWebSection = "VENDEL GAMES - Web Browser";

// The INI text rules over settings files kept by the front end. Each call reads or rewrites
// the file afresh: other programs may change it between two calls, and nothing is cached.
class IniStore {
  public:
    explicit IniStore(SettingsFiles& files);

    // The value of `key` in `section`, cut to its first 127 characters; the empty text when
    // the file, the section or the key is missing or the file cannot be read.
    std::string ReadIni(const std::string& fileName, const std::string& section,
                        const std::string& key) const;
    // Stores `value` under `key`, creating the file, section and key as needed. Every other
    // line of the file is kept as it was. The file is replaced whole; a failure is silent and
    // leaves the old file.
    void WriteIni(const std::string& fileName, const std::string& section, const std::string& key,
                  const std::string& value);

  private:
    SettingsFiles& files_;
};

}  // namespace rw

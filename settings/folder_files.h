// The desktop's settings files: plain files in one folder on disk.
#pragma once

#include <set>
#include <string>

#include "settings/settings_files.h"

namespace rw {

// Settings files in one folder (the user's configuration folder in the program; a scratch
// folder in tests). Only plain names in that folder are used; a file that is a symbolic link
// is replaced behind the link. A rewrite goes through a temporary file renamed over the old
// one, keeping its mode, so no reader ever sees half a file; the first rewrite of a run clears
// the temporary files a killed run left.
class FolderFiles : public SettingsFiles {
  public:
    // An empty folder name means the current folder.
    explicit FolderFiles(std::string folder);

    SettingsText read(const std::string& fileName) const override;
    SettingsText readForChange(const std::string& fileName) override;
    bool replace(const std::string& fileName, const std::string& text) override;

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::set<std::string> swept_;  // settings files whose folder was cleared of leftovers
};

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config, else the current folder.
std::string UserConfigFolder();

}  // namespace rw

// Where the settings files' text is kept: a folder on the desktop, memory in tests, the page's
// storage in the browser. The INI rules never see which.
#pragma once

#include <map>
#include <string>

namespace rw {

// The whole text of one settings file, or why there is none.
struct SettingsText {
    enum class State {
        Missing,     // no such file: it may be created afresh
        Unreadable,  // it is there but cannot be read: it is never overwritten
        Present,     // `text` holds it
    };
    State state = State::Missing;
    std::string text;
};

class SettingsFiles {
  public:
    virtual ~SettingsFiles() = default;
    // The whole text of a file; Missing and Unreadable kept apart (only a missing file may be
    // created afresh; one that cannot be read is never overwritten).
    virtual SettingsText read(const std::string& fileName) const = 0;
    // The text of a file about to be changed, read as read() does, once the storage has done
    // what it needs before a change (a folder clears what a killed write left there).
    virtual SettingsText readForChange(const std::string& fileName) { return read(fileName); }
    // Replaces the whole text at once; false (and the old text kept) when it cannot.
    virtual bool replace(const std::string& fileName, const std::string& text) = 0;
};

// Settings files held in memory: for tests, and the place a front end without a folder keeps
// its text between loading and saving it.
class MemoryFiles : public SettingsFiles {
  public:
    SettingsText read(const std::string& fileName) const override;
    // Fails, keeping the old text, while writes are switched off.
    bool replace(const std::string& fileName, const std::string& text) override;

    // Sets what a read of `fileName` gives, whatever its state (Missing removes the file).
    void put(const std::string& fileName, SettingsText content);
    // While on, every replace fails as on a full disk or a refused write.
    void failWrites(bool on) { failWrites_ = on; }
    // How many replaces have succeeded, so a test can tell an unchanged file from a rewrite.
    int replaced() const { return replaced_; }

  private:
    std::map<std::string, SettingsText> files_;
    bool failWrites_ = false;
    int replaced_ = 0;
};

}  // namespace rw

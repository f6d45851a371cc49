// A whole game on the virtual clock and the scripted fake services, its settings in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/module1.h"
#include "support/fake_services.h"

namespace rw::test {

// The program's windows, built but not started: call start() to run Sub Main and leave the
// splash, or drive the windows directly.
class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(std::uint32_t seed = 12345) : services(&clock, seed) {}

    Module1& program() {
        if (!program_) program_ = std::make_unique<Module1>(services, clock, files);
        return *program_;
    }
    frmMain& main() { return program().main; }

    // Sub Main, then a click on the splash: the main window shows, idle.
    frmMain& start() {
        program().SubMain();
        program().splash.Form_Click();
        return main();
    }

    std::string ini(const std::string& key, const std::string& section = kGameSection) {
        return program().ini.ReadIni(kIniFile, section, key);
    }

    // The whole text of the settings file, and a way to put one there as another program would.
    std::string settingsText() const { return files.read(kIniFile).text; }
    void putSettings(const std::string& text) {
        files.put(kIniFile, {SettingsText::State::Present, text});
    }

    MemoryFiles files;
    VirtualClock clock;
    FakeServices services;

  private:
    std::unique_ptr<Module1> program_;
};

}  // namespace rw::test

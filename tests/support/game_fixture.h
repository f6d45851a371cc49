// A whole game on the virtual clock and the scripted fake services, in a scratch settings folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/module1.h"
#include "support/fake_services.h"

namespace rw::test {

// A fresh, empty folder removed at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rillowen-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string path_;
};

// The program's windows, built but not started: call start() to run Sub Main and leave the
// splash, or drive the windows directly.
class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(std::uint32_t seed = 12345) : services(&clock, seed) {
        services.settingsFolder = folder.path();
    }

    Module1& program() {
        if (!program_) program_ = std::make_unique<Module1>(services, clock);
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

    ScratchFolder folder;
    VirtualClock clock;
    FakeServices services;

  private:
    std::unique_ptr<Module1> program_;
};

}  // namespace rw::test

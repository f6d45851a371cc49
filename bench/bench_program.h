// The program on the virtual clock for the benchmarks: started and past its splash, with its
// settings in a scratch folder removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "game/module1.h"
#include "settings/folder_files.h"
#include "support/fake_services.h"

namespace rw::test {

struct Program {
    Program() : services(&clock) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rillowen-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
        files = std::make_unique<FolderFiles>(folder);
        program = std::make_unique<Module1>(services, clock, *files);
        program->SubMain();
        program->splash.Form_Click();
    }
    ~Program() {
        program.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    frmMain& main() { return program->main; }

    std::string folder;
    VirtualClock clock;
    FakeServices services;
    std::unique_ptr<FolderFiles> files;
    std::unique_ptr<Module1> program;
};

}  // namespace rw::test

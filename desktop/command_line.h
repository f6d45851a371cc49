// The options the program answers before it opens a display: its usage and its version.
#pragma once

#include <string>

namespace rw::qt {

// What the command line asks for. When `answered`, the program prints `text` on standard output
// and ends with status 0 without opening a window; every other argument is left to the toolkit.
struct CommandLineAnswer {
    bool answered = false;
    std::string text;
};

CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv);

// The usage text --help prints, which the manual page repeats.
std::string UsageText();

}  // namespace rw::qt

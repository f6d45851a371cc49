// AnswerCommandLine: --help and --version, answered without a display.
#include "desktop/command_line.h"

#include <string_view>

#ifndef RILLOWEN_VERSION
// A build that defines RILLOWEN_VERSION keeps its own value, and literal concatenation joins it
// into the --version reply below.
#define RILLOWEN_VERSION "1.0"
#endif

namespace rw::qt {

std::string UsageText() {
    return "Usage: rillowen [--help] [--version]\n"
           "Lead the water across a meadow of channel pieces: a puzzle game for one player.\n"
           "\n"
           "  --help      print this help and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "Without options the game opens its window on the desktop. Its settings and the\n"
           "Top Ten table are kept in $XDG_CONFIG_HOME/vendelgames.ini (~/.config when\n"
           "XDG_CONFIG_HOME is not set). See rillowen(6).\n";
}

CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv) {
    // Arguments are read from argv[1] onwards and the scan stops at a null entry; the first known
    // option wins, so "--version --help" prints only the version.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") return {true, UsageText()};
        if (arg == "--version") return {true, "rillowen " RILLOWEN_VERSION "\n"};
    }
    // With no known option, answered stays false and the toolkit gets every argument.
    return {};
}

}  // namespace rw::qt

// The programs the game hands the player over to: the maker's companion web browser and the
// desktop's system-information tool. Both are started directly, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"
#include "toolkit/services.h"

namespace rw {

// The companion web browser's file in the folder its installation recorded.
constexpr const char* kWebBrowserFile = "vendelgames";
constexpr const char* kWebBrowserTitle = "Vendel Games Web Browser";
constexpr const char* kWebBrowserMissing =
    "Vendel Games Web Browser has been moved or deleted !!\r\n"
    "\r\n"
    "Run from Start Menu Icon or reinstall Vendel Games Web\r\n"
    "Browser to reinitiate.";
constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// The companion browser's program for a recorded folder, or the empty text when the folder
// cannot name it: an empty folder, or one that is not an absolute path (a relative one would
// depend on whatever folder the game happens to run in).
std::string WebBrowserProgram(const std::string& folder);

// Reads the companion browser's folder from the shared settings file and starts the browser
// there. Its result is ignored; any failure shows the browser's own "moved or deleted" message.
void StartWebBrowser(Services& services, const IniStore& ini);

struct ProgramCall {
    std::string program;  // full path
    std::vector<std::string> args;
};

// The system-information tool of the running desktop, named by XDG_CURRENT_DESKTOP (a list of
// names separated by colons), when it is installed; else an empty program.
ProgramCall DesktopSystemInfoTool(Services& services);
// The first of the common system-information tools found on the search path; else empty.
ProgramCall CommonSystemInfoTool(Services& services);

}  // namespace rw

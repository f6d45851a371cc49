// The web launcher and the look-ups of the system-information tool.
#include "game/companions.h"

#include <string_view>

#include "toolkit/basic.h"

namespace rw {

std::string WebBrowserProgram(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return {};
    std::string program = folder;
    while (program.size() > 1 && program.back() == '/') program.pop_back();
    if (program != "/") program += '/';
    return program + kWebBrowserFile;
}

void StartWebBrowser(Services& services, const IniStore& ini) {
    const std::string program = WebBrowserProgram(ini.ReadIni(kIniFile, kWebSection, "Path"));
    // The folder is used exactly as recorded: blanks, quotes or shell characters in it are
    // part of the file name and never interpreted.
    if (!program.empty() && services.StartProgram(program, {})) return;
    services.MsgBox(kWebBrowserMissing, mb::Critical, kWebBrowserTitle);
}

namespace {

struct DesktopTool {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it, compared without letter case
    const char* program;
    std::vector<std::string> args;
};

// Each desktop's own page about the computer.
const std::vector<DesktopTool>& DesktopTools() {
    static const std::vector<DesktopTool> tools = {
        {"kde", "kinfocenter", {}},
        {"gnome", "gnome-control-center", {"system", "about"}},
        {"unity", "gnome-control-center", {"system", "about"}},
        {"x-cinnamon", "cinnamon-settings", {"info"}},
        {"cinnamon", "cinnamon-settings", {"info"}},
        {"xfce", "xfce4-about", {}},
        {"mate", "mate-system-monitor", {}},
        {"lxqt", "lxqt-about", {}},
    };
    return tools;
}

ProgramCall Found(Services& services, const char* name, const std::vector<std::string>& args) {
    const std::string path = services.FindProgram(name);
    if (path.empty()) return {};
    return {path, args};
}

}  // namespace

ProgramCall DesktopSystemInfoTool(Services& services) {
    const std::string desktops = LCase(services.Environment("XDG_CURRENT_DESKTOP"));
    std::string_view rest = desktops;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        for (const DesktopTool& tool : DesktopTools()) {
            if (name != tool.desktop) continue;
            ProgramCall call = Found(services, tool.program, tool.args);
            if (!call.program.empty()) return call;
        }
    }
    return {};
}

ProgramCall CommonSystemInfoTool(Services& services) {
    for (const char* name : {"hardinfo2", "hardinfo", "kinfocenter", "xfce4-about"}) {
        ProgramCall call = Found(services, name, {});
        if (!call.program.empty()) return call;
    }
    return {};
}

}  // namespace rw

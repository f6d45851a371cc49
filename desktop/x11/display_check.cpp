// MissingDisplayReason and PlatformFailure: the display each Qt platform plugin needs, and why
// one could not start.
#include "desktop/x11/display_check.h"

#include <sstream>

namespace rw::qt {

std::string MissingDisplayReason(const std::string& platform, const std::string& x11Display,
                                 const std::string& waylandDisplay) {
    const bool x11 = !x11Display.empty(), wayland = !waylandDisplay.empty();
    if (platform.empty()) return x11 || wayland ? "" : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // A list such as "wayland;xcb" is tried in order: one usable entry is enough.
    std::istringstream list(platform);
    std::string entry;
    std::string reason;
    while (std::getline(list, entry, ';')) {
        const std::string name = entry.substr(0, entry.find(':'));  // arguments follow a colon
        if (name == "xcb") {
            if (x11) return "";
            reason = "DISPLAY is not set";
        } else if (name.rfind("wayland", 0) == 0) {
            if (wayland) return "";
            reason = "WAYLAND_DISPLAY is not set";
        } else if (!name.empty()) {
            return "";  // offscreen, vnc, linuxfb, ...: no display server needed
        }
    }
    return reason.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : reason;
}

std::string PlatformFailure(const std::vector<std::string>& messages,
                            const std::string& waylandDisplay) {
    // Qt's own last word ("Reinstalling the application may fix this problem") sends the player
    // the wrong way: the lines before it say what is really missing.
    const std::string notFound = "Could not find the Qt platform plugin \"";
    for (const std::string& m : messages) {
        const size_t at = m.find(notFound);
        if (at == std::string::npos) continue;
        const size_t start = at + notFound.size();
        const std::string name = m.substr(start, m.find('"', start) - start);
        if (name.rfind("wayland", 0) == 0)
            return "Qt's Wayland support is not installed: install the qt6-wayland package, or "
                   "run the game under X11 with QT_QPA_PLATFORM=xcb";
        return "Qt has no platform plugin \"" + name +
               "\": set QT_QPA_PLATFORM to an installed one (xcb for X11, wayland for Wayland) "
               "or leave it unset";
    }
    for (const std::string& m : messages) {
        if (m.find("wl_display") != std::string::npos ||
            m.find("wayland connection") != std::string::npos)
            return "no Wayland compositor answers at WAYLAND_DISPLAY \"" + waylandDisplay +
                   "\": start the game inside a Wayland session, or under X11 with "
                   "QT_QPA_PLATFORM=xcb";
    }
    const std::string x11 = "could not connect to display";
    for (const std::string& m : messages) {
        const size_t at = m.find(x11);
        if (at != std::string::npos) return m.substr(at, m.find('\n', at) - at);
    }
    return "";
}

}  // namespace rw::qt

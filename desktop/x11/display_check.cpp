// MissingDisplayReason: the display each Qt platform plugin needs, checked by name.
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

}  // namespace rw::qt

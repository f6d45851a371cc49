// Whether the program can hope to open a display, decided before Qt tries and fails loudly.
#pragma once

#include <string>
#include <vector>

namespace rw::qt {

// The reason no display can be opened with these environment values, or "" when one may be.
// `platform` is QT_QPA_PLATFORM ("" when unset); platforms that need no display pass.
std::string MissingDisplayReason(const std::string& platform, const std::string& x11Display,
                                 const std::string& waylandDisplay);

// Why Qt could not start its platform plugin, read from the lines it printed on the way, with
// what the player can do about it; "" when those lines name no reason.
std::string PlatformFailure(const std::vector<std::string>& messages,
                            const std::string& waylandDisplay);

}  // namespace rw::qt

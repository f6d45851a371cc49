// Whether the program can hope to open a display, decided before Qt tries and fails loudly.
#pragma once

#include <string>

namespace rw::qt {

// The reason no display can be opened with these environment values, or "" when one may be.
// `platform` is QT_QPA_PLATFORM ("" when unset); platforms that need no display pass.
std::string MissingDisplayReason(const std::string& platform, const std::string& x11Display,
                                 const std::string& waylandDisplay);

}  // namespace rw::qt

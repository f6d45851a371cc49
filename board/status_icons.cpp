// StatusIconRow: the status bar's goal icons from a cached strip.
#include "board/status_icons.h"

#include <algorithm>

namespace rw {

bool StatusIconRow::stripFits(const Surface& bar, const Surface& icon, int right, int pitch,
                              Rgb background) const {
    return strip_.width() == bar.width() && right == right_ && pitch == pitch_ &&
           background == background_ && icon == icon_;
}

void StatusIconRow::paint(Surface& bar, const Surface& icon, int count, int right, int pitch, int y,
                          Rgb background) {
    if (count < 1 || icon.width() <= 0 || icon.height() <= 0) return;
    if (pitch <= 0 || icon.width() > pitch) {
        for (int k = count; k >= 1; --k) bar.paint(icon, right - pitch * k, y);
        return;
    }
    if (!stripFits(bar, icon, right, pitch, background)) {
        // Every position from the first one left of the bar's edge to the rightmost, painted as
        // the bar would be: neighbours do not overlap, so each icon lies on plain background.
        strip_.resize(bar.width(), icon.height(), background);
        for (int k = right / pitch + 1; k >= 1; --k) strip_.paint(icon, right - pitch * k, 0);
        icon_ = icon;
        right_ = right;
        pitch_ = pitch;
        background_ = background;
    }
    // Left of the leftmost icon the strip is background, as the bar already is.
    const int left = std::max(0, right - pitch * std::min(count, right / pitch + 1));
    bar.copyBlock(strip_, left, 0, right - left, icon.height(), left, y);
}

}  // namespace rw

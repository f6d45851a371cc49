// The row of goal icons on the status bar, copied from a strip painted once instead of painting
// every icon again each time a cell fills.
#pragma once

#include "toolkit/surface.h"

namespace rw {

class StatusIconRow {
  public:
    // On a bar just cleared to `background`, gives the pixels of painting `icon` with its left
    // edge at right - pitch * k and its top at y, for k = count down to 1 (nothing when count is
    // below 1). Icons wider than the pitch would overlap their neighbours; those are painted one
    // by one.
    void paint(Surface& bar, const Surface& icon, int count, int right, int pitch, int y,
               Rgb background);

  private:
    bool stripFits(const Surface& bar, const Surface& icon, int right, int pitch,
                   Rgb background) const;

    Surface strip_;  // the bar's width, the icon's height: every position that can show, painted
    Surface icon_;   // what the strip was painted with
    int right_ = 0, pitch_ = 0;
    Rgb background_ = 0;
};

}  // namespace rw

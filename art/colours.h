// The colour vocabulary the rules read back from the board, and the board's geometry.
#pragma once

#include "toolkit/surface.h"

namespace rw {

constexpr Rgb kWaterBlue = RGB(0, 0, 255);
constexpr Rgb kChannelBlack = RGB(0, 0, 0);
constexpr Rgb kWallRed = RGB(128, 0, 0);
constexpr Rgb kBevelWhite = RGB(255, 255, 255);
constexpr Rgb kBevelGrey = RGB(128, 128, 128);
constexpr Rgb kGrassGreen = RGB(0, 128, 0);
constexpr Rgb kPortalCyan = RGB(0, 255, 255);
// Not part of the vocabulary: the window background and the rim around the board.
constexpr Rgb kNavy = RGB(0, 0, 128);
constexpr Rgb kLightGrey = RGB(192, 192, 192);
constexpr Rgb kWhite = RGB(255, 255, 255);

constexpr int kCellPx = 50;
constexpr int kBoardLeftPx = 75;
constexpr int kBoardTopPx = 30;
constexpr int kColumns = 10;
constexpr int kRows = 7;
constexpr int kBoardRightPx = kBoardLeftPx + kColumns * kCellPx - 1;  // 574, included
constexpr int kBoardBottomPx = kBoardTopPx + kRows * kCellPx - 1;     // 379, included

}  // namespace rw

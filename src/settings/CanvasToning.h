#pragma once
// The toning a canvas's layout code asks for, and the code a canvas keeps when the operator sets
// its toning boxes. The layout code also names the template's arrangement (two-up, wallets,
// proof sheets); a toning code replaces it, so only a toning box may change it.

#include "platform/toolbox/MacTypes.h"

inline constexpr SInt16 kOneImageLayoutCode = 1;
inline constexpr SInt16 kOldTimeTonedLayoutCode = 98;
inline constexpr SInt16 kSepiaTonedLayoutCode = 99;

inline constexpr bool isSepiaToned(SInt16 layoutCode) { return layoutCode == kSepiaTonedLayoutCode; }
inline constexpr bool isOldTimeToned(SInt16 layoutCode) { return layoutCode == kOldTimeTonedLayoutCode; }

// Old-time toning wins over sepia; with both boxes off a toning code goes back to the one-image
// code and any other code stays as it was.
SInt16 layoutCodeWithToning(SInt16 layoutCode, bool sepia, bool oldTime);

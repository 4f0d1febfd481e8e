#pragma once
// The review window's modes: the preview settings keep the preferred one, a print job carries
// the one it was made in (its print mode), and the print paths draw by it.

#include "platform/toolbox/MacTypes.h"

inline constexpr SInt16 kSingleImageReviewMode = 1;
inline constexpr SInt16 kTwoImagesReviewMode = 2;
inline constexpr SInt16 kDropPageReviewMode = 3;
inline constexpr SInt16 kOneUpReviewMode = 4;
inline constexpr SInt16 kNewOneUpReviewMode = 5;
inline constexpr SInt16 kChromaKeyTemplateReviewMode = 6;

// Modes 5 and 6 print a page composed beforehand, not one drawn slot by slot.
inline constexpr bool isComposedPageReviewMode(SInt16 mode) {
    return mode == kNewOneUpReviewMode || mode == kChromaKeyTemplateReviewMode;
}

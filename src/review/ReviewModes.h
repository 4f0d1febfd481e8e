#pragma once
// The review window's modes and the main view each one shows: its identifier and the view
// resource it is built from. Modes 3, 5 and 6 share the drop page's main view.

#include "platform/toolbox/MacTypes.h"
#include "settings/ReviewWindowModes.h"

#include <optional>

struct tReviewMainView {
    OSType identifier;
    short viewResource;
    friend bool operator==(const tReviewMainView&, const tReviewMainView&) = default;
};

inline constexpr bool isReviewMode(SInt16 mode) {
    return mode >= kSingleImageReviewMode && mode <= kChromaKeyTemplateReviewMode;
}
// Modes whose main view is the drop page.
inline constexpr bool isPageReviewMode(SInt16 mode) {
    return mode == kDropPageReviewMode || isComposedPageReviewMode(mode);
}
// Modes whose main view shows the one current image.
inline constexpr bool isSingleImageReviewMode(SInt16 mode) {
    return mode == kSingleImageReviewMode || mode == kOneUpReviewMode;
}

// The main view of the mode; none outside 1 to 6.
std::optional<tReviewMainView> reviewMainViewOf(SInt16 mode);

/*
 * Arithmetic on positions and counts alone, without state; both functions test for an empty list
 * first.
 */
#include "review/ReviewNavigation.h"

#include "settings/ReviewWindowModes.h"

#include <algorithm>

long stepReviewPosition(long position, long count, tReviewStep step) {
    if (count < 1)
        return 0;
    switch (step) {
    case tReviewStep::first:
        return 1;
    case tReviewStep::last:
        return count;
    case tReviewStep::previous:
        if (position < 1)
            return 1;
        // From position 9 of a list shrunk to 5, the step gives 8 and the clamp 5, the last image.
        return std::clamp(position - 1, 1L, count);
    case tReviewStep::next:
        if (position < 1)
            return 1;
        return std::clamp(position + 1, 1L, count);
    }
    return 0;
}

long openingReviewPosition(long count, SInt16 mode, bool scrollToNewest, bool noAutoShow) {
    if (count < 1 || mode == kDropPageReviewMode || noAutoShow)
        return 0;
    return scrollToNewest ? count : 1;
}

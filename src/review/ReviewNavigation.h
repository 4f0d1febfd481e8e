#pragma once
// Moving the review window from image to image: positions in the sitting's list are 1-based, 0
// is no image (an empty sitting shows an empty window). A step never goes past either end.

#include "platform/toolbox/MacTypes.h"

enum class tReviewStep { previous, next, first, last };

// The position after the step from `position` in a list of `count` images. A position that lies
// outside the list (the list shrank, nothing shown yet) is first taken to the nearest end, so
// `next` from nothing shown is the first image. An empty list answers 0.
long stepReviewPosition(long position, long count, tReviewStep step);

// The image shown when the window opens on a list of `count` images: the last one when the
// thumbnails scroll to the newest, else the first; none in the drop page's mode (the page is
// filled by hand), when the settings say not to show one, or for an empty list.
long openingReviewPosition(long count, SInt16 mode, bool scrollToNewest, bool noAutoShow);

#pragma once
// Where a drop page overlay's graphic goes in its frame, by the overlay's draw mode: 5 and 10
// cover the frame with the whole graphic, 1 fills it with the centred part of the graphic that has
// the frame's proportions, any other mode (4, group photos) fits the whole graphic inside the
// frame, centred, enlarging it as well.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

namespace vorn {

inline constexpr short kOverlayCoverMode = 10;
inline constexpr short kOverlayCropMode = 1;
inline constexpr short kOverlayFitMode = 4;

struct tOverlayPlacement {
    Rect source; // the part of the graphic drawn
    Rect target; // where it goes, in the frame's coordinates
};

tOverlayPlacement placeOverlay(short drawMode, const Rect& graphic, const Rect& frame);
// Whether the mode lays the graphic over the page (its white or its alpha lets the page show).
inline bool overlaysThePage(short drawMode) { return drawMode == 5 || drawMode == kOverlayCoverMode; }

} // namespace vorn

#pragma once
// Overlay sizing shared by the overlay kinds.

#include "layout/objects/LayoutGeometry.h"
#include "platform/toolbox/Geometry.h"

#include <optional>

// The bounds that give an overlay the natural size of its graphic, in page points: at
// resolution 72 the graphic-size field (the whole graphic at 72 pixels per inch), else the held
// offscreen's pixel size divided by resolution / 72, to the nearest point. The bounds keep their
// top left corner, or move to (0, 0) when they would leave the page; nothing when they do not
// fit the page even there. Bounds and page size (v height, h width) are in fixed-point page
// points, whatever the designer's zoom.
std::optional<CLongRect_AC> overlayRealSizeBounds(const CLongRect_AC& bounds, const Rect& offscreenSize,
                                                  const Rect& graphicSize, short resolution,
                                                  const CLongPoint_AC& pageSize);

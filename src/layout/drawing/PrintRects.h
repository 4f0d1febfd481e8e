#pragma once
// The rectangles of an object on a page drawn at R pixels per inch, from its inch fields. The
// kinds round differently, and each keeps its own rule so that pages come out as they always
// did: text and stamps take the nearest pixel, background colours reach one pixel further at
// whole far edges, nodes and overlays drop the fraction, previews truncate in single precision.

#include "layout/objects/LayoutObject.h"
#include "platform/toolbox/Geometry.h"

// Each edge the nearest pixel to R times its inch value (halves away from zero).
Rect nearestPrintRect(const TLayoutObject& object, short resolution);
// As nearestPrintRect, but right and bottom are nearest(R x far edge + 0.5).
Rect backgroundPrintRect(const TLayoutObject& object, short resolution);
// Each edge R times its inch value with the fraction dropped; an edge within the inch fields'
// float error of a whole pixel is that pixel.
Rect truncatedPrintRect(const TLayoutObject& object, short resolution);
// trunc(72 x inch value) in single precision: the 72-pixel preview of a background colour.
Rect truncatedPreviewRect(const TLayoutObject& object);

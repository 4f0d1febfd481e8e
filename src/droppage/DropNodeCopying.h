#pragma once
// Copying one node's shift and zoom to other nodes of the drop page: to the nodes that show the
// same image at the same node size, or to every node. A shift copied with the zoom is turned by
// the difference of the two nodes' turns, and both are scaled by the ratio of the two images'
// scaling factors, so that each node frames its picture as the model does.

#include "platform/toolbox/Geometry.h"

#include <functional>
#include <vector>

namespace vorn {

class TDropNode;
class TDropPage;

enum class tDropCopyKind { shift, zoom, shiftAndZoom };

// The model's shift as a node turned `candidateDegrees - modelDegrees` further sees it (degrees
// truncated and reduced modulo 360 with the sign of the difference; quarter turns only).
Point turnedDropShift(Point shift, double modelDegrees, double candidateDegrees);

struct tDropShiftAndZoom {
    Point shift{0, 0};
    short zoomValue = 0;
    bool operator==(const tDropShiftAndZoom&) const = default;
};
// What a candidate takes from the model when shift and zoom are copied together. The scaling
// factors are the images' (0: not known, no scaling).
tDropShiftAndZoom dropShiftAndZoomFor(const tDropShiftAndZoom& model, double modelDegrees, double candidateDegrees,
                                      short modelFactor, short candidateFactor);

// The turn a node's shown picture has: its own turn plus the turns given to it.
double dropNodeDegrees(const TDropNode& node);

// The nodes that take the model's settings, in page order: every other node with `all`, else
// the others that show the model's image at the model's size.
std::vector<TDropNode*> dropCopyCandidates(const TDropPage& page, const TDropNode& model, bool all);

// Copies and answers the nodes changed. `scalingFactorOf` gives the scaling factor of the image
// at a list position.
std::vector<TDropNode*> copyDropNodeSettings(const TDropPage& page, TDropNode& model, tDropCopyKind kind, bool all,
                                             const std::function<short(short position)>& scalingFactorOf);

} // namespace vorn

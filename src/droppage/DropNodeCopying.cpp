/*
 * Carries one node's shift and zoom over to other nodes of the page. copyDropNodeSettings picks
 * the nodes with dropCopyCandidates and writes into their pictures. A shift or a zoom alone goes
 * over unchanged, while the two together pass through dropShiftAndZoomFor, which turns the shift
 * first and then scales both. Nothing is kept between calls.
 */
#include "droppage/DropNodeCopying.h"

#include "droppage/DropPage.h"

#include <cmath>

namespace vorn {

Point turnedDropShift(Point shift, double modelDegrees, double candidateDegrees) {
    const int difference = int(candidateDegrees - modelDegrees) % 360;
    const short h = shift.h, v = shift.v;
    // A model at 270 and a candidate at 0 differ by -270, the same quarter turn as 90, so both
    // signs have a case. Point takes v before h.
    switch (difference) {
    case 270:
    case -90:
        return Point{short(-h), v}; // (h, v) becomes (v, -h)
    case 90:
    case -270:
        return Point{h, short(-v)}; // (h, v) becomes (-v, h)
    case 180:
    case -180:
        return Point{short(-v), short(-h)};
    default:
        return shift;
    }
}

tDropShiftAndZoom dropShiftAndZoomFor(const tDropShiftAndZoom& model, double modelDegrees, double candidateDegrees,
                                      short modelFactor, short candidateFactor) {
    const Point turned = turnedDropShift(model.shift, modelDegrees, candidateDegrees);
    // A factor that is not known would divide by zero: the candidate is taken as alike.
    if (modelFactor <= 0 || candidateFactor <= 0 || modelFactor == candidateFactor)
        return {turned, model.zoomValue};
    // With a model factor of 2 and a candidate factor of 4 the ratio is 2, and a shift of (10, -5)
    // becomes (5, -2): trunc cuts towards zero for both signs.
    const double ratio = double(candidateFactor) / double(modelFactor);
    return {Point{short(std::trunc(turned.v / ratio)), short(std::trunc(turned.h / ratio))},
            short(std::trunc(model.zoomValue / ratio))};
}

double dropNodeDegrees(const TDropNode& node) {
    return std::fmod(double(node.Image().RotationStart()) + node.Image().Turn(), 360.0);
}

namespace {

bool sameSize(const TDropNode& a, const TDropNode& b) {
    const CLongRect_AC& x = a.Bounds();
    const CLongRect_AC& y = b.Bounds();
    return x.right - x.left == y.right - y.left && x.bottom - x.top == y.bottom - y.top;
}

} // namespace

std::vector<TDropNode*> dropCopyCandidates(const TDropPage& page, const TDropNode& model, bool all) {
    std::vector<TDropNode*> candidates;
    for (TDropNode* node : page.Nodes()) {
        if (node == &model)
            continue;
        // An empty node's position is 0, so without the HasImage test an empty model would match
        // the other empty nodes of its size.
        const bool alike = model.HasImage() && node->ImagePosition() == model.ImagePosition() && sameSize(*node, model);
        if (all || alike)
            candidates.push_back(node);
    }
    return candidates;
}

std::vector<TDropNode*> copyDropNodeSettings(const TDropPage& page, TDropNode& model, tDropCopyKind kind, bool all,
                                             const std::function<short(short position)>& scalingFactorOf) {
    const std::vector<TDropNode*> candidates = dropCopyCandidates(page, model, all);
    const TDropImagePicture& from = model.Image();
    for (TDropNode* node : candidates) {
        TDropImagePicture& to = node->Image();
        switch (kind) {
        case tDropCopyKind::shift:
            to.SetOffset(from.Shift());
            break;
        case tDropCopyKind::zoom:
            to.SetZoomValue(from.GetZoomValue());
            break;
        case tDropCopyKind::shiftAndZoom: {
            // An empty node is left as it is, which keeps its position 0 from reaching
            // scalingFactorOf. An empty model gives the factor 0, and then nothing is scaled.
            if (!node->HasImage())
                break;
            const short modelFactor = model.HasImage() ? scalingFactorOf(model.ImagePosition()) : 0;
            const tDropShiftAndZoom taken =
                dropShiftAndZoomFor({from.Shift(), from.GetZoomValue()}, dropNodeDegrees(model), dropNodeDegrees(*node),
                                    modelFactor, scalingFactorOf(node->ImagePosition()));
            to.SetOffset(taken.shift);
            to.SetZoomValue(taken.zoomValue);
            break;
        }
        }
    }
    return candidates;
}

} // namespace vorn

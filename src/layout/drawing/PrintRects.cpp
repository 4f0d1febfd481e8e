#include "layout/drawing/PrintRects.h"

#include <algorithm>
#include <cmath>

namespace {

SInt16 toCoordinate(double value) { return SInt16(std::clamp(value, -32768.0, 32767.0)); }
SInt16 nearest(double value) { return toCoordinate(std::round(value)); }
SInt16 truncated(double value) { return toCoordinate(std::trunc(value)); }

// An edge of R x its inch value with the fraction dropped. The inch fields are floats, good to
// about seven digits: an edge they put within that error of a whole pixel (72 points at 400 %
// comes to 287.99998) is that pixel, so a rule keeps its width at every zoom; a true fraction is
// dropped as before, so nothing printed moves.
SInt16 truncatedEdge(double pixels) {
    const double whole = std::round(pixels);
    const double floatError = std::max(1.0, std::abs(pixels)) * 0x1p-22;
    return toCoordinate(std::abs(pixels - whole) <= floatError ? whole : std::trunc(pixels));
}

struct tInchEdges {
    float left, top, right, bottom;
};

tInchEdges edges(const TLayoutObject& o) {
    return {o.InchLeft(), o.InchTop(), o.InchLeft() + o.InchWidth(), o.InchTop() + o.InchHeight()};
}

} // namespace

Rect nearestPrintRect(const TLayoutObject& object, short r) {
    const tInchEdges e = edges(object);
    return Rect{nearest(double(r) * e.top), nearest(double(r) * e.left), nearest(double(r) * e.bottom),
                nearest(double(r) * e.right)};
}

Rect backgroundPrintRect(const TLayoutObject& object, short r) {
    const tInchEdges e = edges(object);
    return Rect{nearest(double(r) * e.top), nearest(double(r) * e.left), nearest(double(r) * e.bottom + 0.5),
                nearest(double(r) * e.right + 0.5)};
}

Rect truncatedPrintRect(const TLayoutObject& object, short r) {
    // Far edges summed in double: a float sum loses what the edge needs at high resolutions.
    const double left = object.InchLeft(), top = object.InchTop();
    const double right = left + double(object.InchWidth()), bottom = top + double(object.InchHeight());
    return Rect{truncatedEdge(r * top), truncatedEdge(r * left), truncatedEdge(r * bottom), truncatedEdge(r * right)};
}

Rect truncatedPreviewRect(const TLayoutObject& object) {
    const tInchEdges e = edges(object);
    const auto at72 = [](float inches) { return truncated(double(72.0f * inches)); };
    return Rect{at72(e.top), at72(e.left), at72(e.bottom), at72(e.right)};
}

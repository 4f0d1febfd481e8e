#include "layout/drawing/PrintRects.h"

#include <algorithm>
#include <cmath>

namespace {

SInt16 toCoordinate(double value) { return SInt16(std::clamp(value, -32768.0, 32767.0)); }
SInt16 nearest(double value) { return toCoordinate(std::round(value)); }
SInt16 truncated(double value) { return toCoordinate(std::trunc(value)); }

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
    const tInchEdges e = edges(object);
    return Rect{truncated(double(r) * e.top), truncated(double(r) * e.left), truncated(double(r) * e.bottom),
                truncated(double(r) * e.right)};
}

Rect truncatedPreviewRect(const TLayoutObject& object) {
    const tInchEdges e = edges(object);
    const auto at72 = [](float inches) { return truncated(double(72.0f * inches)); };
    return Rect{at72(e.top), at72(e.left), at72(e.bottom), at72(e.right)};
}

#pragma once
// Points and rectangles in 16-bit coordinates, vertical first, as stored records hold them.

#include "platform/toolbox/MacTypes.h"

struct Point {
    SInt16 v = 0;
    SInt16 h = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;

    int width() const { return int(right) - int(left); }
    int height() const { return int(bottom) - int(top); }
    bool isEmpty() const { return bottom <= top || right <= left; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline void SetRect(Rect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
    r = Rect{top, left, bottom, right};
}
inline void OffsetRect(Rect& r, SInt16 dh, SInt16 dv) {
    r.left += dh, r.right += dh, r.top += dv, r.bottom += dv;
}
inline void InsetRect(Rect& r, SInt16 dh, SInt16 dv) {
    r.left += dh, r.right -= dh, r.top += dv, r.bottom -= dv;
}
inline bool EmptyRect(const Rect& r) { return r.isEmpty(); }
inline bool EqualRect(const Rect& a, const Rect& b) { return a == b; }
inline bool PtInRect(Point p, const Rect& r) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}
// The intersection; false (and an empty result) when the two do not overlap.
bool SectRect(const Rect& a, const Rect& b, Rect& result);
// The smallest rectangle holding both.
void UnionRect(const Rect& a, const Rect& b, Rect& result);

// A colour with 16-bit channels.
struct RGBColor {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

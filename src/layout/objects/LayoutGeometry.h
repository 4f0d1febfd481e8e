#pragma once
// Page geometry of layout objects: rectangles and points in 16.16 fixed-point page points, and
// the rotation of rectangles inside turned nodes.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

using Fixed = SInt32;

inline constexpr Fixed kFixedOne = 0x10000;
inline constexpr Fixed IntToFixed(int value) { return Fixed(value) * kFixedOne; }
// The whole part, rounded toward minus infinity as the fixed-point form stores it.
inline constexpr int FixedToInt(Fixed value) { return value >> 16; }
inline double FixedToDouble(Fixed value) { return double(value) / kFixedOne; }

struct CLongPoint_AC {
    SInt32 v = 0;
    SInt32 h = 0;
    friend bool operator==(const CLongPoint_AC&, const CLongPoint_AC&) = default;
};

struct CLongRect_AC {
    SInt32 top = 0;
    SInt32 left = 0;
    SInt32 bottom = 0;
    SInt32 right = 0;
    bool isEmpty() const { return bottom <= top || right <= left; }
    friend bool operator==(const CLongRect_AC&, const CLongRect_AC&) = default;
};

// The rectangle `r`, given in an unturned node of `nodeSize` (h width, v height), once the node
// is turned by the rotation code (1 = 270 degrees, 2 = 90, 4 = 180; any other code unchanged).
Rect getNewRectInNodeWithRotation(Rect r, Point nodeSize, short rotationCode);

#pragma once
// Rotation codes (1 = 270 degrees, 2 = 90, 3 = none, 4 = 180) and rectangle orientation
// (1 = landscape, 2 = portrait).

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

enum : SInt16 {
    kRotate270 = 1,
    kRotate90 = 2,
    kNoRotation = 3,
    kRotate180 = 4,
};

enum : SInt16 {
    kLandscape = 1,
    kPortrait = 2,
};

// 90, 180 and 270 give their codes; any other angle means no rotation.
SInt16 degreesToConstant(SInt16 degrees);
// Unknown codes give 0 degrees.
SInt16 constantToDegrees(SInt16 code);

// Wider than high; a square is not.
bool isLandscape(const Rect& rect);
SInt16 getRectOrientation(const Rect& rect);

/*
 * Converts between angles and rotation codes and sorts rectangles into landscape and portrait.
 */
#include "utilities/geometry/Rotation.h"

SInt16 degreesToConstant(SInt16 degrees) {
    switch (degrees) {
    case 90:
        return kRotate90;
    case 180:
        return kRotate180;
    case 270:
        return kRotate270;
    default:
        // Angles are matched exactly and not reduced first: 450 and -90 both end here.
        return kNoRotation;
    }
}

SInt16 constantToDegrees(SInt16 code) {
    switch (code) {
    case kRotate90:
        return 90;
    case kRotate180:
        return 180;
    case kRotate270:
        return 270;
    default:
        return 0;
    }
}

bool isLandscape(const Rect& rect) { return rect.width() > rect.height(); }

SInt16 getRectOrientation(const Rect& rect) { return isLandscape(rect) ? kLandscape : kPortrait; }

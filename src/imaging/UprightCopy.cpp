#include "imaging/UprightCopy.h"

#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"

namespace vorn {

namespace {

struct tSourcePoint {
    int x;
    int y;
};

// Where the upright pixel (x, y) comes from in a stored picture of width w and height h.
tSourcePoint storedPixelOf(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
    case 2: // mirrored left to right
        return {w - 1 - x, y};
    case 3: // half a turn
        return {w - 1 - x, h - 1 - y};
    case 4: // mirrored top to bottom
        return {x, h - 1 - y};
    case 5: // mirrored along the diagonal from the top left
        return {y, x};
    case 6: // stored a quarter turn to the left: turned right
        return {y, h - 1 - x};
    case 7: // mirrored along the other diagonal
        return {w - 1 - y, h - 1 - x};
    case 8: // stored a quarter turn to the right: turned left
        return {w - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

GWorldPtr newUprightCopy(GWorldPtr source, int orientation) {
    if (!source)
        return nullptr;
    if (orientation < 2 || orientation > 8)
        return myDuplicateGWorld(source);
    const CLockedPixels from(source);
    if (!from.isLocked())
        return nullptr;
    const tPixelView& in = from.view();
    const bool across = orientation >= 5;
    const Rect bounds{0, 0, SInt16(across ? in.width : in.height), SInt16(across ? in.height : in.width)};
    tOwnedOffscreen upright(myNewGWorldToCover(&bounds));
    if (!upright)
        return nullptr;
    const CLockedPixels to(upright.get());
    if (!to.isLocked())
        return nullptr;
    const tPixelView& out = to.view();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const tSourcePoint p = storedPixelOf(orientation, x, y, in.width, in.height);
            storePixelWord(out.pixel(y, x), loadPixelWord(in.pixel(p.y, p.x)));
        }
    return upright.release();
}

} // namespace vorn

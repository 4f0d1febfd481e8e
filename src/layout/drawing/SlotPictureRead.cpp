/*
 * Slot needs are stated for the turned picture, while the decoder works in the file's unturned
 * orientation, so sizes are swapped on the way in and out. The direct read and the read-ahead
 * build their target through the same function and so ask for equal sizes. Turning is a separate,
 * later step on the owned picture.
 */
#include "layout/drawing/SlotPictureRead.h"

#include "imaging/ImageFileReading.h"
#include "imaging/PrefetchedReads.h"
#include "imaging/Rotation.h"
#include "layout/drawing/PicturePlacement.h"
#include "sittings/KeptImageAdjustments.h"

#include <algorithm>

namespace {

bool quarterTurn(int degrees) { return degrees == 90 || degrees == 270; }

} // namespace

Point turnedSize(Point size, int degrees) { return quarterTurn(degrees) ? Point{size.h, size.v} : size; }

namespace {

vorn::tTargetSize leastRead(const tSlotPictureNeed& need, int degrees) {
    // Wrapping an empty need would throw when the decoder called it.
    if (!need)
        return {};
    return [need, degrees](int width, int height) {
        // Point sides are 16-bit: a width of 40000 is capped at 32767 instead of wrapping
        // negative.
        const Point size{SInt16(std::min(height, 32767)), SInt16(std::min(width, 32767))};
        // At 90 degrees, a file 3000 high and 2000 wide is put to the need as 2000 by 3000; an
        // answer of 500 by 750 returns as 750 by 500.
        return turnedSize(need(turnedSize(size, degrees)), degrees);
    };
}

} // namespace

GWorldPtr readSlotPictureAtLeast(const FSSpec& file, const tSlotPictureNeed& need, int degrees, Point& natural) {
    short resolution = 0;
    GWorldPtr picture = getGWorldFromFileSpecAtLeast(file, leastRead(need, degrees), resolution, natural);
    // A picture the adjustment could not be applied to prints as read rather than not at all.
    (void)adjustAsImageKeeps(picture, file);
    return picture;
}

void readSlotPictureAhead(vorn::CPrefetchedReads& reads, const FSSpec& file, const tSlotPictureNeed& need,
                          int degrees) {
    reads.add(file, leastRead(need, degrees));
}

bool turnSlotPicture(vorn::tOwnedOffscreen& picture, int degrees) {
    if (quarterTurn(degrees)) {
        GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(degrees == 90 ? 2 : 1, picture.get());
        // The rotation leaves its source alive, so the unturned picture is released only here,
        // after it was read.
        picture.reset(turned);
        return turned != nullptr;
    }
    if (degrees == 180 && !rotateImage180Degrees(picture.get())) {
        picture.reset();
        return false;
    }
    return true;
}

bool slotPictureServes(GWorldPtr picture, Point turnedNatural, const tSlotPictureNeed& need) {
    const Rect bounds = boundsAtOrigin(picture);
    const Point size{SInt16(bounds.height()), SInt16(bounds.width())};
    if (size == turnedNatural)
        return true;
    if (!need)
        return false;
    const Point least = need(turnedNatural);
    return size.h >= least.h && size.v >= least.v;
}

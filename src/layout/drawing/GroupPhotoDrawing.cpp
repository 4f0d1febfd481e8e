// A group photo printed by the photo station: the sitting's picture of the slot's name, read at
// full size and fitted into the slot with its proportions kept.

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/graphics/PortStateGuard.h"

bool TGroupPhotoObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    if (!page || resolution <= 0)
        return false;
    const std::optional<FSSpec> found = FindPicture();
    // A sitting without the group's picture prints the page without it.
    if (!found)
        return true;
    short fileResolution = 0;
    vorn::tOwnedOffscreen picture(getGWorldFromFileSpec(*found, fileResolution));
    if (!picture)
        return false;
    fFileResolution = fileResolution;
    const Rect slot = slotPrintRect(*this, resolution);
    const Rect whole = boundsAtOrigin(picture.get());
    Rect fitted = CalculateMaximumRect(slot, whole, true);
    OffsetRect(fitted, slot.left, slot.top);
    CPortStateGuard saved;
    return placeResampled(picture.get(), whole, page, fitted, chooseResampling(whole, fitted));
}

// A group photo printed by the photo station: the sitting's picture of the slot's name, read at
// full size and fitted into the slot with its proportions kept. The designer and the drag-and-drop
// page show it by the same drawing.

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/graphics/PortStateGuard.h"

namespace {

// The picture of the file read at full size and fitted into the slot with its proportions kept;
// `fileResolution` gets the file's resolution. False when it cannot be read or drawn.
bool drawFitted(const FSSpec& file, GWorld* page, const Rect& slot, SInt16& fileResolution) {
    short resolution = 0;
    vorn::tOwnedOffscreen picture(getGWorldFromFileSpec(file, resolution));
    if (!picture)
        return false;
    fileResolution = resolution;
    const Rect whole = boundsAtOrigin(picture.get());
    Rect fitted = CalculateMaximumRect(slot, whole, true);
    OffsetRect(fitted, slot.left, slot.top);
    CPortStateGuard saved;
    return placeResampled(picture.get(), whole, page, fitted, chooseResampling(whole, fitted));
}

} // namespace

bool TGroupPhotoObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    if (!page || resolution <= 0)
        return false;
    const std::optional<FSSpec> found = FindPicture();
    // A sitting without the group's picture prints the page without it.
    if (!found)
        return true;
    return drawFitted(*found, page, slotPrintRect(*this, resolution), fFileResolution);
}

void TGroupPhotoObject::drawPictureOrStandIn(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    const Rect slot = slotPrintRect(*this, resolution);
    if (const std::optional<FSSpec> found = FindPicture()) {
        (void)drawFitted(*found, port, slot, fFileResolution);
        return;
    }
    // The stand-in's resolution is not the group photo's.
    SInt16 standInResolution = 0;
    if (const std::optional<FSSpec> standIn = FindFolderPicture())
        (void)drawFitted(*standIn, port, slot, standInResolution);
}

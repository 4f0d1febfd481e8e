#include "spooler/drawing/SpoolerImageDrawing.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "spooler/view/BGPrintView.h"

// Placeholders until the spooler's image drawing is in: the objects' shared drawing.
bool spoolerDrawImageSlot(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view) {
    return slot.Draw4Printing(page, dpi, &view);
}

bool spoolerDrawGroupPhoto(TGroupPhotoObject& photo, GWorldPtr page, short dpi, TBGPrintView& view) {
    return photo.Draw4Printing(page, dpi, &view);
}

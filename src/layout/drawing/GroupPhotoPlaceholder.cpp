/*
 * Draws a picture's own name into an offscreen and saves it, but only after a lookup has shown
 * that the name is still free.
 */
#include "layout/drawing/GroupPhotoPlaceholder.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/TextBox.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/toolbox/ResultCodes.h"

#include <string>

OSErr createGroupPhotoFile(const FSSpec& groupPhotoFolder, short number) {
    const std::string name = "Group Photo " + std::to_string(number);
    FSSpec file;
    const OSErr found = FSMakeFSSpec(groupPhotoFolder.vRefNum, groupPhotoFolder.parID, Str255(name.c_str()), &file);
    if (found == noErr)
        return noErr;
    // Only fnfErr goes on: the lookup has then still filled in the file spec, which the write
    // below needs.
    if (found != fnfErr)
        return found;
    const Rect bounds{0, 0, 200, 200};
    vorn::tOwnedOffscreen picture(myNewGWorld(&bounds));
    if (!picture)
        return memFullErr;
    {
        // The guard ends with this block, so the caller's port is back before the picture is
        // released.
        CPortStateGuard saved;
        SetGWorld(picture.get(), nullptr);
        PenNormal();
        TextSize(24);
        drawTextBox(name, Rect{80, 10, 120, 200}, teFlushDefault);
    }
    return writeGWorldToImageFile(picture.get(), &file, kFileTypeJPEG, 72);
}

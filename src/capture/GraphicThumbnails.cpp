/*
 * Steps through a category's folder one picture file per call and returns its preview as an
 * offscreen. Callers pass the same index back each time and stop at an empty name, not at a null
 * result.
 */
#include "capture/GraphicThumbnails.h"

#include "capture/FilePreviews.h"
#include "imaging/Offscreen.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/Catalogue.h"

GWorldPtr getThumbnailFromFile(const Str31& category, short& index, Str255& name) {
    name = Str255();
    const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, category);
    if (folderID < 0)
        return nullptr;
    name = getFileNameOfNextPictFileInFolder(FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, {}}, index);
    if (name.empty())
        return nullptr;
    // The file is the catalogue entry the name came from.
    tCatalogEntry entry;
    // The index already points past the file found: for one at entry 3 it is now 4.
    if (getCatalogEntryAtIndex(gOverlayFilesFSSpec.vRefNum, folderID, index - 1, &entry) != noErr)
        return nullptr;
    PicHandle preview = GetThumbnailResourceFromFile(FSSpec{entry.vRefNum, entry.parID, entry.name}, true);
    if (!preview)
        return nullptr;
    GWorldPtr offscreen = PicHandleToOffscreen(preview);
    KillPicture(preview);
    return offscreen;
}

/*
 * Finds a graphic by category and name in the graphics folder beside the job's images folder, and
 * lays a slot's graphic over the page through its mask. The drawing function acts on the three
 * lookup results: a missing or unreadable graphic is reported as left out and counts as success,
 * while a refused name, a failed turn or a failed draw returns false.
 */
#include "spooler/drawing/SpoolerImageGraphics.h"

#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/graphics/GraphicDecoding.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/jobs/JobImageNames.h"

#include <string>

namespace fs = std::filesystem;

ESpoolGraphic spoolGraphicFile(const TBGPrintView& view, std::string_view category, std::string_view name,
                               fs::path* file) {
    fs::path images = view.ImagesFolder();
    // A path ending in a slash has an empty file name: "/spool/images/" becomes "/spool/images"
    // here, so that parent_path below gives "/spool" and not the images folder itself.
    if (!images.has_filename())
        images = images.parent_path();
    fs::path graphics;
    fs::path categoryFolder;
    if (resolveJobImageName(kGraphicsFolderName, images.parent_path(), &graphics) != tImageNameCheck::inImagesFolder)
        return ESpoolGraphic::missing;
    // The name is resolved only inside a category folder that passed; otherwise the category's own
    // verdict stands and the file path is not resolved.
    tImageNameCheck check = resolveJobImageName(category, graphics, &categoryFolder);
    if (check == tImageNameCheck::inImagesFolder)
        check = resolveJobImageName(name, categoryFolder, file);
    if (check == tImageNameCheck::refused)
        return ESpoolGraphic::refused;
    if (check == tImageNameCheck::noImage)
        return ESpoolGraphic::missing;
    std::error_code error;
    // The error_code form keeps a file system error from throwing; it then counts as not found and
    // the folder search below gets its turn.
    if (fs::is_regular_file(*file, error))
        return ESpoolGraphic::found;
    // A template may keep the names upper-cased; the copies keep their own.
    const std::optional<FSSpec> found = findGraphicInFolder(graphics, category, name);
    // On success this overwrites the path built from the job's spelling with that of the file
    // really found.
    if (!found || pathFromFSSpec(&*found, file) != noErr)
        return ESpoolGraphic::missing;
    return ESpoolGraphic::found;
}

bool spoolerDrawGraphics(const TImageObject& slot, const TBGPrintView& view, GWorldPtr page, const Rect& slotRect,
                         short match, short direction) {
    if (slot.fCategory.empty() || slot.fGraphicName.empty() || slot.fCategory.text() == kNoGraphicCategory)
        return true;
    const std::string what =
        "the graphic \"" + slot.fGraphicName.toUtf8() + "\" of the category \"" + slot.fCategory.toUtf8() + "\"";
    fs::path file;
    // A slot's graphic the spool folder lacks or cannot read is left out, as the station's screen
    // left it out; the page prints and the loop names what it lacks.
    switch (spoolGraphicFile(view, slot.fCategory.text(), slot.fGraphicName.text(), &file)) {
    case ESpoolGraphic::missing:
        spoolerLeftOut(what + ", which is not in the spool folder's graphics folder");
        return true;
    case ESpoolGraphic::refused:
        return spoolerDrawFailed(fourCC("imag"), what + " is not a plain name in the graphics folder");
    case ESpoolGraphic::found:
        break;
    }
    FSSpec spec{};
    short resolution = 72;
    vorn::tOwnedOffscreen graphic;
    if (myMakeFSSpecFromPath(file, &spec) == noErr)
        graphic.reset(decodeGraphicFile(spec, resolution));
    if (!graphic) {
        spoolerLeftOut(what + ", which could not be read");
        return true;
    }
    // Only a difference in orientation leads to a turn: with match set, a graphic of 400 x 600 is
    // turned for a slot of 900 x 600, one of 600 x 400 is not. Each direction other than 1 is
    // passed on as 2.
    if (match && orientationsDiffer(boundsAtOrigin(graphic.get()), slotRect)) {
        GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(direction == 1 ? 1 : 2, graphic.get());
        if (!turned)
            return spoolerDrawFailed(fourCC("imag"), what + " could not be turned");
        // The reset disposes the unturned graphic, which the rotation left alive.
        graphic.reset(turned);
    }
    // The bounds are taken again here because a turn swaps width and height.
    if (!myCopyOverlayWithMask(1, graphic.get(), page, boundsAtOrigin(graphic.get()), slotRect))
        return spoolerDrawFailed(fourCC("imag"), what + " could not be drawn");
    return true;
}

/*
 * Draws an image slot or a group photo of a job onto the page offscreen. For a slot, the image
 * name is resolved first, which decides whether progress and the current image name are updated,
 * and the print mode then picks one of two renderers. A group photo is handled here from start to
 * end: find the file, check the filter and the rectangle, read the picture, fit it, draw it. A
 * refused name ends either path with false, while a group photo absent from the job ends with
 * true.
 */
#include "spooler/drawing/SpoolerImageDrawing.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/PortStateGuard.h"
#include "settings/ReviewWindowModes.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImageFilter.h"
#include "spooler/drawing/SpoolerImageGraphics.h"
#include "spooler/drawing/SpoolerImageJobSettings.h"
#include "spooler/drawing/SpoolerImagePicture.h"
#include "spooler/drawing/SpoolerImageRenderers.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/output/PrintToFileNaming.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Print-to-file names and the printer data file take the image drawn last: its base name and
// its extension in upper case.
void noteCurrentImage(const TImageObject& slot, TBGPrintView& view) {
    const std::string name = slot.fImageFSSpec.name.toUtf8();
    std::string extension;
    // The last dot counts: "a.b.jpg" gives "JPG", and a name without a dot leaves the extension
    // empty.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        extension = name.substr(dot + 1);
    // The lambda takes unsigned char because std::toupper is undefined for the negative values
    // that non-ASCII UTF-8 bytes have where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    view.SetCurrentImageName(currentImageNameAfter(view.CurrentImageName(), name), extension);
}

} // namespace

bool spoolerDrawImageSlot(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view) {
    fs::path file;
    const ESpoolerSlotImage image = spoolerSlotImageFile(slot, view, &file);
    // The refusal is already logged by spoolerSlotImageFile. A slot without an image still goes on
    // to a renderer; only its progress and name updates are skipped.
    if (image == ESpoolerSlotImage::refused)
        return false;
    if (image == ESpoolerSlotImage::file)
        view.JobProgress().PrintingImage(file.filename().string());
    const short mode = view.GetPrintMode();
    // While a composed page still has a sub-job to place, its own slots leave the current name
    // alone. The sub-job's slots do set it, since spoolerPlacesSubJob is false while they are
    // drawn.
    if (image == ESpoolerSlotImage::file && !(isComposedPageReviewMode(mode) && spoolerPlacesSubJob(view)))
        noteCurrentImage(slot, view);
    if (mode <= kTwoImagesReviewMode || mode == kOneUpReviewMode)
        return spoolerDraw4PrintingNew(slot, page, dpi, view);
    return spoolerDraw4PrintingOld(slot, page, dpi, view);
}

bool spoolerDrawGroupPhoto(TGroupPhotoObject& photo, GWorldPtr page, short dpi, TBGPrintView& view) {
    if (!page || dpi <= 0)
        return false;
    fs::path file;
    switch (spoolGraphicFile(view, photo.fCategory.text(), photo.fPictureFile.name.text(), &file)) {
    case ESpoolGraphic::missing:
        // A group photo that was not sent with the job leaves its place empty.
        return true;
    case ESpoolGraphic::refused:
        return spoolerDrawFailed(fourCC("grou"),
                                 "its picture is not a plain name in the graphics folder: " + photo.fCategory.toUtf8() +
                                     " / " + photo.fPictureFile.name.toUtf8());
    case ESpoolGraphic::found:
        break;
    }
    const short filter = spoolerJobFilters(view).enlarge;
    if (!isSpoolerFilter(filter))
        return spoolerDrawFailed(fourCC("grou"),
                                 "the job's resampling filter " + std::to_string(filter) + " is not one of 1 to 4");
    Rect slotRect{};
    std::string reason;
    // Called for its verdict and reason only; the rectangle it stores is replaced by that of
    // slotPrintRect right after.
    if (!spoolerPrintRect(photo, dpi, &slotRect, &reason))
        return spoolerDrawFailed(fourCC("grou"), reason);
    slotRect = slotPrintRect(photo, dpi);
    FSSpec spec{};
    short resolution = 0;
    vorn::tOwnedOffscreen picture;
    if (myMakeFSSpecFromPath(file, &spec) == noErr)
        picture.reset(getGWorldFromFileSpec(spec, resolution));
    if (!picture)
        return spoolerDrawFailed(fourCC("grou"), "its picture could not be read: " + file.string());
    CPortStateGuard saved;
    const Rect whole = boundsAtOrigin(picture.get());
    Rect destination = CalculateMaximumRect(slotRect, whole, true);
    OffsetRect(destination, slotRect.left, slotRect.top);
    // A picture at least as large as its place in both directions is copied with plain scaling,
    // the rest go through the job's filter: for a place of 900 x 600, a picture of 1800 x 1200 is
    // copied and one of 600 x 400 is resampled.
    if (whole.width() >= destination.width() && whole.height() >= destination.height())
        return copyGWorldToGWorld(picture.get(), page, &whole, &destination);
    return betterResizeGworldToGworld(picture.get(), whole, page, destination, filter, false);
}

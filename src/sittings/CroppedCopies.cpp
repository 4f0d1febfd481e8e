/*
 * Writes derived JPEG copies of a sitting's images: framed copies, chroma-key composites and small
 * thumbnails. A framed copy starts from the image's property record or the defaults, is read
 * through the handler on the event thread, and is cut and encoded off it. The copy then gets a
 * record with shift, zoom and rotation cleared, since its pixels already contain them. The list
 * runs share one pattern: start the progress window, handle one image, advance, and look for Stop
 * only between images. Offscreens are held by owning wrappers, so early returns dispose of them.
 */
#include "sittings/CroppedCopies.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/ThumbnailPictureFile.h"
#include "platform/framework/EventThread.h"
#include "platform/toolbox/Joined.h"
#include "platform/toolbox/ResultReasons.h"
#include "sittings/BorrowedRotation.h"
#include "sittings/ImageCopyNames.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImagePropertyDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileCreation.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <utility>

namespace {

constexpr short kCopyResolution = 72;

// Works in long and clamps, so a large value stops at the limit instead of wrapping to the other
// sign: 20000 gives 32767, not -25536.
SInt16 doubled(SInt16 value) { return SInt16(std::clamp(long(value) * 2, -32768L, 32767L)); }

Rect boundsOf(GWorldPtr world) {
    Rect bounds;
    GetPortBounds(world, &bounds);
    return bounds;
}

void tellNotSaved(const Str255& name) {
    DisplayNormalMessage(("Image file '" + name.toUtf8() + "' could not be saved as a cropped copy").c_str());
}

// The record a copy carries: what the source had, with the framing it received marked done.
tImageProperties copyRecord(const TImageFileObject& image, const tImageProperties& framing) {
    tImageProperties record;
    // A source without a readable record leaves default values, not whatever a failed load may
    // have put in.
    if (!loadPropertiesFromFile(image.GetFileSpec(), &record))
        record = tImageProperties{};
    // Shift, zoom and rotation are already in the copy's pixels. Left in the record, they would be
    // applied again when the copy itself is framed.
    record.shift = Point{0, 0};
    record.zoom = 0;
    record.rotation = 0;
    // The crop settings come from the framing actually used, which may be the preview defaults and
    // not the source's record.
    record.cropMode = framing.cropMode;
    record.cropRatio1 = framing.cropRatio1;
    record.cropRatio2 = framing.cropRatio2;
    record.cropPosition = framing.cropPosition;
    return record;
}

bool isJPEGContent(const FSSpec& file) {
    // The check takes a non-const pointer, so it gets a copy of the file spec.
    FSSpec copy = file;
    return CheckIfJPEGFile(&copy);
}

// Whether the image goes into the copy byte for byte: a JPEG needing no framing.
bool copiesAsIs(const TImageFileObject& image, const tImageProperties& framing) {
    // The framing is tested first, so the file's content is looked at only when a plain copy is
    // possible. The content decides, not the name's extension.
    return framingKeepsImage(framing) && isJPEGContent(image.GetFileSpec());
}

} // namespace

tImageProperties framingOf(const TImageFileObject& image) {
    tImageProperties framing;
    // The defaults only fill in when no record loads. A stored record wins whole, including its
    // rotation, and the image object's own rotation is then ignored.
    if (!loadPropertiesFromFile(image.GetFileSpec(), &framing))
        fillFromPreviewDefaults(&framing, image.GetRotation());
    return framing;
}

bool framingKeepsImage(const tImageProperties& framing) {
    // The comparisons are exact, so even a tiny rotation forces a re-encode. Crop ratios and crop
    // position are left out, so their values don't prevent a plain copy.
    return framing.cropMode == kCropTypeWholeImage && framing.zoom == 0 && framing.shift.h == 0 &&
           framing.shift.v == 0 && framing.rotation == 0;
}

// Works with two rectangles: `source` is the part of the full image to read, `destination` the
// place it lands in the crop. Zoom and shift each adjust both, and one copy at the end does the
// drawing.
vorn::tOwnedOffscreen frameImage(GWorldPtr full, const tImageProperties& framing) {
    if (!full)
        return {};
    const Rect image = boundsOf(full);
    const Rect crop = getCropRect(image, framing.cropMode, framing.cropRatio1, framing.cropRatio2, 0);
    Rect source = CropAndResize(image, crop, framing.cropPosition);
    Rect destination = crop;
    // Stored values are at preview scale, half of what is needed here: a zoom of 10 becomes 20,
    // and a shift of 5 down and 3 left becomes 10 and 6.
    const SInt16 zoom = doubled(framing.zoom);
    // Point takes the vertical value first; swapping the two would shift the image along the wrong
    // axis.
    const Point shift{doubled(framing.shift.v), doubled(framing.shift.h)};
    if (zoom != 0)
        InsetRects(source, destination, image, crop, zoom, framing.cropPosition);
    // Comes after the zoom because it moves the rectangles as InsetRects left them.
    if (shift.h != 0 || shift.v != 0)
        OffsetRects(source, destination, image, crop, shift);
    // The offscreen has the crop's bounds, not the adjusted destination's, so the copy keeps its
    // size whatever the zoom and shift.
    vorn::tOwnedOffscreen framed(myNewGWorld(&crop));
    if (!framed || !myNewCopyGWorldToGWorld(full, framed.get(), source, destination))
        return {};
    return framed;
}

std::string croppedCopyName(std::string_view sourceName) { return convertedCopyName(sourceName, kFileTypeJPEG); }

bool SaveOneAsCropped(TVORNFileHandler& handler, short position, const FSSpec& target) {
    const TImageFileObject* image = handler.GetImage(position);
    // An empty position returns false without a message, as there is no name to show.
    if (!image)
        return false;
    const tImageProperties framing = framingOf(*image);
    const FSSpec source = image->GetFileSpec();
    FSSpec written = target;
    bool saved = false;
    if (copiesAsIs(*image, framing)) {
        // The lambda writes to locals by reference and `saved` is read straight afterwards, so
        // this depends on the call returning only when the work is finished.
        vorn::runOffEventThread([&] { saved = doCopyTheFile(&source, &written, true) == noErr; });
    } else {
        // The read belongs to the event thread (the handler is its); framing and encoding do not.
        vorn::tOwnedOffscreen full;
        {
            // Lives only for this block: the handler gets its rotation back before the slow
            // encoding starts, while `full` outlives the block and keeps the pixels.
            TRotationKeeper keeper(handler);
            handler.SetCurrentFile(position);
            // The turn is set before the image is fetched, because frameImage expects an image
            // that is already turned and doesn't rotate anything itself.
            handler.SetRotationFloat(framing.rotation);
            full.reset(handler.GetFullSizeImage());
        }
        vorn::runOffEventThread([&] {
            const vorn::tOwnedOffscreen framed = frameImage(full.get(), framing);
            // An empty result from frameImage skips the write and ends in the same message as a
            // failed write.
            saved = framed && writeGWorldToImageFile(framed.get(), &written, kFileTypeJPEG, kCopyResolution) == noErr;
        });
    }
    if (!saved) {
        tellNotSaved(image->GetFileName());
        return false;
    }
    // Written only after the copy itself succeeded, so a failed save adds no record for it.
    const tImageProperties record = copyRecord(*image, framing);
    savePropertiesToFile(written, &record);
    return true;
}

long SaveAsCropped(TVORNFileHandler& handler) {
    const long count = handler.GetNumberOfFiles();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(count, kCroppedCopiesProgressWindow, Str255("Saving Cropped Files\xC9"), 0);
    myApplicationPollEvent();
    long written = 0;
    for (long position = 1; position <= count; ++position) {
        const TImageFileObject* image = handler.GetImage(position);
        // Passed over without advancing the progress count.
        if (!image)
            continue;
        const FSSpec source = image->GetFileSpec();
        FSSpec folder;
        // Asked for each image, since the images of one list may lie in different folders. A
        // folder id of -1 counts as failure even when the call reports none.
        if (createNewFolder(Str255(kCroppedFolderString), source.vRefNum, source.parID, &folder) != noErr ||
            folder.parID == -1) {
            tellNotSaved(image->GetFileName());
        } else {
            // Decides the wording only; SaveOneAsCropped makes the same test again for itself.
            const char* doing =
                copiesAsIs(*image, framingOf(*image)) ? ": Copying\xC9" : ": Saving with crop/shift/zoom\xC9";
            progress.SetText1(Str255(std::string(image->GetFileName().text()) + doing));
            FSSpec target = folder;
            target.name = Str63(croppedCopyName(image->GetFileName().text()));
            if (SaveOneAsCropped(handler, short(position), target))
                ++written;
        }
        // A failed image advances the count too. Events are polled before the loop is left, so a
        // Stop takes effect after the current image is done.
        const bool stop = progress.Continue(1);
        myApplicationPollEvent();
        if (stop)
            break;
    }
    progress.Stop();
    return written;
}

std::string chromaKeyCompositeName(std::string_view sourceName, std::string_view templateName) {
    constexpr std::string_view kExtension = ".jpg";
    constexpr std::size_t kNameLimit = 63;
    // Only the last dot counts: "a.b.tif" keeps "a.b", and a name without a dot is used whole.
    const std::size_t dot = sourceName.rfind('.');
    std::string_view base = dot == std::string_view::npos ? sourceName : sourceName.substr(0, dot);
    // At most ten characters: the underscore, five from the template and ".jpg". "IMG_7.CR2" with
    // the template "Beach01" becomes "IMG_7_Beach.jpg".
    const std::string suffix = joined("_", templateName.substr(0, 5), kExtension);
    // With a ten-character suffix the base is cut to 53. The suffix stays whole, so the extension
    // and the template's part survive.
    if (base.size() + suffix.size() > kNameLimit)
        base = base.substr(0, suffix.size() < kNameLimit ? kNameLimit - suffix.size() : 0);
    return joined(base, suffix);
}

long SaveMarkedFilesAsCK(TVORNFileHandler& handler, const FSSpec& folder, const tCompositeSource& source) {
    const long count = handler.GetNumberOfFiles();
    long marked = 0;
    // A first pass counts the marked images, so that the progress total matches the steps the
    // second pass will take.
    for (long position = 1; position <= count; ++position)
        if (const TImageFileObject* image = handler.GetImage(position); image && image->IsImageMarked())
            ++marked;
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(marked, kCroppedCopiesProgressWindow, Str255("Saving For ChromaKey"), 0);
    long written = 0;
    for (long position = 1; position <= count; ++position) {
        const TImageFileObject* image = handler.GetImage(position);
        if (!image || !image->IsImageMarked())
            continue;
        progress.SetText1(image->GetFileName());
        myApplicationPollEvent();
        const FSSpec original = image->GetFileSpec();
        FSSpec target = folder;
        target.name = Str63(chromaKeyCompositeName(image->GetFileName().text(), source.templateName));
        // A missing `render` is treated like a page that came out null: the image is skipped
        // silently but still advances the progress. The page is disposed at the end of this block.
        if (vorn::tOwnedOffscreen page(source.render ? source.render(short(position)) : nullptr); page) {
            bool saved = false;
            vorn::runOffEventThread([&] {
                saved = writeGWorldToImageFile(page.get(), &target, kFileTypeJPEG, kCopyResolution) == noErr;
            });
            if (saved) {
                ++written;
                // Called only once the composite exists, with the original first and the composite
                // second.
                if (source.copyBeside)
                    source.copyBeside(original, target);
                // Starts from a fresh record, not the source's, because the page is a new picture.
                // Whole image with no zoom, shift or rotation makes framingKeepsImage true for it,
                // so a later cropped copy can take it byte for byte.
                tImageProperties record;
                record.shift = Point{0, 0};
                record.zoom = 0;
                record.cropMode = kCropTypeWholeImage;
                record.cropRatio1 = 5.0f;
                record.cropRatio2 = 7.0f;
                record.cropPosition = 1;
                record.rotation = 0;
                savePropertiesToFile(target, &record);
            } else {
                DisplayNormalMessage(
                    ("Image file '" + image->GetFileName().toUtf8() + "' could not be saved for chroma key").c_str());
            }
        }
        if (progress.Continue(1))
            break;
    }
    progress.Stop();
    return written;
}

GWorldPtr CreateResourceThumbNail(GWorldPtr image, Point size) {
    if (!image)
        return nullptr;
    // Takes ownership before anything can fail, so the caller's image is disposed on each path
    // from here and must not be used after the call.
    vorn::tOwnedOffscreen source(image);
    const Rect bounds = boundsOf(image);
    // Rect takes top, left, bottom, right, hence the height before the width.
    const Rect room{0, 0, size.v, size.h};
    // The image's proportions within the room: the thumbnail, never the image's own size.
    const Rect fitted = CalculateMaximumRect(room, bounds, true);
    // Very long, thin images can shrink to nothing on one side, and there is then no thumbnail to
    // draw.
    if (fitted.width() <= 0 || fitted.height() <= 0)
        return nullptr;
    vorn::tOwnedOffscreen thumbnail(myNewGWorld(&fitted));
    if (!thumbnail || !copyGWorldToGWorld(image, thumbnail.get(), &bounds, &fitted))
        return nullptr;
    // Ownership passes to the caller; the source image is freed here as its wrapper goes out of
    // scope.
    return thumbnail.release();
}

long LoadImagesIntoResourceFile(const tThumbnailSource& source, const std::filesystem::path& file, Point size,
                                long count) {
    // The smallest limit wins: a count of 50 with 12 images gives 12. A negative count runs no
    // loop, and the progress total is raised to 0 for it.
    const long last = std::min({count, source.count, kLastThumbnailPlace});
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(std::max(last, 0L), kLoadingImagesProgressWindow, Str255("Loading Images"), 0);
    // Keyed by position, so an image without a picture leaves a gap and the later ones keep their
    // numbers.
    std::map<long, std::vector<UInt8>> pictures;
    for (long position = 1; position <= last; ++position) {
        progress.SetText1(source.name(position));
        vorn::tOwnedOffscreen thumbnail(CreateResourceThumbNail(source.preview(position), size));
        if (std::vector<UInt8> bytes = thumbnailPictureBytes(thumbnail.get()); !bytes.empty())
            pictures.emplace(position, std::move(bytes));
        // Stop only leaves the loop; the pictures gathered so far are still written below.
        if (progress.Continue(1))
            break;
    }
    progress.Stop();
    if (const OSErr err = writeThumbnailPictures(file, pictures); err != noErr) {
        DisplayNormalMessage(("The thumbnails could not be stored: " + writeResultInWords(err) + ".").c_str());
        return 0;
    }
    return long(pictures.size());
}

long LoadImagesIntoResourceFile(TVORNFileHandler& handler, const std::filesystem::path& file, Point size, long count) {
    tThumbnailSource source;
    source.count = handler.GetNumberOfFiles();
    // Each function makes its image current itself, so neither relies on the other having been
    // called first. Both hold the handler by reference, which is fine because they are used only
    // during the call below.
    source.name = [&handler](long position) {
        handler.SetCurrentFile(short(position));
        return handler.GetFileName();
    };
    source.preview = [&handler](long position) {
        handler.SetCurrentFile(short(position));
        return handler.GetPreviewImage();
    };
    return LoadImagesIntoResourceFile(source, file, size, count);
}

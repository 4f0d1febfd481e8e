/*
 * Renders a layout's page into an offscreen and reduces it to the small picture its file carries.
 * Drawing and storing are separate steps: drawLayoutPage makes the page for thumbnails and
 * designer alike, and storePagePictures picks the form of picture from the layout type. The entry
 * points differ in whether the layout comes from memory or from a template file, and in the type
 * they store for. A page that could not be drawn is a null offscreen, which is answered with noErr
 * for the template types, so it does not stop a save.
 */
#include "layout/files/TemplateThumbnails.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "layout/files/TemplatePictures.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/graphics/PortStateGuard.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <cmath>

namespace fs = std::filesystem;

namespace {

constexpr short kLayoutMessages = 4600;
constexpr short kLayoutFileMissingEntry = 3;
// Box averaging keeps thin lines and small text visible as grey where a plain scaling copy
// would drop whole rows of them.
constexpr short kThumbnailResampling = 2;

// One side of the page at the resolution; 0 when it is no usable size or longer than `largest`.
short pageSide(float inches, short resolution, SInt32 largest) {
    const double pixels = resolution * double(inches);
    if (!std::isfinite(pixels) || pixels < 0.5 || pixels > double(largest))
        return 0;
    return short(std::lround(pixels));
}

// A thumbnail shows the page as it prints without pictures; the designer shows each slot's sample
// picture and each text's own words.
enum class tPageFor { thumbnail, designer };

GWorldPtr drawLayoutPage(tTemplateLayout& layout, short resolution, SInt32 largestSide, float inchWidth,
                         float inchHeight, tPageFor use) {
    const short width = pageSide(inchWidth, resolution, largestSide);
    const short height = pageSide(inchHeight, resolution, largestSide);
    if (width == 0 || height == 0)
        return nullptr;
    // Rect lists top, left, bottom, right, so the height comes before the width.
    const Rect bounds{0, 0, height, width};
    GWorldPtr page = myNewPreviewGWorld(&bounds);
    if (!page)
        return nullptr;
    protectTheGworld(page);
    CPortStateGuard scope;
    for (const auto& object : layout.objects) {
        if (!object)
            continue;
        object->SetConstants();
        // Thumbnails take the preview drawing alone and so skip the sample pictures below.
        if (use == tPageFor::thumbnail) {
            object->Draw4PreviewAt(page, resolution);
            continue;
        }
        object->Draw4DesignerAt(page, resolution);
        // The sample goes on straight after its own slot, before the next object is drawn, so
        // objects later in the list still cover it.
        if (const auto* slot = dynamic_cast<const TImageObject*>(object.get()))
            slot->DrawSampleImage(page, resolution);
    }
    return page;
}

bool hasArea(const Rect& r) { return r.right > r.left && r.bottom > r.top; }

// Scales the whole page into `target` of `destination`.
bool scalePage(GWorldPtr page, GWorldPtr destination, const Rect& target) {
    const Rect source = portBounds(page);
    return betterResizeGworldToGworld(page, source, destination, target, kThumbnailResampling, false) ||
           copyGWorldToGWorld(page, destination, &source, &target);
}

// Reads the record, adds one bit and writes it back, so type, creator and the other flags are
// kept. The file must therefore have its type before this runs.
OSErr setCustomIconFlag(const fs::path& file) {
    tFinderInfo info;
    if (const OSErr error = readFinderInfo(file, &info))
        return error;
    info.flags |= kHasCustomIcon;
    return writeFinderInfo(file, info);
}

// Stores what a layout of that type carries, drawn from the page.
OSErr storePagePictures(GWorldPtr page, OSType layoutType, const fs::path& file) {
    switch (layoutType) {
    case kTemplateFileType: {
        PicHandle thumbnail = makeFramedThumbnail(page, kTemplateThumbnailSide);
        // A thumbnail that could not be made is no error: nothing is stored, and whatever the file
        // held before stays.
        const OSErr error = thumbnail
                                ? storePictureResource(file, kTemplateThumbnailID, kTemplateThumbnailName, thumbnail)
                                : OSErr(noErr);
        KillPicture(thumbnail);
        return error;
    }
    case kChromaKeyTemplateFileType: {
        PicHandle preview = makeFittedPreview(page, kChromaKeyPreviewSide);
        OSErr error = preview ? addFilePreview(file, preview) : OSErr(noErr);
        KillPicture(preview);
        // The handle has been released by now and is tested only to know whether a preview
        // existed. The icon flag is set only after a preview was stored.
        if (preview && error == noErr)
            error = setCustomIconFlag(file);
        return error;
    }
    case kNodeFileType:
        return noErr;
    default:
        return paramErr;
    }
}

// Every failure, a missing file included, becomes an empty path, so callers test for empty. A path
// for a file yet to be created cannot be had this way.
fs::path pathOf(const FSSpec& file) {
    fs::path path;
    return pathFromFSSpec(&file, &path) == noErr ? path : fs::path();
}

} // namespace

GWorldPtr drawLayoutForThumbnail(tTemplateLayout& layout) {
    return drawLayoutPage(layout, 72, kLargestThumbnailPageSide, layout.inchWidth, layout.inchHeight,
                          tPageFor::thumbnail);
}

GWorldPtr drawLayoutForDesigner(tTemplateLayout& layout, short resolution) {
    // The designer edits the page in points: its size in inches follows from them, whatever the
    // layout's inch fields say (a layout made without them would show no page at all).
    return resolution > 0 ? drawLayoutPage(layout, resolution, 32767, float(layout.pageWidth / 72.0),
                                           float(layout.pageHeight / 72.0), tPageFor::designer)
                          : nullptr;
}

GWorldPtr drawTemplateFileForThumbnail(const FSSpec& file) {
    std::vector<unsigned char> bytes;
    // A file that exists but cannot be read brings up the same message as a missing one.
    if (pathOf(file).empty() || readTemplateFileBytes(file, bytes) != noErr) {
        DisplayNormalMessage(kLayoutMessages, kLayoutFileMissingEntry);
        return nullptr;
    }
    CBufferStream_AC stream(bytes);
    tTemplateLayout layout;
    if (readTemplateLayout(stream, layout) != kTemplateRead)
        return nullptr;
    return drawLayoutForThumbnail(layout);
}

// A page of 612 x 792 in a frame of 80 is scaled by 80/792, to about 62 x 80, which leaves a strip
// of about 9 pixels on either side. The result always has the full size of the frame.
PicHandle makeFramedThumbnail(GWorldPtr page, short side) {
    const Rect frame{0, 0, side, side};
    const Rect fitted = CalculateMaximumRect(frame, portBounds(page), true);
    if (!page || !hasArea(fitted))
        return nullptr;
    vorn::tOwnedOffscreen framed(myNewGWorld(&frame));
    if (!framed || !scalePage(page, framed.get(), fitted))
        return nullptr;
    return NewPictureFromGWorld(framed.get(), &frame);
}

PicHandle makeFittedPreview(GWorldPtr page, short side) {
    const Rect frame{0, 0, side, side};
    const Rect fitted = CalculateMaximumRect(frame, portBounds(page), true);
    if (!page || !hasArea(fitted))
        return nullptr;
    // Only the extent of the fitted rectangle is used, not its position, so no margin remains: 612
    // x 792 within 160 gives a picture of about 124 x 160.
    const Rect size{0, 0, short(fitted.bottom - fitted.top), short(fitted.right - fitted.left)};
    vorn::tOwnedOffscreen preview(myNewGWorld(&size));
    if (!preview || !scalePage(page, preview.get(), size))
        return nullptr;
    return Offscreen2PicHandle(preview.get(), 72);
}

OSErr storeLayoutPictures(tTemplateLayout& layout, const fs::path& file) {
    // Nodes leave before the page is drawn, which spares the offscreen.
    if (layout.layoutType == kNodeFileType)
        return noErr;
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(layout));
    // An unknown type ends in paramErr whether or not its page could be drawn: here without a
    // page, in storePagePictures with one.
    if (!page)
        return layout.layoutType == kTemplateFileType || layout.layoutType == kChromaKeyTemplateFileType
                   ? OSErr(noErr)
                   : OSErr(paramErr);
    return storePagePictures(page.get(), layout.layoutType, file);
}

// The template form is stored whatever Finder type the file has. A file that cannot be drawn also
// gives noErr, so the result speaks only for the storing.
OSErr createThumbnail4TemplateFile(const FSSpec& file) {
    vorn::tOwnedOffscreen page(drawTemplateFileForThumbnail(file));
    if (!page)
        return noErr;
    return storePagePictures(page.get(), kTemplateFileType, pathOf(file));
}

OSErr createThumbnail4CKTemplateFile(const FSSpec& file) {
    const fs::path path = pathOf(file);
    tFinderInfo info;
    // The type is checked before drawing, so other files cause neither a message nor any change.
    // An ordinary template passes as well and receives the chroma-key form of picture.
    if (path.empty() || readFinderInfo(path, &info) != noErr ||
        (info.type != kTemplateFileType && info.type != kChromaKeyTemplateFileType))
        return noErr;
    vorn::tOwnedOffscreen page(drawTemplateFileForThumbnail(file));
    if (!page)
        return noErr;
    return storePagePictures(page.get(), kChromaKeyTemplateFileType, path);
}

// Only the name of the specification counts: volume and directory are overwritten in this
// function's own copy.
PicHandle getThumbnailFromTemplateFile(FSSpec spec) {
    spec.vRefNum = gTemplateFSSpec.vRefNum;
    spec.parID = gTemplateFSSpec.parID;
    const fs::path path = pathOf(spec);
    // An empty name would denote the templates folder itself rather than a file in it.
    if (spec.name.empty() || path.empty())
        return nullptr;
    return readPictureResource(path, kTemplateThumbnailID);
}

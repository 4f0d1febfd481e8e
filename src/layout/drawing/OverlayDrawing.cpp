// The file overlay's graphics (full size for print, reduced through the cache file for the
// screen) and its drawing through the graphic's own mask.
#include "layout/drawing/OverlayDrawing.h"

#include "imaging/Masks.h"
#include "imaging/OffscreenCacheFiles.h"
#include "imaging/PrefetchedReads.h"
#include "layout/drawing/PrintRects.h"
#include "layout/graphics/GraphicDecoding.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "utilities/files/FileExistence.h"

#include <cmath>
#include <string>

namespace {

inline constexpr size_t kFileNameCapacity = 63;

bool isCutOut(const Str31& category) { return category.text() == kCutOutCategory; }

// The size at 72 pixels per inch, fractions dropped: 1001 pixels at resolution 144 are divided by
// 2 and give 500. A resolution of 0 or less counts as 72.
Rect sizeAt72(const Rect& pixels, short resolution) {
    const float factor = float(resolution > 0 ? resolution : 72) / 72.0f;
    return Rect{0, 0, SInt16(float(pixels.bottom) / factor), SInt16(float(pixels.right) / factor)};
}

} // namespace

std::optional<CLongRect_AC> overlayRealSizeBounds(const CLongRect_AC& bounds, const Rect& offscreenSize,
                                                  const Rect& graphicSize, short resolution,
                                                  const CLongPoint_AC& pageSize) {
    long width = offscreenSize.width();
    long height = offscreenSize.height();
    if (resolution == 72) {
        width = graphicSize.width();
        height = graphicSize.height();
    } else if (resolution > 0) {
        // At resolution 144, 1001 pixels give 500.5 and round to 501 points. A resolution of 0 or
        // less skips this and takes the pixel size as points.
        width = std::lround(width / (resolution / 72.0));
        height = std::lround(height / (resolution / 72.0));
    }
    CLongRect_AC placed{bounds.top, bounds.left, bounds.top + IntToFixed(int(height)),
                        bounds.left + IntToFixed(int(width))};
    const auto inside = [&](const CLongRect_AC& r) {
        return r.top >= 0 && r.left >= 0 && r.bottom <= pageSize.v && r.right <= pageSize.h;
    };
    if (!inside(placed))
        placed = {0, 0, IntToFixed(int(height)), IntToFixed(int(width))};
    // At the origin only the size can still fail the test, so the graphic is larger than the page
    // in at least one direction.
    if (!inside(placed))
        return std::nullopt;
    return placed;
}

// Decodes the graphic file into fGraphic, which keeps ownership; the pointer returned is only
// borrowed and dies with the next reset. When the file is not found the graphic already held,
// perhaps null, is the answer, so callers that must not get an older one reset fGraphic first. A
// failed decoding returns null but leaves the held graphic and its size fields alone.
GWorldPtr TFileOverlayObject::GetFullSizeOverlayOffscreen() {
    // The search works on a copy, so fGraphicFile changes only when a file was found.
    FSSpec file = fGraphicFile;
    if (!IsExistingOverlayFile(&file, fCategory, fKind))
        return fGraphic.get();
    fGraphicFile = file;
    short resolution = 72;
    GWorldPtr world = decodeGraphicFile(file, resolution);
    if (!world)
        return nullptr;
    fGraphic.reset(world);
    fFileResolution = resolution;
    GetPortBounds(world, &fGraphicSize);
    return world;
}

// Loads the graphic for the screen: first from the cache file, and failing that by decoding the
// full-size file and making a new cache file from it. As above, the result is borrowed from
// fGraphic.
GWorldPtr TFileOverlayObject::GetOverlayOffscreenFromRecordNumber() {
    fGraphic.reset();
    FSSpec file = fGraphicFile;
    if (!IsExistingOverlayFile(&file, fCategory, fKind))
        return nullptr;
    fGraphicFile = file;
    UInt32 created = 0, modified = 0;
    long length = 0;
    getCreationAndModDate(file, created, modified, length);

    // A graphic whose name leaves no room for the suffix has no cache file: it is reduced
    // each time it is loaded.
    const std::string cacheName = std::string(GetFullFileName(&file).text()) + kCacheSuffix;
    // A Str63 holds at most 63 characters, so a longer name would not fit the file spec built
    // below.
    const bool cacheable = cacheName.size() <= kFileNameCapacity;
    const FSSpec cacheFile{file.vRefNum, file.parID, Str63(cacheName)};
    if (cacheable && IsExistingFile(&cacheFile)) {
        Point size;
        if (GWorldPtr cached = readOffscreenFromCacheFileNew(cacheFile, long(created), long(modified), size)) {
            fGraphic.reset(cached);
            fGraphicSize = Rect{0, 0, size.v, size.h};
            return cached;
        }
    }
    // fGraphic was emptied at the top, so a file that has vanished since the first check gives
    // null here and not an older graphic.
    if (!GetFullSizeOverlayOffscreen())
        return nullptr;
    Rect pixels;
    GetPortBounds(fGraphic.get(), &pixels);
    // Must be worked out while the full-size offscreen is still held, because creating the cache
    // file takes it away.
    fGraphicSize = sizeAt72(pixels, fFileResolution);
    if (cacheable) {
        const Point size{fGraphicSize.bottom, fGraphicSize.right};
        // The full-size offscreen is given up to the call, and whatever comes back is owned in its
        // place. A null result leaves the object without a graphic, and null is then returned.
        fGraphic.reset(createCacheFileForOffscreen(fGraphic.release(), cacheFile, created, modified, size));
    }
    return fGraphic.get();
}

// Having nothing to draw counts as success: only a missing page or a failed copy gives false.
bool TFileOverlayObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    if (!page)
        return false;
    fGraphic.reset();
    // Cut-outs shape the picture on screen only; they are never printed.
    if (isCutOut(fCategory))
        return true;
    FSSpec file = fGraphicFile;
    if (!IsExistingOverlayFile(&file, fCategory, fKind))
        return true;
    GWorldPtr graphic = GetFullSizeOverlayOffscreen();
    // Found but unreadable: the screen shows the page without it, and so does the print.
    if (!graphic)
        return true;
    Rect from;
    GetPortBounds(graphic, &from);
    const bool copied = myCopyOverlayWithMask(1, graphic, page, from, truncatedPrintRect(*this, resolution));
    // `graphic` points into fGraphic, so this must come after the copy. It also keeps full-size
    // graphics from piling up in memory while a page of many overlays is printed.
    fGraphic.reset();
    return copied;
}

// Uses the same two conditions as Draw4Printing, so only files that printing would go on to decode
// are queued.
void TFileOverlayObject::ReadAhead4Printing(vorn::CPrefetchedReads& reads, short) {
    FSSpec file = fGraphicFile;
    if (!isCutOut(fCategory) && IsExistingOverlayFile(&file, fCategory, fKind))
        reads.add(file, {});
}

// Draws from the reduced graphic and, unlike printing, does not leave out cut-outs. The whole
// graphic is scaled to the object's rectangle, so its own pixel size does not affect where it
// lands.
void TFileOverlayObject::Draw4PreviewAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    if (GWorldPtr graphic = GetOverlayOffscreenFromRecordNumber()) {
        Rect from;
        GetPortBounds(graphic, &from);
        myCopyOverlayWithMask(1, graphic, port, from, truncatedPrintRect(*this, resolution));
    }
    fGraphic.reset();
}

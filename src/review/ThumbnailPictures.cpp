/*
 * Delivers one thumbnail picture, from a cache file when possible and otherwise by decoding the
 * image. loadThumbnailPicture looks up the image's dates, tries the cache file named by
 * thumbnailCacheFile, and if that fails decodes, shrinks and saves the picture. Both ways end with
 * the image's own adjustment, applied to the picture in memory only. Trouble with the cache costs
 * time but does not stop the thumbnail.
 */
#include "review/ThumbnailPictures.h"

#include "imaging/CropGeometry.h"
#include "imaging/OffscreenCacheFiles.h"
#include "imaging/Resampling.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/Failure.h"
#include "review/ReviewPicture.h"
#include "sittings/KeptImageAdjustments.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/text/StableHash.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr short kSmoothResample = 2;

// Brings any rotation to 0 to 359 whole degrees, so equal turns share a cache file: -90 becomes
// 270, and 359.6 rounds to 360 and becomes 0.
int wholeTurn(float rotation) { return (int(std::lround(rotation)) % 360 + 360) % 360; }

} // namespace

std::filesystem::path thumbnailCacheFolder() {
    const std::filesystem::path folder = applicationFolder() / "Thumbnail Cache";
    // The error is dropped on purpose: if the folder could not be made, loadThumbnailPicture finds
    // no folder there and works without a cache.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// The name is built from a hash of the image's path, the width and height, and the turn, so each
// size or turn gets its own file. The path is normalised first, so "a/./b" and "a/b" lead to the
// same file.
std::filesystem::path thumbnailCacheFile(const std::filesystem::path& folder, const std::filesystem::path& image,
                                         float rotation, Point size) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d-%d cache",
                  static_cast<unsigned long long>(stableHash(image.lexically_normal().string())), int(size.h),
                  int(size.v), wholeTurn(rotation));
    return folder / name;
}

vorn::tOwnedOffscreen loadThumbnailPicture(const std::filesystem::path& image, float rotation, Point size,
                                           const std::filesystem::path& cacheFolder) {
    if (size.h < 1 || size.v < 1)
        return nullptr;
    tCatalogEntry entry;
    // A nonzero dirID means a folder, which has no picture; the cache folder below must pass the
    // opposite test.
    if (getCatalogEntryForPath(image, &entry) != noErr || entry.dirID != 0)
        return nullptr;
    const std::filesystem::path cachePath = thumbnailCacheFile(cacheFolder, image, rotation, size);
    FSSpec cache{};
    tCatalogEntry folder;
    bool cacheable = !cacheFolder.empty() && getCatalogEntryForPath(cacheFolder, &folder) == noErr && folder.dirID != 0;
    if (cacheable) {
        const OSErr made = FSMakeFSSpec(folder.vRefNum, folder.dirID, Str255(cachePath.filename().string()), &cache);
        // fnfErr is accepted because the spec is still filled in for a file that does not exist
        // yet, and it is needed to create that file.
        cacheable = made == noErr || made == fnfErr;
    }
    FSSpec file{};
    if (myMakeFSSpecFromPath(image, &file) != noErr)
        return nullptr;
    // The cache file keeps the picture as read: the adjustment is the image's own record, which
    // may change without the file's dates.
    if (cacheable && std::filesystem::exists(cachePath)) {
        Point stored;
        // The dates are the image file's current ones. A null answer is no error: control falls
        // through to decoding, which writes the cache file anew.
        if (GWorldPtr cached =
                readOffscreenFromCacheFileNew(cache, long(entry.createDate), long(entry.modifyDate), stored)) {
            vorn::tOwnedOffscreen picture(cached);
            (void)adjustAsImageKeeps(picture.get(), file);
            return picture;
        }
    }
    vorn::tOwnedOffscreen read = loadReviewPicture(file, rotation, size);
    if (!read)
        return nullptr;
    Rect bounds;
    GetPortBounds(read.get(), &bounds);
    const Rect fitted = CalculateMaximumRect(Rect{0, 0, size.v, size.h}, bounds, true);
    // Each side is kept to at least one pixel, since a very long, narrow picture could otherwise
    // shrink to a height or width of 0.
    const Rect small{0, 0, SInt16(std::max(1, int(fitted.height()))), SInt16(std::max(1, int(fitted.width())))};
    vorn::tOwnedOffscreen picture(myNewGWorld(&small));
    // Without the small offscreen or a successful resize there is no thumbnail; the larger decoded
    // picture is not returned in its place.
    if (!picture || !betterResizeGworldToGworld(read.get(), bounds, picture.get(), small, kSmoothResample, false))
        return nullptr;
    // Saving must come before the adjustment below. A picture from the cache is adjusted after
    // reading, so saving an adjusted one would apply the adjustment twice.
    if (cacheable) {
        try {
            // The last argument is the size of the decoded picture before shrinking, which
            // readOffscreenFromCacheFileNew is given `stored` to hand back.
            SaveOffscreen2CacheFileNew(picture.get(), cache, long(entry.createDate), long(entry.modifyDate),
                                       Point{bounds.bottom, bounds.right});
        } catch (const TFailure&) {
            // Without its cache file the thumbnail is decoded again next time.
        }
    }
    (void)adjustAsImageKeeps(picture.get(), file);
    return picture;
}

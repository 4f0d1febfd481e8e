/*
 * Decodes image files into offscreens and makes pictures from them. Reads by factor, previews and
 * whole pictures run through readReduced, which resolves the path, decodes at the size a target
 * function answers and hands the offscreen on through finishImage. Reads that also report a
 * resolution first try one made ahead, then go to readPictureAtLeast, where the embedded profile
 * is matched. The picture routines hold the offscreen only until Offscreen2PicHandle has made the
 * picture. Failure comes back as null, so callers test the result before using it.
 */
#include "imaging/ImageFileReading.h"

#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/OffscreenDecoding.h"
#include "imaging/PrefetchedReads.h"
#include "platform/color/EmbeddedProfiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr long kDecoderVersion = 0x07008000;

bool pathOf(const FSSpec& file, std::filesystem::path& path) { return pathFromFSSpec(&file, &path) == noErr; }

int resolutionOf(const tImageInfo& info) {
    const long dpi = std::lround(info.xResolution);
    return dpi > 0 && dpi < 32768 ? int(dpi) : 72;
}

Point naturalSize(const tImageInfo& info) { return Point{SInt16(info.height), SInt16(info.width)}; }

// Offscreens of images without alpha carry alpha 0, as the old importers left them: every
// full image read here asks the decode for that.
constexpr tOpaqueAlpha kImageAlpha = tOpaqueAlpha::cleared;

GWorldPtr finishImage(tDecodedOffscreen& decoded, bool protect) {
    if (!decoded.result || !decoded.world)
        return nullptr;
    if (protect)
        protectTheGworld(decoded.world.get());
    // Ownership leaves `decoded` here: callers go on with the returned pointer, and `decoded`
    // serves them only for its info.
    return decoded.world.release();
}

// Answers a function, since the natural size is known only during the decode. Division drops the
// remainder and each side stays at least 1: 1000 x 5 by 8 gives 125 x 1. `factor` must not be 0,
// which the callers see to with max or thumbnailFitFactor.
tTargetSize dividedBy(int factor) {
    return [factor](int width, int height) {
        return Point{SInt16(std::max(1, height / factor)), SInt16(std::max(1, width / factor))};
    };
}

GWorldPtr readReduced(const FSSpec& file, const tTargetSize& target, Point* size, bool protect, bool applyProfile) {
    std::filesystem::path path;
    if (!pathOf(file, path))
        return nullptr;
    tDecodedOffscreen decoded = decodeFileToOffscreen(path, tImagePart::image, target, kImageAlpha);
    // Reported whenever the info has a width, whether or not the decode succeeded; otherwise
    // `size` keeps the caller's value.
    if (size && decoded.info.width > 0)
        *size = naturalSize(decoded.info);
    if (decoded.result && applyProfile)
        applyEmbeddedProfile(decoded.info.iccProfile, decoded.world.get());
    return finishImage(decoded, protect);
}

} // namespace

// Landscape fixes the width at 128, portrait and square the height. 3000 x 2000 has ratio 1.5, so
// its height is 85.33, cut to 85 and raised to 86; 2000 x 3000 gets a width of 85, which stays
// odd. Empty sizes answer 1 x 1 before the division.
Point scaledPreviewSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return {1, 1};
    const double ratio = double(width) / double(height);
    if (height < width) {
        int h = std::max(1, int(128.0 / ratio));
        if (h % 2)
            ++h;
        return {SInt16(h), 128};
    }
    return {128, SInt16(std::max(1, int(128.0 * ratio)))};
}

// Takes the side that needs less reduction and goes one step lower, so that a larger image still
// covers the thumbnail: 1600 x 1200 against 160 x 120 gives 10 for both sides, hence factor 9 and
// 177 x 133 pixels. The max calls keep a zero thumbnail side out of the division.
int thumbnailFitFactor(int width, int height, Point thumbnailSize) {
    const double rw = double(width) / std::max<int>(1, thumbnailSize.h);
    const double rv = double(height) / std::max<int>(1, thumbnailSize.v);
    const double factor = (rv < rw ? rv : rw) - 1.0;
    // Images under twice the thumbnail size give a factor below 1: they are read at full size.
    return factor >= 1.0 ? int(factor) : 1;
}

} // namespace vorn

using namespace vorn;

bool IsQuickTimeAvail(long* version) {
    if (version)
        *version = kDecoderVersion;
    return true;
}

void CheckIfQuickTimeInstalled() {}

bool applyEmbeddedProfile(std::span<const UInt8> profile, GWorldPtr world) {
    if (!world || profile.empty() || !embeddedProfileSwitchIsOn())
        return false;
    // Shown only after the checks, so the status line speaks only when a match is tried. The match
    // changes the pixels in place.
    showApplyingColorSync();
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect bounds;
    GetPixBounds(pm, &bounds);
    return matchARGBFromEmbeddedProfile(profile, reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm),
                                        bounds.right - bounds.left, bounds.bottom - bounds.top) == noErr;
}

GWorldPtr getGWorldFromFileSpec(FSSpec file) {
    Point ignored;
    if (!embeddedProfileSwitchIsOn())
        return getGWorldFromFileSpecWithoutColorsyncProfile(file, 1, ignored);
    return readReduced(file, nullptr, nullptr, true, false);
}

GWorldPtr getGWorldFromFileSpec(FSSpec file, short& resolution) {
    Point ignored;
    return getGWorldFromFileSpecAtLeast(file, nullptr, resolution, ignored);
}

GWorldPtr getGWorldFromFileSpecAtLeast(FSSpec file, const tTargetSize& least, short& resolution, Point& size) {
    // A null from take falls through to the ordinary read below.
    if (CPrefetchedReads* ahead = CPrefetchedReads::current())
        if (GWorldPtr world = ahead->take(file, least, resolution, size))
            return world;
    std::filesystem::path path;
    if (!pathOf(file, path))
        return nullptr;
    return readPictureAtLeast(path, least, resolution, size);
}

GWorldPtr readPictureAtLeast(const std::filesystem::path& path, const tTargetSize& least, short& resolution,
                             Point& size) {
    tDecodedOffscreen decoded = decodeFileAtLeast(path, least, kImageAlpha);
    if (!decoded.result)
        return nullptr;
    resolution = short(resolutionOf(decoded.info));
    size = naturalSize(decoded.info);
    // This can be null even after a good result; applyEmbeddedProfile accepts that, and the null
    // is returned.
    GWorldPtr world = finishImage(decoded, true);
    applyEmbeddedProfile(decoded.info.iccProfile, world);
    return world;
}

GWorldPtr getGWorldFromFileSpec(FSSpec file, short factor, Point& size) {
    if (!embeddedProfileSwitchIsOn())
        return getGWorldFromFileSpecWithoutColorsyncProfile(file, factor, size);
    if (factor == 8) {
        const Point thumbnail = getThumbnailSize();
        return readReduced(
            file,
            [thumbnail](int width, int height) {
                // The factor depends on the image, so it is worked out here, once the natural size
                // is passed in.
                return dividedBy(thumbnailFitFactor(width, height, thumbnail))(width, height);
            },
            &size, true, false);
    }
    return readReduced(file, dividedBy(std::max<short>(1, factor)), &size, true, false);
}

GWorldPtr getGWorldFromFileSpecWithoutColorsyncProfile(FSSpec file, short factor, Point& size) {
    return readReduced(file, dividedBy(std::max<short>(1, factor)), &size, false, false);
}

PicHandle getPicHandleFromFileSpec(FSSpec file) {
    Point size;
    tOwnedOffscreen world(readReduced(file, nullptr, &size, false, false));
    if (!world)
        return nullptr;
    PicHandle picture = Offscreen2PicHandle(world.get(), 72);
    if (!picture)
        DisplayNormalMessage("Not enough memory available to load image…");
    return picture;
}

PicHandle getScaledPicHandleFromFileSpec(FSSpec file) {
    tOwnedOffscreen world(readReduced(
        file, [](int width, int height) { return scaledPreviewSize(width, height); }, nullptr, false, false));
    return world ? Offscreen2PicHandle(world.get(), 72) : nullptr;
}

PicHandle getTNGWorldFromFileSpec(FSSpec file) {
    std::filesystem::path path;
    if (!pathOf(file, path))
        return nullptr;
    tDecodedOffscreen decoded = decodeFileToOffscreen(path, tImagePart::thumbnail, nullptr);
    if (!decoded.result || !decoded.world)
        return nullptr;
    return Offscreen2PicHandle(decoded.world.get(), 72);
}

std::vector<UInt8> embeddedProfileOfFile(FSSpec file) {
    std::filesystem::path path;
    tImageInfo info;
    if (!pathOf(file, path) || !readImageInfo(path, info))
        return {};
    // The move is needed: a member of a local is not moved implicitly on return, so the profile
    // would be copied.
    return std::move(info.iccProfile);
}

bool isValidFile(const CFileObject* file) { return file && isValidQTFile(file->GetFileSpec()); }

bool isValidQTFile(FSSpec file) {
    std::filesystem::path path;
    tImageInfo info;
    return pathOf(file, path) && readImageInfo(path, info);
}

PicHandle Offscreen2PicHandle(GWorldPtr world, short) {
    if (!world)
        return nullptr;
    Rect bounds;
    GetPortBounds(world, &bounds);
    return NewPictureFromGWorld(world, &bounds);
}

GWorldPtr ReadFileNew(FSSpec* file) {
    if (!file)
        return nullptr;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    const Str255 title = Str255::fromUtf8("Loading Image…");
    progress->Start(-1, 9003, title, 0);
    GWorldPtr world = getGWorldFromFileSpec(*file);
    // Reached after a failed read too, since failure comes back as null.
    progress->Stop();
    // With the embedded-profile switch off the read above skips protectTheGworld, so it is done
    // here for either setting.
    if (world)
        protectTheGworld(world);
    return world;
}

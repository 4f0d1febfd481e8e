/*
 * Decodes a camera file, whole, reduced or as its stored thumbnail, or reads only its properties,
 * and answers questions about the result. The public constructors all lead to one private
 * constructor that takes the wanted part. It leaves the image and properties empty on failure
 * instead of throwing, so the getters have an answer for each missing piece. Images are shared by
 * reference count, and a full or reduced one is also published in `mImage`.
 */
#include "imaging/CameraImageFiles.h"

#include "imaging/AdjustmentChain.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/Masks.h"
#include "imaging/OffscreenDecoding.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>
#include <cmath>
#include <string>

tSharedImage mImage;

namespace vorn {

// `w` and `h` are the sides of the stored image, before turning. Orientation 6 at 600 x 400 gives
// x' = y and y' = 600 - x, so (0, 0) lands on (0, 600) and the result is 400 x 600. Cases 5 to 8
// all swap the sides like this.
CGAffineTransform orientationTransform(int orientation, double w, double h) {
    switch (orientation) {
    case 2:
        return {-1, 0, 0, 1, w, 0};
    case 3:
        return {-1, 0, 0, -1, w, h};
    case 4:
        return {1, 0, 0, -1, 0, h};
    case 5:
        return {0, -1, -1, 0, h, w};
    case 6:
        return {0, -1, 1, 0, 0, w};
    case 7:
        return {0, 1, 1, 0, 0, 0};
    case 8:
        return {0, 1, -1, 0, h, 0};
    default:
        return {};
    }
}

// The division drops the remainder: a longer side of 799 gives 1 and stays 799, 800 gives 2 and
// becomes 400, and 1199 also gives 2 and becomes 599.
int reducedCopyDivisor(int width, int height) { return std::max(1, std::max(width, height) / 400); }

} // namespace vorn

using namespace vorn;

namespace {

// Only failures are logged: a file without an embedded thumbnail is an ordinary case that its
// callers answer by decoding the image itself.
void logFailure(const std::filesystem::path& file, const std::string& detail) {
    writeToLogFile(("Cannot read the picture " + file.string() + ": " + detail).c_str());
}

// The deleter is needed because an offscreen must be released with `myDisposeGWorld`, not
// `delete`.
tSharedImage share(GWorldPtr world) {
    return tSharedImage(world, [](GWorldPtr w) { myDisposeGWorld(w); });
}

} // namespace

// The overloads differ only in the order and type of their parameters; the unnamed ones merely
// select the kind of reading and their values are ignored.
CImageFile::CImageFile(FSRef* file) : CImageFile(file, tWhat::image) {}
CImageFile::CImageFile(FSRef* file, short, short) : CImageFile(file, tWhat::reduced) {}
CImageFile::CImageFile(short, FSRef* file) : CImageFile(file, tWhat::thumbnail) {}
CImageFile::CImageFile(FSRef* file, bool) : CImageFile(file, tWhat::properties) {}

CImageFile::CImageFile(FSRef* file, tWhat what) {
    if (!file || file->path.empty()) {
        logFailure({}, "no file was named");
        return;
    }
    if (what == tWhat::properties) {
        tImageInfo info;
        if (const tCodecResult read = readImageInfo(file->path, info))
            fProperties = std::move(info);
        else
            logFailure(file->path, read.detail);
        return;
    }
    tTargetSize target;
    // `Point` takes the vertical size first: 4000 x 3000 has divisor 10 and gives {300, 400}. The
    // lower limit of 1 keeps a very narrow image from losing a side, as 4000 x 5 otherwise would.
    if (what == tWhat::reduced)
        target = [](int width, int height) {
            const int divisor = reducedCopyDivisor(width, height);
            return Point{SInt16(std::max(1, height / divisor)), SInt16(std::max(1, width / divisor))};
        };
    tDecodedOffscreen decoded =
        decodeFileToOffscreen(file->path, what == tWhat::thumbnail ? tImagePart::thumbnail : tImagePart::image, target);
    if (!decoded.result || !decoded.world) {
        if (decoded.result.status != tCodecStatus::noThumbnail)
            logFailure(file->path, decoded.result ? "no memory for the picture" : decoded.result.detail);
        return;
    }
    // With the switch on the image goes into the working space from its embedded profile; off,
    // its numbers are taken as device RGB.
    if (embeddedProfileSwitchIsOn() || what == tWhat::thumbnail)
        applyEmbeddedProfile(decoded.info.iccProfile, decoded.world.get());
    // A decoded world is present and 32-bit, which is all clearing its alpha needs.
    if (decoded.info.depth == 24)
        (void)myClearOffscreen(decoded.world.get());
    // Ownership moves to the shared pointer. The properties are moved only now because the profile
    // and depth were still needed above.
    fImage = share(decoded.world.release());
    fProperties = std::move(decoded.info);
    if (what != tWhat::thumbnail)
        mImage = fImage;
}

CImageFile::~CImageFile() = default;

tSharedImage CImageFile::GetCurrentCGImageWithColorCorrection() {
    const AdjustmentChain chain(gImageAdjustments);
    if (!fImage || chain.isIdentity())
        return fImage;
    // The adjusted copy replaces only this object's reference, so other holders, `mImage`
    // included, keep the image they had. Another call starts from the adjusted image and applies
    // the values again.
    if (GWorldPtr adjusted = newAdjustedCopy(fImage.get(), chain))
        fImage = share(adjusted);
    return fImage;
}

short CImageFile::GetOrientation() const {
    if (!fProperties)
        return -1;
    const int orientation = fProperties->orientation;
    return short(orientation >= 1 && orientation <= 8 ? orientation : 1);
}

CGRect CImageFile::GetImageRect() const {
    if (!fImage)
        return {};
    Rect bounds;
    GetPortBounds(fImage.get(), &bounds);
    return {0, 0, double(bounds.right - bounds.left), double(bounds.bottom - bounds.top)};
}

short CImageFile::GetDpiWidth() const {
    if (!fProperties)
        return 0;
    const long dpi = std::lround(fProperties->xResolution);
    // Anything outside 1 to 32767 reads as 72, which also keeps the value within a `short`.
    return short(dpi > 0 && dpi < 32768 ? dpi : 72);
}

CGAffineTransform CImageFile::GetImageTransform() const {
    // Without an image the sides are 0, so the transform still turns or mirrors but does not
    // shift.
    const CGRect rect = GetImageRect();
    return orientationTransform(fProperties ? GetOrientation() : 1, rect.width, rect.height);
}

/*
 * Prepares the two offscreens an image view draws from: the picture as read and a colour-adjusted
 * copy. The cache lookup comes first, and its result, null on a miss, is handed to the finishing
 * step, which decodes if it must, applies the fine adjustment in place and then duplicates. The
 * colour record changes just the duplicate there, so a later record can start from the original
 * again.
 */
#include "review/PreviewPicture.h"

#include "imaging/ColorAdjust.h"
#include "imaging/ImageCache.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "review/ReviewPicture.h"
#include "sittings/KeptImageAdjustments.h"

namespace {

constexpr short kPreviewSizeCode = 0;

bool neutral(const myImageColorAdjustInfo& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.dark == 0 && c.light == 0 && c.gamma == 0;
}

} // namespace

vorn::tOwnedOffscreen cachedPreviewPicture(const FSSpec& file, float rotation) {
    const GWorldPtr cached = GetCurrentImageGWorldPtr(file, rotation, myImageColorAdjustInfo{}, kPreviewSizeCode);
    // The caller owns a duplicate, so it can be adjusted in place without altering the cached
    // picture.
    return vorn::tOwnedOffscreen(cached ? myDuplicateGWorld(cached) : nullptr);
}

tPreviewPictures finishPreviewPicture(vorn::tOwnedOffscreen cached, const FSSpec& file, float rotation, Point room,
                                      const myImageColorAdjustInfo& colour, const vorn::tImageAdjustments& fine) {
    tPreviewPictures pictures;
    pictures.original = cached ? std::move(cached) : loadReviewPicture(file, rotation, room);
    // The fine adjustment belongs to the picture itself: the colour record adjusts it further.
    if (pictures.original)
        (void)adjustPicture(pictures.original.get(), fine);
    // Copied after the fine adjustment, so the copy carries both.
    if (pictures.original)
        pictures.adjusted = adjustedPreviewCopy(pictures.original.get(), colour);
    return pictures;
}

vorn::tOwnedOffscreen adjustedPreviewCopy(GWorldPtr original, const myImageColorAdjustInfo& colour) {
    if (!original || neutral(colour))
        return nullptr;
    vorn::tOwnedOffscreen copy(myDuplicateGWorld(original));
    if (!copy || !adjustPreviewColours(copy.get(), colour))
        return nullptr;
    return copy;
}

bool adjustPreviewColours(GWorldPtr picture, const myImageColorAdjustInfo& colour) {
    if (neutral(colour))
        return true;
    vorn::tChannelTables tables;
    if (!picture || !vorn::buildColorAdjustTables(colour, tables))
        return false;
    const vorn::CLockedPixels pixels(picture);
    if (!pixels.isLocked() || !pixels.view().isValid())
        return false;
    // Source and destination are the same view, which is what makes the adjustment happen in
    // place.
    vorn::applyChannelTables(tables, pixels.view(), pixels.view());
    return true;
}

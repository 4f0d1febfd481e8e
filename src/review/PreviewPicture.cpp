#include "review/PreviewPicture.h"

#include "imaging/ColorAdjust.h"
#include "imaging/ImageCache.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "review/ReviewPicture.h"

namespace {

constexpr short kPreviewSizeCode = 0;

bool neutral(const myImageColorAdjustInfo& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.dark == 0 && c.light == 0 && c.gamma == 0;
}

} // namespace

vorn::tOwnedOffscreen cachedPreviewPicture(const FSSpec& file, float rotation) {
    const GWorldPtr cached = GetCurrentImageGWorldPtr(file, rotation, myImageColorAdjustInfo{}, kPreviewSizeCode);
    return vorn::tOwnedOffscreen(cached ? myDuplicateGWorld(cached) : nullptr);
}

vorn::tOwnedOffscreen finishPreviewPicture(vorn::tOwnedOffscreen picture, const FSSpec& file, float rotation,
                                           Point room, const myImageColorAdjustInfo& colour) {
    if (!picture)
        picture = loadReviewPicture(file, rotation, room);
    if (picture)
        (void)adjustPreviewColours(picture.get(), colour);
    return picture;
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
    vorn::applyChannelTables(tables, pixels.view(), pixels.view());
    return true;
}

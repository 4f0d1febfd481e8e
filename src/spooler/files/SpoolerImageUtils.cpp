/*
 * Adapts colour records, merges masks into alpha, tones pages and saves them, leaving most pixel
 * work to the shared imaging routines. The mask merge first cuts both rectangles down to the
 * pixels they have in common. The toning works on the caller's offscreens in place, so which of
 * them is changed depends on the mode.
 */
#include "spooler/files/SpoolerImageUtils.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/LockedPixels.h"
#include "imaging/MaskPixels.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"

#include <algorithm>

myImageColorAdjustInfo imageColorFromUpdateRecord(const myUpdColorAdjustInfo& record) {
    // The low half is read as a signed number: a value of 65526 becomes -10.
    const auto low16 = [&](int slot) { return SInt16(UInt16(UInt32(record.values[slot].value) & 0xFFFF)); };
    myImageColorAdjustInfo color;
    color.red = low16(kUpdRedSlot);
    color.green = low16(kUpdGreenSlot);
    color.blue = low16(kUpdBlueSlot);
    color.dark = low16(kUpdDarkSlot);
    color.light = low16(kUpdLightSlot);
    color.gamma = low16(kUpdGammaSlot);
    return color;
}

bool ApplyColorSettingsToOffscreen(GWorldPtr source, const myUpdColorAdjustInfo& record, GWorldPtr destination) {
    return ApplyColorSettingsToOffscreen(source, imageColorFromUpdateRecord(record), destination);
}

namespace {

// The part of `r` inside a view, as a sub-view; empty when nothing is inside.
vorn::tPixelView clipped(const vorn::tPixelView& view, const Rect& r) {
    // The far edges are held at or beyond the near ones, so a reversed or outside rectangle gives
    // an empty part, not a negative size. In a view 100 wide, left 120 and right 150 both become
    // 100.
    const int left = std::clamp<int>(r.left, 0, view.width);
    const int top = std::clamp<int>(r.top, 0, view.height);
    const int right = std::clamp<int>(r.right, left, view.width);
    const int bottom = std::clamp<int>(r.bottom, top, view.height);
    vorn::tPixelView part;
    part.base = right > left && bottom > top ? view.pixel(top, left) : nullptr;
    part.rowBytes = view.rowBytes;
    part.width = part.base ? right - left : 0;
    part.height = part.base ? bottom - top : 0;
    return part;
}

// The leading `width` × `height` pixels of a view.
vorn::tPixelView leading(vorn::tPixelView view, int width, int height) {
    view.width = width;
    view.height = height;
    return view;
}

} // namespace

bool myCopyMaskGworldToAlphaChannel(GWorldPtr image, GWorldPtr mask, const Rect& imageRect, const Rect& maskRect) {
    vorn::CLockedPixels imagePixels(image);
    vorn::CLockedPixels maskPixels(mask);
    if (!imagePixels.isLocked() || !maskPixels.isLocked())
        return false;
    // Offsets count from each rectangle's own corner, so a rectangle reaching outside its
    // offscreen loses the same rows and columns on both sides.
    const int skipLeft = std::max({0, -int(imageRect.left), -int(maskRect.left)});
    const int skipTop = std::max({0, -int(imageRect.top), -int(maskRect.top)});
    Rect imagePart = imageRect;
    Rect maskPart = maskRect;
    // Both rectangles move by the larger overhang to stay in step: with image left -3 and mask
    // left -5 the skip is 5, so the image starts at column 2 and the mask at 0.
    imagePart.left = SInt16(imagePart.left + skipLeft);
    imagePart.top = SInt16(imagePart.top + skipTop);
    maskPart.left = SInt16(maskPart.left + skipLeft);
    maskPart.top = SInt16(maskPart.top + skipTop);
    const vorn::tPixelView target = clipped(imagePixels.view(), imagePart);
    const vorn::tPixelView source = clipped(maskPixels.view(), maskPart);
    // Nothing is scaled: the smaller width and height decide, and the rest of the larger rectangle
    // stays as it was.
    const int width = std::min(target.width, source.width);
    const int height = std::min(target.height, source.height);
    if (width > 0 && height > 0)
        vorn::orLuminanceIntoAlpha(leading(target, width, height), leading(source, width, height));
    // Rectangles without common pixels are no failure; there was just nothing to merge.
    return true;
}

bool ConvertOffscreenToSepiaSpooler(GWorldPtr offscreen, myImageColorAdjustInfo color, GWorldPtr target, short mode,
                                    const tOldTimePhotoPrefs& oldTime) {
    if (!offscreen || !target)
        return false;
    // Here the source is greyed in place, so the caller's offscreen no longer holds its colours
    // afterwards.
    if (mode != kOldTimePhotoMode)
        return doGrayScaleTheImageInGWorld(offscreen) == 0 && ConvertOffscreenToSepia(offscreen, color, target);

    // The copy is taken before anything is toned, so the untoned picture survives even when both
    // arguments are the same world.
    const vorn::tOwnedOffscreen untoned(myDuplicateGWorld(offscreen));
    if (!untoned)
        return false;
    // This mode tones what the target already holds, so the picture must be in it before the call;
    // the color argument is not used.
    if (doGrayScaleTheImageInGWorld(target) != 0 || !ConvertOffscreenToSepia(target, oldTime.oldTimeColor, target))
        return false;
    Rect bounds;
    GetPortBounds(offscreen, &bounds);
    // The setting is held to 0 to 100 and inverted for the mask: 30 gives 70, and 130 is held at
    // 100 and gives 0.
    const short opacity = short(std::clamp<int>(oldTime.oldTimeOpacity, 0, 100));
    const vorn::tOwnedOffscreen mask(myCreateMaskGWorld(bounds, short(100 - opacity)));
    return mask && myCopyDeepMask(untoned.get(), mask.get(), target, &bounds, &bounds, &bounds, srcCopy, nullptr);
}

bool NewSaveOffscreenToFile(short format, GWorldPtr world, const FSSpec& target, short resolution, short quality) {
    return world && writeGWorldToImageFile(world, &target, format, resolution, quality) == noErr;
}

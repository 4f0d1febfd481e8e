#pragma once
// Pixel kernels of masks and alpha, on plain pixel views. Callers check sizes; every kernel
// stays inside the views it is given.

#include "imaging/PixelView.h"
#include "platform/toolbox/Geometry.h"

namespace vorn {

// (0.3 red + 0.59 green) + 0.11 blue in single precision, truncated, within 0 ... 255.
UInt8 luminanceForAlpha(UInt8 red, UInt8 green, UInt8 blue);
// The grey level of a percentage mask: 255 * (percent / 100), the quotient in single and the
// product in double precision, truncated; percentages outside 0 ... 100 are held to them.
UInt8 maskLevelForPercent(short percent);

// Sets the alpha byte of every pixel, colours unchanged.
void setAlphaBytes(const tPixelView& view, UInt8 alpha);
// alpha |= luminance of the mask pixel at the same place; the views must have one size.
void orLuminanceIntoAlpha(const tPixelView& image, const tPixelView& mask);
// Each destination pixel becomes alpha 0 and red = green = blue = the source pixel's alpha;
// the views must have one size.
void writeGreyMaskFromAlpha(const tPixelView& source, const tPixelView& destination);
// Whether any pixel has a non-zero alpha byte: an image read without alpha has none.
bool anyAlpha(const tPixelView& view);
// Copies every pixel word, alpha included; the views must have one size.
void copyPixelWords(const tPixelView& source, const tPixelView& destination);
// Copies the source pixels whose word equals `keyWord` (memory byte order) to the destination,
// the source's top-left pixel going to (`place`.top, `place`.left) of the destination buffer;
// the parts of the source that would land outside the destination are skipped.
void copyKeyPixels(const tPixelView& source, const tPixelView& destination, Point place, UInt32 keyWord);

} // namespace vorn

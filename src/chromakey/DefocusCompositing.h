#pragma once
// Finishing a keyed picture: the blur of the spill reference, the matte defocus (soften, move
// inwards, shrink), the composite of the keyed foreground over the background by its matte,
// and the final 8-bit composite that restores the foreground as loaded inside the exclusion
// selection. Maps are `pixeli`, width * height, rows without gaps.
//
// The blurs are those of KeyingBlur.h: no padded copy of the image, only scratch lines per
// band.

#include "chromakey/ChromaKeySettings.h"
#include "chromakey/KeyingBlur.h"

// Blurs red, green and blue in place (alpha untouched); nothing for a missing map or radius 0.
// False, with the map unchanged, when the scratch lines cannot be allocated.
[[nodiscard]] bool doDefocus(pixeli* map, int width, int height, int radius);
// Blurs the matte (radius > 0), moves it inwards (inward non-zero) and shrinks it (shrink > 0),
// colours untouched; nothing for a missing map, or radius 0 with shrink 0. False, with the map
// unchanged, when the scratch lines cannot be allocated.
[[nodiscard]] bool doDefocusMask(pixeli* map, int width, int height, int radius, int inward, float shrink);
// out = keyed over background by the keyed matte (out's alpha not written); the matte map gets
// the matte as grey (its alpha not written). False when a band failed (the maps partly written).
[[nodiscard]] bool doComposite(const pixeli* keyed, const pixeli* background, pixeli* out, pixeli* matte, int width,
                               int height);

// k / 255 for k = 0 ... 255; made once, the fill keeps its form for callers that want a copy.
void initUInt8ToFloatTable(float* table);
const float* getUInt8ToFloatTablePtr();
float convertUInt8ToFloat(UInt8 value);

// One pixel of the final composite: front over back by front's alpha, in 8-bit precision
// (each channel's byte times 256; alpha not set).
pixeli computePixelWithJunkMask(const pixeli& front, const pixeli& back, UInt8 weight);
// 0; -1 (nothing written) when width or height is negative, or when a band failed (out partly
// written). `reserved` is not used.
[[nodiscard]] int doFinalComposite(const pixeli* front, const pixeli* back, pixeli* reserved, pixeli* out, long width,
                                   long height);

namespace vorn {

// The matte moves inwards by 5 % of the radius per unit of transparency, then shrinks.
inline UInt16 inwardMatte(UInt16 a, int radius) {
    const long moved = long(a) + long(double(float((long(a) - 65535) * radius)) * 0.05);
    return UInt16(moved >= 65535 ? 65534 : moved < 0 ? 0 : moved);
}
UInt16 shrunkMatte(UInt16 a, float shrink);

// Blurs, moves and shrinks one matte channel as doDefocusMask does. A matte among other
// channels is blurred in a plane of its own: `plane` (width * height values) when given, else
// one taken for the call, or in place when none can be had. The matte moves inwards by the
// blur's radius, or by `inwardRadius` when that is given (not negative): the radius at the
// templates' scale, so that a key blurred less at a smaller scale moves its matte alike.
[[nodiscard]] bool defocusMatte(const tBlurImage& matte, int width, int height, int radius, int inward, float shrink,
                                UInt16* plane = nullptr, int inwardRadius = -1);

} // namespace vorn

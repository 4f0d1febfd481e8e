#pragma once
// Masks and alpha of 32-bit offscreens: alpha set or cleared, alpha from a mask image's
// luminance, grey masks from alpha or from a percentage, overlay copies through a mask or with
// white transparent, and copies of the pixels of one key colour.
//
// A grey mask is a 32-bit offscreen with red = green = blue (the level) and alpha 0. Luminance
// is (0.3 red + 0.59 green) + 0.11 blue in single precision, truncated, within 0 ... 255.
// Routines that return new offscreens hand them to the caller, protected. The word copy that
// keeps alpha, `myCopyGWorldToGWorldPixelByPixel`, is declared with the offscreens.

#include "imaging/Offscreen.h"

// Alpha of every pixel to 0xFF / to 0, colours unchanged; false when the pixels cannot be
// reached (null, lock failed).
bool myFillOffscreen(GWorldPtr world);
bool myClearOffscreen(GWorldPtr world);

// ORs the luminance of each mask pixel into the alpha byte of the image pixel at the same place.
// False, with nothing changed, when the two differ in size or either cannot be reached.
bool myCopyMaskGworldToAlphaChannel(GWorldPtr image, GWorldPtr mask);

// Writes the grey mask of the source's alpha into a destination of the same size; false when
// the sizes differ or either cannot be reached.
bool myCreateMaskBits(GWorldPtr source, GWorldPtr destination);
// Protects the source and returns a new grey mask of its alpha over its bounds; null for a
// null source or when the mask cannot be made or filled.
GWorldPtr myCreateMaskGWorld(GWorldPtr source);
// A new grey mask of the bounds at level 255 * (percent / 100) (percent held to 0 ... 100).
GWorldPtr myCreateMaskGWorld(const Rect& bounds, short percent);

// Blends srcRect of the source into dstRect of the destination through the grey levels of
// maskRect of the mask (the platform's deep-mask copy), foreground black and background white,
// and restores colours, pixel states and the current port. False after 4101/13 for a null
// source or mask, 4101/14 for a null destination, 4101/3 when a lock fails.
bool myCopyDeepMask(GWorldPtr source, GWorldPtr mask, CGrafPtr destination, const Rect* srcRect, const Rect* maskRect,
                    const Rect* dstRect, short mode, RgnHandle maskRgn);

// Draws srcRect of the overlay into dstRect of the destination: by its alpha when `useMask` is
// non-zero, else with its white pixels left out (transparent mode). Graphics files follow the
// standard alpha: opaque shows the graphic, transparent shows what lies under it, levels between
// blend; an overlay without alpha (alpha 0 everywhere, as images without it are read) is shown
// whole. The masks the system makes itself (toning) keep the deep-mask copy's rule.
// The result is the copy's; a null overlay (4101/13) or destination (4101/14) draws nothing
// and answers false. The current port is kept.
bool myCopyOverlayWithMask(short useMask, GWorldPtr overlay, CGrafPtr destination, Rect srcRect, Rect dstRect);

// A new protected copy of a 32-bit source that keeps alpha; null when it cannot be made.
GWorldPtr myDuplicateGWorldWithMask(GWorldPtr source);

// Copies into dstRect of the destination (row dstRect.top is that many rows below the
// destination's top row) only the source pixels whose word equals the word the platform stores
// for `keyColor`; other destination pixels, and the parts of dstRect outside the destination,
// are not touched. False when dstRect's size differs from the source's or either offscreen
// cannot be reached.
bool myCopyGWorldToGWorldPixelByPixel2(GWorldPtr source, GWorldPtr destination, const Rect& dstRect,
                                       const RGBColor& keyColor);

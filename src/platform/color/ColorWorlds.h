#pragma once
// Colour worlds: the transform from a source profile to a destination profile, or a soft proof
// (source to display as the proof profile's device would print it), and matching pixels in
// place. Transforms are kept per profile pair, intent and pixel layout, so that opening the
// same profiles again costs nothing; worlds and the kept transforms may be used from several
// threads at once (the print path matches rows on the job pool).

#include "platform/color/ColorTypes.h"

#include <cstddef>

// noErr, paramErr for null arguments, cmCantConcatenateError when the profiles do not connect
// (a device link or a named-colour profile as an end). The profiles
// stay open for the caller to close.
[[nodiscard]] OSErr CWNewColorWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef destination,
                                    UInt32 intent = kCMPerceptual);
// A soft proof: source to display, through how `proof` (a printer) renders with `intent`.
[[nodiscard]] OSErr CWNewProofWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef proof, CMProfileRef display,
                                    UInt32 intent = kCMPerceptual);

// Matches every row of the bitmap in place: noErr, paramErr for a null world or image, a
// negative size or rows shorter than the width, cmUnsupportedDataType for a space or depth that
// does not fit, cmCantConcatenateError / cmMethodError when the transform cannot be made. On
// failure the pixels are untouched.
[[nodiscard]] OSErr CWMatchBitmap(CMWorldRef world, const CMBitmap& bitmap);
// The same for the rows first to end - 1 only; rows of one bitmap may be matched on several
// threads at once. CWPrepareBitmap first (on one thread) checks the bitmap and builds the
// transform, so that no row range fails on its own.
[[nodiscard]] OSErr CWPrepareBitmap(CMWorldRef world, const CMBitmap& bitmap);
[[nodiscard]] OSErr CWMatchBitmapRows(CMWorldRef world, const CMBitmap& bitmap, SInt32 firstRow, SInt32 endRow);

// How many transforms are kept now, and forgetting them (worlds in use keep theirs).
std::size_t cachedColorTransformCount();
void clearColorTransformCache();

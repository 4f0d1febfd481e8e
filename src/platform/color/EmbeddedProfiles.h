#pragma once
// The one call the image readers need: pixels decoded from a file that carries an ICC profile
// are brought from that profile's colour space into the program's working space (sRGB) or into
// a given profile's. A file without a profile is taken to be sRGB already and needs no call.

#include "platform/color/ColorTypes.h"

#include <span>

// Matches the rows in place: memory-order ARGB pixels (alpha kept), `rowBytes` apart. An RGB
// or grey profile may be embedded (grey images carry equal red, green and blue). `destination`
// null means sRGB. noErr; cmProfileError for bytes that are not a profile; cmUnsupportedDataType
// for a profile of another colour space (CMYK); paramErr for bad sizes. On failure the pixels are
// untouched.
[[nodiscard]] OSErr matchARGBFromEmbeddedProfile(std::span<const UInt8> iccProfile, UInt8* pixels, SInt32 rowBytes,
                                                 SInt32 width, SInt32 height, CMProfileRef destination = nullptr);
// The same for 16-bit-per-channel RGB rows (three host-order 16-bit values per pixel).
[[nodiscard]] OSErr matchRGB48FromEmbeddedProfile(std::span<const UInt8> iccProfile, UInt16* pixels, SInt32 rowBytes,
                                                  SInt32 width, SInt32 height, CMProfileRef destination = nullptr);

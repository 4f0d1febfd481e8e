#pragma once
// The shapes of the colour services the imaging code calls: profile and colour-world
// references, profile classes and data spaces, rendering intents, the bitmap record that is
// matched, and the result codes. The engine behind them never shows through these headers.

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <memory>

// An open profile. Every open is closed with CMCloseProfile, also when a world was made from
// it (the world keeps what it needs).
struct OpaqueCMProfileRef;
using CMProfileRef = OpaqueCMProfileRef*;

// A colour world: the transform from one profile to another (optionally through a proof
// profile). One world may match different bitmaps, and rows of one bitmap on several threads.
struct OpaqueCMWorldRef;
using CMWorldRef = OpaqueCMWorldRef*;

// Profile classes, as the profile header names them.
enum : OSType {
    cmInputClass = fourCC("scnr"),
    cmDisplayClass = fourCC("mntr"),
    cmOutputClass = fourCC("prtr"),
    cmLinkClass = fourCC("link"),
    cmAbstractClass = fourCC("abst"),
    cmColorSpaceClass = fourCC("spac"),
    cmNamedColorClass = fourCC("nmcl"),
    kAnyProfileClass = 0,
};

// Data colour spaces of profiles.
enum : OSType {
    cmRGBData = fourCC("RGB "),
    cmGrayData = fourCC("GRAY"),
    cmCMYKData = fourCC("CMYK"),
    cmLabData = fourCC("Lab "),
    cmXYZData = fourCC("XYZ "),
};

// Rendering intents (the numbers of the profile format).
enum : UInt32 {
    kCMPerceptual = 0,
    kCMRelativeColorimetric = 1,
    kCMSaturation = 2,
    kCMAbsoluteColorimetric = 3,
};

// Bitmap spaces. 48-bit pixels are three 16-bit channels in host order, read in the colour
// space of the world's profiles; the two 48-bit codes differ only in what the caller means.
enum : UInt32 {
    cmARGB32Space = 0x0208, // four bytes alpha, red, green, blue in memory; alpha is kept
    cmRGB48Space = 0x2901,
    cmLAB48Space = 0x2908,
};

// Pixels to match in place.
struct CMBitmap {
    char* image = nullptr;
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 rowBytes = 0;
    UInt32 pixelSize = 0; // bits: 32 for cmARGB32Space, 48 for the 48-bit spaces
    UInt32 space = 0;
};

// Result codes.
enum : OSErr {
    cmProfileError = -170,         // not a profile, or a damaged one
    cmMethodError = -171,          // the engine could not build or run the transform
    cmProfileNotFound = -176,      // no profile of that name
    cmCantConcatenateError = -178, // the profiles do not connect (class or colour space)
    cmUnsupportedDataType = -181,  // the bitmap does not fit the world's colour spaces
};

void CMCloseProfile(CMProfileRef profile);
void CWDisposeColorWorld(CMWorldRef world);

// Owners of the two references, closing them on every path.
struct CMProfileCloser {
    void operator()(CMProfileRef profile) const { CMCloseProfile(profile); }
};
struct CMWorldDisposer {
    void operator()(CMWorldRef world) const { CWDisposeColorWorld(world); }
};
using tOwnedProfile = std::unique_ptr<OpaqueCMProfileRef, CMProfileCloser>;
using tOwnedColorWorld = std::unique_ptr<OpaqueCMWorldRef, CMWorldDisposer>;

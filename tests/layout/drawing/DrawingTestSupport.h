#pragma once
// Pages, placements and pixel reads shared by the print drawing tests.

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageWriters.h"
#include "layout/LayoutTestSupport.h"
#include "layout/objects/LayoutObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline constexpr RGBColor kRed{65535, 0, 0};
inline constexpr RGBColor kGreen{0, 65535, 0};
inline constexpr RGBColor kBlue{0, 0, 65535};
inline constexpr RGBColor kWhite{65535, 65535, 65535};
inline constexpr RGBColor kBlack{0, 0, 0};

// A colour as 0xRRGGBB.
using tRGB = UInt32;

// A page of width x height pixels in one colour, owned by the caller.
inline vorn::tOwnedOffscreen colouredPage(int width, int height, const RGBColor& color) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewColoredGWorld(&bounds, color));
}

// Every pixel set to the four bytes alpha, red, green, blue.
inline void fillWords(GWorldPtr world, UInt8 a, UInt8 r, UInt8 g, UInt8 b) {
    vorn::CLockedPixels pixels(world);
    const vorn::tPixelView& v = pixels.view();
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            UInt8* p = v.pixel(y, x);
            p[0] = a, p[1] = r, p[2] = g, p[3] = b;
        }
}

// Writes the page as a PNG file beside the test program (drawing-output/name.png) for a person
// to look at.
inline void writePageForReview(GWorldPtr page, const std::string& name) {
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "drawing-output";
    std::filesystem::create_directories(folder);
    vorn::CLockedPixels pixels(page);
    const vorn::tPixelView& v = pixels.view();
    const vorn::tImageRows rows{v.base, v.rowBytes, v.width, v.height};
    EXPECT_TRUE(vorn::writeImageFile(folder / (name + ".png"), vorn::tWriteFormat::png, rows, vorn::tWriteOptions{}))
        << name;
}

// A white page of width x height pixels, owned by the caller.
inline vorn::tOwnedOffscreen whitePage(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

// Places the object at (top, left, bottom, right) in whole points, inch fields brought up to date.
inline void placed(TLayoutObject& object, int top, int left, int bottom, int right) {
    object.SetBounds(pointsRect(top, left, bottom, right));
    object.SetConstants();
}

// The colour at (x, y) as 0xRRGGBB; 0xFFFFFFFF when the pixels cannot be reached.
inline tRGB rgbAt(GWorldPtr world, int x, int y) {
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    if (!getMyGworldInfo(&info))
        return 0xFFFFFFFFu;
    const UInt8* p = reinterpret_cast<const UInt8*>(info.baseAddr) + size_t(y) * info.rowBytes + size_t(x) * 4;
    const UInt32 rgb = (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    mySetPixelsState(info.pixMap, info.pixState);
    return rgb;
}

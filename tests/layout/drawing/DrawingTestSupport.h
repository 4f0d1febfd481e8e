#pragma once
// Pages, placements and pixel reads shared by the print drawing tests.

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageWriters.h"
#include "layout/LayoutTestSupport.h"
#include "layout/objects/LayoutObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// Smooth ramps in red (across) and green (down) over blue 64, owned by the caller: any misplaced
// crop, zoom or shift moves the colours.
inline GWorldPtr rampPicture(int width, int height) {
    GWorldPtr world = colouredPage(width, height, kRed).release();
    vorn::CLockedPixels pixels(world);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt8* p = pixels.view().pixel(y, x);
            p[1] = UInt8(x * 255 / width);
            p[2] = UInt8(y * 255 / height);
            p[3] = 64;
        }
    return world;
}

// How far two pictures of one size lie apart: per pixel the largest difference of a colour,
// its mean over the picture and its largest value.
struct tPictureDifference {
    double mean = 0;
    int worst = 0;
};
inline tPictureDifference pictureDifference(GWorldPtr a, GWorldPtr b) {
    vorn::CLockedPixels pa(a), pb(b);
    const vorn::tPixelView &va = pa.view(), &vb = pb.view();
    EXPECT_TRUE(va.width == vb.width && va.height == vb.height) << "pictures of one size";
    tPictureDifference d;
    double total = 0;
    for (int y = 0; y < std::min(va.height, vb.height); ++y)
        for (int x = 0; x < std::min(va.width, vb.width); ++x) {
            const UInt8 *p = va.pixel(y, x), *q = vb.pixel(y, x);
            int worst = 0;
            for (int c = 1; c < 4; ++c)
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            total += worst;
            d.worst = std::max(d.worst, worst);
        }
    d.mean = va.width > 0 && va.height > 0 ? total / (double(va.width) * va.height) : 0;
    return d;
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

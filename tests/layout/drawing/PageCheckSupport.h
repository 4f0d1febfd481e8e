#pragma once
// Pages for the text, background, overlay and node drawing tests: white or coloured offscreens,
// pixels read back as RGB, ink found in rectangles, a frame graphic, and pages written as PNG
// beside the test program (under the build folder) for a person to look at.

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/LayoutTestSupport.h"
#include "platform/codecs/ImageWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace pagecheck {

using tRGB = UInt32; // 0xRRGGBB

inline constexpr RGBColor kRed{0xFFFF, 0, 0};
inline constexpr RGBColor kGreen{0, 0xFFFF, 0};
inline constexpr RGBColor kBlue{0, 0, 0xFFFF};

inline vorn::tOwnedOffscreen whitePage(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

inline vorn::tOwnedOffscreen colouredPage(int width, int height, RGBColor colour) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewColoredGWorld(&bounds, colour));
}

inline tRGB rgbAt(GWorldPtr world, int x, int y) {
    vorn::CLockedPixels pixels(world);
    const UInt8* p = pixels.view().pixel(y, x);
    return tRGB(p[1]) << 16 | tRGB(p[2]) << 8 | p[3];
}

// Every pixel set to the same four bytes, alpha first.
inline void fillWords(GWorldPtr world, UInt8 a, UInt8 r, UInt8 g, UInt8 b) {
    vorn::CLockedPixels pixels(world);
    const vorn::tPixelView& v = pixels.view();
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            UInt8* p = v.pixel(y, x);
            p[0] = a, p[1] = r, p[2] = g, p[3] = b;
        }
}

// Calls f(x, y, rgb) for every pixel of the area inside the page.
template <typename F> void forEachPixel(GWorldPtr world, const Rect& area, F&& f) {
    vorn::CLockedPixels pixels(world);
    const vorn::tPixelView& v = pixels.view();
    for (int y = std::max<int>(0, area.top); y < std::min<int>(v.height, area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(v.width, area.right); ++x) {
            const UInt8* p = v.pixel(y, x);
            f(x, y, tRGB(p[1]) << 16 | tRGB(p[2]) << 8 | p[3]);
        }
}

// The smallest rectangle holding every pixel of the area whose colour is not `background`;
// empty when there is none.
inline Rect inkBounds(GWorldPtr world, const Rect& area, tRGB background = 0xFFFFFF) {
    Rect ink{area.bottom, area.right, area.top, area.left};
    forEachPixel(world, area, [&](int x, int y, tRGB rgb) {
        if (rgb == background)
            return;
        ink.top = std::min<SInt16>(ink.top, SInt16(y));
        ink.left = std::min<SInt16>(ink.left, SInt16(x));
        ink.bottom = std::max<SInt16>(ink.bottom, SInt16(y + 1));
        ink.right = std::max<SInt16>(ink.right, SInt16(x + 1));
    });
    return ink;
}

inline long inkCount(GWorldPtr world, const Rect& area, tRGB background = 0xFFFFFF) {
    long count = 0;
    forEachPixel(world, area, [&](int, int, tRGB rgb) { count += rgb != background; });
    return count;
}

// A folder beside the test program, under the build folder.
inline std::filesystem::path reviewFolder() {
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "drawing-output";
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Writes the page as an opaque PNG into reviewFolder().
inline void writePageForReview(GWorldPtr page, const std::string& name) {
    vorn::CLockedPixels pixels(page);
    const vorn::tPixelView& v = pixels.view();
    std::vector<UInt8> opaque(size_t(v.width) * v.height * 4);
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            UInt8* out = &opaque[(size_t(y) * v.width + x) * 4];
            std::memcpy(out, v.pixel(y, x), 4);
            out[0] = 0xFF;
        }
    const vorn::tImageRows rows{opaque.data(), std::ptrdiff_t(v.width) * 4, v.width, v.height};
    vorn::tWriteOptions options;
    options.resolution = 300;
    const vorn::tCodecResult written =
        vorn::writeImageFile(reviewFolder() / (name + ".png"), vorn::tWriteFormat::png, rows, options);
    EXPECT_TRUE(written) << "the page for review was not written: " << written.detail;
}

// A 100 x 100 frame graphic as graphics programs make them, written as a PNG: an opaque blue
// border 20 pixels wide around a transparent window, black under its alpha 0.
inline bool writeFrameGraphic(const std::filesystem::path& file) {
    const Rect bounds{0, 0, 100, 100};
    vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
    vorn::CLockedPixels pixels(world.get());
    const vorn::tPixelView& v = pixels.view();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            UInt8* p = v.pixel(y, x);
            const bool border = x < 20 || x >= 80 || y < 20 || y >= 80;
            p[0] = border ? 255 : 0, p[1] = 0, p[2] = 0, p[3] = border ? 255 : 0;
        }
    const vorn::tImageRows rows{v.base, v.rowBytes, v.width, v.height};
    return bool(vorn::writeImageFile(file, vorn::tWriteFormat::png, rows, vorn::tWriteOptions{}));
}

// Places an object at page points and brings its inch fields up to date.
template <typename T> T& placed(T& object, int top, int left, int bottom, int right) {
    object.SetBounds(pointsRect(top, left, bottom, right));
    object.SetConstants();
    return object;
}

} // namespace pagecheck

#pragma once
// Pictures and pages for the image slot and group photo print tests: solid, two-coloured and
// gradient offscreens, pixel reads, and a picture source that hands out fresh pictures and
// counts its reads.

#include "imaging/ImageCache.h"
#include "imaging/Masks.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "imaging/Offscreen.h"
#include "layout/drawing/SlotPictureSource.h"
#include "platform/graphics/Drawing.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr RGBColor kMagenta{65535, 0, 65535};

struct tPixelRGB {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const tPixelRGB&, const tPixelRGB&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const tPixelRGB& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline tPixelRGB rgbOf(const RGBColor& c) { return {c.red >> 8, c.green >> 8, c.blue >> 8}; }

// The colour at (x, y) of the offscreen, in its own coordinates from its top left corner.
inline tPixelRGB pixelAt(GWorldPtr world, int x, int y) {
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    if (!getMyGworldInfo(&info))
        return {-1, -1, -1};
    const UInt8* p = reinterpret_cast<const UInt8*>(info.baseAddr) + size_t(y) * info.rowBytes + size_t(x) * 4;
    const tPixelRGB c{p[1], p[2], p[3]};
    mySetPixelsState(info.pixMap, info.pixState);
    return c;
}

inline GWorldPtr solidPicture(int width, int height, const RGBColor& color) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return myNewColoredGWorld(&bounds, color);
}

// The left half one colour, the right half another.
inline GWorldPtr twoColourPicture(int width, int height, const RGBColor& left, const RGBColor& right) {
    GWorldPtr world = solidPicture(width, height, left);
    CGrafPtr port = nullptr;
    void* device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    RGBForeColor(&right);
    const Rect half{0, SInt16(width / 2), SInt16(height), SInt16(width)};
    PaintRect(&half);
    SetGWorld(port, device);
    return world;
}

// Left to right from black to white, top half red-tinted.
inline GWorldPtr gradientPicture(int width, int height) {
    GWorldPtr world = solidPicture(width, height, kWhite);
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    if (!getMyGworldInfo(&info))
        return world;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt8* p = reinterpret_cast<UInt8*>(info.baseAddr) + size_t(y) * info.rowBytes + size_t(x) * 4;
            const UInt8 level = UInt8(x * 255 / (width - 1));
            p[0] = 255, p[1] = y < height / 2 ? 255 : level, p[2] = level, p[3] = level;
        }
    mySetPixelsState(info.pixMap, info.pixState);
    return world;
}

inline FSSpec imageSpec(const std::string& name) {
    FSSpec spec{-7, 1234, {}};
    spec.name.assign(name);
    return spec;
}

// Hands out a fresh picture of its image each time and counts how often it was asked.
class TFakePictureSource : public MSlotPictureSource {
public:
    struct tImage {
        FSSpec file;
        std::function<GWorldPtr()> make;
        float rotation = 0;
        myImageColorAdjustInfo color{};
    };
    std::vector<tImage> images;
    long current = 1;
    int reads = 0;
    float lastRotation = -1;
    short appMode = 3;

    long GetCurrentImageNumber() override { return current; }
    bool GetImage(long position, tSlotImage& image) override {
        if (position < 1 || position > long(images.size()))
            return false;
        image.file = images[position - 1].file;
        image.rotation = images[position - 1].rotation;
        image.color = images[position - 1].color;
        return true;
    }
    GWorldPtr ReadPicture(short, float rotation, float& scaling) override {
        ++reads;
        lastRotation = rotation;
        scaling = 1;
        return current >= 1 && current <= long(images.size()) ? images[current - 1].make() : nullptr;
    }
    short GetAppMode() override { return appMode; }
};

// The settings a slot's drawing reads, plain: crop marks and positions at their first choice,
// no orientation matching, box or linear resampling.
inline void usePlainSlotPrintSettings() {
    tPreviewPrefStruct& preview = *getMyPreviewPrefs();
    preview.cropMarkMode = 1;
    preview.cropPosition = 1;
    preview.printCropPosition = 1;
    preview.matchOrientation = 0;
    *getMyResizePrefs() = tResizePrefStruct{kResampleBoxOrLinear, kResampleBoxOrLinear};
}

// Installs a source and the settings the drawing reads for one test, and puts back what was
// there before.
class PrintDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        fPreview = *getMyPreviewPrefs();
        fResize = *getMyResizePrefs();
        usePlainSlotPrintSettings();
        getMyPreviewPrefs()->matchRotation = 2;
        fInstallations.Install(gSlotPictureSource, &fSource);
        DisposeCurrentImageGWorldPtr();
    }
    void TearDown() override {
        DisposeCurrentImageGWorldPtr();
        fInstallations.Restore();
        *getMyPreviewPrefs() = fPreview;
        *getMyResizePrefs() = fResize;
        myDisposeGWorld(fPage);
    }

    // A white page of inches at dpi, owned by the test.
    GWorldPtr page(float widthInches, float heightInches, short dpi) {
        const Rect bounds{0, 0, SInt16(heightInches * dpi), SInt16(widthInches * dpi)};
        myDisposeGWorld(fPage);
        fPage = myNewGWorld(&bounds);
        return fPage;
    }

    // Pictures made here (as those read from files) carry alpha 0: shown opaque, as printed.
    void savePage(const std::string& name) {
        myFillOffscreen(fPage);
        writePageForReview(fPage, name);
    }

    TFakePictureSource fSource;
    GWorldPtr fPage = nullptr;

private:
    vorn::CInstallations fInstallations;
    tPreviewPrefStruct fPreview;
    tResizePrefStruct fResize;
};

/*
 * Paints the sample pictures in code and writes them as JPEG files. The sample number picks a
 * colour theme; gradients are stored straight into the offscreen's pixels, then ovals and a label
 * are drawn over them through QuickDraw. Later shapes cover earlier ones, so the order of the
 * calls is part of the picture. Measures are fractions of the width and height, so one sample can
 * be painted at full size for its file or small for shaping a key.
 */
#include "demo/DemoPictures.h"

#include "demo/DemoFiles.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/PicturePlacement.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "platform/toolbox/ResultCodes.h"

#include <array>
#include <cstdio>

namespace {

// Components run from 0 to 1; channel() clamps whatever falls outside.
struct tRGB {
    double r, g, b;
};

// The portrait reuses the landscape's fields: `sun` colours face and neck, `hillBack` the hair and
// `hillFront` the shirt.
struct tTheme {
    const char* title;
    tRGB skyTop, skyHorizon, groundFar, groundNear, sun, hillBack, hillFront;
};

const std::array<tTheme, 4> kThemes{{
    {"Morning",
     {0.25, 0.50, 0.85},
     {0.85, 0.90, 0.98},
     {0.45, 0.65, 0.30},
     {0.20, 0.40, 0.15},
     {1.0, 0.92, 0.55},
     {0.35, 0.55, 0.35},
     {0.25, 0.45, 0.20}},
    {"Dusk",
     {0.20, 0.12, 0.40},
     {0.98, 0.55, 0.35},
     {0.40, 0.25, 0.30},
     {0.15, 0.10, 0.15},
     {1.0, 0.75, 0.30},
     {0.35, 0.20, 0.35},
     {0.22, 0.12, 0.22}},
    {"Meadow",
     {0.40, 0.70, 0.95},
     {0.80, 0.95, 0.95},
     {0.70, 0.80, 0.30},
     {0.45, 0.60, 0.10},
     {1.0, 1.0, 0.80},
     {0.55, 0.70, 0.25},
     {0.35, 0.55, 0.15}},
    {"Seaside",
     {0.05, 0.35, 0.60},
     {0.60, 0.85, 0.90},
     {0.10, 0.45, 0.60},
     {0.85, 0.78, 0.55},
     {1.0, 0.95, 0.70},
     {0.20, 0.50, 0.55},
     {0.90, 0.82, 0.60}},
}};

// The green-screen portrait: a studio green backdrop, a person in a blue shirt before it.
const tTheme kGreenScreen{"Green Screen",     {0.05, 0.69, 0.25}, {0.05, 0.69, 0.25}, {0.05, 0.63, 0.23},
                          {0.05, 0.60, 0.22}, {0.87, 0.68, 0.55}, {0.36, 0.22, 0.12}, {0.15, 0.25, 0.55}};

const tTheme& themeOf(int number) {
    // Tested first, because the remainder below would give sample 5 the first theme. Other numbers
    // wrap round the four themes: 4 is Seaside, 6 is Dusk. Numbers must be 1 or more, or the index
    // leaves the table.
    if (number == kDemoGreenScreenSample)
        return kGreenScreen;
    return kThemes[size_t((number - 1) % int(kThemes.size()))];
}

// Rounds to the nearest step: 0.25 gives 63.75 + 0.5, cut to 64.
UInt8 channel(double value) { return UInt8(value <= 0 ? 0 : value >= 1 ? 255 : value * 255 + 0.5); }

// `t` is 0 for all of `a` and 1 for all of `b`.
tRGB mix(const tRGB& a, const tRGB& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

RGBColor rgbColor(const tRGB& c) {
    // Multiplying by 257 repeats the byte in both halves of the 16-bit value: 64 becomes 0x4040,
    // and 255 becomes 65535, full intensity.
    return {UInt16(channel(c.r) * 257), UInt16(channel(c.g) * 257), UInt16(channel(c.b) * 257)};
}

// Sky above the horizon, land below, each a gradient, a little darker towards the sides as a
// lens makes it.
void paintGradients(GWorldPtr world, const tTheme& theme, short width, short height) {
    PixMapHandle pixels = GetGWorldPixMap(world);
    // The base address is good only while the pixels are locked, so it is fetched after this and
    // not used past UnlockPixels.
    LockPixels(pixels);
    auto* base = reinterpret_cast<unsigned char*>(GetPixBaseAddr(pixels));
    const SInt32 rowBytes = GetPixRowBytes(pixels);
    const int horizon = height * 3 / 5;
    for (int y = 0; y < height; ++y) {
        // At 2000 rows the horizon is row 1200: row 600 is halfway between the two sky colours,
        // and row 1200 starts the ground at `groundFar`.
        const tRGB row = y < horizon ? mix(theme.skyTop, theme.skyHorizon, double(y) / horizon)
                                     : mix(theme.groundFar, theme.groundNear, double(y - horizon) / (height - horizon));
        // Rows are stepped by rowBytes, as a row may be longer than its pixels.
        unsigned char* pixel = base + size_t(y) * size_t(rowBytes);
        for (int x = 0; x < width; ++x, pixel += 4) {
            // `side` is -1 at the left edge and 0 in the middle, so the light falls from 1.0 in
            // the middle to 0.82 at the edge.
            const double side = (2.0 * x - width) / width;
            const double light = 1.0 - 0.18 * side * side;
            storePixelARGB(pixel, UInt32(0xFF) << 24 | UInt32(channel(row.r * light)) << 16 |
                                      UInt32(channel(row.g * light)) << 8 | channel(row.b * light));
        }
    }
    UnlockPixels(pixels);
}

// Leaves the foreground colour changed. Coordinates are narrowed to 16 bits; at the default size
// the largest passed in is 3750.
void paintOval(const tRGB& color, int top, int left, int bottom, int right) {
    const RGBColor c = rgbColor(color);
    RGBForeColor(&c);
    const Rect r{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
    PaintOval(&r);
}

void paintScene(const tTheme& theme, int number, short width, short height) {
    const int horizon = height * 3 / 5;
    const int sun = height / 6;
    // At a width of 3000 this is 375 + (number * 600) % 1800: samples 1 to 4 put the sun at 975,
    // 1575, 375 and 975.
    const int sunLeft = width / 8 + (number * width / 5) % (width * 3 / 5);
    // The glow reaches a third of the sun's size beyond it on each side and is painted first, so
    // that the sun covers its middle.
    paintOval(mix(theme.sun, theme.skyHorizon, 0.6), horizon / 4 - sun / 3, sunLeft - sun / 3,
              horizon / 4 + sun * 4 / 3, sunLeft + sun * 4 / 3);
    paintOval(theme.sun, horizon / 4, sunLeft, horizon / 4 + sun, sunLeft + sun);
    paintOval(theme.hillBack, horizon - height / 5, -width / 4, horizon + height / 3, width * 3 / 5);
    paintOval(theme.hillBack, horizon - height / 8, width / 3, horizon + height / 3, width * 5 / 4);
    // This oval's centre lies below the bottom edge, so only its upper curve shows as the near
    // hill.
    paintOval(theme.hillFront, horizon + height / 12, -width / 3, height + height / 2, width * 2 / 3);
}

// The person of the green-screen sample: shoulders and shirt, neck, face and hair, standing on
// the bottom edge and clear of the top rows, so the backdrop shows above the head.
void paintPerson(const tTheme& theme, short width, short height) {
    const int middle = width / 2;
    const int head = height / 4;
    const int headTop = height / 4;
    // The shirt spans the middle two fifths of the width, 90 to 210 at 300 wide. That leaves bare
    // backdrop at columns 15, 37, 262 and 285, where makeDemoGreenScreenKey takes its samples.
    paintOval(theme.hillFront, headTop + head, middle - width / 5, height + height / 2, middle + width / 5);
    paintOval(theme.sun, headTop + head * 3 / 4, middle - head / 5, headTop + head * 3 / 2, middle + head / 5);
    paintOval(theme.hillBack, headTop - head / 10, middle - head * 9 / 20, headTop + head * 3 / 4,
              middle + head * 9 / 20);
    // Painted last, over hair and neck: at 2000 rows the hair starts at row 450 and the face at
    // 562, which leaves a rim of hair above it.
    paintOval(theme.sun, headTop + head / 8, middle - head * 2 / 5, headTop + head + head / 10, middle + head * 2 / 5);
}

void paintLabel(const tTheme& theme, int number, short width, short height) {
    char text[64];
    std::snprintf(text, sizeof text, "Sample %d - %s", number, theme.title);
    const Str255 label(text);
    TextFont(kHelveticaFont);
    TextSize(SInt16(height / 14));
    TextFace(bold);
    const SInt16 left = SInt16(width / 20);
    const SInt16 baseline = SInt16(height - height / 14);
    // The added 1 keeps a shadow in small pictures: 2000 rows give 6 pixels, 200 rows give 1. The
    // black copy is drawn first so that the white text lies on top.
    const SInt16 shadow = SInt16(height / 400 + 1);
    RGBForeColor(&gRGBBlackColor);
    MoveTo(SInt16(left + shadow), SInt16(baseline + shadow));
    DrawString(label);
    RGBForeColor(&gRGBWhiteColor);
    MoveTo(left, baseline);
    DrawString(label);
}

} // namespace

std::string demoPictureName(int number) {
    char name[32];
    // The zero padding makes name order equal number order, which feedHotFolder relies on when it
    // sorts the samples.
    std::snprintf(name, sizeof name, "IMG_%04d.jpg", number);
    return name;
}

GWorldPtr paintDemoPicture(int number, short width, short height) {
    const Rect bounds{0, 0, height, width};
    GWorldPtr world = myNewGWorld(&bounds);
    if (!world)
        return nullptr;
    const tTheme& theme = themeOf(number);
    paintGradients(world, theme, width, height);
    CPortStateGuard saved;
    // The gradients needed no current port, but the ovals and the text draw into whichever port is
    // current, so the offscreen must be set before them.
    SetGWorld(world, nullptr);
    if (number == kDemoGreenScreenSample)
        paintPerson(theme, width, height);
    else
        paintScene(theme, number, width, height);
    paintLabel(theme, number, width, height);
    // The label leaves the foreground white; black is QuickDraw's default for a port.
    RGBForeColor(&gRGBBlackColor);
    return world;
}

// The unshaded theme colour, 0x4080D9 for sample 1. The painted top row matches it exactly at the
// middle column, where the light is 1.0, and darkens towards the sides.
UInt32 demoPictureSkyColor(int number) {
    const tRGB& top = themeOf(number).skyTop;
    return UInt32(channel(top.r)) << 16 | UInt32(channel(top.g)) << 8 | channel(top.b);
}

OSErr writeDemoPictureIfMissing(int number, const std::filesystem::path& folder) {
    FSSpec file;
    const OSErr found = specInFolder(folder, demoPictureName(number), &file);
    // fnfErr is the answer that leads on to writing: the specification is filled in then and names
    // the file to create. Other codes end the call before the costly full-size painting.
    if (found == noErr)
        return noErr;
    if (found != fnfErr)
        return found;
    vorn::tOwnedOffscreen picture(paintDemoPicture(number));
    if (!picture)
        return memFullErr;
    constexpr short kCameraResolution = 300;
    constexpr short kCameraQuality = 92;
    return writeGWorldToImageFile(picture.get(), &file, kFileTypeJPEG, kCameraResolution, kCameraQuality);
}

#pragma once
// The sample photographs of the demo. No package the project installs ships real photographs,
// so they are painted here: a landscape of sky, sun and hills in a colour theme of its own per
// picture, with a label saying which sample it is; the last one is a portrait before a green
// backdrop, for the chroma-key pages. The same number always gives the same pixels, so the
// printed pages can be checked against them.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>

inline constexpr short kDemoPictureWidth = 3000;
inline constexpr short kDemoPictureHeight = 2000;
inline constexpr int kDemoPictureCount = 5;
// The sample taken before a green backdrop: the chroma-key template keys it.
inline constexpr int kDemoGreenScreenSample = 5;

// "IMG_0001.jpg" for sample 1: the hot folder of a camera takes names as its camera writes them.
std::string demoPictureName(int number);

// The picture of sample `number` (1 and up) at `width` x `height`; null without memory. The
// caller owns the offscreen.
GWorldPtr paintDemoPicture(int number, short width = kDemoPictureWidth, short height = kDemoPictureHeight);

// The sky colour at the top of sample `number`'s picture (the backdrop's for the green-screen
// sample), as 0xRRGGBB: the tests find a sample on a printed page by it.
UInt32 demoPictureSkyColor(int number);

// Writes sample `number` as a JPEG into the folder under demoPictureName, unless a file of that
// name is there. noErr or the writer's code.
OSErr writeDemoPictureIfMissing(int number, const std::filesystem::path& folder);

#pragma once
// The layout benchmark page, for every benchmark that prints it: a 6 x 8 inch page with four
// image slots in two rows, a text and a date stamp along the bottom, and a frame graphic of the
// graphics folder laid over the whole page; each slot filled from its own photo-like 24-megapixel
// JPEG marked with its tint (6000 x 4000; 120 x 80 and a tenth of the page for the smoke check).

#include "harness/Harness.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/LayoutObject.h"

#include <array>
#include <filesystem>
#include <vector>

namespace bench {

inline constexpr int kLayoutPageSlots = 4;
inline constexpr const char* kLayoutPageFrameCategory = "Frames";
inline constexpr const char* kLayoutPageFrameName = "frame.png";

// Each photo's colour, told apart on the page.
inline constexpr std::array<std::array<UInt8, 3>, kLayoutPageSlots> kLayoutPageTints{
    {{200, 60, 40}, {40, 170, 60}, {50, 80, 210}, {220, 200, 40}}};

inline int layoutPhotoWidth() { return int(inputSize(6000, 120)); }
inline int layoutPhotoHeight() { return int(inputSize(4000, 80)); }
// The page in points: 6 x 8 inches, or a tenth of it for the smoke check.
inline int layoutPageWidthPoints() { return int(inputSize(432, 43)); }
inline int layoutPageHeightPoints() { return int(inputSize(576, 58)); }

// Writes ARGB pixels (alpha first, rows `width` apart) as a JPEG or PNG; false when it fails.
// `jpegQuality` on the writer's 0 to 1024 scale; 0 for its default.
bool writePixels(const std::filesystem::path& file, bool png, const std::vector<UInt8>& argb, int width,
                 int height, int jpegQuality = 0);
// A camera's fine JPEG quality (about 94 in libjpeg's terms), which gives the layout photos a
// photograph's size in bytes.
inline constexpr int kCameraJpegQuality = 960;

// Slot `slot`'s photo (a JPEG): its own photo-like picture (harness/PhotoLikePicture.h), which
// decodes as slowly as a photograph of its size, with a disc of the slot's tint at its centre
// that tells on the page which photo a slot shows. Made once per run and copied.
bool writeLayoutPhoto(const std::filesystem::path& file, int slot);
// The radius of that disc, a share of the photo's shorter side: wider than the reach of the
// preview's reduction (about 50 source pixels at full size; most of a smoke photo).
inline double layoutPhotoMarkRadius() { return smoke() ? 0.25 : 0.06; }

// The frame: `graphicsFolder`/Frames/frame.png, a dark opaque border a twentieth of the width;
// inside, alpha 0, which shows the page under it.
bool writeLayoutFrame(const std::filesystem::path& graphicsFolder);

// The page's objects in drawing order, the frame naming the graphic above; `slots` are the four
// image slots among them.
struct tLayoutBenchPage {
    tLayoutObjectList objects;
    std::vector<TImageObject*> slots;
};
tLayoutBenchPage makeLayoutBenchPage();

} // namespace bench

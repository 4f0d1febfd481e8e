#pragma once
// The preview-sized picture the station keeps on disk for each image of a sitting, so that the
// print preview draws its slots without decoding the photographs: the image reduced to fit
// kPreviewPictureSide (never enlarged), in the file's own orientation, its embedded profile
// applied, stored as a JPEG in the cache files folder (emptied when the station closes). The
// file's name carries the image's path, length and modification time, so a changed image gets a
// new one and a stale one is never read. Made once: in the background when the image enters the
// sitting, or when a preview first needs it. Only files without alpha whose longer side is above
// the side get one; a smaller file is read itself. Nothing of it is held in memory.
//
// Everything here but queuePreviewPicture touches only files and new offscreens, and is safe
// off the event thread.

#include "imaging/OffscreenDecoding.h"
#include "platform/toolbox/Geometry.h"

#include <filesystem>

namespace vorn {

// The longer side of a kept preview picture. The print preview renders at 300 dpi with the
// factory settings (at 72 dpi otherwise): a 4-up 6 x 8 inch page's 2.5 x 3.25 inch slot is
// 750 x 975 pixels there, and a 3:2 photograph filling it needs about 1460 x 975 of its whole;
// at 72 dpi the side holds any slot up to 22 inches. The window shows less than that (it fits
// the screen), so the preview never needs the file for a slot of that size.
inline constexpr int kPreviewPictureSide = 1600;

// The folder of the kept pictures: the cache files folder; empty without one.
std::filesystem::path previewPictureFolder();

// The size (height, width) of the picture kept for a file of the natural size given; (0, 0)
// when the file gets none (its longer side is not above kPreviewPictureSide).
Point previewPictureSize(int width, int height);

// The natural size of an image file: a JPEG's from its frame header alone (the segments before
// it skipped, not read), any other file's from readImageInfo. False when it cannot be told.
bool readNaturalImageSize(const std::filesystem::path& image, int& width, int& height);

// The kept picture's file for `image` in `folder`; empty when the image cannot be found.
std::filesystem::path previewPictureFile(const std::filesystem::path& folder, const std::filesystem::path& image);

// Makes the kept picture of `image` in `folder` unless it is there: true when it is there now.
// False for a file that gets none, one that cannot be read, or a folder that cannot be written.
bool makePreviewPicture(const std::filesystem::path& image, const std::filesystem::path& folder);

// Has the kept picture of `image` made on a background thread of low priority (one image at a
// time, in the order asked), when the cache files folder exists. Event thread.
void queuePreviewPicture(const std::filesystem::path& image);
// Waits until every picture asked for is made; for the benchmarks and tests.
void waitForPreviewPictures();
// Drops the pictures asked for and waits for the one being made: before the folder is emptied.
void stopPreviewPictures();

} // namespace vorn

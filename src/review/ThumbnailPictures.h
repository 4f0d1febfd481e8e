#pragma once
// The pictures of the thumbnail strip: an image file read at the size of its slot, turned by the
// image's rotation, and kept in a cache file so that paging back and forth through a sitting
// reads a few kilobytes per thumbnail instead of decoding the photo again. The cache files lie in
// a folder of their own (never in the sitting folder), one per file, rotation and size, and are
// valid while the image file's dates equal the ones stored in them. Everything here touches only
// files and new offscreens: the strip runs it off the event thread.

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Geometry.h"

#include <filesystem>

// The cache folder under the application folder (made when missing).
std::filesystem::path thumbnailCacheFolder();

// The cache file of the picture of `image` turned by `rotation` fitted into `size`.
std::filesystem::path thumbnailCacheFile(const std::filesystem::path& folder, const std::filesystem::path& image,
                                         float rotation, Point size);

// The picture of `image` fitted into `size` (v height, h width; proportions kept), turned by
// `rotation` degrees: from its cache file when valid, else decoded and written to the cache (a
// cache that cannot be written is no failure), then adjusted as the image keeps (the cache holds
// it unadjusted). Null when the file cannot be read as an image. Run off the event thread, the
// adjustment record is read on it (runOffEventThread).
vorn::tOwnedOffscreen loadThumbnailPicture(const std::filesystem::path& image, float rotation, Point size,
                                           const std::filesystem::path& cacheFolder);

#pragma once
// Offscreen cache files: a reduced copy of a large image file's pixels kept beside it (the
// caller names it: the source's full name followed by " cache"), valid only while the source's
// creation and modification dates equal the ones stored. Layout (little-endian): 'C', 'C', the
// caller's size point (vertical, horizontal), creation date, modification date, width W and
// height H, then W x H pixels of four bytes alpha, red, green, blue. An earlier layout without
// the marker and point is still read. A cache is written under a temporary name and renamed into
// place when complete, so a cut-off write never leaves a cache that looks valid; a cache whose
// length does not match its stored size is refused.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"

#include <span>
#include <vector>

// True when written; file errors raise a failure (TFailure) to the caller.
bool SaveOffscreen2CacheFileNew(GWorldPtr world, FSSpec cacheFile, long creationDate, long modificationDate,
                                Point sizePoint);
// The stored image when the dates match, else null. `sizePoint` gets the stored point as soon as
// it is read, also for a stale cache. A file without the marker is deleted.
GWorldPtr readOffscreenFromCacheFileNew(FSSpec cacheFile, long creationDate, long modificationDate, Point& sizePoint);
// The earlier layout.
GWorldPtr readOffscreenFromCacheFile(FSSpec cacheFile, long creationDate, long modificationDate);

namespace vorn {

inline constexpr std::size_t kCacheHeaderSize = 18;
inline constexpr std::size_t kOldCacheHeaderSize = 12;

enum class tCacheVerdict { valid, notACache, stale, damaged };

struct tCacheContents {
    Point sizePoint{};
    UInt32 creationDate = 0;
    UInt32 modificationDate = 0;
    int width = 0;
    int height = 0;
    std::span<const UInt8> pixels; // W x H x 4 bytes inside the file's bytes
};

// Reads a cache file's bytes in either layout and checks them against the expected dates.
tCacheVerdict parseCacheFile(std::span<const UInt8> bytes, bool earlierLayout, UInt32 creationDate,
                             UInt32 modificationDate, tCacheContents& contents);

} // namespace vorn

/*
 * Saves a 32-bit offscreen with two dates in a cache file and rebuilds it when the same dates are
 * asked for again. Reading goes from path to bytes, then parseCacheFile judges the bytes and
 * offscreenOf builds the world from a valid result. The newer layout has 18 bytes before the
 * pixels: the mark CC, a size point, two dates, width and height. The earlier one starts at the
 * dates and has 12. Writer and parser must agree on order and widths.
 */
#include "imaging/OffscreenCacheFiles.h"

#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/AtomicFileOutput.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

#include <fstream>

namespace vorn {

namespace {

// Bytes are joined lowest first, whatever the machine's own order: 01 02 00 00 gives 0x0201, or
// 513.
UInt32 littleU32(const UInt8* p) { return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24; }
SInt16 littleS16(const UInt8* p) { return SInt16(UInt16(p[0] | p[1] << 8)); }
void putU32(std::vector<UInt8>& out, UInt32 v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(UInt8(v >> (8 * i)));
}
void putS16(std::vector<UInt8>& out, SInt16 v) {
    // Going through UInt16 keeps the bit pattern of negative values: -2 is written as FE FF, and
    // littleS16 reads it back as -2.
    out.push_back(UInt8(UInt16(v)));
    out.push_back(UInt8(UInt16(v) >> 8));
}

std::vector<UInt8> readFile(const std::filesystem::path& path, bool& opened) {
    std::ifstream in(path, std::ios::binary);
    // Tells a file that cannot be opened from an empty one, as both give no bytes.
    opened = bool(in);
    return opened ? std::vector<UInt8>(std::istreambuf_iterator<char>(in), {}) : std::vector<UInt8>();
}

// A new protected offscreen holding the stored pixels.
GWorldPtr offscreenOf(const tCacheContents& contents) {
    const Rect bounds{0, 0, SInt16(contents.height), SInt16(contents.width)};
    tOwnedOffscreen world(myNewGWorld(&bounds));
    if (!world)
        return nullptr;
    protectTheGworld(world.get());
    PixMapHandle pm = GetGWorldPixMap(world.get());
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    // The file holds rows without padding, while the offscreen's rows may be longer, so each row
    // is copied to its own start.
    const std::size_t rowLength = std::size_t(contents.width) * 4;
    for (int y = 0; y < contents.height; ++y)
        std::copy_n(contents.pixels.data() + std::size_t(y) * rowLength, rowLength,
                    base + std::ptrdiff_t(y) * GetPixRowBytes(pm));
    return world.release();
}

} // namespace

tCacheVerdict parseCacheFile(std::span<const UInt8> bytes, bool earlierLayout, UInt32 creationDate,
                             UInt32 modificationDate, tCacheContents& contents) {
    // Cleared first, so that an early return leaves no values from a previous call.
    contents = {};
    std::size_t at = 0;
    if (!earlierLayout) {
        if (bytes.size() < 2 || bytes[0] != 'C' || bytes[1] != 'C')
            return tCacheVerdict::notACache;
        // A file with the mark but cut short counts as damaged, not as notACache; the difference
        // matters because the reader deletes notACache files.
        if (bytes.size() < 6)
            return tCacheVerdict::damaged;
        contents.sizePoint = Point{littleS16(&bytes[2]), littleS16(&bytes[4])};
        at = 6;
    }
    if (bytes.size() < at + 8)
        return tCacheVerdict::damaged;
    contents.creationDate = littleU32(&bytes[at]);
    contents.modificationDate = littleU32(&bytes[at + 4]);
    // The dates are judged before the size fields, so an outdated file is stale even if it is also
    // cut off after them.
    if (contents.creationDate != creationDate || contents.modificationDate != modificationDate)
        return tCacheVerdict::stale;
    if (bytes.size() < at + 12)
        return tCacheVerdict::damaged;
    contents.width = littleS16(&bytes[at + 8]);
    contents.height = littleS16(&bytes[at + 10]);
    at += 12;
    // Another layout or size, or a cut-off file, is refused: the pixels must fill the rest exactly.
    if (!imageSizeAllowed(contents.width, contents.height) ||
        bytes.size() - at != std::size_t(contents.width) * std::size_t(contents.height) * 4)
        return tCacheVerdict::damaged;
    // The pixels are a view into the caller's bytes, not a copy, so that buffer must outlive the
    // contents.
    contents.pixels = bytes.subspan(at);
    return tCacheVerdict::valid;
}

} // namespace vorn

using namespace vorn;

bool SaveOffscreen2CacheFileNew(GWorldPtr world, FSSpec cacheFile, long creationDate, long modificationDate,
                                Point sizePoint) {
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    // The format has no depth field and counts four bytes a pixel, so other depths are refused.
    // The lines below rely on FailOSErr not returning.
    if (!pm || GetPixDepth(pm) != 32)
        FailOSErr(paramErr);
    Rect bounds;
    GetPortBounds(world, &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    std::filesystem::path path;
    // A missing file is no error here, as the first save creates it.
    if (const OSErr error = pathFromFSSpec(&cacheFile, &path); error != noErr && error != fnfErr)
        FailOSErr(error);
    std::vector<UInt8> header{'C', 'C'};
    // Vertical before horizontal, the order in which parseCacheFile fills the point.
    putS16(header, sizePoint.v);
    putS16(header, sizePoint.h);
    putU32(header, UInt32(creationDate));
    putU32(header, UInt32(modificationDate));
    putS16(header, SInt16(width));
    putS16(header, SInt16(height));
    CAtomicFileOutput out(path);
    if (!out.isOpen())
        FailOSErr(ioErr);
    bool written = out.write(header.data(), header.size());
    const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    // Writes the width's bytes of each row and leaves out padding, which the parser's exact length
    // check would refuse. The loop stops at the first failed write, and commit is then not called.
    for (int y = 0; written && y < height; ++y)
        written = out.write(base + std::ptrdiff_t(y) * GetPixRowBytes(pm), std::size_t(width) * 4);
    if (!written || !out.commit())
        FailOSErr(ioErr);
    tFinderInfo info;
    info.type = fourCC("cach");
    info.creator = fourCC("KUVz");
    // The type and creator are set on the committed file, so false means that this last step
    // failed while the cache itself is in place.
    return writeFinderInfo(path, info) == noErr;
}

GWorldPtr readOffscreenFromCacheFileNew(FSSpec cacheFile, long creationDate, long modificationDate, Point& sizePoint) {
    std::filesystem::path path;
    if (pathFromFSSpec(&cacheFile, &path) != noErr)
        return nullptr;
    bool opened = false;
    const std::vector<UInt8> bytes = readFile(path, opened);
    if (!opened)
        return nullptr;
    tCacheContents contents;
    const tCacheVerdict verdict =
        parseCacheFile(bytes, false, UInt32(creationDate), UInt32(modificationDate), contents);
    // The point is handed out for stale and damaged files too, once its six bytes were there; the
    // caller can then have a size point along with a null offscreen.
    if (verdict != tCacheVerdict::notACache && bytes.size() >= 6)
        sizePoint = contents.sizePoint;
    // A file that stays is found not to be a cache again next time.
    if (verdict == tCacheVerdict::notACache)
        (void)deleteItemAtPath(path);
    // Stale and damaged files stay on disk. The contents still point into bytes, which lives until
    // the offscreen has been built.
    return verdict == tCacheVerdict::valid ? offscreenOf(contents) : nullptr;
}

GWorldPtr readOffscreenFromCacheFile(FSSpec cacheFile, long creationDate, long modificationDate) {
    std::filesystem::path path;
    if (pathFromFSSpec(&cacheFile, &path) != noErr)
        return nullptr;
    bool opened = false;
    const std::vector<UInt8> bytes = readFile(path, opened);
    // The earlier layout has no mark, so a foreign file shows up as stale or damaged. Nothing is
    // deleted here, and there is no size point to return.
    tCacheContents contents;
    if (!opened || parseCacheFile(bytes, true, UInt32(creationDate), UInt32(modificationDate), contents) !=
                       tCacheVerdict::valid)
        return nullptr;
    return offscreenOf(contents);
}

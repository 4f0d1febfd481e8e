/*
 * Wraps the caller's rows in a bitmap record and matches them in place through a colour world made
 * for this one call, from the profile in the given bytes to the destination. The two entry points
 * differ only in the depth and space they put in the record. A failure at any step returns before
 * a pixel is touched.
 */
#include "platform/color/EmbeddedProfiles.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/ColorWorlds.h"
#include "platform/toolbox/ResultCodes.h"

namespace {

[[nodiscard]] OSErr matchFromEmbedded(std::span<const UInt8> iccProfile, const CMBitmap& bitmap,
                                      CMProfileRef destination) {
    CMProfileRef opened = nullptr;
    if (const OSErr failed = CMOpenProfileMemory(iccProfile, &opened))
        return failed;
    tOwnedProfile source(opened);
    tOwnedProfile workingSpace;
    if (destination == nullptr) {
        if (const OSErr failed = CMGetDefaultProfileBySpace(cmRGBData, &opened))
            return failed;
        // Only a profile opened here is owned here; a destination passed in stays open for its
        // caller.
        workingSpace.reset(opened);
        destination = workingSpace.get();
    }
    CMWorldRef made = nullptr;
    if (const OSErr failed = CWNewColorWorld(&made, source.get(), destination))
        return failed;
    // Declared after both profiles, so the world is disposed of before they are closed.
    tOwnedColorWorld world(made);
    return CWMatchBitmap(world.get(), bitmap);
}

} // namespace

OSErr matchARGBFromEmbeddedProfile(std::span<const UInt8> iccProfile, UInt8* pixels, SInt32 rowBytes, SInt32 width,
                                   SInt32 height, CMProfileRef destination) {
    const CMBitmap bitmap{reinterpret_cast<char*>(pixels), width, height, rowBytes, 32, cmARGB32Space};
    return matchFromEmbedded(iccProfile, bitmap, destination);
}

OSErr matchRGB48FromEmbeddedProfile(std::span<const UInt8> iccProfile, UInt16* pixels, SInt32 rowBytes, SInt32 width,
                                    SInt32 height, CMProfileRef destination) {
    const CMBitmap bitmap{reinterpret_cast<char*>(pixels), width, height, rowBytes, 48, cmRGB48Space};
    return matchFromEmbedded(iccProfile, bitmap, destination);
}

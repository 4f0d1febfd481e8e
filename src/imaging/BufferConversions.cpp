/*
 * Moves pixels between offscreens and packed buffers, leaving the byte work to the pack and unpack
 * routines and keeping the checks here. Every conversion follows one path: arguments are tested,
 * the offscreen is locked for the length of the call, and the pixels are transferred. Handles know
 * their size and are measured before writing; plain buffers carry no length, so their callers
 * answer for it. The 16-bit import narrows its samples first and then joins the ordinary RGB path.
 */
#include "imaging/BufferConversions.h"

#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/TransformMessages.h"
#include "imaging/TransformPixels.h"
#include "platform/toolbox/Memory.h"
#include "utilities/operator/UserMessages.h"

#include <cstddef>

using vorn::CLockedPixels;
using vorn::tPixelView;

namespace {

std::size_t pixelCount(const tPixelView& view) { return std::size_t(view.width) * std::size_t(view.height); }

// The handle's bytes when it holds at least `needed` of them; null (after 4101/12) otherwise.
UInt8* handleBytesFor(Handle buffer, std::size_t needed) {
    if (GetHandleSize(buffer) < needed) {
        DisplayNormalMessage(kOffscreenMessages, kConversionBufferTooSmallEntry);
        return nullptr;
    }
    return reinterpret_cast<UInt8*>(*buffer);
}

// Shared by both handle conversions. `bytesPerPixel` must match what `transfer` writes, since the
// size check rests on it: 100 x 50 pixels at 3 bytes need 15000 bytes. A handle whose block is
// gone counts as missing too.
template <typename Transfer>
bool toHandle(GWorldPtr world, Handle buffer, std::size_t bytesPerPixel, Transfer transfer) {
    if (!world || !buffer || !*buffer) {
        DisplayNormalMessage(kWholeImageMessages, kWholeImageMissingEntry);
        return false;
    }
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    UInt8* bytes = handleBytesFor(buffer, pixelCount(pixels.view()) * bytesPerPixel);
    if (!bytes)
        return false;
    transfer(pixels.view(), bytes);
    return true;
}

// Null checks of the plain-buffer conversions: the buffer first, then the offscreen.
bool argumentsPresent(const void* buffer, GWorldPtr world) {
    // With both arguments missing, only the missing buffer is reported.
    if (!buffer) {
        DisplayNormalMessage(kOffscreenMessages, kConversionBufferMissingEntry);
        return false;
    }
    if (!world) {
        DisplayNormalMessage(kOffscreenMessages, kConversionImageMissingEntry);
        return false;
    }
    return true;
}

} // namespace

bool convertGWorldToDotSeqHandle4Channels(GWorldPtr world, Handle buffer) {
    return toHandle(world, buffer, 4, vorn::packPixelsAsARGB);
}

bool convertDotSeqBuffer4ChannelsToGworld(const UInt32* buffer, GWorldPtr world) {
    if (!argumentsPresent(buffer, world))
        return false;
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    vorn::unpackARGBToPixels(reinterpret_cast<const UInt8*>(buffer), pixels.view());
    return true;
}

bool convertGWorldToDotSeqHandle(GWorldPtr world, Handle buffer) {
    return toHandle(world, buffer, 3, vorn::packPixelsAsRGB);
}

bool convertGWorldToDKC(GWorldPtr world, unsigned char* buffer) {
    if (!argumentsPresent(buffer, world))
        return false;
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    vorn::packPixelsAsRGB(pixels.view(), buffer);
    return true;
}

bool convertDKCtoGworld2(const unsigned char* buffer, GWorldPtr world) {
    if (!argumentsPresent(buffer, world))
        return false;
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    vorn::unpackRGBToPixels(buffer, pixels.view());
    return true;
}

bool convertDKCtoGworld3(const unsigned char* buffer, GWorldPtr world) { return convertDKCtoGworld2(buffer, world); }

bool convertDKCtoGworld4Sepia(const unsigned char* buffer, GWorldPtr world) {
    return convertDKCtoGworld2(buffer, world);
}

short myConvert16bitBufferToGWorld(GWorldPtr& world, unsigned char* buffer, long width, long height) {
    // 32767 is the largest coordinate a `Rect` holds; the check comes before the casts to
    // `SInt16`, which could not represent more.
    if (!buffer || width < 1 || height < 1 || width > 32767 || height > 32767)
        return -1;
    Rect bounds{0, 0, SInt16(height), SInt16(width)};
    // Made before the buffer is narrowed, so that a failure leaves the caller's buffer whole.
    vorn::tOwnedOffscreen made(myNewGWorld(&bounds));
    if (!made)
        return -1;
    // The count is in samples, three a pixel: 2 x 1 pixels shrink from 12 bytes to 6, packed at
    // the front of the buffer. If the next step fails, the buffer stays narrowed although `world`
    // is untouched.
    vorn::narrowSamplesToBytes(buffer, std::size_t(width) * std::size_t(height) * 3);
    if (!convertDKCtoGworld2(buffer, made.get()))
        return -1;
    protectTheGworld(made.get());
    // Ownership passes to the caller only here; on the earlier failures `made` still disposes of
    // the offscreen.
    world = made.release();
    return 0;
}

/*
 * Runs a sharpening pass through a library whose functions are reached by way of a table that
 * Initialize fills. Initialize also obtains the context, CreateSharpeningObject makes a filter
 * from that context, and Sharpen applies the filter to a rectangle, so they must be called in that
 * order. Library errors are handed back to the caller unchanged.
 */
#include "capture/kodak/SharpenManager.h"

#include "utilities/operator/UserMessages.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// The sharpening kinds: the lightness of a Lab buffer, or every channel.
constexpr std::int32_t kLightnessSharpening = 2;
constexpr std::int32_t kAllChannelsSharpening = 1;

} // namespace

TSharpenManager::~TSharpenManager() {
    // The filter is released before the context it was created from. The table is unloaded last
    // because both releases are called through it.
    if (fFilter)
        (void)fSharpenProcs.KPDCSharpenReleaseFilter(&fFilter);
    if (fContext)
        (void)fSharpenProcs.KPDCSharpenTerminateLibrary(&fContext);
    (void)KPDCSharpen_Unload(&fSharpenProcs);
}

KPDCError TSharpenManager::Initialize() {
    fSharpenProcs = {};
    if (const KPDCError error = KPDCSharpenLoader_Load(kKodakSharpenLibrary, &fSharpenProcs); error != kKPDCNoErr)
        return error;
    if (const KPDCError error = fSharpenProcs.KPDCSharpenInitializeLibrary(0, &fContext); error != kKPDCNoErr)
        return error;
    return fContext ? kKPDCNoErr : kSharpenNoContext;
}

KPDCError TSharpenManager::CreateSharpeningObject(KPDCRect rect, short s1, short s2, short s3) {
    if (!fContext)
        return -1;
    return fSharpenProcs.KPDCSharpenCreateSharpenFilter(
        fContext, &fFilter, &rect, fLightnessOnly ? kLightnessSharpening : kAllChannelsSharpening, s1, s2, s3, 1);
}

KPDCError TSharpenManager::Sharpen(KPDCRect* rect, KPDCPixelLayout* source, KPDCPixelLayout* destination) {
    if (!fFilter)
        return -1;
    std::uint32_t sourceRows = 0, destinationRows = 0, scratchSize = 0;
    if (const KPDCError error =
            fSharpenProcs.KPDCSharpenGetBufferSizes(fFilter, rect, &sourceRows, &destinationRows, &scratchSize);
        error != kKPDCNoErr)
        return error;
    // The size comes from the filter, so it has to be asked for first. The nothrow form turns a
    // failed allocation into a message and -1, where a plain new would throw past the caller's
    // error check.
    std::unique_ptr<char[]> scratch(new (std::nothrow) char[scratchSize]);
    char text[128];
    if (!scratch) {
        std::snprintf(text, sizeof text,
                      "TSharpenManager::Sharpen => Unable to allocate for inSharpenScratchBuffer of size %i",
                      int(scratchSize));
        DisplayNormalMessage(text);
        return -1;
    }
    KPDCRect sourceRect{}, destinationRect{};
    KPDCError error = fSharpenProcs.KPDCSharpenSetStripRects(fFilter, rect, &sourceRect, &destinationRect);
    if (error != kKPDCNoErr) {
        std::snprintf(text, sizeof text, "TSharpenManager::Sharpen => fSharpenProcs.SetStripRects returned %i",
                      int(error));
        DisplayNormalMessage(text);
        return error;
    }
    // The library takes the destination before the source, the reverse of this method's own
    // parameters. The scratch buffer is freed on return, whatever the result.
    error = fSharpenProcs.KPDCSharpenStrip(fFilter, scratch.get(), rect, destination, source);
    if (error != kKPDCNoErr) {
        std::snprintf(text, sizeof text, "TSharpenManager::Sharpen => fSharpenProcs.SharpenStrip returned %i",
                      int(error));
        DisplayNormalMessage(text);
    }
    return error;
}

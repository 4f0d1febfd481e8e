#include "platform/color/ColorWorlds.h"

#include "platform/color/ColorEngine.h"
#include "platform/toolbox/ResultCodes.h"

#include <atomic>
#include <map>
#include <new>
#include <tuple>

using namespace vorn::color;

namespace {

// A built transform; freed when the cache and every user have let it go.
struct tTransform {
    cmsHTRANSFORM handle = nullptr;
    ~tTransform() {
        if (handle != nullptr)
            cmsDeleteTransform(handle);
    }
};
using tSharedTransform = std::shared_ptr<const tTransform>;

// The transform a world was prepared with, and the pixel layouts it is for.
struct tPrepared {
    tSharedTransform transform;
    cmsUInt32Number inputFormat = 0, outputFormat = 0;
};

} // namespace

struct OpaqueCMWorldRef {
    tSharedProfile source;
    tSharedProfile destination;
    tSharedProfile proof; // null unless a soft proof
    UInt32 intent = kCMPerceptual;
    // Set by CWPrepareBitmap, so that the slices of a match need not ask the locked cache.
    std::atomic<std::shared_ptr<const tPrepared>> prepared;
};

namespace {

struct tTransformKey {
    tProfileDigest source{}, destination{}, proof{};
    UInt32 intent = 0;
    cmsUInt32Number inputFormat = 0, outputFormat = 0;
    auto operator<=>(const tTransformKey&) const = default;
};

// Enough for every printer's profile pair in one run; the least recently used goes first.
constexpr std::size_t kKeptTransforms = 32;

struct tTransformCache {
    std::mutex mutex;
    std::map<tTransformKey, std::pair<tSharedTransform, UInt64>> entries;
    UInt64 clock = 0;
};

tTransformCache& cache() {
    static tTransformCache instance;
    return instance;
}

// A device link or a named-colour list cannot be one end of a two-profile world.
bool canBeAnEnd(OSType profileClass) { return profileClass != cmLinkClass && profileClass != cmNamedColorClass; }

// The pixel layout of one side of a transform: the bitmap's depth in the profile's colour space.
// 0 when they do not fit.
cmsUInt32Number pixelFormat(const tProfileData& profile, UInt32 space, UInt32 pixelSize, bool outputSide) {
    const auto signature = cmsColorSpaceSignature(profile.dataSpace);
    const cmsUInt32Number channels = cmsChannelsOf(signature);
    const cmsUInt32Number type = COLORSPACE_SH(_cmsLCMScolorSpace(signature));
    if (space == cmARGB32Space && pixelSize == 32) {
        if (channels == 3)
            return type | CHANNELS_SH(3) | BYTES_SH(1) | EXTRA_SH(1) | SWAPFIRST_SH(1);
        // A grey source reads the last byte of each pixel (grey images carry equal red, green
        // and blue); a grey destination would leave two channels stale, so it is refused.
        if (channels == 1 && !outputSide)
            return type | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3) | DOSWAP_SH(1);
        return 0;
    }
    if ((space == cmRGB48Space || space == cmLAB48Space) && pixelSize == 48 && channels == 3)
        return type | CHANNELS_SH(3) | BYTES_SH(2);
    return 0;
}

tSharedTransform buildTransform(const OpaqueCMWorldRef& world, cmsUInt32Number inputFormat,
                                cmsUInt32Number outputFormat) {
    auto transform = std::make_shared<tTransform>();
    std::lock_guard lock(engineMutex());
    if (world.proof) {
        transform->handle = cmsCreateProofingTransform(world.source->handle, inputFormat, world.destination->handle,
                                                       outputFormat, world.proof->handle, world.intent,
                                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING);
    } else {
        transform->handle = cmsCreateTransform(world.source->handle, inputFormat, world.destination->handle,
                                               outputFormat, world.intent, 0);
    }
    return transform->handle != nullptr ? tSharedTransform(std::move(transform)) : nullptr;
}

// The layouts of the bitmap's pixels on either side of the world; false when they do not fit.
[[nodiscard]] bool formatsFor(const OpaqueCMWorldRef& world, const CMBitmap& bitmap, cmsUInt32Number* input,
                              cmsUInt32Number* output) {
    *input = pixelFormat(*world.source, bitmap.space, bitmap.pixelSize, false);
    *output = pixelFormat(*world.destination, bitmap.space, bitmap.pixelSize, true);
    return *input != 0 && *output != 0;
}

[[nodiscard]] OSErr transformFor(const OpaqueCMWorldRef& world, cmsUInt32Number inputFormat,
                                 cmsUInt32Number outputFormat, tSharedTransform* out) {
    tTransformKey key{world.source->digest, world.destination->digest, {}, world.intent, inputFormat, outputFormat};
    if (world.proof)
        key.proof = world.proof->digest;

    tTransformCache& kept = cache();
    {
        std::lock_guard lock(kept.mutex);
        if (auto found = kept.entries.find(key); found != kept.entries.end()) {
            found->second.second = ++kept.clock;
            *out = found->second.first;
            return noErr;
        }
    }
    tSharedTransform built = buildTransform(world, inputFormat, outputFormat);
    if (!built)
        return cmCantConcatenateError;
    std::lock_guard lock(kept.mutex);
    if (kept.entries.size() >= kKeptTransforms) {
        auto oldest = kept.entries.begin();
        for (auto it = kept.entries.begin(); it != kept.entries.end(); ++it)
            if (it->second.second < oldest->second.second)
                oldest = it;
        kept.entries.erase(oldest);
    }
    kept.entries.insert_or_assign(key, std::make_pair(built, ++kept.clock));
    *out = std::move(built);
    return noErr;
}

[[nodiscard]] OSErr checkBitmap(const CMBitmap& bitmap) {
    if (bitmap.image == nullptr || bitmap.width < 0 || bitmap.height < 0)
        return paramErr;
    if (bitmap.pixelSize != 32 && bitmap.pixelSize != 48)
        return cmUnsupportedDataType;
    if (SInt64(bitmap.rowBytes) < SInt64(bitmap.width) * (bitmap.pixelSize / 8))
        return paramErr;
    return noErr;
}

// The rows in one call: the engine steps from row to row by the row bytes itself.
void runRows(const tTransform& transform, const CMBitmap& bitmap, SInt32 firstRow, SInt32 endRow) {
    if (endRow <= firstRow || bitmap.width == 0)
        return;
    char* rows = bitmap.image + std::ptrdiff_t(firstRow) * bitmap.rowBytes;
    const auto rowBytes = cmsUInt32Number(bitmap.rowBytes);
    cmsDoTransformLineStride(transform.handle, rows, rows, cmsUInt32Number(bitmap.width),
                             cmsUInt32Number(endRow - firstRow), rowBytes, rowBytes, 0, 0);
}

} // namespace

OSErr CWNewColorWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef destination, UInt32 intent) {
    if (world == nullptr)
        return paramErr;
    *world = nullptr;
    if (source == nullptr || destination == nullptr || intent > kCMAbsoluteColorimetric)
        return paramErr;
    if (!canBeAnEnd(source->data->profileClass) || !canBeAnEnd(destination->data->profileClass))
        return cmCantConcatenateError;
    *world = new (std::nothrow) OpaqueCMWorldRef{source->data, destination->data, nullptr, intent, {}};
    return *world != nullptr ? noErr : memFullErr;
}

OSErr CWNewProofWorld(CMWorldRef* world, CMProfileRef source, CMProfileRef proof, CMProfileRef display, UInt32 intent) {
    if (world == nullptr)
        return paramErr;
    *world = nullptr;
    if (proof == nullptr)
        return paramErr;
    if (!canBeAnEnd(proof->data->profileClass))
        return cmCantConcatenateError;
    const OSErr result = CWNewColorWorld(world, source, display, intent);
    if (result == noErr)
        (*world)->proof = proof->data;
    return result;
}

void CWDisposeColorWorld(CMWorldRef world) { delete world; }

OSErr CWPrepareBitmap(CMWorldRef world, const CMBitmap& bitmap) {
    if (world == nullptr)
        return paramErr;
    if (const OSErr bad = checkBitmap(bitmap))
        return bad;
    auto prepared = std::make_shared<tPrepared>();
    if (!formatsFor(*world, bitmap, &prepared->inputFormat, &prepared->outputFormat))
        return cmUnsupportedDataType;
    if (const OSErr failed = transformFor(*world, prepared->inputFormat, prepared->outputFormat, &prepared->transform))
        return failed;
    world->prepared.store(std::move(prepared));
    return noErr;
}

OSErr CWMatchBitmapRows(CMWorldRef world, const CMBitmap& bitmap, SInt32 firstRow, SInt32 endRow) {
    if (world == nullptr)
        return paramErr;
    if (const OSErr bad = checkBitmap(bitmap))
        return bad;
    if (firstRow < 0 || endRow > bitmap.height || firstRow > endRow)
        return paramErr;
    cmsUInt32Number inputFormat = 0, outputFormat = 0;
    if (!formatsFor(*world, bitmap, &inputFormat, &outputFormat))
        return cmUnsupportedDataType;
    tSharedTransform transform;
    const std::shared_ptr<const tPrepared> prepared = world->prepared.load();
    if (prepared && prepared->inputFormat == inputFormat && prepared->outputFormat == outputFormat)
        transform = prepared->transform;
    else if (const OSErr failed = transformFor(*world, inputFormat, outputFormat, &transform))
        return failed;
    runRows(*transform, bitmap, firstRow, endRow);
    return noErr;
}

OSErr CWMatchBitmap(CMWorldRef world, const CMBitmap& bitmap) {
    return CWMatchBitmapRows(world, bitmap, 0, bitmap.height);
}

std::size_t cachedColorTransformCount() {
    std::lock_guard lock(cache().mutex);
    return cache().entries.size();
}

void clearColorTransformCache() {
    std::lock_guard lock(cache().mutex);
    cache().entries.clear();
}

#include "platform/color/ColorWorlds.h"

#include "platform/color/ColorEngine.h"
#include "platform/toolbox/ResultCodes.h"

#include <map>
#include <new>
#include <tuple>

using namespace vorn::color;

struct OpaqueCMWorldRef {
    tSharedProfile source;
    tSharedProfile destination;
    tSharedProfile proof; // null unless a soft proof
    UInt32 intent = kCMPerceptual;
};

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

OSErr transformFor(const OpaqueCMWorldRef& world, const CMBitmap& bitmap, tSharedTransform* out) {
    const cmsUInt32Number inputFormat = pixelFormat(*world.source, bitmap.space, bitmap.pixelSize, false);
    const cmsUInt32Number outputFormat = pixelFormat(*world.destination, bitmap.space, bitmap.pixelSize, true);
    if (inputFormat == 0 || outputFormat == 0)
        return cmUnsupportedDataType;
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

OSErr checkBitmap(const CMBitmap& bitmap) {
    if (bitmap.image == nullptr || bitmap.width < 0 || bitmap.height < 0)
        return paramErr;
    if (bitmap.pixelSize != 32 && bitmap.pixelSize != 48)
        return cmUnsupportedDataType;
    if (SInt64(bitmap.rowBytes) < SInt64(bitmap.width) * (bitmap.pixelSize / 8))
        return paramErr;
    return noErr;
}

void runRows(const tTransform& transform, const CMBitmap& bitmap, SInt32 firstRow, SInt32 endRow) {
    for (SInt32 y = firstRow; y < endRow; ++y) {
        char* row = bitmap.image + std::ptrdiff_t(y) * bitmap.rowBytes;
        cmsDoTransform(transform.handle, row, row, cmsUInt32Number(bitmap.width));
    }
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
    *world = new (std::nothrow) OpaqueCMWorldRef{source->data, destination->data, nullptr, intent};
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
    tSharedTransform transform;
    return transformFor(*world, bitmap, &transform);
}

OSErr CWMatchBitmapRows(CMWorldRef world, const CMBitmap& bitmap, SInt32 firstRow, SInt32 endRow) {
    if (world == nullptr)
        return paramErr;
    if (const OSErr bad = checkBitmap(bitmap))
        return bad;
    if (firstRow < 0 || endRow > bitmap.height || firstRow > endRow)
        return paramErr;
    tSharedTransform transform;
    if (const OSErr failed = transformFor(*world, bitmap, &transform))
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

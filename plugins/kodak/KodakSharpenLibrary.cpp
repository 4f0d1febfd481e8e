// Our sharpening library: an unsharp mask over 16-bit samples, run in bands of rows on the job
// pool. The filter's triple is (radius in tenths of a pixel 0..20, amount in percent 0..100,
// threshold in 8-bit levels 0..255). Kind 2 sharpens the first plane only (the lightness of a
// Lab buffer), any other kind every plane. The caller's scratch buffer holds the untouched
// planes, so source and destination may be the same buffer.

#include "capture/kodak/KPDCInterface.h"
#include "platform/threads/MPJobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Implements an unsharp mask behind C entry points that return error codes and hand out opaque
// handles. Initializing yields a context, which is needed to create a filter; creating one turns
// the three settings into a sigma, a fraction, a 16-bit threshold and a ready kernel. The strip
// call copies the source into scratch, then lets bands blur from that copy and write the
// destination. Handles live in one mutex-guarded set that the entry points consult before using
// them. A caller sizes the scratch buffer before running a strip, and releases the filter
// afterwards.
#define KPDC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::int32_t kLightnessOnly = 2;
constexpr std::int32_t kMostRadius = 20;
constexpr std::uint32_t kFilterRadiusAttribute = 1;

// Holds no state; its address alone serves as the handle that filter creation checks.
struct tContext {};

struct tFilter {
    KPDCRect rect{};
    int planes = 3;
    float sigma = 0;
    float amount = 0;
    int threshold = 0;
    std::vector<float> kernel; // half, centre first
};

std::mutex gMutex;
// Addresses handed out and not yet released, guarded by gMutex. The set does not own them: the
// release calls delete the objects.
std::set<void*> gLive;

// The lock covers only the lookup, so a caller must not release a handle while another call is
// still working with it.
bool live(void* ref) {
    std::lock_guard lock(gMutex);
    return ref && gLive.count(ref) != 0;
}

void remember(void* ref) {
    std::lock_guard lock(gMutex);
    gLive.insert(ref);
}

// The erase count decides who deletes: of two competing releases of one handle only one gets true.
// Null is never in the set, so it yields false.
bool forget(void* ref) {
    std::lock_guard lock(gMutex);
    return gLive.erase(ref) != 0;
}

// The weights are scaled so that the centre plus twice the others makes 1, which keeps flat areas
// at their level. Sigma 0.5 gives reach 2 and about 0.787, 0.106 and 0.0003. Sigma 0 gives the
// single weight 1, which the strip call recognises as no blur.
std::vector<float> gaussianHalf(float sigma) {
    if (sigma <= 0)
        return {1.0f};
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> half(std::size_t(reach) + 1);
    float total = 0;
    for (int i = 0; i <= reach; ++i) {
        half[std::size_t(i)] = std::exp(-float(i * i) / (2 * sigma * sigma));
        // Off-centre weights count twice because each is applied on both sides of the centre.
        total += i == 0 ? half[0] : 2 * half[std::size_t(i)];
    }
    for (float& weight : half)
        weight /= total;
    return half;
}

// Coordinates count from the plane's own pointer, not from the rectangle's corner. The strides
// serve interleaved and separate planes alike, and memcpy spares the address from having to be
// aligned.
std::uint16_t sampleAt(const KPDCPixelLayout& layout, int plane, int x, int y) {
    std::uint16_t value;
    std::memcpy(&value,
                static_cast<const char*>(layout.plane[plane]) + std::size_t(y) * layout.bytesPerRow +
                    std::size_t(x) * layout.bytesPerPixel,
                2);
    return value;
}

// Checks the layout against the rectangle's size only. The null test must stay first, since the
// other conditions read through the pointer.
bool usable(const KPDCPixelLayout* layout, const KPDCRect& rect, int planes) {
    const int width = rect.right - rect.left;
    if (!layout || layout->bitsPerSample != 16 || layout->planes < planes || layout->bytesPerPixel < 2 ||
        layout->bytesPerRow < width * layout->bytesPerPixel || layout->rows < rect.bottom - rect.top ||
        layout->pixelsPerRow < width)
        return false;
    for (int p = 0; p < planes; ++p)
        if (!layout->plane[p])
            return false;
    return true;
}

} // namespace

KPDC_EXPORT KPDCError KPDCSharpenInitializeLibrary(std::int32_t, KPDCRef* context) {
    if (!context)
        return kKPDCBadParameter;
    (void)MPJobs_Init(); // without workers the bands run one after the other
    auto* made = new tContext;
    remember(made);
    *context = made;
    return kKPDCNoErr;
}

// Frees the context only. Filters do not refer to it and stay live until they are released
// themselves.
KPDC_EXPORT KPDCError KPDCSharpenTerminateLibrary(KPDCRef* context) {
    if (!context || !forget(*context))
        return kKPDCBadParameter;
    delete static_cast<tContext*>(*context);
    *context = nullptr;
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSharpenCreateSharpenFilter(KPDCRef context, KPDCRef* filter, const KPDCRect* rect,
                                                     std::int32_t kind, std::int32_t s1, std::int32_t s2,
                                                     std::int32_t s3, std::int32_t) {
    if (!live(context) || !filter || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return kKPDCBadParameter;
    // Values outside the ranges are refused, not clamped: a radius of 21 fails.
    if (s1 < 0 || s1 > kMostRadius || s2 < 0 || s2 > 100 || s3 < 0 || s3 > 255)
        return kKPDCBadParameter;
    auto* made = new tFilter;
    made->rect = *rect;
    // With one plane, the strip call leaves the other planes of a separate destination unwritten.
    made->planes = kind == kLightnessOnly ? 1 : 3;
    made->sigma = float(s1) / 10.0f;
    made->amount = float(s2) / 100.0f;
    // 257 spreads 8-bit levels over the full 16-bit range: 255 becomes 65535, and 4 becomes 1028.
    made->threshold = s3 * 257;
    // Built once here and only read by the strips, so the bands can share it without a lock.
    made->kernel = gaussianHalf(made->sigma);
    remember(made);
    *filter = made;
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSharpenReleaseFilter(KPDCRef* filter) {
    if (!filter || !forget(*filter))
        return kKPDCBadParameter;
    delete static_cast<tFilter*>(*filter);
    *filter = nullptr;
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSharpenGetBufferSizes(KPDCRef filterRef, const KPDCRect* rect, std::uint32_t* sourceRows,
                                                std::uint32_t* destinationRows, std::uint32_t* scratch) {
    if (!live(filterRef) || !rect || !sourceRows || !destinationRows || !scratch)
        return kKPDCBadParameter;
    const auto* filter = static_cast<tFilter*>(filterRef);
    const std::uint64_t rows = std::uint64_t(std::max(0, rect->bottom - rect->top));
    const std::uint64_t columns = std::uint64_t(std::max(0, rect->right - rect->left));
    // Computed in 64 bits so the product can be compared with the 32-bit limit before narrowing. A
    // 6000 by 4000 rectangle with three planes needs 144,000,000 bytes.
    const std::uint64_t bytes = rows * columns * 2 * std::uint64_t(filter->planes);
    if (rows == 0 || columns == 0 || bytes > 0xFFFFFFFFu)
        return kKPDCBadParameter;
    *sourceRows = *destinationRows = std::uint32_t(rows);
    *scratch = std::uint32_t(bytes);
    return kKPDCNoErr;
}

// Both strips equal the requested rectangle, with no margin, because the filter repeats border
// samples instead of reading outside it. Either output may be null.
KPDC_EXPORT KPDCError KPDCSharpenSetStripRects(KPDCRef filterRef, const KPDCRect* rect, KPDCRect* source,
                                               KPDCRect* destination) {
    if (!live(filterRef) || !rect)
        return kKPDCBadParameter;
    auto* filter = static_cast<tFilter*>(filterRef);
    filter->rect = *rect;
    if (source)
        *source = *rect;
    if (destination)
        *destination = *rect;
    return kKPDCNoErr;
}

// Scratch must hold the bytes reported by KPDCSharpenGetBufferSizes for the same rectangle; its
// size cannot be checked here.
KPDC_EXPORT KPDCError KPDCSharpenStrip(KPDCRef filterRef, void* scratch, const KPDCRect* rect,
                                       const KPDCPixelLayout* destination, const KPDCPixelLayout* source) {
    if (!live(filterRef) || !scratch || !rect)
        return kKPDCBadParameter;
    const tFilter& filter = *static_cast<tFilter*>(filterRef);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0 || !usable(source, *rect, filter.planes) ||
        !usable(destination, *rect, filter.planes))
        return kKPDCBadParameter;
    // The untouched planes, one after the other.
    auto* original = static_cast<std::uint16_t*>(scratch);
    // Sample x, y of plane p lies at p * planeSize + y * width + x. For 100 by 50, sample 10, 2 of
    // plane 1 is at 5210.
    const std::size_t planeSize = std::size_t(width) * height;
    // This copy must be complete before any band starts: bands read rows that their neighbours may
    // already be overwriting when working in place.
    for (int p = 0; p < filter.planes; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                original[p * planeSize + std::size_t(y) * width + x] = sampleAt(*source, p, x, y);
    // A zero amount or radius changes nothing, so a plain copy is enough, and working in place
    // needs not even that.
    if (filter.amount <= 0 || filter.kernel.size() < 2) {
        if (destination->plane[0] != source->plane[0])
            for (int p = 0; p < filter.planes; ++p)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint16_t value = original[p * planeSize + std::size_t(y) * width + x];
                        std::memcpy(static_cast<char*>(destination->plane[p]) +
                                        std::size_t(y) * destination->bytesPerRow +
                                        std::size_t(x) * destination->bytesPerPixel,
                                    &value, 2);
                    }
        return kKPDCNoErr;
    }
    const int reach = int(filter.kernel.size()) - 1;
    // Each call writes only rows first up to but not including end, so bands never write the same
    // row. The lambda captures locals by reference, so they must outlive the bands.
    const OSStatus status = MPJobs_RunSlices(0, height, [&](SInt32 first, SInt32 end) {
        // Rows of the band and `reach` rows either side, blurred across, then down.
        const int from = std::max(0, int(first) - reach), to = std::min(height, int(end) + reach);
        // Private to the band and indexed from row `from`. With height 100, band 20 to 40 and
        // reach 6, it holds rows 14 to 45. Each plane refills it completely.
        std::vector<float> across(std::size_t(to - from) * width);
        for (int p = 0; p < filter.planes; ++p) {
            const std::uint16_t* plane = original + p * planeSize;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < width; ++x) {
                    float sum = filter.kernel[0] * plane[std::size_t(y) * width + x];
                    for (int k = 1; k <= reach; ++k) {
                        // Beyond the edge the border sample repeats, so the weights still sum to
                        // 1.
                        const int left = std::max(0, x - k), right = std::min(width - 1, x + k);
                        sum += filter.kernel[std::size_t(k)] *
                               float(plane[std::size_t(y) * width + left] + plane[std::size_t(y) * width + right]);
                    }
                    across[std::size_t(y - from) * width + x] = sum;
                }
            for (int y = first; y < end; ++y)
                for (int x = 0; x < width; ++x) {
                    float blurred = filter.kernel[0] * across[std::size_t(y - from) * width + x];
                    for (int k = 1; k <= reach; ++k) {
                        // Clamped to the strip, not the band; the margin of `reach` rows keeps
                        // both indices inside `across`.
                        const int up = std::max(0, y - k), down = std::min(height - 1, y + k);
                        blurred += filter.kernel[std::size_t(k)] * (across[std::size_t(up - from) * width + x] +
                                                                    across[std::size_t(down - from) * width + x]);
                    }
                    const float value = plane[std::size_t(y) * width + x];
                    // With value 30000, blur 29000 and amount 0.5, detail is 1000: a threshold of
                    // 3 levels (771) gives 30500, while 4 levels (1028) leaves 30000.
                    const float detail = value - blurred;
                    float result = value;
                    if (std::fabs(detail) >= float(filter.threshold))
                        result = value + filter.amount * detail;
                    // Clamping must precede the narrowing: 67000 would otherwise wrap to 1464
                    // instead of stopping at 65535.
                    const auto out = std::uint16_t(std::clamp(std::lround(result), 0L, 65535L));
                    std::memcpy(static_cast<char*>(destination->plane[p]) + std::size_t(y) * destination->bytesPerRow +
                                    std::size_t(x) * destination->bytesPerPixel,
                                &out, 2);
                }
        }
    });
    // A failure in the job pool also reaches the caller as kKPDCBadParameter.
    return status == noErr ? kKPDCNoErr : kKPDCBadParameter;
}

// Reports the type and count that KPDCSharpenGetAttributeValue insists on. For an unknown
// attribute the outputs stay untouched.
KPDC_EXPORT KPDCError KPDCSharpenGetAttributeInfo(KPDCRef filterRef, std::uint32_t attribute, std::uint32_t* type,
                                                  std::uint32_t* count) {
    if (!live(filterRef) || !type || !count)
        return kKPDCBadParameter;
    if (attribute != kFilterRadiusAttribute)
        return kKPDCNoSuchAttribute;
    *type = kKPDCTypeInt32;
    *count = 1;
    return kKPDCNoErr;
}

// Attribute 1: how many rows either side a band reads.
KPDC_EXPORT KPDCError KPDCSharpenGetAttributeValue(KPDCRef filterRef, std::uint32_t attribute, std::uint32_t type,
                                                   std::uint32_t count, void* value) {
    if (!live(filterRef) || !value || type != kKPDCTypeInt32 || count != 1)
        return kKPDCBadParameter;
    if (attribute != kFilterRadiusAttribute)
        return kKPDCNoSuchAttribute;
    // The centre weight is not a neighbour, hence the minus one: radius 5 has three weights and
    // reports 2, radius 0 reports 0.
    const std::int32_t reach = std::int32_t(static_cast<tFilter*>(filterRef)->kernel.size()) - 1;
    std::memcpy(value, &reach, sizeof reach);
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSharpenSetAttributeValue(KPDCRef filterRef, std::uint32_t attribute, std::uint32_t,
                                                   std::uint32_t, const void*) {
    if (!live(filterRef))
        return kKPDCBadParameter;
    return attribute == kFilterRadiusAttribute ? kKPDCBadParameter : kKPDCNoSuchAttribute; // read only
}

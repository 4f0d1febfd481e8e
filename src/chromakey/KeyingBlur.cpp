#include "chromakey/KeyingBlur.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlurLanes.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

namespace vorn {

namespace {

std::atomic<bool> gWideLoopsAllowed{true};

bool processorHasAvx2() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

const tBlurKernels& blurKernels() {
    if (gWideLoopsAllowed.load() && processorHasAvx2())
        if (const tBlurKernels* wide = wideBlurKernels())
            return *wide;
    return baselineBlurKernels();
}

// A strip of neighbouring channels that lies contiguously in memory is blurred in place, this
// many lanes at a time.
constexpr int kStripLanes = 32;

// How the lanes of one pass lie: lane l of line i at base[i * lineStride + offset(l)], lanes
// counted channel by channel through the pixels of a row (column pass) or through the rows
// (row pass).
struct tLaneLayout {
    std::ptrdiff_t lineStride = 0;
    std::ptrdiff_t groupStride = 0;
    int channels = 1;
    std::ptrdiff_t offset(long lane) const { return (lane / channels) * groupStride + lane % channels; }
};

tLaneLayout rowPassLayout(std::ptrdiff_t pixelStride, std::ptrdiff_t rowStride, int channels) {
    return {pixelStride, rowStride, channels};
}

tLaneLayout columnPassLayout(std::ptrdiff_t pixelStride, std::ptrdiff_t rowStride, int channels) {
    return {rowStride, pixelStride, channels};
}

// Copies lanes first ... first + count - 1 of n lines into the block (an 8-bit channel counts
// as its value times 256); the block's other lanes become 0.
template <class T>
void gatherLanes(UInt16* block, const T* base, const tLaneLayout& layout, long first, int count, int n) {
    constexpr int shift = sizeof(T) == 1 ? 8 : 0;
    std::ptrdiff_t offsets[kBlockLanes];
    for (int l = 0; l < count; ++l)
        offsets[l] = layout.offset(first + l);
    for (int i = 0; i < n; ++i) {
        const T* line = base + i * layout.lineStride;
        UInt16* out = block + std::ptrdiff_t(i) * kBlockLanes;
        for (int l = 0; l < count; ++l)
            out[l] = UInt16(line[offsets[l]] << shift);
        std::fill(out + count, out + kBlockLanes, UInt16(0));
    }
}

void scatterLanes(const UInt16* block, UInt16* base, const tLaneLayout& layout, long first, int count, int n) {
    std::ptrdiff_t offsets[kBlockLanes];
    for (int l = 0; l < count; ++l)
        offsets[l] = layout.offset(first + l);
    for (int i = 0; i < n; ++i) {
        UInt16* line = base + i * layout.lineStride;
        const UInt16* in = block + std::ptrdiff_t(i) * kBlockLanes;
        for (int l = 0; l < count; ++l)
            line[offsets[l]] = in[l];
    }
}

struct tBandScratch {
    std::unique_ptr<float[]> accumulators;
    std::unique_ptr<UInt16[]> block;
};

// Per band: the accumulators of a block or a strip (with the strip's carried line after them),
// and the block itself.
std::size_t accumulatorFloats(int width, int height) {
    return std::max(std::size_t(width) * kBlockLanes, std::size_t(height + 1) * kStripLanes);
}
std::size_t blockValues(int width, int height) { return std::size_t(std::max(width, height)) * kBlockLanes; }

// Scratch for every band, taken before any pixel changes so that a shortage changes nothing.
bool takeScratch(std::vector<tBandScratch>& scratch, long bands, int width, int height) {
    try {
        scratch.resize(std::size_t(bands));
        for (tBandScratch& s : scratch) {
            s.accumulators.reset(new (std::nothrow) float[accumulatorFloats(width, height)]);
            s.block.reset(new (std::nothrow) UInt16[blockValues(width, height)]);
            if (!s.accumulators || !s.block)
                return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// How one blur is cut into units of work. Row pass: lanes are the channels of the rows,
// kBlockLanes at a time. Column pass: lanes are the channels along a row; where the channels
// fill at least three quarters of a row's memory, the row's memory is cut into strips blurred
// in place (the other lanes masked), the last one narrower, and only the last few channels go
// through blocks.
struct tBlurPlan {
    long rowLanes = 0, rowBlocks = 0;
    long columnLanes = 0, inPlace = 0, strips = 0, firstBlockLane = 0, columnBlocks = 0;
    long bands = 0;

    tBlurPlan(const tBlurImage& image, int width, int height) {
        const long C = image.channels, ps = long(image.pixelStride);
        rowLanes = long(height) * C;
        rowBlocks = (rowLanes + kBlockLanes - 1) / kBlockLanes;
        columnLanes = long(width) * C;
        const long rowSpan = long(width - 1) * ps + C;
        inPlace = 4 * C >= 3 * ps ? rowSpan / 8 * 8 : 0;
        strips = (inPlace + kStripLanes - 1) / kStripLanes;
        firstBlockLane = inPlace / ps * C + std::min(inPlace % ps, C);
        columnBlocks = (columnLanes - firstBlockLane + kBlockLanes - 1) / kBlockLanes;
        bands = std::max(keyingBands(rowBlocks), keyingBands(strips + columnBlocks));
    }
};

} // namespace

bool blurImage(const tBlurImage& image, int width, int height, int radius, const tBlurSource* source) {
    const int C = image.channels;
    if (width <= 0 || height <= 0 || radius <= 0 || C <= 0 || !image.base)
        return true;
    if (source && !source->wide && !source->narrow)
        return false;
    const tBlurWeights w = blurWeights(radius);
    const tBlurKernels& kernels = blurKernels();

    const tBlurPlan plan(image, width, height);
    const std::ptrdiff_t ps = image.pixelStride;
    const tLaneLayout rowsOut = rowPassLayout(ps, image.rowStride, C);
    const tLaneLayout rowsIn = source ? rowPassLayout(source->pixelStride, source->rowStride, C) : rowsOut;
    const tLaneLayout columns = columnPassLayout(ps, image.rowStride, C);
    std::vector<tBandScratch> scratch;
    if (!takeScratch(scratch, plan.bands, width, height))
        return false;

    const bool rowsDone = runKeyingBands(plan.rowBlocks, [&](long first, long end, long band) {
        tBandScratch& s = scratch[std::size_t(band)];
        for (long block = first; block < end; ++block) {
            const long lane = block * kBlockLanes;
            const int count = int(std::min<long>(kBlockLanes, plan.rowLanes - lane));
            if (source && source->narrow)
                gatherLanes(s.block.get(), source->narrow, rowsIn, lane, count, width);
            else
                gatherLanes(s.block.get(), source ? source->wide : image.base, rowsIn, lane, count, width);
            kernels.blurBlock(s.block.get(), width, w, s.accumulators.get());
            scatterLanes(s.block.get(), image.base, rowsOut, lane, count, width);
        }
    });
    if (!rowsDone)
        return false;
    return runKeyingBands(plan.strips + plan.columnBlocks, [&](long first, long end, long band) {
        tBandScratch& s = scratch[std::size_t(band)];
        for (long unit = first; unit < end; ++unit) {
            if (unit < plan.strips) {
                const long position = unit * kStripLanes;
                const int lanes = int(std::min<long>(kStripLanes, plan.inPlace - position));
                UInt16 mask[kStripLanes];
                for (int l = 0; l < lanes; ++l)
                    mask[l] = (position + l) % ps < C ? 0xFFFF : 0;
                float* carry = s.accumulators.get() + std::size_t(height) * kStripLanes;
                kernels.blurStrip(image.base + position, image.rowStride, lanes, height, w, s.accumulators.get(), carry,
                                  ps == C ? nullptr : mask);
                continue;
            }
            const long lane = plan.firstBlockLane + (unit - plan.strips) * kBlockLanes;
            const int count = int(std::min<long>(kBlockLanes, plan.columnLanes - lane));
            gatherLanes(s.block.get(), static_cast<const UInt16*>(image.base), columns, lane, count, height);
            kernels.blurBlock(s.block.get(), height, w, s.accumulators.get());
            scatterLanes(s.block.get(), image.base, columns, lane, count, height);
        }
    });
}

std::size_t blurScratchBytes(const tBlurImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.channels <= 0)
        return 0;
    const std::size_t perBand =
        accumulatorFloats(width, height) * sizeof(float) + blockValues(width, height) * sizeof(UInt16);
    return perBand * std::size_t(tBlurPlan(image, width, height).bands);
}

bool allowWideBlurLoops(bool allowed) { return gWideLoopsAllowed.exchange(allowed); }

} // namespace vorn

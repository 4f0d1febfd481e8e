/*
 * Runs the matte through blur, inward move and shrink, then blends pictures by their alpha. The
 * map functions describe their channels to defocusMatte or blurImage as a pointer with strides, so
 * one routine serves both interleaved and separate mattes. Per-pixel work is split into bands by
 * runKeyingBands, and a failed blur or band is passed up to the caller. The bands share one table
 * of byte fractions, which is built once and then only read.
 */
#include "chromakey/DefocusCompositing.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"
#include "platform/toolbox/LargeMemory.h"

#include <algorithm>
#include <array>

namespace vorn {

// Subtracts 65535 * shrink and stretches the rest back over the range. With shrink 0.5, a matte of
// 49151 becomes about 32766, and values below about 32768 become 0. At shrink 1 the divisor D is
// still 1, so there is no division by zero. The result stops at 65534.
UInt16 shrunkMatte(UInt16 a, float shrink) {
    const float K = -65535 * shrink, D = K + 65536;
    const long v = truncKey((float(a) + K) * 65536 / D);
    return UInt16(v >= 65535 ? 65534 : v < 0 ? 0 : v);
}

bool defocusMatte(const tBlurImage& matte, int width, int height, int radius, int inward, float shrink, UInt16* plane,
                  int inwardRadius) {
    const int moveBy = inwardRadius < 0 ? radius : inwardRadius;
    if (width <= 0 || height <= 0 || (radius == 0 && shrink == 0.0f && (inward == 0 || moveBy == 0)))
        return true;
    // The inward move comes before the shrink. Each is skipped when off, because both cap at 65534
    // and would otherwise change a fully opaque 65535. For example, a matte of 32768 moved by
    // radius 5 loses 8191 and becomes 24577.
    auto finish = [&](UInt16 a) {
        if (inward != 0)
            a = inwardMatte(a, moveBy);
        if (shrink != 0.0f)
            a = shrunkMatte(a, shrink);
        return a;
    };
    // Source and target may be the same matte: each value is read before its own place is written,
    // and no other place is looked at. Bands take whole rows, so no two write the same pixel.
    auto finishRows = [&](const UInt16* from, std::ptrdiff_t fromPixel, std::ptrdiff_t fromRow) {
        return runKeyingBands(height, [&](long first, long end, long) {
            for (long y = first; y < end; ++y) {
                const UInt16* in = from + y * fromRow;
                UInt16* out = matte.base + y * matte.rowStride;
                for (int x = 0; x < width; ++x, in += fromPixel, out += matte.pixelStride)
                    *out = finish(*in);
            }
        });
    };
    if (radius > 0 && matte.pixelStride != 1) {
        // A matte among other channels is blurred in a plane of its own, where the column pass
        // finds its values side by side, and is moved and shrunk on its way back.
        tLargeArray<UInt16> ownPlane;
        if (!plane) {
            ownPlane = newLargeArray<UInt16>(std::size_t(width) * std::size_t(height));
            plane = ownPlane.get();
        }
        // Without a plane the code falls through to the blur in place, so a failed allocation here
        // is not an error.
        if (plane) {
            const tBlurImage blurred{plane, 1, width, 1};
            const tBlurSource source{matte.base, nullptr, matte.pixelStride, matte.rowStride};
            // The blur reads the matte but writes only the plane, so a failed blur leaves the
            // matte as it was. finishRows is needed even with no move or shrink, since it also
            // copies the result back.
            return blurImage(blurred, width, height, radius, &source) && finishRows(plane, 1, width);
        }
    }
    if (radius > 0 && !blurImage(matte, width, height, radius))
        return false;
    if (inward == 0 && shrink == 0.0f)
        return true;
    return finishRows(matte.base, matte.pixelStride, matte.rowStride);
}

} // namespace vorn

namespace {

// Channels of a map from `first` on: pixeli holds red, green, blue and alpha in that order.
vorn::tBlurImage pixeliChannels(pixeli* map, int width, UInt16 pixeli::*first, int channels) {
    // Strides count 16-bit values, not bytes: a map 100 pixels wide has a row stride of 400.
    return {&(map->*first), 4, std::ptrdiff_t(width) * 4, channels};
}

} // namespace

bool doDefocus(pixeli* map, int width, int height, int radius) {
    if (!map || radius <= 0)
        return true;
    // Three channels from red on leave out alpha, the fourth.
    return vorn::blurImage(pixeliChannels(map, width, &pixeli::r, 3), width, height, radius);
}

bool doDefocusMask(pixeli* map, int width, int height, int radius, int inward, float shrink) {
    if (!map)
        return true;
    return vorn::defocusMatte(pixeliChannels(map, width, &pixeli::a, 1), width, height, radius, inward, shrink);
}

bool doComposite(const pixeli* keyed, const pixeli* background, pixeli* out, pixeli* matte, int width, int height) {
    // A negative size counts as 0, so two negative sides cannot multiply to a positive count. Rows
    // have no gaps, so the bands can split the map by pixels.
    const long count = long(std::max(width, 0)) * std::max(height, 0);
    return vorn::runKeyingBands(count, [&](long first, long end, long) {
        for (long i = first; i < end; ++i) {
            const float f = keyed[i].a / 65535.0f;
            out[i].r = vorn::compositeChannel(keyed[i].r, background[i].r, f);
            out[i].g = vorn::compositeChannel(keyed[i].g, background[i].g, f);
            out[i].b = vorn::compositeChannel(keyed[i].b, background[i].b, f);
            matte[i].r = matte[i].g = matte[i].b = keyed[i].a;
        }
    });
}

namespace {

const std::array<float, 256>& uint8ToFloat() {
    // A local static is filled on first use, and the language makes other threads wait until it is
    // complete.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        initUInt8ToFloatTable(t.data());
        return t;
    }();
    return table;
}

} // namespace

void initUInt8ToFloatTable(float* table) {
    for (int k = 0; k < 256; ++k)
        table[k] = float(k) / 255.0f;
}

const float* getUInt8ToFloatTablePtr() { return uint8ToFloat().data(); }

float convertUInt8ToFloat(UInt8 value) { return uint8ToFloat()[value]; }

pixeli computePixelWithJunkMask(const pixeli& front, const pixeli& back, UInt8 weight) {
    const float f = convertUInt8ToFloat(weight);
    auto channel = [f](UInt16 F, UInt16 K) {
        // Only the high bytes take part: 0x80FF enters as 0x80, and the result's low byte is 0.
        return UInt16(vorn::finalCompositeChannel(UInt8(F >> 8), UInt8(K >> 8), f) << 8);
    };
    return {channel(front.r, back.r), channel(front.g, back.g), channel(front.b, back.b), 0};
}

int doFinalComposite(const pixeli* front, const pixeli* back, pixeli*, pixeli* out, long width, long height) {
    // Tested before multiplying, because two negative sides would give a positive count.
    if (width < 0 || height < 0)
        return -1;
    const bool done = vorn::runKeyingBands(width * height, [&](long first, long end, long) {
        for (long i = first; i < end; ++i) {
            // The weight is alpha's high byte, so alphas from 65280 to 65535 all give 255, a
            // factor of exactly 1. The whole pixel is computed before out is written.
            const pixeli p = computePixelWithJunkMask(front[i], back[i], UInt8(front[i].a >> 8));
            out[i].r = p.r, out[i].g = p.g, out[i].b = p.b;
        }
    });
    return done ? 0 : -1;
}

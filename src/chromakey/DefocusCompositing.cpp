#include "chromakey/DefocusCompositing.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace vorn {

namespace {

struct tBlurWeights {
    float b = 0;
    float q = 0;
    float S = 0;
    int R = 0;
};

tBlurWeights blurWeights(int R) {
    tBlurWeights w;
    w.R = R;
    w.b = float(std::pow(0.04, 1.0 / R));
    w.q = float(std::pow(double(w.b), R + 1));
    float power = w.b, sum = 0;
    for (int k = 1; k <= R; ++k, power *= w.b)
        sum += power;
    w.S = 2 * sum;
    return w;
}

// Columns blurred together, so that the vertical pass walks memory row by row.
constexpr int kStripColumns = 32;

// One line (a row, or a strip of columns side by side): forward accumulators first, then the
// backward ones, all from the unchanged values, then the results written. `lanes` neighbouring
// lines are run at once; value (i, lane) lies at p[i * step + lane * laneStep].
void blurLines(UInt16* p, std::ptrdiff_t step, std::ptrdiff_t laneStep, int lanes, int n, const tBlurWeights& w,
               float* F) {
    const int R = w.R;
    float previous[kStripColumns] = {};
    for (int i = 0; i < n; ++i) {
        const UInt16* line = p + i * step;
        const UInt16* leaving = i - R - 1 >= 0 ? p + (i - R - 1) * step : nullptr;
        for (int lane = 0; lane < lanes; ++lane) {
            float v = w.b * float(line[lane * laneStep]) + w.b * previous[lane];
            if (leaving)
                v = v - w.q * float(leaving[lane * laneStep]);
            F[std::ptrdiff_t(i) * lanes + lane] = previous[lane] = v;
        }
    }
    float next[kStripColumns] = {};
    for (int j = n - 1; j >= 0; --j) {
        const UInt16* line = p + j * step;
        const UInt16* leaving = j + R + 1 < n ? p + (j + R + 1) * step : nullptr;
        for (int lane = 0; lane < lanes; ++lane) {
            float v = w.b * float(line[lane * laneStep]) + w.b * next[lane];
            if (leaving)
                v = v - w.q * float(leaving[lane * laneStep]);
            next[lane] = v;
            float& f = F[std::ptrdiff_t(j) * lanes + lane];
            f = f / w.S + v / w.S;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int lane = 0; lane < lanes; ++lane) {
            const float v = F[std::ptrdiff_t(i) * lanes + lane];
            p[i * step + lane * laneStep] = v < 0 ? 0 : UInt16(std::min(v, 65534.0f));
        }
}

// Scratch for every band, taken before any pixel changes so that a shortage changes nothing.
bool takeScratch(std::vector<std::unique_ptr<float[]>>& scratch, std::size_t bands, std::size_t floats) {
    try {
        scratch.resize(bands);
        for (auto& s : scratch) {
            s.reset(new (std::nothrow) float[floats]);
            if (!s)
                return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool blurChannels(const tChannelPlane* planes, int planeCount, int width, int height, int radius) {
    if (width <= 0 || height <= 0 || radius <= 0)
        return true;
    const tBlurWeights w = blurWeights(radius);
    const long strips = (width + kStripColumns - 1) / kStripColumns;
    // Scratch per band: a row's accumulators, or a strip's (the larger of the two).
    const std::size_t floats = std::max<std::size_t>(std::size_t(width), std::size_t(height) * kStripColumns);
    std::vector<std::unique_ptr<float[]>> scratch;
    if (!takeScratch(scratch, std::size_t(std::max(keyingBands(height), keyingBands(strips))), floats))
        return false;
    bool done = true;
    for (int c = 0; c < planeCount && done; ++c) {
        const tChannelPlane& plane = planes[c];
        done = runKeyingBands(height, [&](long first, long end, long band) {
            for (long y = first; y < end; ++y)
                blurLines(plane.base + y * plane.rowStride, plane.pixelStride, 0, 1, width, w, scratch[std::size_t(band)].get());
        });
        done = done && runKeyingBands(strips, [&](long first, long end, long band) {
            for (long strip = first; strip < end; ++strip) {
                const long x = strip * kStripColumns;
                const int lanes = int(std::min<long>(kStripColumns, width - x));
                blurLines(plane.base + x * plane.pixelStride, plane.rowStride, plane.pixelStride, lanes, height, w,
                          scratch[std::size_t(band)].get());
            }
        });
    }
    return done;
}

UInt16 shrunkMatte(UInt16 a, float shrink) {
    const float K = -65535 * shrink, D = K + 65536;
    const long v = truncKey((float(a) + K) * 65536 / D);
    return UInt16(v >= 65535 ? 65534 : v < 0 ? 0 : v);
}

bool defocusMatte(const tChannelPlane& matte, int width, int height, int radius, int inward, float shrink) {
    if (width <= 0 || height <= 0 || (radius == 0 && shrink == 0.0f))
        return true;
    if (radius > 0 && !blurChannels(&matte, 1, width, height, radius))
        return false;
    if (inward == 0 && shrink == 0.0f)
        return true;
    return runKeyingBands(height, [&](long first, long end, long) {
        for (long y = first; y < end; ++y) {
            UInt16* a = matte.base + y * matte.rowStride;
            for (int x = 0; x < width; ++x, a += matte.pixelStride) {
                if (inward != 0)
                    *a = inwardMatte(*a, radius);
                if (shrink != 0.0f)
                    *a = shrunkMatte(*a, shrink);
            }
        }
    });
}

} // namespace vorn

namespace {

vorn::tChannelPlane pixeliPlane(pixeli* map, int width, UInt16 pixeli::*channel) {
    return {&(map->*channel), 4, std::ptrdiff_t(width) * 4};
}

} // namespace

bool doDefocus(pixeli* map, int width, int height, int radius) {
    if (!map || radius <= 0)
        return true;
    const vorn::tChannelPlane planes[3] = {pixeliPlane(map, width, &pixeli::r), pixeliPlane(map, width, &pixeli::g),
                                           pixeliPlane(map, width, &pixeli::b)};
    return vorn::blurChannels(planes, 3, width, height, radius);
}

bool doDefocusMask(pixeli* map, int width, int height, int radius, int inward, float shrink) {
    if (!map)
        return true;
    return vorn::defocusMatte(pixeliPlane(map, width, &pixeli::a), width, height, radius, inward, shrink);
}

void doComposite(const pixeli* keyed, const pixeli* background, pixeli* out, pixeli* matte, int width, int height) {
    const long count = long(std::max(width, 0)) * std::max(height, 0);
    vorn::runKeyingBands(count, [&](long first, long end, long) {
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
        return UInt16(vorn::finalCompositeChannel(UInt8(F >> 8), UInt8(K >> 8), f) << 8);
    };
    return {channel(front.r, back.r), channel(front.g, back.g), channel(front.b, back.b), 0};
}

int doFinalComposite(const pixeli* front, const pixeli* back, pixeli*, pixeli* out, long width, long height) {
    if (width < 0 || height < 0)
        return -1;
    vorn::runKeyingBands(width * height, [&](long first, long end, long) {
        for (long i = first; i < end; ++i) {
            const pixeli p = computePixelWithJunkMask(front[i], back[i], UInt8(front[i].a >> 8));
            out[i].r = p.r, out[i].g = p.g, out[i].b = p.b;
        }
    });
    return 0;
}

// The horizontal pass. Each filter's stepping loop runs once over the output columns when the
// record is made and leaves the columns' source pixels and weights in the record's plan; every
// row then goes through the plan.

#include "imaging/ResampleKernels.h"
#include "imaging/ResampleStorage.h"

#include <cstdint>

namespace {

constexpr SInt32 kTableRes = 512;

// Output pixel x takes source pixel floor((2x + 1) * W / (2N)).
void buildNearestColumns(vorn::tColumnPlan& plan, SInt32 w, SInt32 n) {
    plan.kind = vorn::tColumnPlan::EKind::pick;
    plan.picks.resize(std::size_t(n));
    SInt64 accumulator = w;
    SInt32 pixel = 0;
    for (SInt32 x = 0; x < n; ++x) {
        while (accumulator >= 2 * SInt64(n)) {
            accumulator -= 2 * SInt64(n);
            ++pixel;
        }
        plan.picks[std::size_t(x)] = pixel;
        accumulator += 2 * SInt64(w);
    }
}

// A source pixel is worth N units and an output pixel needs W of them. The sums are rounded
// with halves going down, the vertical pass's with halves going up, so that an exact half
// from each pass does not add up to a level too many (a reduction by two would be half a level
// bright on average).
void buildAverageColumns(vorn::tColumnPlan& plan, SInt32 w, SInt32 n) {
    vorn::CColumnBuilder builder(plan, w);
    plan.finish = vorn::divideFinish(w, (w - 1) / 2);
    SInt32 left = n;
    SInt32 pixel = 0;
    for (SInt32 x = 0; x < n; ++x) {
        SInt32 need = w;
        builder.begin(pixel, SInt64(pixel) + w / n + 1);
        while (need >= left) {
            builder.add(pixel, left);
            ++pixel;
            need -= left;
            left = n;
        }
        if (need > 0) {
            builder.add(pixel, need);
            left -= need;
        }
        builder.end();
    }
    builder.finish();
}

// Output pixel x lies at source position x * (W - 1) / (N - 1); the sum is rounded, halves
// going down as for the average.
void buildLinearColumns(vorn::tColumnPlan& plan, SInt32 w, SInt32 n) {
    vorn::CColumnBuilder builder(plan, w);
    plan.finish = vorn::divideFinish(n - 1, (n - 2) / 2);
    SInt32 a = n - 1;
    SInt32 pixel = 0;
    for (SInt32 x = 0; x < n; ++x) {
        builder.begin(pixel, SInt64(pixel) + 1);
        builder.add(pixel, a);
        if (n - 1 - a != 0)
            builder.add(SInt64(pixel) + 1, n - 1 - a);
        builder.end();
        a = a - w + 1;
        if (a < 1) {
            a += n - 1;
            ++pixel;
        }
    }
    builder.finish();
}

// Positions in 1/512 source pixel, stepped by Bresenham; the taps weigh from the table, and
// each column's weights are normalised.
void buildFilterColumns(vorn::tColumnPlan& plan, const scale* record) {
    const SInt32 w = record->srcWidth;
    const SInt32 n = record->dstWidth;
    const SInt32 support = record->hSupport;
    const double* table = record->hTable;
    vorn::CColumnBuilder builder(plan, w);
    plan.finish = vorn::shiftFinish();

    SInt64 pixel = 0;
    SInt64 phase = 0;
    SInt64 step = 0, remainder = 0, error = 0;
    if (n == 1) {
        // One output pixel lies at the middle of the source (the mapping would divide by N - 1).
        pixel = (w - 1) / 2;
        phase = (w - 1) % 2 ? kTableRes / 2 : 0;
    } else {
        step = SInt64(kTableRes) * (w - 1) / (n - 1);
        remainder = SInt64(kTableRes) * (w - 1) % (n - 1);
        error = (n - 1) / 2;
    }
    for (SInt32 x = 0; x < n; ++x) {
        builder.begin(pixel - support, pixel + support);
        for (SInt32 k = 0; k < support; ++k) {
            builder.add(pixel - k, table[phase + SInt64(kTableRes) * k]);
            builder.add(pixel + k + 1, table[kTableRes - phase + SInt64(kTableRes) * k]);
        }
        if (phase == 0)
            builder.add(pixel - support, table[SInt64(kTableRes) * support]);
        builder.end();

        error += remainder;
        if (error >= n - 1) {
            error -= n - 1;
            ++phase;
        }
        phase += step;
        pixel += phase / kTableRes;
        phase %= kTableRes;
    }
    builder.finish();
}

} // namespace

bool initHorizontal(scale* record) {
    vorn::tColumnPlan& plan = vorn::preparedColumnPlan(record);
    const SInt32 w = record->srcWidth;
    const SInt32 n = record->dstWidth;
    switch (record->hType) {
    case kScaleNearest:
        if (w != n)
            buildNearestColumns(plan, w, n);
        break;
    case kScaleBoxLinear:
        if (n < w)
            buildAverageColumns(plan, w, n);
        else if (n > w)
            buildLinearColumns(plan, w, n);
        break;
    case kScaleLanczos2:
    case kScaleLanczos3:
        if (!initHorizontalFilter(record, record->hType == kScaleLanczos2 ? lanczos2 : lanczos3,
                                  record->hType == kScaleLanczos2 ? 2 : 3))
            return false;
        break;
    default:
        return false;
    }
    // Equal widths give every source row back whatever the type, so the row is copied.
    if (w == n)
        plan.kind = vorn::tColumnPlan::EKind::copy;
    return true;
}

bool initHorizontalFilter(scale* record, double (*kernel)(double), int radius) {
    vorn::tColumnPlan& plan = vorn::preparedColumnPlan(record);
    const SInt32 w = record->srcWidth;
    const SInt32 n = record->dstWidth;
    record->hTableRes = kTableRes;
    record->hBits = vorn::kWeightBits;
    double factor = 1.0;
    double dx = 1.0 / kTableRes;
    SInt64 support = radius;
    if (n < w) {
        factor = double(n) / double(w);
        dx = double(n) / (double(kTableRes) * double(w));
        support = (SInt64(w) * radius + n - 1) / n;
    }
    if (support * kTableRes + 1 > SInt64(INT32_MAX))
        return false;
    record->hSupport = SInt32(support);
    plan.table.resize(std::size_t(support * kTableRes + 1));
    for (std::size_t i = 0; i < plan.table.size(); ++i)
        plan.table[i] = kernel(double(i) * dx) * factor;
    record->hTable = plan.table.data();
    if (w != n)
        buildFilterColumns(plan, record);
    return true;
}

void horizontalScale(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    const bool reduction = record->dstWidth <= record->srcWidth;
    switch (record->hType) {
    case kScaleNearest:
        nearestHorizontal(sourceRow, ringRow, record);
        return;
    case kScaleBoxLinear:
        if (reduction)
            averageHorizontal(sourceRow, ringRow, record);
        else
            linearHorizontal(sourceRow, ringRow, record);
        return;
    default:
        horizontalFilter(sourceRow, ringRow, record);
        return;
    }
}

namespace {

void applyPlan(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    vorn::applyColumns(vorn::columnPlan(record), sourceRow, ringRow, record->dstWidth, record->bytesPerPixel);
}

} // namespace

void nearestHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    applyPlan(sourceRow, ringRow, record);
}

void averageHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    applyPlan(sourceRow, ringRow, record);
}

void linearHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    applyPlan(sourceRow, ringRow, record);
}

void horizontalFilter(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record) {
    applyPlan(sourceRow, ringRow, record);
}

// The vertical pass: one output row from the ring rows held, and the number of ring rows the
// next output row no longer needs. Without an output row only the counters move, which is how
// a band finds the state a run from the top would have at its first row.

#include "imaging/ResampleKernels.h"
#include "imaging/ResampleStorage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The ring row `offset` rows after the oldest one held.
unsigned char* tapRow(const scale* record, SInt64 offset) {
    const SInt64 rows = record->ringRows;
    const SInt64 slot = ((record->ringFirst + offset) % rows + rows) % rows;
    return vorn::ringSlot(record, int(slot));
}

std::size_t rowBytes(const scale* record) { return std::size_t(record->ringRowBytes); }

} // namespace

// Output row y takes source row floor((2y + 1) * H / (2D)).
int nearestVertical(unsigned char* outputRow, scale* record) {
    const SInt32 twiceD = 2 * record->dstHeight;
    int count = 0;
    while (record->vAccum >= twiceD) {
        record->vAccum -= twiceD;
        ++count;
    }
    if (outputRow)
        std::memcpy(outputRow, tapRow(record, count), rowBytes(record));
    record->vAccum += 2 * record->srcHeight;
    return count;
}

// A source row is worth D units and an output row needs H of them; vAccum is what is left of
// the oldest row held.
int averageVertical(unsigned char* outputRow, scale* record) {
    const SInt32 h = record->srcHeight;
    tScaleContrib* contrib = record->vContrib;
    SInt32 need = h;
    int count = 0;
    int taps = 0;
    while (record->vAccum <= need) {
        contrib[taps++] = {tapRow(record, count), record->vAccum};
        need -= record->vAccum;
        record->vAccum = record->dstHeight;
        ++count;
    }
    if (need > 0) {
        contrib[taps++] = {tapRow(record, count), need};
        record->vAccum -= need;
    }
    if (outputRow)
        vorn::applyRowTaps(contrib, taps, vorn::divideFinish(h, h / 2), outputRow, rowBytes(record));
    return count;
}

// Output row y lies at source position y * (H - 1) / (D - 1), between the two oldest rows held;
// the sum is rounded.
int linearVertical(unsigned char* outputRow, scale* record) {
    const SInt32 span = record->dstHeight - 1;
    if (outputRow) {
        tScaleContrib* contrib = record->vContrib;
        contrib[0] = {tapRow(record, 0), record->vAccum};
        contrib[1] = {tapRow(record, 1), span - record->vAccum};
        const int taps = contrib[1].weight != 0 ? 2 : 1;
        vorn::applyRowTaps(contrib, taps, vorn::divideFinish(span, span / 2), outputRow, rowBytes(record));
    }
    record->vAccum = record->vAccum - record->srcHeight + 1;
    if (record->vAccum > 0)
        return 0;
    record->vAccum += span;
    return 1;
}

// Tap k weighs source row vStart + k (held to the image) at distance k - f - ringRows / 2,
// where f is the fraction of the output row's source position; the weights are normalised. The oldest ring row holds
// source row max(vStart, 0).
int verticalFilter(unsigned char* outputRow, scale* record) {
    const SInt32 h = record->srcHeight;
    const SInt32 d = record->dstHeight;
    double fraction = 0.0;
    SInt32 advance = 0;
    if (d == 1) {
        // The single output row lies at the middle of the source: (H - 1) / 2.
        fraction = (h - 1) % 2 ? 0.5 : 0.0;
    } else {
        fraction = double(record->vError) / double(d - 1);
        record->vError += h - 1;
        advance = record->vError / (d - 1);
        record->vError %= d - 1;
    }
    if (outputRow) {
        const bool reduction = d <= h;
        const SInt32 half = record->ringRows / 2;
        const SInt64 oldestHeld = std::max<SInt64>(record->vStart, 0);
        std::vector<double>& kernelWeights = record->storage->kernelWeights;
        std::vector<SInt32>& weights = record->storage->weights;
        for (SInt32 k = 0; k < record->ringRows; ++k) {
            const double distance = double(k) - fraction - double(half);
            kernelWeights[std::size_t(k)] =
                reduction ? record->vWeightScale * record->vKernel(distance * double(d) / double(h))
                          : record->vKernel(distance);
        }
        vorn::normaliseWeights(kernelWeights.data(), weights.data(), weights.size());
        tScaleContrib* contrib = record->vContrib;
        int taps = 0;
        for (SInt32 k = 0; k < record->ringRows; ++k) {
            if (weights[std::size_t(k)] == 0)
                continue;
            const SInt64 row = std::clamp<SInt64>(SInt64(record->vStart) + k, 0, h - 1);
            contrib[taps++] = {tapRow(record, row - oldestHeld), weights[std::size_t(k)]};
        }
        vorn::applyRowTaps(contrib, taps, vorn::shiftFinish(), outputRow, rowBytes(record));
    }
    const SInt32 oldStart = record->vStart;
    record->vStart += advance;
    return oldStart < 0 ? std::max(0, oldStart + advance) : advance;
}

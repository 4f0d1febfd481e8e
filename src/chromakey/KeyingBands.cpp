/*
 * Cuts a count of items into contiguous bands, runs them as slices on the job pool and folds
 * thrown exceptions and the pool's status into one bool. Two process-wide atomics override the
 * band count and mark one band as failed.
 */
#include "chromakey/KeyingBands.h"

#include "platform/threads/MPJobs.h"

#include <algorithm>
#include <atomic>

namespace vorn {

namespace {
std::atomic<int> gBandCount{0};
std::atomic<long> gFaultyBand{-1};
} // namespace

int setKeyingBandCount(int count) { return gBandCount.exchange(std::max(count, 0)); }

long setKeyingBandFault(long band) { return gFaultyBand.exchange(band); }

long keyingBands(long count) {
    const int wanted = gBandCount.load();
    // The outer max makes a count of 0 still answer 1.
    return std::max<long>(
        std::min<long>(count, wanted > 0 ? wanted : long(std::max<std::size_t>(MPJobs_WorkerCount(), 1))), 1);
}

bool runKeyingBands(long count, const std::function<void(long first, long end, long band)>& body) {
    if (count <= 0)
        return true;
    const long bands = keyingBands(count);
    std::atomic<bool> failed{false};
    const long faultyBand = gFaultyBand.load();
    // Bands are handed out as slices of band numbers, so the cut does not depend on how many
    // workers the pool has.
    const OSStatus status = MPJobs_RunSlices(0, SInt32(bands), [&](SInt32 firstBand, SInt32 endBand) {
        for (SInt32 band = firstBand; band < endBand; ++band) {
            // Neighbours share the same rounded cut, so no item is skipped or repeated: 10 items
            // in 4 bands start at 0, 2, 5 and 7.
            const long first = count * band / bands, end = count * (band + 1) / bands;
            try {
                body(first, end, band);
                if (band == faultyBand)
                    failed = true;
            } catch (...) {
                // Catching per band lets the slice's later bands still run.
                failed = true;
            }
        }
    });
    return status == noErr && !failed;
}

} // namespace vorn

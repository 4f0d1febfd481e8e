#include "imaging/ResampleBands.h"

#include "platform/threads/MPJobs.h"
#include "platform/threads/Slices.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

namespace vorn {

namespace {

// Presents the next source row unless one is still waiting; past the last row the last stays.
void presentRow(tResizeCursor& cursor, int sourceHeight) {
    if (cursor.loaded)
        return;
    if (cursor.nextSourceRow < sourceHeight)
        cursor.currentRow = cursor.nextSourceRow++;
    cursor.loaded = true;
}

void advance(tResizeCursor& cursor, int result) {
    if (result == 0 || result == 2)
        cursor.loaded = false;
    if (result == 1 || result == 2)
        ++cursor.outputRow;
}

} // namespace

bool resizeRows(scale* record, const tPixelView& source, const tPixelView& destination, tResizeCursor& cursor,
                int endRow, MResizeWatcher* watcher) {
    while (cursor.outputRow < endRow) {
        if (watcher) {
            if (watcher->ShouldStop())
                return false;
            if (cursor.outputRow % 50 == 0)
                watcher->GiveIdleTime();
        }
        presentRow(cursor, source.height);
        const int result = doScale(source.row(cursor.currentRow), destination.row(cursor.outputRow), record);
        advance(cursor, result);
    }
    return true;
}

void seekResize(scale* record, const tPixelView& source, tResizeCursor& cursor, int row) {
    // The source row each ring slot last received; -1 for a slot never written (still zero).
    std::vector<int> slotRows(std::size_t(record->ringRows), -1);
    while (cursor.outputRow < row) {
        presentRow(cursor, source.height);
        const int slot = takeRingSlot(record);
        if (slot >= 0)
            slotRows[std::size_t(slot)] = cursor.currentRow;
        advance(cursor, emitFromRing(nullptr, record));
    }
    for (std::size_t slot = 0; slot < slotRows.size(); ++slot)
        if (slotRows[slot] >= 0)
            horizontalScale(source.row(slotRows[slot]), ringSlot(record, int(slot)), record);
}

// Several threads cut the picture into this many bands each, taken one after another by
// whichever thread is free: a thread held up elsewhere (the machine is shared) then delays the
// whole by a small band, not by its share. Each band costs its ring's rows once more.
constexpr int kBandsPerThread = 2;

EResizeOutcome resizePixels(const tPixelView& source, const tPixelView& destination, scaleType type, int threads,
                            MResizeWatcher* watcher) {
    threads = std::clamp(threads, 1, std::max(1, destination.height));
    const int bands = threads == 1 ? 1 : std::min(threads * kBandsPerThread, destination.height);
    std::vector<ScalePtr> records;
    try {
        records.reserve(std::size_t(bands));
        records.emplace_back(
            initScale(type, type, 4, source.width, destination.width, source.height, destination.height));
        if (!records.front())
            return EResizeOutcome::noMemory;
        for (int b = 1; b < bands; ++b) {
            records.emplace_back(initScaleLike(records.front().get()));
            if (!records.back())
                return EResizeOutcome::noMemory;
        }
    } catch (const std::bad_alloc&) {
        return EResizeOutcome::noMemory;
    }

    if (bands == 1) {
        tResizeCursor cursor;
        return resizeRows(records.front().get(), source, destination, cursor, destination.height, watcher)
                   ? EResizeOutcome::done
                   : EResizeOutcome::cancelled;
    }

    std::vector<tResizeJob> jobs(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        tResizeJob& job = jobs[std::size_t(b)];
        job.nextOutputRow = sliceStart(0, destination.height, std::size_t(bands), std::size_t(b));
        job.endOutputRow = sliceStart(0, destination.height, std::size_t(bands), std::size_t(b) + 1);
        job.endSourceRow = source.height;
        job.source = source;
        job.destination = destination;
        job.record = records[std::size_t(b)].get();
        job.result = kMPTaskAbortedErr; // until the band has run
    }
    std::atomic<int> nextBand{0};
    const OSStatus status = MPJobs_RunSlices(0, threads, [&jobs, &nextBand, bands](SInt32 first, SInt32 end) {
        for (SInt32 t = first; t < end; ++t)
            for (int b = nextBand++; b < bands; b = nextBand++)
                (void)myResizeThreaded(&jobs[std::size_t(b)], nullptr); // each job keeps its own result
    });
    const bool allDone = status == noErr && std::all_of(jobs.begin(), jobs.end(),
                                                        [](const tResizeJob& job) { return job.result == noErr; });
    return allDone ? EResizeOutcome::done : EResizeOutcome::noMemory;
}

} // namespace vorn

OSStatus myResizeThreaded(void* jobRecord, void*) {
    tResizeJob& job = *static_cast<tResizeJob*>(jobRecord);
    try {
        vorn::tResizeCursor cursor;
        vorn::seekResize(job.record, job.source, cursor, job.nextOutputRow);
        job.nextSourceRow = cursor.nextSourceRow;
        (void)vorn::resizeRows(job.record, job.source, job.destination, cursor, job.endOutputRow,
                               nullptr); // without a watcher nothing stops it
        job.result = noErr;
    } catch (const std::bad_alloc&) {
        job.result = memFullErr;
    }
    return noErr;
}

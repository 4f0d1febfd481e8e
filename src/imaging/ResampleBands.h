#pragma once
// The loop that drives a scale record over the rows of a pixel view, and the split of one
// resampling into bands of output rows on the processor job pool. A band starts from a fresh
// record moved to the state that a run from the top has at the band's first row (counters,
// source row and the ring's rows), so the bands give exactly the bytes of one run.

#include "imaging/PixelView.h"
#include "imaging/ResampleScale.h"
#include "platform/threads/MPJobTypes.h"

// The job record of one band.
struct tResizeJob {
    SInt32 nextOutputRow = 0;
    SInt32 endOutputRow = 0; // exclusive
    SInt32 nextSourceRow = 0;
    SInt32 endSourceRow = 0;      // exclusive
    vorn::tPixelView source;      // the source rectangle's pixels and row bytes
    vorn::tPixelView destination; // the destination rectangle's pixels and row bytes
    scale* record = nullptr;
    OSStatus result = noErr; // memFullErr when the band could not get its memory
};

// The procedure of a band: its job record first. Returns 0.
OSStatus myResizeThreaded(void* job, void* unused);

namespace vorn {

// Where the driving loop stands.
struct tResizeCursor {
    int outputRow = 0;
    int nextSourceRow = 0;
    int currentRow = 0;  // the source row presented to doScale
    bool loaded = false; // whether currentRow is still to be taken
};

// Asked by a run on the event thread between output rows.
class MResizeWatcher {
public:
    virtual ~MResizeWatcher() = default;
    // True ends the run.
    virtual bool ShouldStop() = 0;
    // Every 50 output rows.
    virtual void GiveIdleTime() = 0;
};

// Drives the record until the cursor reaches output row `endRow`; false when the watcher
// stopped it (the rows written so far stay).
bool resizeRows(scale* record, const tPixelView& source, const tPixelView& destination, tResizeCursor& cursor,
                int endRow, MResizeWatcher* watcher);
// Moves a fresh record and cursor to output row `row` without writing output, then fills the
// ring with the rows it holds there. May throw std::bad_alloc.
void seekResize(scale* record, const tPixelView& source, tResizeCursor& cursor, int row);

enum class EResizeOutcome { done, noMemory, cancelled };

// Resamples the source view into the destination view, both of four bytes per pixel, with one
// filter type for both axes. One thread runs on the calling thread with the watcher (which may be
// null); more run on the job pool, in bands of at least one destination row.
EResizeOutcome resizePixels(const tPixelView& source, const tPixelView& destination, scaleType type, int threads,
                            MResizeWatcher* watcher);

} // namespace vorn

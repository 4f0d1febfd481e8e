/*
 * Creates, steps and frees a scaling record, which scales source rows horizontally into a ring and
 * combines the ring's rows into output rows. The column plan and the ring's size must be settled
 * before the ring is allocated. After that each doScale call stores at most one source row and
 * writes at most one output row, with ringFilled against ringRows deciding which of the two
 * happens. A record made from a model shares its column plan but has a ring and vertical state of
 * its own.
 */
#include "imaging/ResampleScale.h"

#include "imaging/ResampleKernels.h"
#include "imaging/ResampleStorage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

constexpr double kPi = 3.141592653589793;

// A range test, so it relies on the types being numbered in one run from kScaleNearest to
// kScaleLanczos3.
bool validType(scaleType type) { return type >= kScaleNearest && type <= kScaleLanczos3; }

// The ring and the contributions of a record whose sizes and passes are set. One contribution
// more than the ring has rows, so that no pass can write past the array.
void allocateRing(scale* record) {
    vorn::tScaleStorage& storage = *record->storage;
    storage.ring.assign(std::size_t(record->ringRows) * std::size_t(record->ringRowBytes), 0);
    storage.contrib.assign(std::size_t(std::max(record->ringRows, 2)) + 1, tScaleContrib{});
    storage.kernelWeights.assign(std::size_t(record->ringRows), 0.0);
    storage.weights.assign(std::size_t(record->ringRows), 0);
    // These raw pointers look into the vectors above, so resizing those vectors later would leave
    // them dangling.
    record->ringBuffer = storage.ring.data();
    record->vContrib = storage.contrib.data();
    // The counters are cleared here because a record copied from a model brings along the model's
    // position in its image.
    record->rowsTaken = 0;
    record->ringFirst = 0;
    record->ringNext = 0;
    record->ringFilled = 0;
}

} // namespace

double lanczos2(double x) {
    // At zero the formula is 0 / 0; its limit there is 1. Elsewhere lanczos2(0.5) is about 0.573
    // and lanczos2(1.5) about -0.064, so weights can be negative.
    if (x > -0.0001 && x < 0.0001)
        return 1.0;
    if (x < -2.0 || x > 2.0)
        return 0.0;
    return std::sin(kPi * x) * std::sin(kPi * x / 2.0) / (kPi * (x * kPi) * x / 2.0);
}

double lanczos3(double x) {
    if (x > -0.0001 && x < 0.0001)
        return 1.0;
    if (x < -3.0 || x > 3.0)
        return 0.0;
    return std::sin(kPi * x) * std::sin(kPi * x / 3.0) / (kPi * (x * kPi) * x / 3.0);
}

scale* initScale(scaleType hType, scaleType vType, int bytesPerPixel, int srcWidth, int dstWidth, int srcHeight,
                 int dstHeight) {
    if (!validType(hType) || !validType(vType) || bytesPerPixel < 1 || srcWidth < 1 || dstWidth < 1 || srcHeight < 1 ||
        dstHeight < 1)
        return nullptr;
    // Multiplied in 64 bits, since the product of two valid ints can exceed the 32-bit field that
    // it is stored in.
    const SInt64 ringRowBytes = SInt64(dstWidth) * bytesPerPixel;
    if (ringRowBytes > SInt64(INT32_MAX))
        return nullptr;
    try {
        vorn::ScalePtr record(new scale);
        // Has to exist before initHorizontal, which keeps its column plan in the storage.
        record->storage = new vorn::tScaleStorage;
        record->hType = hType;
        record->vType = vType;
        record->srcWidth = srcWidth;
        record->dstWidth = dstWidth;
        record->srcHeight = srcHeight;
        record->dstHeight = dstHeight;
        record->bytesPerPixel = bytesPerPixel;
        record->ringRowBytes = SInt32(ringRowBytes);
        if (!initHorizontal(record.get()))
            return nullptr;
        record->ringRows = initVertical(record.get());
        allocateRing(record.get());
        return record.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void finishScale(scale* record) {
    if (!record)
        return;
    delete record->storage;
    delete record;
}

// Returns 0 when no output row was written, 1 when one was and the ring is still full, and 2 when
// one was and the ring has room again. After a 1, the next call does not read sourceRow, so the
// caller must not count that row as taken.
int doScale(unsigned char* sourceRow, unsigned char* outputRow, scale* record) {
    const int slot = vorn::takeRingSlot(record);
    if (slot >= 0)
        horizontalScale(sourceRow, vorn::ringSlot(record, slot), record);
    return vorn::emitFromRing(outputRow, record);
}

int initVertical(scale* record) {
    const SInt32 h = record->srcHeight;
    const SInt32 d = record->dstHeight;
    const bool reduction = d <= h;
    record->vBits = vorn::kWeightBits;
    // Together with the fields set below, this restarts the vertical stepping, which a copied
    // record depends on.
    record->vError = 0;
    record->vWeightScale = reduction ? double(d) / double(h) : 1.0;
    SInt32 rows = 0;
    switch (record->vType) {
    case kScaleNearest:
        // One row more than (D + H - 1) / D: the row an output takes may lie that far past the
        // row the previous output took.
        rows = reduction ? (d + h - 1) / d + 1 : 3;
        record->vAccum = h;
        break;
    case kScaleBoxLinear:
        // Reducing 100 rows to 40 gives 139 / 40 + 1 = 4 ring rows; an enlargement needs just the
        // two rows it blends.
        rows = reduction ? (d + h - 1) / d + 1 : 2;
        record->vAccum = reduction ? d : d - 1;
        break;
    default: {
        const SInt32 taps = record->vType == kScaleLanczos2 ? 5 : 7;
        // For Lanczos2, 100 rows to 40 gives (500 + 39) / 40 = 13 ring rows and a start of -6. An
        // enlargement has five rows from -2 to 2, centred on source row 0.
        rows = reduction ? SInt32((SInt64(taps) * h + d - 1) / d) : taps;
        record->vStart = reduction ? -(rows / 2) : -(taps / 2);
        record->vKernel = record->vType == kScaleLanczos2 ? lanczos2 : lanczos3;
        // A single output row lies at the middle of the source (its position would divide by
        // D - 1).
        if (d == 1)
            record->vStart = (h - 1) / 2 - rows / 2;
        break;
    }
    }
    return rows;
}

// Returns how many rows the ring may drop. The test for a reduction must agree with initVertical,
// which sized the ring by it; equal heights count as a reduction.
int verticalScale(unsigned char* outputRow, scale* record) {
    const bool reduction = record->dstHeight <= record->srcHeight;
    switch (record->vType) {
    case kScaleNearest:
        return nearestVertical(outputRow, record);
    case kScaleBoxLinear:
        return reduction ? averageVertical(outputRow, record) : linearVertical(outputRow, record);
    default:
        return verticalFilter(outputRow, record);
    }
}

namespace vorn {

scale* initScaleLike(const scale* model) {
    try {
        ScalePtr record(new scale(*model));
        // The copy still points to the model's storage. Clearing the pointer before the allocation
        // below keeps a failure there from freeing what the model owns.
        record->storage = nullptr;
        record->storage = new tScaleStorage;
        // Sharing the plan also keeps the table alive that the copied hTable points to.
        record->storage->columns = model->storage->columns;
        record->ringRows = initVertical(record.get());
        allocateRing(record.get());
        return record.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

tColumnPlan& preparedColumnPlan(scale* record) {
    if (!record->storage->columns) {
        auto plan = std::make_shared<tColumnPlan>();
        // The reference stays valid after the move below, which hands over ownership without
        // moving the plan itself.
        tColumnPlan& made = *plan;
        record->storage->columns = std::move(plan);
        return made;
    }
    // Made here and not yet shared with another record.
    return const_cast<tColumnPlan&>(*record->storage->columns);
}

const tColumnPlan& columnPlan(const scale* record) { return *record->storage->columns; }

// Returns the slot for the next source row, or -1 when no row is to be taken, because the ring is
// full or the source has run out.
int takeRingSlot(scale* record) {
    if (record->ringFilled >= record->ringRows)
        return -1;
    if (record->rowsTaken >= record->srcHeight) {
        // No source rows remain: the vertical pass works on the rows held.
        record->ringFilled = record->ringRows;
        return -1;
    }
    const int slot = record->ringNext;
    record->ringNext = (record->ringNext + 1) % record->ringRows;
    ++record->ringFilled;
    ++record->rowsTaken;
    return slot;
}

int emitFromRing(unsigned char* outputRow, scale* record) {
    if (record->ringFilled < record->ringRows)
        return 0;
    const int drop = verticalScale(outputRow, record);
    // With four ring rows, a first row of 3 and a drop of 2, the first row becomes 5 % 4 = 1, two
    // rows stay, and the result is 2.
    record->ringFirst = int((SInt64(record->ringFirst) + drop) % record->ringRows);
    // A drop may be larger than the number of rows held, so the count stops at 0.
    record->ringFilled = std::max(0, record->ringFilled - drop);
    return record->ringFilled < record->ringRows ? 2 : 1;
}

unsigned char* ringSlot(const scale* record, int slot) {
    return record->ringBuffer + std::size_t(slot) * std::size_t(record->ringRowBytes);
}

} // namespace vorn

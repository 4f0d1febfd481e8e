#pragma once
// The streaming separable scaler: each source row is scaled horizontally into a small ring of
// rows, and each destination row is made from the ring by a vertical filter. One scale record
// per pass over a row range; a record is never shared between threads.
//
// Integer arithmetic per byte with 14 fractional bits, each output pixel's filter weights
// normalised to sum to exactly one (ResampleKernels.h). The horizontal stepping loops run once
// over the output columns when a record is made, not once per row: each column keeps its source
// pixels and weights, which gives the same integers summed in another order.

#include "platform/toolbox/MacTypes.h"

#include <memory>

// Filter type, the same for both axes: 1 nearest, 2 box average (reduction) or linear
// interpolation (enlargement), 3 Lanczos-2, 4 Lanczos-3.
using scaleType = SInt32;
enum : scaleType { kScaleNearest = 1, kScaleBoxLinear = 2, kScaleLanczos2 = 3, kScaleLanczos3 = 4 };

// The kernels, x in destination-pixel units.
double lanczos2(double x);
double lanczos3(double x);

namespace vorn {
struct tScaleStorage;
}

// One tap of the vertical pass: a ring row and its weight.
struct tScaleContrib {
    unsigned char* row = nullptr;
    SInt32 weight = 0;
};

struct scale {
    SInt32 hType = 0;
    SInt32 vType = 0;
    SInt32 srcWidth = 0;
    SInt32 dstWidth = 0;
    SInt32 srcHeight = 0;
    SInt32 dstHeight = 0;
    SInt32 bytesPerPixel = 0;
    unsigned char* ringBuffer = nullptr;
    SInt32 ringRows = 0;
    SInt32 rowsTaken = 0;
    SInt32 ringRowBytes = 0;
    SInt32 ringFirst = 0;
    SInt32 ringNext = 0;
    SInt32 ringFilled = 0;
    tScaleContrib* vContrib = nullptr;
    double (*vKernel)(double) = nullptr;
    SInt32 vAccum = 0;
    SInt32 vError = 0;
    SInt32 vStart = 0;
    SInt32 vBits = 0;
    double vWeightScale = 0;
    SInt32 hBits = 0;
    SInt32 hTableRes = 0;
    SInt32 hSupport = 0;
    const double* hTable = nullptr; // the kernel, widened for a reduction, every 1/hTableRes pixel
    // Owns the ring, the contributions, the table and the column plan.
    vorn::tScaleStorage* storage = nullptr;
};

// Null when the record, the ring, the contributions or the table cannot be allocated, or when
// a size is not positive or the type is not 1 to 4.
scale* initScale(scaleType hType, scaleType vType, int bytesPerPixel, int srcWidth, int dstWidth, int srcHeight,
                 int dstHeight);
// 0: the source row was taken, no output row yet; 1: an output row was written, present the
// same source row again; 2: an output row was written and the source row was taken.
int doScale(unsigned char* sourceRow, unsigned char* outputRow, scale* record);
void finishScale(scale* record);

// The passes over one row, named as the engine's inner operations.
bool initHorizontal(scale* record);
bool initHorizontalFilter(scale* record, double (*kernel)(double), int radius);
int initVertical(scale* record);
void horizontalScale(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record);
void nearestHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record);
void averageHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record);
void linearHorizontal(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record);
void horizontalFilter(const unsigned char* sourceRow, unsigned char* ringRow, const scale* record);
// Each writes one output row (null: only the counters move) and returns the ring rows to drop.
int verticalScale(unsigned char* outputRow, scale* record);
int nearestVertical(unsigned char* outputRow, scale* record);
int averageVertical(unsigned char* outputRow, scale* record);
int linearVertical(unsigned char* outputRow, scale* record);
int verticalFilter(unsigned char* outputRow, scale* record);

namespace vorn {

struct ScaleDeleter {
    void operator()(scale* record) const { finishScale(record); }
};
using ScalePtr = std::unique_ptr<scale, ScaleDeleter>;

// A record for the same sizes and types that shares the model's column plan (read-only) and
// has its own ring; null when its memory cannot be had.
scale* initScaleLike(const scale* model);

// doScale's first half without the pixels: the ring slot the next source row goes to, or -1
// when none is taken. The caller scales the row into that slot (or notes which row it is).
int takeRingSlot(scale* record);
// doScale's second half: the vertical pass when the ring is full, and the result code; a null
// output row moves only the counters.
int emitFromRing(unsigned char* outputRow, scale* record);
unsigned char* ringSlot(const scale* record, int slot);

} // namespace vorn

#pragma once
// The pixel loops of the scaler. Both passes come down to sums of weighted bytes: a column plan
// gives, for every output pixel of a row, its run of source pixels and their integer weights;
// a vertical tap list gives ring rows and weights for one output row. Integer sums do not
// depend on the order of adding, so the vector loops give the same bytes as the plain ones.

#include "imaging/ResampleScale.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <vector>

namespace vorn {

// The fractional bits of a filter's weights. Fourteen keep a sum of weighted bytes in 32 bits
// and each weight in the 16 bits of the vector multiply-add.
inline constexpr int kWeightBits = 14;
inline constexpr SInt32 kWeightOne = SInt32(1) << kWeightBits;

// How a sum of weighted bytes becomes a byte. Every sum starts at `bias`.
struct tFinish {
    enum class EMode : UInt8 {
        shift,  // sum >> kWeightBits (arithmetic), held to 0 ... 255
        divide, // sum / divisor, integer division of a sum that is never negative
    };
    EMode mode = EMode::shift;
    SInt32 bias = 0;
    SInt32 divisor = 1;
};
// Rounds to the nearest level.
tFinish shiftFinish();
tFinish divideFinish(SInt32 divisor, SInt32 bias);

// Integer weights in proportion to `weights` that sum to exactly kWeightOne, so that a flat
// area keeps its level: each is rounded and what rounding lost or gained goes to the first of
// the largest. `weights` must not sum to zero.
void normaliseWeights(const double* weights, SInt32* normalised, std::size_t count);

// The source pixels first ... first + count - 1 of one output column and where their weights are.
struct tColumnTaps {
    SInt32 first = 0;
    SInt32 count = 0;
    SInt32 weightOffset = 0;
    SInt32 pairOffset = 0;
};

struct tColumnPlan {
    enum class EKind : UInt8 {
        copy, // the row is copied (equal widths, every type gives the source back)
        pick, // one source pixel per column, copied whole
        taps, // weighted sums
    };
    EKind kind = EKind::copy;
    tFinish finish;
    std::vector<SInt32> picks; // pick: the source pixel of each column
    std::vector<tColumnTaps> columns;
    std::vector<SInt32> weights;
    // The weights two by two as 16-bit halves (low half first), a lone last weight paired with
    // 0; filled when every weight fits 16 bits.
    std::vector<UInt32> weightPairs;
    // The Lanczos table that `hTable` points to.
    std::vector<double> table;
};

// Builds the columns of a taps plan in order; indices outside 0 ... width - 1 are held to the
// nearest edge and their weights added there. A plan that finishes by dividing takes its
// weights as they are (whole numbers); one that finishes by shifting has each column's weights
// normalised. Zero weights at either end of a run are dropped.
class CColumnBuilder {
public:
    CColumnBuilder(tColumnPlan& plan, SInt32 sourceWidth);
    // Opens the next column, whose taps will lie between `lowest` and `highest` before holding.
    void begin(SInt64 lowest, SInt64 highest);
    void add(SInt64 index, double weight);
    void end();
    // Packs the 16-bit weight pairs once every column is in.
    void finish();

private:
    SInt32 held(SInt64 index) const;

    tColumnPlan& fPlan;
    SInt32 fSourceWidth;
    SInt32 fLow = 0;
    std::vector<double> fRun;
    std::vector<SInt32> fWeights;
};

// One row through a column plan: `dstWidth` pixels of `bytesPerPixel` bytes.
void applyColumns(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth, int bytesPerPixel);
// One output row from ring rows: `bytes` bytes, each the finished sum over the taps.
void applyRowTaps(const tScaleContrib* taps, int count, const tFinish& finish, UInt8* destination, std::size_t bytes);

// The plain loops, for comparison with the vector ones.
void applyColumnsPlain(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth,
                       int bytesPerPixel);
void applyRowTapsPlain(const tScaleContrib* taps, int count, const tFinish& finish, UInt8* destination,
                       std::size_t bytes);

} // namespace vorn

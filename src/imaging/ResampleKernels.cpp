/*
 * Builds column plans and turns weighted bytes into output bytes for both passes. CColumnBuilder
 * appends one column per begin, add and end, and its finish packs the weights into 16-bit pairs;
 * applyColumns then reads the plan row after row, whereas applyRowTaps receives its weights with
 * the call. Both take a vector loop when the weights and the divisor allow it and fall back to a
 * plain loop that gives the same bytes. Within a vector path the widest step goes first and hands
 * its running position or sum to the narrower one. The sums start at the bias of the tFinish,
 * which has to be set before the first column is ended.
 */
#include "imaging/ResampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORN_RESAMPLE_AVX2 1
#endif

namespace vorn {

// The bias is half a unit of the shift: a sum of 8192 is exactly half a level, and (8192 + 8192)
// >> 14 gives 1. The divisor of 1 keeps the reciprocal that the vector loops compute beforehand
// finite, though this mode does not use it.
tFinish shiftFinish() { return tFinish{tFinish::EMode::shift, kWeightOne / 2, 1}; }

// The bias sets which way a half goes. With divisor 4 and bias 1 a sum of 2 gives 3 / 4 = 0, so
// the half goes down, while a sum of 3 gives 4 / 4 = 1.
tFinish divideFinish(SInt32 divisor, SInt32 bias) { return tFinish{tFinish::EMode::divide, bias, divisor}; }

// Three equal weights show the correction: each becomes 16384 / 3, rounded to 5461, the total is
// 16383, and the missing 1 makes the first of them 5462.
void normaliseWeights(const double* weights, SInt32* normalised, std::size_t count) {
    // An empty run has no largest weight to take the remainder, and max_element would return an
    // end pointer that must not be written through.
    if (count == 0)
        return;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += weights[i];
    const double scale = double(kWeightOne) / sum;
    SInt32 total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Floor after adding a half also rounds negative weights to the nearest, where a bare cast
        // would cut them towards zero: -2.7 becomes -3, not -2.
        normalised[i] = SInt32(std::floor(0.5 + weights[i] * scale));
        total += normalised[i];
    }
    *std::max_element(normalised, normalised + count) += kWeightOne - total;
}

// The builder keeps a reference, so the plan must outlive it. Columns and weights are appended and
// not cleared here, so a plan has to come in without any.
CColumnBuilder::CColumnBuilder(tColumnPlan& plan, SInt32 sourceWidth) : fPlan(plan), fSourceWidth(sourceWidth) {
    fPlan.kind = tColumnPlan::EKind::taps;
}

// With a width of 10, index -2 becomes 0 and index 12 becomes 9. The width must be at least 1, or
// the bounds of the clamp would cross.
SInt32 CColumnBuilder::held(SInt64 index) const {
    return SInt32(std::clamp<SInt64>(index, 0, SInt64(fSourceWidth) - 1));
}

// The run covers the range after holding: for width 10, bounds -3 and 2 give fLow 0 and three
// zeroed entries. The bounds must be in ascending order.
void CColumnBuilder::begin(SInt64 lowest, SInt64 highest) {
    fLow = held(lowest);
    fRun.assign(std::size_t(held(highest) - fLow + 1), 0);
}

// Adding instead of assigning is what gathers the weights beyond an edge: at the left edge indices
// -1 and 0 both land in entry 0. The held index must lie within the range given to begin, as
// nothing checks it here.
void CColumnBuilder::add(SInt64 index, double weight) { fRun[std::size_t(held(index) - fLow)] += weight; }

void CColumnBuilder::end() {
    fWeights.resize(fRun.size());
    // Normalising comes before the trimming below because rounding can turn a small weight into 0,
    // which can then be dropped too.
    if (fPlan.finish.mode == tFinish::EMode::shift)
        normaliseWeights(fRun.data(), fWeights.data(), fRun.size());
    else
        std::transform(fRun.begin(), fRun.end(), fWeights.begin(), [](double w) { return SInt32(w); });
    // Weights 0, 5, 11, 0 leave from = 1 and to = 3, so the column starts one pixel later and has
    // two taps. Zeros between other weights stay, since a column is one unbroken run of pixels.
    std::size_t from = 0, to = fWeights.size();
    while (from < to && fWeights[from] == 0)
        ++from;
    while (to > from && fWeights[to - 1] == 0)
        --to;
    tColumnTaps column;
    column.first = fLow + SInt32(from);
    column.count = SInt32(to - from);
    // Taken before the insertion, so it is the index of this column's first weight. An index stays
    // right when the vector moves its elements as later columns are appended; a pointer would not.
    column.weightOffset = SInt32(fPlan.weights.size());
    fPlan.weights.insert(fPlan.weights.end(), fWeights.begin() + std::ptrdiff_t(from),
                         fWeights.begin() + std::ptrdiff_t(to));
    fPlan.columns.push_back(column);
}

// Needs the weights of all columns, so it comes after the last end. Empty weightPairs afterwards
// tell applyColumns to use the plain loop.
void CColumnBuilder::finish() {
    fPlan.weightPairs.clear();
    const bool fits = std::all_of(fPlan.weights.begin(), fPlan.weights.end(), [](SInt32 w) {
        return w >= std::numeric_limits<SInt16>::min() && w <= std::numeric_limits<SInt16>::max();
    });
    // One weight out of range leaves the whole plan without pairs. An average down to 40000
    // columns, for instance, gives a whole source pixel the weight 40000, which is above 32767.
    if (!fits)
        return;
    for (tColumnTaps& column : fPlan.columns) {
        column.pairOffset = SInt32(fPlan.weightPairs.size());
        const SInt32* w = fPlan.weights.data() + column.weightOffset;
        // A column of five taps takes three pairs. Each column starts a pair of its own, so a lone
        // last weight is not joined to the next column's first.
        for (SInt32 t = 0; t < column.count; t += 2) {
            const SInt32 second = t + 1 < column.count ? w[t + 1] : 0;
            // The casts to UInt16 stop a negative low weight from spreading its sign into the high
            // half: -1 and 3 pack to 0x0003FFFF.
            fPlan.weightPairs.push_back(UInt32(UInt16(w[t])) | UInt32(UInt16(second)) << 16);
        }
    }
}

namespace {

// Filters with negative weights can push a sum below 0 or above 255, hence the clamp. The dividing
// branch has none: when the weights add up to the divisor and the bias is below it, the largest
// sum still divides to 255.
inline UInt8 finishSum(SInt32 sum, const tFinish& finish) {
    if (finish.mode == tFinish::EMode::shift)
        return UInt8(std::clamp(sum >> kWeightBits, 0, 255));
    return UInt8(sum / finish.divisor);
}

// Picks count pixels, so both offsets are scaled by the pixel size: with 3 bytes per pixel, a pick
// of 5 for x = 2 copies bytes 15 to 17 to bytes 6 to 8.
void copyPicks(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth, int bytesPerPixel) {
    const std::size_t b = std::size_t(bytesPerPixel);
    for (int x = 0; x < dstWidth; ++x)
        std::memcpy(destination + std::size_t(x) * b, source + std::size_t(plan.picks[std::size_t(x)]) * b, b);
}

#if defined(__SSE2__)

// Quotients of sums below 2^24 by divisors below 2^16 through the double reciprocal: the
// product is within 2^-28 of the true quotient and 2^-20 lifts an exact quotient clear of its
// integer without reaching the next one (which is at least 1 / divisor > 2^-16 away).
constexpr SInt32 kLargestReciprocalDivisor = 0xFFFF;

// At divisor 65535 with weights adding up to it and bias 32767, the largest sum is 255 * 65535 +
// 32767 = 16744192, still below 2^24. Larger divisors go to the plain loop and its integer
// division.
bool vectorFinishExact(const tFinish& finish) {
    return finish.mode == tFinish::EMode::shift || finish.divisor <= kLargestReciprocalDivisor;
}

inline __m128i divideLanes(__m128i sum, __m128d reciprocal) {
    // Without the lift, truncation could lose a level: 49 * (1.0 / 49) comes out just below 1 in
    // double and would become 0.
    const __m128d lift = _mm_set1_pd(1.0 / double(1 << 20));
    const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(sum), reciprocal), lift);
    // The conversion to double reads the two low lanes, so the shuffle first brings lanes 2 and 3
    // down.
    const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(sum, 0x0E)), reciprocal), lift);
    // Each truncated half sits in the low 64 bits of its register; joining those restores the
    // order of the four lanes.
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

// The result is not held to a byte here; the callers do that with saturating packs.
inline __m128i finishLanes(__m128i sum, const tFinish& finish, __m128d reciprocal) {
    return finish.mode == tFinish::EMode::shift ? _mm_srai_epi32(sum, kWeightBits) : divideLanes(sum, reciprocal);
}

// Copying through memcpy allows any alignment and reads exactly one four-byte pixel.
inline __m128i loadWord(const UInt8* p) {
    SInt32 word;
    std::memcpy(&word, p, 4);
    return _mm_cvtsi32_si128(word);
}

// Adds `left` taps of a column (pixels from `p`, weight pairs from `w`) to `sum` and writes the
// finished pixel to `to`. The bytes of two neighbouring source pixels are interleaved so that
// one multiply-add weighs both and sums them per byte.
inline void finishColumn(__m128i sum, const UInt8* p, const UInt32* w, SInt32 left, const tFinish& finish,
                         __m128d reciprocal, UInt8* to) {
    const __m128i zero = _mm_setzero_si128();
    for (; left >= 2; left -= 2, p += 8, ++w) {
        // The bytes become A0 B0 A1 B1 and so on, each widened to 16 bits, so lane 0 of the
        // multiply-add is A0 times the low weight plus B0 times the high one.
        const __m128i both = _mm_unpacklo_epi8(_mm_unpacklo_epi8(loadWord(p), loadWord(p + 4)), zero);
        sum = _mm_add_epi32(sum, _mm_madd_epi16(both, _mm_set1_epi32(SInt32(*w))));
    }
    // The partner is zero instead of the next pixel, because a lone last tap may be the last pixel
    // of the row and a load from p + 4 would run past it.
    if (left == 1) {
        const __m128i one = _mm_unpacklo_epi8(_mm_unpacklo_epi8(loadWord(p), zero), zero);
        sum = _mm_add_epi32(sum, _mm_madd_epi16(one, _mm_set1_epi32(SInt32(*w))));
    }
    __m128i bytes = finishLanes(sum, finish, reciprocal);
    // The two packs saturate, first to signed 16 bits and then to 0 ... 255, which matches the
    // clamp of finishSum: -3 becomes 0 and 300 becomes 255.
    bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), zero);
    const SInt32 word = _mm_cvtsi128_si32(bytes);
    std::memcpy(to, &word, 4);
}

// Four bytes per pixel, two taps to a multiply-add.
void applyColumnsSse2(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth) {
    const __m128i bias = _mm_set1_epi32(plan.finish.bias);
    const __m128d reciprocal = _mm_set1_pd(1.0 / double(plan.finish.divisor));
    const UInt32* pairs = plan.weightPairs.data();
    for (int x = 0; x < dstWidth; ++x) {
        const tColumnTaps& column = plan.columns[std::size_t(x)];
        // Pixel positions are scaled to bytes, but pairOffset counts pairs and column.count counts
        // taps, not pairs.
        finishColumn(bias, source + std::size_t(column.first) * 4, pairs + column.pairOffset, column.count,
                     plan.finish, reciprocal, destination + std::size_t(x) * 4);
    }
}

// Two tap rows that share one multiply-add; the low half of the weights belongs to the first and
// the high half to the second. The rows are borrowed from the caller's taps.
struct tRowPair {
    const UInt8* first;
    const UInt8* second; // null for a lone last tap
    SInt32 weights;      // two 16-bit halves
};

// Sixteen bytes at a time: the bytes of two tap rows are interleaved for the multiply-add.
void applyRowPairsSse2(const std::vector<tRowPair>& pairs, const tFinish& finish, UInt8* destination,
                       std::size_t from, std::size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi32(finish.bias);
    const __m128d reciprocal = _mm_set1_pd(1.0 / double(finish.divisor));
    // Starts where a wider loop stopped and leaves an incomplete block of sixteen untouched. Of 60
    // bytes, AVX2 does 32, this loop does 16, and 12 remain for the plain loop.
    for (std::size_t i = from; i + 16 <= bytes; i += 16) {
        // Sixteen bytes need sixteen 32-bit sums: s0 holds bytes 0 to 3, s1 bytes 4 to 7, and so
        // on. With no pairs at all, the output is the finished bias.
        __m128i s0 = bias, s1 = bias, s2 = bias, s3 = bias;
        for (const tRowPair& pair : pairs) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair.first + i));
            const __m128i b = pair.second ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair.second + i)) : zero;
            const __m128i w = _mm_set1_epi32(pair.weights);
            // The order of low and high unpacks matches that of the packs below, so the bytes come
            // back in their places.
            const __m128i low = _mm_unpacklo_epi8(a, b);
            const __m128i high = _mm_unpackhi_epi8(a, b);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
        }
        const __m128i words01 =
            _mm_packs_epi32(finishLanes(s0, finish, reciprocal), finishLanes(s1, finish, reciprocal));
        const __m128i words23 =
            _mm_packs_epi32(finishLanes(s2, finish, reciprocal), finishLanes(s3, finish, reciprocal));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(words01, words23));
    }
}

#endif

#if defined(VORN_RESAMPLE_AVX2)

// The same sums on processors with AVX2, chosen at run time: the integer sums are the same
// whatever the order of adding, so the bytes are the SSE2 loops' bytes.
bool haveAvx2() {
    // A static local, so the processor is asked once and later calls reuse the answer.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Does the same lift and truncation as divideLanes, four doubles at a time, so quotients agree
// between the two widths.
__attribute__((target("avx2"))) inline __m256i divideLanes8(__m256i sum, __m128d reciprocal) {
    const __m256d r = _mm256_broadcast_pd(&reciprocal);
    const __m256d lift = _mm256_set1_pd(1.0 / double(1 << 20));
    const __m256d low = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(sum)), r), lift);
    const __m256d high = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(sum, 1)), r), lift);
    return _mm256_setr_m128i(_mm256_cvttpd_epi32(low), _mm256_cvttpd_epi32(high));
}

__attribute__((target("avx2"))) inline __m256i finishLanes8(__m256i sum, const tFinish& finish,
                                                            __m128d reciprocal) {
    return finish.mode == tFinish::EMode::shift ? _mm256_srai_epi32(sum, kWeightBits)
                                                : divideLanes8(sum, reciprocal);
}

// Four taps to one multiply-add: four source pixels' bytes are ordered as two interleaved pairs
// (one in each half) and weighed by the two weight pairs.
__attribute__((target("avx2"))) inline __m256i fourTaps(const UInt8* p, const UInt32* w, __m128i pairOrder,
                                                        __m256i halves) {
    // Reads sixteen bytes of pixels, and the next load eight bytes of weights, so a caller must
    // have four taps and two full pairs left.
    const __m256i pixels =
        _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pairOrder));
    // Pair 0 is repeated over the low four lanes and pair 1 over the high four, to meet pixels 0
    // and 1 in the low half and pixels 2 and 3 in the high half.
    const __m256i weights = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w))), halves);
    return _mm256_madd_epi16(pixels, weights);
}

__attribute__((target("avx2"))) void applyColumnsAvx2(const tColumnPlan& plan, const UInt8* source,
                                                      UInt8* destination, int dstWidth) {
    const __m128i bias = _mm_set1_epi32(plan.finish.bias);
    const __m128d reciprocal = _mm_set1_pd(1.0 / double(plan.finish.divisor));
    const __m128i pairOrder = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i halves = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const UInt32* pairs = plan.weightPairs.data();
    for (int x = 0; x < dstWidth; ++x) {
        const tColumnTaps& column = plan.columns[std::size_t(x)];
        const UInt8* p = source + std::size_t(column.first) * 4;
        const UInt32* w = pairs + column.pairOffset;
        // Both sums start at zero, not at the bias: their four halves are added together later,
        // and the bias would be counted once for each.
        __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
        SInt32 t = 0;
        for (; t + 8 <= column.count; t += 8, p += 32, w += 4) {
            even = _mm256_add_epi32(even, fourTaps(p, w, pairOrder, halves));
            odd = _mm256_add_epi32(odd, fourTaps(p + 16, w + 2, pairOrder, halves));
        }
        // At most seven taps are left here. A column of 15 takes eight in the loop and four here,
        // and leaves three to finishColumn: one pair and a lone tap.
        if (t + 4 <= column.count) {
            even = _mm256_add_epi32(even, fourTaps(p, w, pairOrder, halves));
            t += 4, p += 16, w += 2;
        }
        const __m256i both = _mm256_add_epi32(even, odd);
        // Each half holds partial sums for the same four bytes of the pixel, so adding the halves
        // gives one sum per byte; the bias joins once.
        const __m128i sum =
            _mm_add_epi32(bias, _mm_add_epi32(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1)));
        finishColumn(sum, p, w, column.count - t, plan.finish, reciprocal, destination + std::size_t(x) * 4);
    }
}

// Thirty-two bytes at a time; each half of the registers does what the SSE2 loop does for its
// sixteen bytes. Returns the bytes done.
__attribute__((target("avx2"))) std::size_t applyRowPairsAvx2(const std::vector<tRowPair>& pairs,
                                                              const tFinish& finish, UInt8* destination,
                                                              std::size_t bytes) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi32(finish.bias);
    const __m128d reciprocal = _mm_set1_pd(1.0 / double(finish.divisor));
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        __m256i s0 = bias, s1 = bias, s2 = bias, s3 = bias;
        for (const tRowPair& pair : pairs) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pair.first + i));
            const __m256i b =
                pair.second ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pair.second + i)) : zero;
            const __m256i w = _mm256_set1_epi32(pair.weights);
            // These unpacks and the packs below work within each 128-bit half, so s0 holds bytes 0
            // to 3 and 16 to 19, and the final order is still right.
            const __m256i low = _mm256_unpacklo_epi8(a, b);
            const __m256i high = _mm256_unpackhi_epi8(a, b);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), w));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), w));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), w));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), w));
        }
        const __m256i words01 =
            _mm256_packs_epi32(finishLanes8(s0, finish, reciprocal), finishLanes8(s1, finish, reciprocal));
        const __m256i words23 =
            _mm256_packs_epi32(finishLanes8(s2, finish, reciprocal), finishLanes8(s3, finish, reciprocal));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(words01, words23));
    }
    // A multiple of 32, or 0 for a row shorter than that; the SSE2 loop goes on from here.
    return i;
}

#endif

// The multiply-add reads each half as signed, so 40000 would count as -25536.
bool fitsSixteenBits(SInt32 w) {
    return w >= std::numeric_limits<SInt16>::min() && w <= std::numeric_limits<SInt16>::max();
}

} // namespace

// Reads the 32-bit weights and not the pairs, so it works for plans without pairs and for any
// pixel size.
void applyColumnsPlain(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth,
                       int bytesPerPixel) {
    const std::size_t b = std::size_t(bytesPerPixel);
    for (int x = 0; x < dstWidth; ++x) {
        const tColumnTaps& column = plan.columns[std::size_t(x)];
        const SInt32* w = plan.weights.data() + column.weightOffset;
        const UInt8* p = source + std::size_t(column.first) * b;
        UInt8* out = destination + std::size_t(x) * b;
        for (std::size_t k = 0; k < b; ++k) {
            SInt32 sum = plan.finish.bias;
            for (SInt32 t = 0; t < column.count; ++t)
                sum += w[t] * p[std::size_t(t) * b + k];
            out[k] = finishSum(sum, plan.finish);
        }
    }
}

void applyColumns(const tColumnPlan& plan, const UInt8* source, UInt8* destination, int dstWidth, int bytesPerPixel) {
    switch (plan.kind) {
    case tColumnPlan::EKind::copy:
        std::memcpy(destination, source, std::size_t(dstWidth) * std::size_t(bytesPerPixel));
        return;
    case tColumnPlan::EKind::pick:
        copyPicks(plan, source, destination, dstWidth, bytesPerPixel);
        return;
    case tColumnPlan::EKind::taps:
        break;
    }
#if defined(__SSE2__)
    // The vector loops load and store whole four-byte pixels, so other pixel sizes take the plain
    // loop, as do plans whose weights or divisor are too large.
    if (bytesPerPixel == 4 && !plan.weightPairs.empty() && vectorFinishExact(plan.finish)) {
#if defined(VORN_RESAMPLE_AVX2)
        if (haveAvx2()) {
            applyColumnsAvx2(plan, source, destination, dstWidth);
            return;
        }
#endif
        applyColumnsSse2(plan, source, destination, dstWidth);
        return;
    }
#endif
    applyColumnsPlain(plan, source, destination, dstWidth, bytesPerPixel);
}

// Each byte position is summed on its own down the tap rows, so the size of a pixel does not
// matter here. With no taps the result is the finished bias.
void applyRowTapsPlain(const tScaleContrib* taps, int count, const tFinish& finish, UInt8* destination,
                       std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        SInt32 sum = finish.bias;
        for (int t = 0; t < count; ++t)
            sum += taps[t].weight * taps[t].row[i];
        destination[i] = finishSum(sum, finish);
    }
}

void applyRowTaps(const tScaleContrib* taps, int count, const tFinish& finish, UInt8* destination, std::size_t bytes) {
#if defined(__SSE2__)
    // The pairs are made anew for each call because the taps, unlike a column plan, come with the
    // output row.
    std::vector<tRowPair> pairs;
    bool usable = vectorFinishExact(finish);
    for (int t = 0; t < count && usable; ++t) {
        // A zero weight adds nothing, and leaving it out lets its neighbours share a pair: weights
        // 5, 0, 7 need one pair instead of two.
        if (taps[t].weight == 0)
            continue;
        // A weight that does not fit is still packed below, cut to 16 bits, but usable is then
        // false, which ends the loop and keeps the pairs from being used.
        usable = fitsSixteenBits(taps[t].weight);
        // A null second row marks a pair that is still open, so taps fill pairs in order.
        if (!pairs.empty() && !pairs.back().second) {
            pairs.back().second = taps[t].row;
            pairs.back().weights |= SInt32(UInt32(UInt16(taps[t].weight)) << 16);
        } else {
            // The cast to UInt16 leaves the high half zero, even for a negative weight, so that
            // the second weight can be ORed in later.
            pairs.push_back(tRowPair{taps[t].row, nullptr, SInt32(UInt16(taps[t].weight))});
        }
    }
    if (usable) {
        std::size_t from = 0;
#if defined(VORN_RESAMPLE_AVX2)
        if (haveAvx2())
            from = applyRowPairsAvx2(pairs, finish, destination, bytes);
#endif
        applyRowPairsSse2(pairs, finish, destination, from, bytes);
        // The same point at which the SSE2 loop stops, whether or not the AVX2 loop ran before it:
        // 96 for a row of 100 bytes.
        const std::size_t done = bytes / 16 * 16;
        if (done == bytes)
            return;
        // The row pointers are advanced in a copy, which leaves the caller's taps as they were;
        // index 0 of the plain loop then means byte `done` of the row.
        std::vector<tScaleContrib> rest(taps, taps + count);
        for (tScaleContrib& tap : rest)
            tap.row += done;
        applyRowTapsPlain(rest.data(), count, finish, destination + done, bytes - done);
        return;
    }
#endif
    applyRowTapsPlain(taps, count, finish, destination, bytes);
}

} // namespace vorn

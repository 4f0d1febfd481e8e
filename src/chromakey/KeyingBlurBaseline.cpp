// The blur's inner loops for every processor: SSE2 on x86-64, plain code elsewhere. Each octet
// operation is one IEEE single-precision operation per lane, never a fused multiply-add, so
// the lanes agree to the bit with the scalar arithmetic.

#include "chromakey/KeyingBlurKernels.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

// R must be at least 1, since the exponent divides by it. R = 1 gives b = 0.04, q = 0.0016, S =
// 0.08; R = 2 gives b = 0.2, q = 0.008, S = 0.48. q is raised from b after its rounding to float,
// so it matches the b the loops multiply by.
tBlurWeights blurWeights(int R) {
    tBlurWeights w;
    w.R = R;
    w.b = float(std::pow(0.04, 1.0 / R));
    w.q = float(std::pow(double(w.b), R + 1));
    // The powers are built by repeated float multiplication and added in rising order of k; a
    // closed formula for the sum could round differently and so change the blurred bytes.
    float power = w.b, sum = 0;
    for (int k = 1; k <= R; ++k, power *= w.b)
        sum += power;
    w.S = 2 * sum;
    return w;
}

namespace {

#if defined(__SSE2__)
// Lanes 0 to 3 lie in low and 4 to 7 in high, the order in which loads and stores walk memory.
struct tOctet {
    __m128 low, high;
};
inline tOctet operator+(tOctet a, tOctet b) { return {_mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high)}; }
inline tOctet operator-(tOctet a, tOctet b) { return {_mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high)}; }
inline tOctet operator*(tOctet a, tOctet b) { return {_mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high)}; }
inline tOctet operator/(tOctet a, tOctet b) { return {_mm_div_ps(a.low, b.low), _mm_div_ps(a.high, b.high)}; }

struct tBaselineOctets {
    using Octet = tOctet;
    static tOctet splat(float f) { return {_mm_set1_ps(f), _mm_set1_ps(f)}; }
    // Unaligned loads and stores, because a strip may start at any channel of a row and the float
    // buffers need only float alignment.
    static tOctet loadFloats(const float* p) { return {_mm_loadu_ps(p), _mm_loadu_ps(p + 4)}; }
    static void storeFloats(float* p, tOctet a) { _mm_storeu_ps(p, a.low), _mm_storeu_ps(p + 4, a.high); }
    static void prefetch(const UInt16* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
    // 0 where |a| < tiny, else a.
    static tOctet dropTiny(tOctet a, tOctet tiny) {
        // Clearing the sign bit gives |a|; each comparison then yields all ones in the small
        // lanes, and the and-not turns exactly those into +0. A lane equal to tiny is kept.
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 low = _mm_cmplt_ps(_mm_and_ps(a.low, magnitude), tiny.low);
        const __m128 high = _mm_cmplt_ps(_mm_and_ps(a.high, magnitude), tiny.high);
        return {_mm_andnot_ps(low, a.low), _mm_andnot_ps(high, a.high)};
    }
    static tOctet loadChannels(const UInt16* p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        // Interleaving with zero widens each channel to 32 bits without a sign, so 65535 does not
        // turn into -1; floats hold every 16-bit value exactly.
        return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(x, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(x, zero))};
    }
    // Negative values 0, at most 65534, truncated.
    static __m128i pack(tOctet a) {
        // The clamp comes before the conversion, which yields 0x80000000 for floats outside the
        // int range.
        const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(65534.0f);
        const __m128i low = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(a.low, zero), top));
        const __m128i high = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(a.high, zero), top));
        // SSE2 packs only with signed saturation: move the values into the signed range and back.
        const __m128i bias = _mm_set1_epi32(32768);
        // For example 65534 becomes 32766, passes the signed pack unchanged, and flipping the top
        // bit makes it 65534 again; without the shift it would saturate at 32767.
        const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias), _mm_sub_epi32(high, bias));
        return _mm_xor_si128(packed, _mm_set1_epi16(SInt16(-32768)));
    }
    static void storeChannels(UInt16* p, tOctet a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), pack(a)); }
    // Merges bit by bit, so each mask entry has to be 0 or 0xFFFF. All eight channels are written
    // back, the unselected ones with the value just read, so no other thread may be writing them
    // meanwhile.
    static void storeChannels(UInt16* p, tOctet a, const UInt16* mask) {
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_or_si128(_mm_and_si128(keep, pack(a)), _mm_andnot_si128(keep, old)));
    }
};
#else
struct tOctet {
    float v[8];
};
// a is a copy and serves as the result; op gets a's lane first, which matters for minus and
// divide.
template <class Op> inline tOctet eachLane(tOctet a, tOctet b, Op op) {
    for (int k = 0; k < 8; ++k)
        a.v[k] = op(a.v[k], b.v[k]);
    return a;
}
inline tOctet operator+(tOctet a, tOctet b) {
    return eachLane(a, b, [](float x, float y) { return x + y; });
}
inline tOctet operator-(tOctet a, tOctet b) {
    return eachLane(a, b, [](float x, float y) { return x - y; });
}
inline tOctet operator*(tOctet a, tOctet b) {
    return eachLane(a, b, [](float x, float y) { return x * y; });
}
inline tOctet operator/(tOctet a, tOctet b) {
    return eachLane(a, b, [](float x, float y) { return x / y; });
}

struct tBaselineOctets {
    using Octet = tOctet;
    static tOctet splat(float f) { return {{f, f, f, f, f, f, f, f}}; }
    static tOctet loadFloats(const float* p) {
        tOctet a;
        for (int k = 0; k < 8; ++k)
            a.v[k] = p[k];
        return a;
    }
    static void storeFloats(float* p, tOctet a) {
        for (int k = 0; k < 8; ++k)
            p[k] = a.v[k];
    }
    // Prefetching is only a hint, so leaving it out changes no result.
    static void prefetch(const UInt16*) {}
    static tOctet dropTiny(tOctet a, tOctet tiny) {
        for (int k = 0; k < 8; ++k)
            if ((a.v[k] < 0 ? -a.v[k] : a.v[k]) < tiny.v[k])
                a.v[k] = 0;
        return a;
    }
    static tOctet loadChannels(const UInt16* p) {
        tOctet a;
        for (int k = 0; k < 8; ++k)
            a.v[k] = float(p[k]);
        return a;
    }
    // Negative values are caught before the cast, which is undefined for floats that do not fit in
    // a UInt16. 12.9 gives 12 and 65535 gives 65534, as in the SSE2 pack.
    static UInt16 channel(float v) { return v < 0 ? 0 : UInt16(v < 65534.0f ? v : 65534.0f); }
    static void storeChannels(UInt16* p, tOctet a) {
        for (int k = 0; k < 8; ++k)
            p[k] = channel(a.v[k]);
    }
    // Any non-zero mask entry selects its lane here, which equals the SSE2 merge as long as masks
    // hold only 0 or 0xFFFF.
    static void storeChannels(UInt16* p, tOctet a, const UInt16* mask) {
        for (int k = 0; k < 8; ++k)
            if (mask[k])
                p[k] = channel(a.v[k]);
    }
};
#endif

} // namespace

// The initialisers follow the order of the table's fields. The table is built at the first call
// and lives until the program ends, so callers may keep the reference.
const tBlurKernels& baselineBlurKernels() {
    static const tBlurKernels kernels{blurBlock<tBaselineOctets>, blurStrip<tBaselineOctets>};
    return kernels;
}

} // namespace vorn

// The blur's inner loops with 256-bit vectors (AVX2). This file alone is built for AVX2, and
// is entered only on processors that report it (KeyingBlur.cpp asks). Multiplies and adds stay separate
// instructions (no fused multiply-add is enabled), so the lanes agree to the bit with the
// baseline loops.

#include "chromakey/KeyingBlurKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace vorn {

#if defined(__AVX2__)

namespace {

struct tOctet {
    __m256 v;
};
inline tOctet operator+(tOctet a, tOctet b) { return {_mm256_add_ps(a.v, b.v)}; }
inline tOctet operator-(tOctet a, tOctet b) { return {_mm256_sub_ps(a.v, b.v)}; }
inline tOctet operator*(tOctet a, tOctet b) { return {_mm256_mul_ps(a.v, b.v)}; }
inline tOctet operator/(tOctet a, tOctet b) { return {_mm256_div_ps(a.v, b.v)}; }

struct tWideOctets {
    using Octet = tOctet;
    static tOctet splat(float f) { return {_mm256_set1_ps(f)}; }
    static tOctet loadFloats(const float* p) { return {_mm256_loadu_ps(p)}; }
    static void storeFloats(float* p, tOctet a) { _mm256_storeu_ps(p, a.v); }
    static void prefetch(const UInt16* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
    // 0 where |a| < tiny, else a.
    static tOctet dropTiny(tOctet a, tOctet tiny) {
        const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const __m256 small = _mm256_cmp_ps(_mm256_and_ps(a.v, magnitude), tiny.v, _CMP_LT_OQ);
        return {_mm256_andnot_ps(small, a.v)};
    }
    static tOctet loadChannels(const UInt16* p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return {_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(x))};
    }
    // Negative values 0, at most 65534, truncated.
    static __m128i pack(tOctet a) {
        const __m256 clamped = _mm256_min_ps(_mm256_max_ps(a.v, _mm256_setzero_ps()), _mm256_set1_ps(65534.0f));
        const __m256i values = _mm256_cvttps_epi32(clamped);
        return _mm_packus_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
    }
    static void storeChannels(UInt16* p, tOctet a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), pack(a)); }
    static void storeChannels(UInt16* p, tOctet a, const UInt16* mask) {
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_blendv_epi8(old, pack(a), keep));
    }
};

} // namespace

const tBlurKernels* wideBlurKernels() {
    static const tBlurKernels kernels{blurBlock<tWideOctets>, blurStrip<tWideOctets>};
    return &kernels;
}

#else

const tBlurKernels* wideBlurKernels() { return nullptr; }

#endif

} // namespace vorn

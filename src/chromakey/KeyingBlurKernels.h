#pragma once
// The blur's inner loops, written once over an octet type (eight float lanes) that each
// instruction set supplies with its operators, loads and stores. Included by one source file
// per instruction set; everything here has internal linkage, so the copies built for different
// instruction sets never stand in for one another at link time.
//
// Each lane goes through the float operations of a line blurred alone, in the same order:
// F = b·p + b·F', then F − q·p_leaving; B likewise; the result F/S + B/S.
//
// One liberty: an accumulator below kTiny in size is taken as 0. Over an area of zeros (a
// transparent matte, a black background) the rounding left behind by the window decays by b
// each step into subnormal floats, which the processor handles hundreds of times slower. No
// byte changes: a pixel's non-zero value contributes at least q ≥ 0.0016, beside which such an
// accumulator vanishes in the rounding of every sum, and a result whose both halves are that
// small truncates to 0 either way.

#include "chromakey/KeyingBlurLanes.h"

namespace vorn {
namespace {

constexpr float kTiny = 0x1p-64f;

// Blurs 8 * Octets lanes of n lines in place: lane l of line i at p[i * step + l]. F holds the
// forward accumulators, then the results, n * lanes floats. A line is written only after its
// last read as the value leaving the backward window, so every accumulator comes from the
// unchanged values. The accumulators stay in registers: for a few lanes over long lines.
template <class K, int Octets> void blurLanes(UInt16* p, std::ptrdiff_t step, int n, const tBlurWeights& w, float* F) {
    using O = typename K::Octet;
    constexpr int L = 8 * Octets;
    const int R = w.R;
    const O b = K::splat(w.b), q = K::splat(w.q), S = K::splat(w.S), tiny = K::splat(kTiny);
    O carry[Octets], x[Octets];
    auto load = [&](int i) {
        for (int o = 0; o < Octets; ++o)
            x[o] = K::loadChannels(p + i * step + 8 * o);
    };
    auto store = [&](int i) {
        for (int o = 0; o < Octets; ++o)
            K::storeChannels(p + i * step + 8 * o, K::loadFloats(F + std::ptrdiff_t(i) * L + 8 * o));
    };

    for (int o = 0; o < Octets; ++o)
        carry[o] = K::splat(0);
    for (int i = 0; i < n; ++i) {
        load(i);
        for (int o = 0; o < Octets; ++o)
            carry[o] = b * x[o] + b * carry[o];
        if (i > R) {
            load(i - R - 1);
            for (int o = 0; o < Octets; ++o)
                carry[o] = carry[o] - q * x[o];
        }
        for (int o = 0; o < Octets; ++o) {
            carry[o] = K::dropTiny(carry[o], tiny);
            K::storeFloats(F + std::ptrdiff_t(i) * L + 8 * o, carry[o]);
        }
    }

    for (int o = 0; o < Octets; ++o)
        carry[o] = K::splat(0);
    for (int j = n - 1; j >= 0; --j) {
        load(j);
        for (int o = 0; o < Octets; ++o)
            carry[o] = b * x[o] + b * carry[o];
        const bool leaving = j + R + 1 < n;
        if (leaving) {
            load(j + R + 1);
            for (int o = 0; o < Octets; ++o)
                carry[o] = carry[o] - q * x[o];
        }
        float* f = F + std::ptrdiff_t(j) * L;
        for (int o = 0; o < Octets; ++o) {
            carry[o] = K::dropTiny(carry[o], tiny);
            K::storeFloats(f + 8 * o, K::loadFloats(f + 8 * o) / S + carry[o] / S);
        }
        if (leaving)
            store(j + R + 1);
    }
    for (int j = 0; j < n && j <= R; ++j)
        store(j);
}

// The same for a wide strip of `lanes` (a multiple of 8) lanes whose lines lie far apart: the
// accumulators of a line live in `carry` (lanes floats), and the lines are asked for ahead,
// since the hardware prefetcher does not follow such steps. With a mask, only the lanes whose
// mask is all ones are written (the others are computed along, which costs less than picking
// the lanes apart).
template <class K>
void blurStrip(UInt16* p, std::ptrdiff_t step, int lanes, int n, const tBlurWeights& w, float* F, float* carry,
               const UInt16* mask) {
    using O = typename K::Octet;
    constexpr int kAhead = 16;
    const int R = w.R;
    const std::ptrdiff_t L = lanes;
    const O b = K::splat(w.b), q = K::splat(w.q), S = K::splat(w.S), tiny = K::splat(kTiny);
    auto ask = [&](int i) {
        const UInt16* line = p + i * step;
        for (int l = 0; l < lanes; l += 32)
            K::prefetch(line + l);
        K::prefetch(line + lanes - 1);
    };
    auto store = [&](int i, int l) {
        if (mask)
            K::storeChannels(p + i * step + l, K::loadFloats(F + i * L + l), mask + l);
        else
            K::storeChannels(p + i * step + l, K::loadFloats(F + i * L + l));
    };

    for (int l = 0; l < lanes; l += 8)
        K::storeFloats(carry + l, K::splat(0));
    for (int i = 0; i < n; ++i) {
        if (i + kAhead < n)
            ask(i + kAhead);
        const UInt16* line = p + i * step;
        const UInt16* leaving = i > R ? p + (i - R - 1) * step : nullptr;
        float* f = F + i * L;
        for (int l = 0; l < lanes; l += 8) {
            O c = b * K::loadChannels(line + l) + b * K::loadFloats(carry + l);
            if (leaving)
                c = c - q * K::loadChannels(leaving + l);
            c = K::dropTiny(c, tiny);
            K::storeFloats(carry + l, c);
            K::storeFloats(f + l, c);
        }
    }

    for (int l = 0; l < lanes; l += 8)
        K::storeFloats(carry + l, K::splat(0));
    for (int j = n - 1; j >= 0; --j) {
        if (j >= kAhead)
            ask(j - kAhead);
        const UInt16* line = p + j * step;
        const bool leaving = j + R + 1 < n;
        float* f = F + j * L;
        for (int l = 0; l < lanes; l += 8) {
            O c = b * K::loadChannels(line + l) + b * K::loadFloats(carry + l);
            if (leaving) {
                c = c - q * K::loadChannels(line + (R + 1) * step + l);
                store(j + R + 1, l);
            }
            c = K::dropTiny(c, tiny);
            K::storeFloats(carry + l, c);
            K::storeFloats(f + l, K::loadFloats(f + l) / S + c / S);
        }
    }
    for (int j = 0; j < n && j <= R; ++j)
        for (int l = 0; l < lanes; l += 8)
            store(j, l);
}

template <class K> void blurBlock(UInt16* block, int n, const tBlurWeights& w, float* F) {
    blurLanes<K, kBlockLanes / 8>(block, kBlockLanes, n, w, F);
}

} // namespace
} // namespace vorn

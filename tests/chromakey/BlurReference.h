/*
 * Blurs a 16-bit pixel map with two decaying running sums per line, one from each end, first along
 * the rows and then along the columns of a larger work buffer. The second pass reads what the
 * first wrote, so their order and output ranges are part of the result. Seeded maps and an exact
 * comparison let a test set another blur against it.
 */
#pragma once
// The blur as the padded work buffer does it, transcribed step by step: the reference the
// blurs must match to the bit. Plus noise maps to blur and a comparison of maps.

#include "chromakey/ChromaKeySettings.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace keying_test {

inline void referenceBlur(std::vector<pixeli>& map, int W, int H, int R, bool matte) {
    // The padding goes to the left and below: with W 4 and R 2 the buffer is 8 wide and map column
    // 0 lies at column 4.
    const int PW = W + 2 * R, PH = H + 2 * R;
    std::vector<pixeli> work(std::size_t(PW) * PH);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            work[std::size_t(y) * PW + 2 * R + x] = map[std::size_t(y) * W + x];
    // b to the power R is 0.04, so R must be at least 1. For R 2, b is 0.2, q is 0.008, the powers
    // add up to 0.24 and S is 0.48.
    const float b = float(std::pow(0.04, 1.0 / R));
    const float q = float(std::pow(double(b), R + 1));
    float power = b, sum = 0;
    for (int k = 1; k <= R; ++k, power *= b)
        sum += power;
    const float S = 2 * sum;
    // Only these channels are blurred; the others return as they came.
    std::vector<UInt16 pixeli::*> channels{&pixeli::r, &pixeli::g, &pixeli::b};
    if (matte)
        channels = {&pixeli::a};
    auto pass = [&](int lines, int n, auto at, int firstOut, int endOut) {
        const std::size_t length = std::size_t(n);
        std::vector<float> F(length), B(length);
        for (UInt16 pixeli::*ch : channels)
            for (int line = 0; line < lines; ++line) {
                auto p = [&](int i) { return float(at(line, i).*ch); };
                F[0] = b * p(0);
                // Once i passes R, q times the sample R + 1 back is taken off. On a flat value p
                // the sum settles at (b - q) / (1 - b) * p, for R 2 at 0.24p, so F / S + B / S
                // gives p again.
                for (int i = 1; i < n; ++i) {
                    F[i] = b * p(i) + b * F[i - 1];
                    if (i > R)
                        F[i] = F[i] - q * p(i - R - 1);
                }
                B[n - 1] = b * p(n - 1);
                for (int i = 1; i < n; ++i) {
                    const int j = n - 1 - i;
                    B[j] = b * p(j) + b * B[j + 1];
                    if (i > R)
                        B[j] = B[j] - q * p(j + R + 1);
                }
                // Both sums are complete before the line is overwritten, so they see unblurred
                // samples. Keep the two divisions apart: adding first can round differently and
                // break a match to the bit. The result is cut to a whole number and never exceeds
                // 65534.
                for (int x = firstOut; x < endOut; ++x) {
                    const float v = F[x] / S + B[x] / S;
                    at(line, x).*ch = v < 0 ? 0 : UInt16(std::min(v, 65534.0f));
                }
            }
    };
    pass(
        H, PW, [&](int y, int x) -> pixeli& { return work[std::size_t(y) * PW + x]; }, R, PW);
    pass(
        PW, PH, [&](int x, int y) -> pixeli& { return work[std::size_t(y) * PW + x]; }, 0, H + R);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            map[std::size_t(y) * W + x] = work[std::size_t(y) * PW + 2 * R + x];
}

inline std::vector<pixeli> noise(int W, int H, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<pixeli> map(std::size_t(W) * H);
    // A braced list is evaluated left to right and mt19937 is fixed by the standard, so a seed
    // gives the same map everywhere.
    for (pixeli& p : map)
        p = {UInt16(random()), UInt16(random()), UInt16(random()), UInt16(random())};
    return map;
}

// Both maps must have the same size, as b is indexed by a's length.
inline bool same(const std::vector<pixeli>& a, const std::vector<pixeli>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
            return false;
    return true;
}

} // namespace keying_test

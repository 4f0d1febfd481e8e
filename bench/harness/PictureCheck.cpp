/*
 * Measures how far two pictures or planes agree. psnr and shareDiffering each make one pass over
 * the bytes and answer their worst value for inputs they cannot compare. closestShift tries five
 * positions along x, then five along y with x unshifted, and keeps the position with the smallest
 * sum for each axis.
 */
#include "harness/PictureCheck.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace bench {

double psnr(const tPixels& a, const tPixels& b) {
    if (a.width != b.width || a.height != b.height || a.argb.size() != b.argb.size() || a.argb.empty())
        return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i) {
        if (i % 4 == 0)
            continue; // alpha
        const double d = double(a.argb[i]) - double(b.argb[i]);
        squares += d * d;
    }
    // Three of four bytes were summed, so the divisor is the count of colour samples. If each
    // differs by 1, the mean is 1 and the result about 48.1 dB.
    const double mean = squares / (double(a.argb.size()) * 3 / 4);
    return mean == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mean);
}

double shareDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    if (a.size() != b.size() || a.empty())
        return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += std::abs(int(a[i]) - int(b[i])) > tolerance;
    return double(differing) / double(a.size());
}

namespace {

// The sum of |a - b shifted by `quarters` / 4 of a pixel along x (or y)|, over the samples whose
// shifted neighbours lie inside.
double shiftedDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height,
                         int quarters, bool alongX) {
    // Rounds down, so that part stays within 0 ... 0.75: quarters = -1 gives whole = -1 and part =
    // 0.75, a quarter of the left neighbour plus three quarters of the sample itself.
    const int whole = quarters >= 0 ? quarters / 4 : -((-quarters + 3) / 4);
    const double part = (quarters - whole * 4) / 4.0;
    const std::ptrdiff_t step = alongX ? 1 : width;
    double sum = 0;
    // The same margin for every shift keeps the sums comparable and the neighbours at -1 and +1
    // inside the plane.
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) {
            const std::ptrdiff_t i = std::ptrdiff_t(y) * width + x, j = i + whole * step;
            const double shifted = b[std::size_t(j)] * (1 - part) + b[std::size_t(j + step)] * part;
            sum += std::abs(a[std::size_t(i)] - shifted);
        }
    return sum;
}

int closestAlong(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height,
                 bool alongX) {
    int best = 0;
    double least = shiftedDifference(a, b, width, height, 0, alongX);
    for (int quarters : {-2, -1, 1, 2}) {
        const double d = shiftedDifference(a, b, width, height, quarters, alongX);
        if (d < least)
            least = d, best = quarters;
    }
    return best;
}

} // namespace

tQuarterShift closestShift(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                           int height) {
    // Below 5 samples the margins leave nothing to sum and every shift would tie at 0, which reads
    // as a perfect match; the largest shift is answered instead.
    if (a.size() != b.size() || a.size() != std::size_t(width) * std::size_t(height) || width < 5 || height < 5)
        return {2, 2};
    return {closestAlong(a, b, width, height, true), closestAlong(a, b, width, height, false)};
}

} // namespace bench

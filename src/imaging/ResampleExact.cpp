/*
 * Resizes an image in double precision in two passes, across and then down, and measures how far
 * two images differ. The weights of each output column and row are worked out once, before any
 * pixel is read. Output rows then run from top to bottom, each summing source rows already scaled
 * across, which are kept in a map while later rows may still need them. Rounding to bytes happens
 * once, after the second pass.
 */
#include "imaging/ResampleExact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vorn {

namespace {

constexpr int kBytes = 4;

// The source pixels of one output pixel along one axis and their weights, summing to one.
struct tTaps {
    // weights[t] belongs to source pixel first + t.
    int first = 0;
    std::vector<double> weights;
};

// For w = 4 and n = 2, centres gives 0.5 and 2.5, while ends gives 0 and 3. A single output needs
// its own case under ends, where n - 1 would divide by zero.
double position(int x, int w, int n, EResampleMapping mapping) {
    if (mapping == EResampleMapping::centres)
        return (x + 0.5) * double(w) / double(n) - 0.5;
    return n == 1 ? (w - 1) / 2.0 : double(x) * double(w - 1) / double(n - 1);
}

// Source pixel i covers i ... i + 1; output pixel x covers x * W / N ... (x + 1) * W / N.
tTaps areaTaps(int x, int w, int n) {
    const double from = double(x) * w / n, to = double(x + 1) * w / n;
    tTaps taps;
    taps.first = int(std::floor(from));
    // Each weight is the overlap of the two spans times n / w. For w = 5 and n = 2, output 0
    // covers 0 to 2.5 and gets 0.4, 0.4, 0.2; output 1 starts at pixel 2 with 0.2, 0.4, 0.4.
    for (int i = taps.first; i < w && i < to; ++i)
        taps.weights.push_back((std::min(to, i + 1.0) - std::max(from, double(i))) * n / w);
    return taps;
}

double kernelValue(scaleType type, double x) {
    switch (type) {
    case kScaleBoxLinear:
        return std::max(0.0, 1.0 - std::abs(x));
    case kScaleLanczos2:
        return lanczos2(x);
    default:
        return lanczos3(x);
    }
}

double radiusOf(scaleType type) { return type == kScaleBoxLinear ? 1.0 : type == kScaleLanczos2 ? 2.0 : 3.0; }

// The kernel at the output pixel's position, widened by W / N for a reduction; taps outside
// the source are held to its edges.
tTaps filterTaps(int x, int w, int n, scaleType type, EResampleMapping mapping) {
    const double centre = position(x, w, n, mapping);
    const double factor = n < w ? double(n) / double(w) : 1.0;
    const double reach = radiusOf(type) / factor;
    const int low = int(std::ceil(centre - reach)), high = int(std::floor(centre + reach));
    tTaps taps;
    taps.first = std::clamp(low, 0, w - 1);
    const int last = std::clamp(high, 0, w - 1);
    taps.weights.assign(std::size_t(last - taps.first + 1), 0.0);
    double sum = 0;
    for (int i = low; i <= high; ++i) {
        const double weight = kernelValue(type, (i - centre) * factor);
        // Taps beyond an edge add to the edge pixel's weight. Linear from 2 to 4 with centres puts
        // output 0 at -0.25: pixel -1 gives 0.25 and pixel 0 gives 0.75, both landing on pixel 0.
        taps.weights[std::size_t(std::clamp(i, 0, w - 1) - taps.first)] += weight;
        sum += weight;
    }
    for (double& weight : taps.weights)
        weight /= sum;
    return taps;
}

std::vector<tTaps> axisTaps(int w, int n, scaleType type, EResampleMapping mapping) {
    std::vector<tTaps> all;
    all.reserve(std::size_t(n));
    // Each axis chooses for itself, so a linear resize can average areas across and interpolate
    // down. Area averaging takes no account of the mapping.
    for (int x = 0; x < n; ++x)
        all.push_back(type == kScaleBoxLinear && n < w ? areaTaps(x, w, n) : filterTaps(x, w, n, type, mapping));
    return all;
}

} // namespace

std::vector<UInt8> exactResize(const tPixelView& source, int dstWidth, int dstHeight, scaleType type,
                               EResampleMapping mapping) {
    if (type < kScaleBoxLinear || type > kScaleLanczos3 || source.width < 1 || source.height < 1 || dstWidth < 1 ||
        dstHeight < 1)
        return {};
    const std::vector<tTaps> columns = axisTaps(source.width, dstWidth, type, mapping);
    const std::vector<tTaps> rows = axisTaps(source.height, dstHeight, type, mapping);
    const std::size_t rowValues = std::size_t(dstWidth) * kBytes;

    // Source rows scaled across, made when first needed and dropped when no later output row
    // needs them (each output row's first source row never goes back).
    std::map<int, std::vector<double>> across;
    // The returned reference stays valid while other rows are added, since a std::map does not
    // move its elements on insertion.
    const auto scaledRow = [&](int y) -> const std::vector<double>& {
        auto found = across.find(y);
        if (found != across.end())
            return found->second;
        std::vector<double>& row = across[y];
        row.assign(rowValues, 0.0);
        const UInt8* p = source.row(y);
        for (int x = 0; x < dstWidth; ++x) {
            const tTaps& taps = columns[std::size_t(x)];
            for (std::size_t t = 0; t < taps.weights.size(); ++t)
                for (int c = 0; c < kBytes; ++c)
                    row[std::size_t(x) * kBytes + std::size_t(c)] +=
                        taps.weights[t] * p[(std::size_t(taps.first) + t) * kBytes + std::size_t(c)];
        }
        return row;
    };

    std::vector<UInt8> out(rowValues * std::size_t(dstHeight));
    std::vector<double> sums(rowValues);
    for (int y = 0; y < dstHeight; ++y) {
        const tTaps& taps = rows[std::size_t(y)];
        // Reducing 8 rows to 4 with Lanczos-2 and centres, output row 2 starts at source row 1, so
        // row 0 is dropped here.
        across.erase(across.begin(), across.lower_bound(taps.first));
        std::fill(sums.begin(), sums.end(), 0.0);
        for (std::size_t t = 0; t < taps.weights.size(); ++t) {
            const std::vector<double>& row = scaledRow(taps.first + int(t));
            for (std::size_t i = 0; i < rowValues; ++i)
                sums[i] += taps.weights[t] * row[i];
        }
        // Lanczos weights can be negative, so a sum may fall outside 0 to 255 and must be clamped
        // before the cast.
        for (std::size_t i = 0; i < rowValues; ++i)
            out[std::size_t(y) * rowValues + i] = UInt8(std::clamp(std::floor(sums[i] + 0.5), 0.0, 255.0));
    }
    return out;
}

double psnr(const std::vector<UInt8>& image, const std::vector<UInt8>& reference) {
    if (image.size() != reference.size() || image.empty())
        return 0;
    double squares = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        const double d = double(image[i]) - double(reference[i]);
        squares += d * d;
    }
    // Identical images would otherwise divide by zero below. If every byte differs by 1, the
    // result is about 48.13 dB.
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 * double(image.size()) / squares);
}

} // namespace vorn

/*
 * Computes the expected bytes of a resize in plain steps. referenceResize takes each source row
 * through scaleRow and keeps the results, then has scaleColumn make each output row from them.
 * Nearest and box-linear work in integers alone; the Lanczos types turn kernel weights into whole
 * ones with normalised and round with finished. The directions are not interchangeable: across,
 * Lanczos reads a sampled table, and down it calls the kernel itself.
 */
#include "ResamplingReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kBytes = 4;
using Row = std::vector<UInt8>;

constexpr std::int64_t kOne = 1 << 14;

// Whole weights in proportion, summing to kOne; the remainder on the first of the largest.
std::vector<std::int64_t> normalised(const std::vector<double>& weights) {
    double sum = 0;
    for (double w : weights)
        sum += w;
    std::vector<std::int64_t> out;
    std::int64_t total = 0;
    for (double w : weights) {
        // Rounding each weight alone can miss kOne, so the difference is put back; a flat level of
        // 40 then sums to 40 * kOne and stays 40.
        out.push_back(std::int64_t(std::floor(0.5 + w * (double(kOne) / sum))));
        total += out.back();
    }
    *std::max_element(out.begin(), out.end()) += kOne - total;
    return out;
}

// The clamp is needed because negative Lanczos weights can push a sum outside 0 to 255, where the
// cast to UInt8 would wrap.
std::int64_t finished(std::int64_t sum) { return std::clamp<std::int64_t>((sum + kOne / 2) >> 14, 0, 255); }

double kernelOf(scaleType type, double x) { return type == kScaleLanczos2 ? lanczos2(x) : lanczos3(x); }
int radiusOf(scaleType type) { return type == kScaleLanczos2 ? 2 : 3; }

// pixel becomes floor((2x + 1) * w / 2n), the source pixel under the output's centre. For 3 to 2,
// acc 3 stays below 4 and gives pixel 0; then 9 drops twice to 1 and gives pixel 2.
Row nearestRow(const UInt8* p, int w, int n) {
    Row out(std::size_t(n) * kBytes);
    std::int64_t acc = w;
    int pixel = 0;
    for (int x = 0; x < n; ++x) {
        while (acc >= 2 * std::int64_t(n))
            acc -= 2 * std::int64_t(n), ++pixel;
        for (int c = 0; c < kBytes; ++c)
            out[std::size_t(x * kBytes + c)] = p[pixel * kBytes + c];
        acc += 2 * std::int64_t(w);
    }
    return out;
}

// Counts in units where a source pixel is n wide and an output pixel w; left is what remains of
// the current source pixel. For 4 to 2, levels 10 and 12 sum to 10 * 2 + 12 * 2 = 44, and (44 + 1)
// / 4 = 11.
Row averageRow(const UInt8* p, int w, int n) {
    Row out(std::size_t(n) * kBytes);
    for (int c = 0; c < kBytes; ++c) {
        int left = n;
        int pixel = 0;
        for (int x = 0; x < n; ++x) {
            std::int64_t sum = 0;
            int need = w;
            while (need >= left) {
                sum += std::int64_t(p[pixel * kBytes + c]) * left;
                ++pixel;
                need -= left;
                left = n;
            }
            // With nothing left to take, pixel may already be w, past the row's end.
            if (need > 0) {
                sum += std::int64_t(p[pixel * kBytes + c]) * need;
                left -= need;
            }
            out[std::size_t(x * kBytes + c)] = UInt8((sum + (w - 1) / 2) / w);
        }
    }
    return out;
}

// a is the left pixel's weight out of n - 1 and stays in 1 to n - 1. From 0, 255 to four pixels a
// runs 3, 2, 1, 3, giving 0, 85, 170, 255. n must exceed w, so that n - 1 is not zero and one
// addition brings a back into range.
Row linearRow(const UInt8* p, int w, int n) {
    Row out(std::size_t(n) * kBytes);
    int a = n - 1;
    int pixel = 0;
    for (int x = 0; x < n; ++x) {
        for (int c = 0; c < kBytes; ++c) {
            std::int64_t sum = std::int64_t(p[pixel * kBytes + c]) * a;
            if (n - 1 - a != 0)
                sum += std::int64_t(p[(pixel + 1) * kBytes + c]) * (n - 1 - a);
            out[std::size_t(x * kBytes + c)] = UInt8((sum + (n - 2) / 2) / (n - 1));
        }
        a = a - w + 1;
        if (a < 1)
            a += n - 1, ++pixel;
    }
    return out;
}

// A reduction stretches the kernel by w / n, so support is radius * w / n rounded up: 6000 to 1800
// with radius 3 gives 10.
std::vector<double> filterTable(scaleType type, int w, int n, int& support) {
    const int radius = radiusOf(type);
    double s = 1.0, dx = 1.0 / 512;
    support = radius;
    if (n < w) {
        s = double(n) / double(w);
        dx = double(n) / (512.0 * double(w));
        support = int((std::int64_t(w) * radius + n - 1) / n);
    }
    std::vector<double> table(std::size_t(512 * support + 1));
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = kernelOf(type, double(i) * dx) * s;
    return table;
}

Row filterRow(const UInt8* p, int w, int n, scaleType type) {
    int support = 0;
    const std::vector<double> table = filterTable(type, w, n, support);
    Row out(std::size_t(n) * kBytes);
    const auto held = [w](std::int64_t i) { return std::clamp<std::int64_t>(i, 0, w - 1); };
    for (int x = 0; x < n; ++x) {
        // In 1/512 source pixels, rounded. A single output lies in the middle: 2 to 1 gives 256,
        // so pixels 0 and 1 weigh the same.
        const std::int64_t position =
            n == 1 ? 256 * std::int64_t(w - 1) : (std::int64_t(x) * 512 * (w - 1) + (n - 1) / 2) / (n - 1);
        const std::int64_t pixel = position / 512;
        const int phase = int(position % 512);
        // The weights of the source pixels from the lowest held tap on, taps past an edge
        // added to the edge pixel in the order the taps come.
        const std::int64_t low = held(pixel - support);
        std::vector<double> weights(std::size_t(held(pixel + support) - low + 1), 0.0);
        for (int k = 0; k < support; ++k) {
            weights[std::size_t(held(pixel - k) - low)] += table[std::size_t(phase + 512 * k)];
            weights[std::size_t(held(pixel + k + 1) - low)] += table[std::size_t(512 - phase + 512 * k)];
        }
        // The loop goes support pixels to the right but one fewer to the left. On an exact pixel
        // the missing left tap meets the table's last entry; at other phases it would lie beyond
        // it.
        if (phase == 0)
            weights[std::size_t(held(pixel - support) - low)] += table[std::size_t(512 * support)];
        const std::vector<std::int64_t> whole = normalised(weights);
        for (int c = 0; c < kBytes; ++c) {
            std::int64_t sum = 0;
            for (std::size_t t = 0; t < whole.size(); ++t)
                sum += whole[t] * p[(std::size_t(low) + t) * kBytes + std::size_t(c)];
            out[std::size_t(x * kBytes + c)] = UInt8(finished(sum));
        }
    }
    return out;
}

Row scaleRow(const UInt8* p, int w, int n, scaleType type) {
    if (type == kScaleNearest)
        return nearestRow(p, w, n);
    if (type == kScaleBoxLinear)
        return n <= w ? averageRow(p, w, n) : linearRow(p, w, n);
    return filterRow(p, w, n, type);
}

Row filterColumn(const std::vector<Row>& rows, int y, int d, scaleType type) {
    const int h = int(rows.size());
    const bool reduction = d <= h;
    const int taps = type == kScaleLanczos2 ? 5 : 7;
    // Rounded up: Lanczos2 from 10 rows to 4 takes (50 + 3) / 4 = 13 rows, 6 on each side of the
    // middle one.
    const int ringRows = reduction ? int((std::int64_t(taps) * h + d - 1) / d) : taps;
    const int half = ringRows / 2;
    double f = 0.0;
    std::int64_t start = 0;
    // d - 1 would be a zero divisor here; an even h puts the centre half way between two rows.
    if (d == 1) {
        f = (h - 1) % 2 ? 0.5 : 0.0;
        start = (h - 1) / 2 - half;
    } else {
        const std::int64_t position = std::int64_t(y) * (h - 1);
        f = double(position % (d - 1)) / double(d - 1);
        start = -half + position / (d - 1);
    }
    std::vector<double> weights;
    for (int k = 0; k < ringRows; ++k) {
        const double distance = double(k) - f - double(half);
        weights.push_back(reduction ? double(d) / double(h) * kernelOf(type, distance * double(d) / double(h))
                                    : kernelOf(type, distance));
    }
    const std::vector<std::int64_t> whole = normalised(weights);
    std::vector<std::int64_t> sums(rows[0].size(), 0);
    for (int k = 0; k < ringRows; ++k) {
        const Row& row = rows[std::size_t(std::clamp<std::int64_t>(start + k, 0, h - 1))];
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += whole[std::size_t(k)] * row[i];
    }
    Row out(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i)
        out[i] = UInt8(finished(sums[i]));
    return out;
}

Row scaleColumn(const std::vector<Row>& rows, int y, int d, scaleType type) {
    const int h = int(rows.size());
    const std::size_t bytes = rows[0].size();
    Row out(bytes);
    if (type == kScaleNearest)
        return rows[std::size_t((2 * std::int64_t(y) + 1) * h / (2 * std::int64_t(d)))];
    if (type == kScaleBoxLinear && d <= h) {
        // Output row y covers the units y * H ... (y + 1) * H; source row r covers r * D ... (r + 1) * D.
        const std::int64_t from = std::int64_t(y) * h, to = from + h;
        for (std::size_t i = 0; i < bytes; ++i) {
            std::int64_t sum = 0;
            for (int r = int(from / d); r < h && std::int64_t(r) * d < to; ++r) {
                const std::int64_t overlap =
                    std::min(to, std::int64_t(r + 1) * d) - std::max(from, std::int64_t(r) * d);
                sum += overlap * rows[std::size_t(r)][i];
            }
            // h / 2 sends an exact half up, where averageRow sends it down: 10 and 11 from 4 rows
            // to 2 give 44 / 4 = 11, across 43 / 4 = 10.
            out[i] = UInt8((sum + h / 2) / h);
        }
        return out;
    }
    if (type == kScaleBoxLinear) {
        const std::int64_t position = std::int64_t(y) * (h - 1);
        const int r0 = int(position / (d - 1));
        const std::int64_t fraction = position % (d - 1);
        for (std::size_t i = 0; i < bytes; ++i) {
            std::int64_t sum = rows[std::size_t(r0)][i] * (d - 1 - fraction);
            // The last output row has r0 = h - 1, so there is no next row to read.
            if (fraction != 0)
                sum += rows[std::size_t(r0 + 1)][i] * fraction;
            out[i] = UInt8((sum + (d - 1) / 2) / (d - 1));
        }
        return out;
    }
    return filterColumn(rows, y, d, type);
}

} // namespace

std::vector<UInt8> referenceResize(const vorn::tPixelView& source, int dstWidth, int dstHeight, scaleType type) {
    std::vector<Row> rows;
    for (int y = 0; y < source.height; ++y)
        rows.push_back(scaleRow(source.row(y), source.width, dstWidth, type));
    std::vector<UInt8> out;
    for (int y = 0; y < dstHeight; ++y) {
        const Row row = scaleColumn(rows, y, dstHeight, type);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

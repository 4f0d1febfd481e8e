#include "ResamplingReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kBytes = 4;
using Row = std::vector<UInt8>;

double kernelOf(scaleType type, double x) { return type == kScaleLanczos2 ? lanczos2(x) : lanczos3(x); }
int radiusOf(scaleType type) { return type == kScaleLanczos2 ? 2 : 3; }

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
            if (need > 0) {
                sum += std::int64_t(p[pixel * kBytes + c]) * need;
                left -= need;
            }
            out[std::size_t(x * kBytes + c)] = UInt8((sum + w / 2) / w);
        }
    }
    return out;
}

Row linearRow(const UInt8* p, int w, int n) {
    Row out(std::size_t(n) * kBytes);
    int a = n - 1;
    int pixel = 0;
    for (int x = 0; x < n; ++x) {
        for (int c = 0; c < kBytes; ++c) {
            std::int64_t sum = std::int64_t(p[pixel * kBytes + c]) * a;
            if (n - 1 - a != 0)
                sum += std::int64_t(p[(pixel + 1) * kBytes + c]) * (n - 1 - a);
            out[std::size_t(x * kBytes + c)] = UInt8(sum / (n - 1));
        }
        a = a - w + 1;
        if (a < 1)
            a += n - 1, ++pixel;
    }
    return out;
}

std::vector<std::int16_t> filterTable(scaleType type, int w, int n, int& support) {
    const int radius = radiusOf(type);
    double s = 1.0, dx = 1.0 / 512;
    support = radius;
    if (n < w) {
        s = double(n) / double(w);
        dx = double(n) / (512.0 * double(w));
        support = int((std::int64_t(w) * radius + n - 1) / n);
    }
    std::vector<std::int16_t> table(std::size_t(512 * support + 1));
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::int16_t(std::floor(0.5 + kernelOf(type, double(i) * dx) * s * 4096.0));
    return table;
}

Row filterRow(const UInt8* p, int w, int n, scaleType type) {
    int support = 0;
    const std::vector<std::int16_t> table = filterTable(type, w, n, support);
    Row out(std::size_t(n) * kBytes);
    const auto pixelByte = [&](std::int64_t i, int c) {
        return std::int64_t(p[std::clamp<std::int64_t>(i, 0, w - 1) * kBytes + c]);
    };
    for (int x = 0; x < n; ++x) {
        const std::int64_t position =
            n == 1 ? 256 * std::int64_t(w - 1) : (std::int64_t(x) * 512 * (w - 1) + (n - 1) / 2) / (n - 1);
        const std::int64_t pixel = position / 512;
        const int phase = int(position % 512);
        for (int c = 0; c < kBytes; ++c) {
            std::int64_t sum = 2048;
            for (int k = 0; k < support; ++k) {
                sum += table[std::size_t(phase + 512 * k)] * pixelByte(pixel - k, c);
                sum += table[std::size_t(512 - phase + 512 * k)] * pixelByte(pixel + k + 1, c);
            }
            if (phase == 0)
                sum += table[std::size_t(512 * support)] * pixelByte(pixel - support, c);
            out[std::size_t(x * kBytes + c)] = UInt8(std::clamp<std::int64_t>(sum >> 12, 0, 255));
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
    const int ringRows = reduction ? int((std::int64_t(taps) * h + d - 1) / d) : taps;
    const int half = ringRows / 2;
    double f = 0.0;
    std::int64_t start = 0;
    if (d == 1) {
        f = (h - 1) % 2 ? 0.5 : 0.0;
        start = (h - 1) / 2 - half;
    } else {
        const std::int64_t position = std::int64_t(y) * (h - 1);
        f = double(position % (d - 1)) / double(d - 1);
        start = -half + position / (d - 1);
    }
    const double weightScale = reduction ? 4096.0 * d / h : 4096.0;
    std::vector<std::int64_t> sums(rows[0].size(), 2048);
    for (int k = 0; k < ringRows; ++k) {
        const double distance = double(k) - f - double(half);
        const double weight = reduction
                                  ? std::floor(0.5 + weightScale * kernelOf(type, distance * double(d) / double(h)))
                                  : std::floor(0.5 + 4096.0 * kernelOf(type, distance));
        const Row& row = rows[std::size_t(std::clamp<std::int64_t>(start + k, 0, h - 1))];
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += std::int64_t(weight) * row[i];
    }
    Row out(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i)
        out[i] = UInt8(std::clamp<std::int64_t>(sums[i] >> 12, 0, 255));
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
            if (fraction != 0)
                sum += rows[std::size_t(r0 + 1)][i] * fraction;
            out[i] = UInt8(sum / (d - 1));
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

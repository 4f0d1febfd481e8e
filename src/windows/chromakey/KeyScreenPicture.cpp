/*
 * Scales a window's worth of a 32-bit offscreen into a QImage in two separable passes. For the
 * requested part, the weights of each axis are worked out once, so the pixel loops only look them
 * up. Every slice of rows then blends the source rows a shown row needs, columns first, in floats,
 * and rounds once at the end. The overload that returns a picture allocates it and goes through
 * the other one, which makes all its checks before it writes a pixel.
 */
#include "windows/chromakey/KeyScreenPicture.h"

#include "platform/threads/MPJobs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {

namespace {

// The source pixels one shown pixel of an axis is made of, with their weights (summing to 1).
struct tTaps {
    // The first three run in parallel, indexed from the start of the part and not of the axis;
    // `weights` is one flat list for all of them.
    std::vector<int> first;     // per shown pixel: its first source pixel
    std::vector<int> count;     // how many follow from there
    std::vector<int> offset;    // where its weights start in `weights`
    std::vector<float> weights;
};

// The taps of shown pixels `from` to `to` - 1 of an axis of `shown` pixels over `source` pixels.
tTaps tapsOf(int source, int shown, int from, int to) {
    tTaps taps;
    const int n = to - from;
    taps.first.resize(std::size_t(n));
    taps.count.resize(std::size_t(n));
    taps.offset.resize(std::size_t(n));
    const double scale = double(source) / double(shown);
    for (int i = 0; i < n; ++i) {
        const int at = from + i;
        taps.offset[std::size_t(i)] = int(taps.weights.size());
        if (shown <= source) {
            // Reduced: the average over the area the shown pixel covers.
            const double lo = at * scale, hi = std::min(double(source), (at + 1) * scale);
            const int first = std::clamp(int(std::floor(lo)), 0, source - 1);
            // At least one source pixel is taken, even if rounding makes the area vanish. With 10
            // source pixels shown as 4 the scale is 2.5: shown pixel 1 covers 2.5 to 5, so it
            // takes pixels 2, 3 and 4 with weights 0.2, 0.4 and 0.4.
            const int end = std::clamp(int(std::ceil(hi)), first + 1, source);
            taps.first[std::size_t(i)] = first;
            taps.count[std::size_t(i)] = end - first;
            for (int s = first; s < end; ++s)
                taps.weights.push_back(
                    float(std::max(0.0, std::min(hi, double(s + 1)) - std::max(lo, double(s))) / (hi - lo)));
        } else {
            // Enlarged: linear between the centres of the two nearest source pixels.
            const double u = (at + 0.5) * scale - 0.5;
            // At the borders the edge pixel is used alone. With 2 source pixels shown as 4, shown
            // pixel 0 has u = -0.25 and takes pixel 0 whole, pixel 1 has u = 0.25 and mixes 0.75
            // to 0.25, and pixel 3 has u = 1.25 and takes the last pixel alone.
            const int lower = std::clamp(int(std::floor(u)), 0, source - 1);
            const int upper = std::min(lower + 1, source - 1);
            const float f = u <= 0 ? 0.0f : float(std::min(1.0, u - lower));
            taps.first[std::size_t(i)] = lower;
            taps.count[std::size_t(i)] = upper > lower ? 2 : 1;
            taps.weights.push_back(upper > lower ? 1.0f - f : 1.0f);
            if (upper > lower)
                taps.weights.push_back(f);
        }
    }
    return taps;
}

// Rounds to nearest, 254.6 to 255; the clamp catches sums that float error carried past the range.
UInt8 toByte(float value) { return UInt8(std::clamp(int(value + 0.5f), 0, 255)); }

} // namespace

bool makeScreenPart(GWorldPtr world, QSize shownSize, const QRect& part, QImage& into, QPoint at) {
    PixMapHandle pixMap = world ? GetGWorldPixMap(world) : nullptr;
    if (!pixMap || !*pixMap || !(*pixMap)->baseAddr || (*pixMap)->pixelSize != 32)
        return false;
    const PixMap& map = **pixMap;
    const int sourceWidth = map.bounds.width(), sourceHeight = map.bounds.height();
    if (sourceWidth <= 0 || sourceHeight <= 0 || part.isEmpty() ||
        !QRect(QPoint(0, 0), shownSize).contains(part) || into.format() != QImage::Format_RGB32 ||
        !into.rect().contains(QRect(at, part.size())))
        return false;
    // right() and bottom() are the last pixels inside a QRect, hence the + 1 for the exclusive
    // end.
    const tTaps columns = tapsOf(sourceWidth, shownSize.width(), part.left(), part.right() + 1);
    const tTaps rows = tapsOf(sourceHeight, shownSize.height(), part.top(), part.bottom() + 1);
    const auto* base = reinterpret_cast<const UInt8*>(map.baseAddr);
    const std::ptrdiff_t rowBytes = map.rowBytes;
    const int width = part.width();
    const auto body = [&](SInt32 firstRow, SInt32 endRow) {
        // Each slice has its own sums, three floats per shown pixel; the taps and the source are
        // only read.
        std::vector<float> sum(std::size_t(width) * 3);
        for (SInt32 y = firstRow; y < endRow; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            const int rowTaps = rows.count[std::size_t(y)];
            const float* rowWeights = rows.weights.data() + rows.offset[std::size_t(y)];
            for (int t = 0; t < rowTaps; ++t) {
                const UInt8* source = base + std::ptrdiff_t(rows.first[std::size_t(y)] + t) * rowBytes;
                const float wy = rowWeights[t];
                float* out = sum.data();
                for (int x = 0; x < width; ++x, out += 3) {
                    const UInt8* p = source + std::ptrdiff_t(columns.first[std::size_t(x)]) * 4;
                    const float* wx = columns.weights.data() + columns.offset[std::size_t(x)];
                    float r = 0, g = 0, b = 0;
                    for (int k = 0, n = columns.count[std::size_t(x)]; k < n; ++k, p += 4) {
                        // Bytes 1 to 3 of a source pixel are taken as red, green and blue; byte 0
                        // is left out.
                        r += wx[k] * p[1];
                        g += wx[k] * p[2];
                        b += wx[k] * p[3];
                    }
                    out[0] += wy * r, out[1] += wy * g, out[2] += wy * b;
                }
            }
            // `y` counts from the top of the part, so only `at` shifts the row and column in the
            // target.
            auto* line = reinterpret_cast<QRgb*>(into.scanLine(at.y() + int(y))) + at.x();
            const float* s = sum.data();
            for (int x = 0; x < width; ++x, s += 3)
                line[x] = qRgb(toByte(s[0]), toByte(s[1]), toByte(s[2]));
        }
    };
    return MPJobs_RunSlices(0, SInt32(part.height()), body) == noErr;
}

QImage makeScreenPart(GWorldPtr world, QSize shownSize, const QRect& part) {
    if (part.isEmpty())
        return {};
    QImage made(part.size(), QImage::Format_RGB32);
    if (made.isNull() || !makeScreenPart(world, shownSize, part, made, QPoint(0, 0)))
        return {};
    return made;
}

} // namespace vorn

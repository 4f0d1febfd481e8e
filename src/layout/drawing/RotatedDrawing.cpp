/*
 * Draws an offscreen turned about a rectangle's pivot, and reads page pixels back through the same
 * turn. Both directions share tTurn, so they agree on pivot and angle. Each walks the pixels it
 * writes and computes which pixel to read for them, so the turned picture has no holes. Drawing
 * blends through the source's alpha, while reading back copies pixels whole.
 */
#include "layout/drawing/RotatedDrawing.h"

#include "imaging/LockedPixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using vorn::tPixelView;

// Source over destination, the source's alpha not premultiplied.
void blendPixel(const UInt8* s, UInt8* d) {
    const unsigned a = s[vorn::kAlphaByte];
    if (a == 255) {
        std::copy(s, s + 4, d);
        return;
    }
    if (a == 0)
        return;
    const unsigned keep = 255 - a;
    // Adding 127 before dividing by 255 rounds to the nearest value: source 200 at alpha 128 over
    // 100 gives (25600 + 12700 + 127) / 255 = 150.
    for (int c = vorn::kRedByte; c <= vorn::kBlueByte; ++c)
        d[c] = UInt8((s[c] * a + d[c] * keep + 127) / 255);
    // Cannot exceed 255, since the second term is at most `keep`. Alpha 128 over 128 gives 128 +
    // 64 = 192.
    d[vorn::kAlphaByte] = UInt8(a + (d[vorn::kAlphaByte] * keep + 127) / 255);
}

// The turn of the old drawing about a rectangle: its pivot at integer halves from the left and
// from the bottom, whole quarter turns exact so that no pixel drifts by rounding.
struct tTurn {
    double cx, cy, c, s;
    // Integer halves put the pivot off the true middle for odd sizes: left 10 and width 5 give 12,
    // bottom 20 and height 5 give 18.
    tTurn(short degrees, const Rect& rect)
        : cx(rect.left + rect.width() / 2), cy(rect.bottom - rect.height() / 2) {
        const double radians = double(degrees % 360) * std::numbers::pi / 180.0;
        c = std::cos(radians);
        s = std::sin(radians);
        // The cosine of 90 degrees comes out as a tiny non-zero number because pi is inexact;
        // rounding makes it 0, so pixels at the rectangle's edges are not lost in the bounds test.
        if (degrees % 90 == 0) {
            c = std::round(c);
            s = std::round(s);
        }
    }
};

} // namespace

void DrawRotatedGWorld(short degrees, GWorldPtr dest, GWorldPtr src, const Rect& rect) {
    if (!dest || !src || rect.isEmpty())
        return;
    vorn::CLockedPixels srcPixels(src);
    vorn::CLockedPixels dstPixels(dest);
    if (!srcPixels.isLocked() || !dstPixels.isLocked())
        return;
    const tPixelView& from = srcPixels.view();
    const tPixelView& to = dstPixels.view();
    if (from.width <= 0 || from.height <= 0)
        return;

    const int w = rect.width();
    const int h = rect.height();
    const tTurn turn(degrees, rect);
    const double cx = turn.cx, cy = turn.cy, c = turn.c, s = turn.s;

    // The turned rectangle's bounding box, clipped to the destination.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const double x : {double(rect.left), double(rect.right)})
        for (const double y : {double(rect.top), double(rect.bottom)}) {
            // With y growing downwards this turns clockwise: at 90 degrees a point one to the
            // right of the pivot lands one below it.
            const double tx = cx + (x - cx) * c - (y - cy) * s;
            const double ty = cy + (x - cx) * s + (y - cy) * c;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx);
            minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
    Rect bounds{};
    GetPortBounds(dest, &bounds);
    // Rounded outwards so that partly covered pixels are visited too; the test inside the loop
    // drops those whose middle lies outside.
    const int x0 = std::max(int(std::floor(minX)), int(bounds.left));
    const int x1 = std::min(int(std::ceil(maxX)), int(bounds.right));
    const int y0 = std::max(int(std::floor(minY)), int(bounds.top));
    const int y1 = std::min(int(std::ceil(maxY)), int(bounds.bottom));
    // Source pixels per unit of the rectangle: a source 300 wide in a rectangle 100 wide gives 3.
    const double scaleX = double(from.width) / w;
    const double scaleY = double(from.height) / h;

    for (int y = y0; y < y1; ++y) {
        // Rows and columns count from the port's own corner, which need not be (0, 0).
        UInt8* row = to.row(y - bounds.top);
        const double dy = y + 0.5 - cy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - cx;
            // Back into the unturned rectangle, then into the source.
            const double ux = cx + dx * c + dy * s - rect.left;
            // The inverse turn uses the same cosine and sine with the sign of the sine swapped.
            const double uy = cy - dx * s + dy * c - rect.top;
            if (ux < 0 || uy < 0 || ux >= w || uy >= h)
                continue;
            // Guards against a product that rounds up to the full width, one past the last column.
            const int sx = std::min(int(ux * scaleX), from.width - 1);
            const int sy = std::min(int(uy * scaleY), from.height - 1);
            blendPixel(from.pixel(sy, sx), row + std::ptrdiff_t(x - bounds.left) * 4);
        }
    }
}

bool ReadBeneathRotatedRect(short degrees, GWorldPtr page, GWorldPtr dest, const Rect& rect) {
    if (!page || !dest || rect.isEmpty())
        return false;
    vorn::CLockedPixels pagePixels(page);
    vorn::CLockedPixels destPixels(dest);
    if (!pagePixels.isLocked() || !destPixels.isLocked())
        return false;
    const tPixelView& from = pagePixels.view();
    const tPixelView& to = destPixels.view();
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return false;
    Rect bounds{};
    GetPortBounds(page, &bounds);
    const tTurn turn(degrees, rect);
    // The reverse of the scale used in drawing: rectangle units per pixel of `dest`.
    const double scaleX = double(rect.width()) / to.width;
    const double scaleY = double(rect.height()) / to.height;
    for (int y = 0; y < to.height; ++y) {
        UInt8* row = to.row(y);
        // The pixel's middle in the unturned rectangle, then turned onto the page.
        const double b = rect.top + (y + 0.5) * scaleY - turn.cy;
        for (int x = 0; x < to.width; ++x) {
            const double a = rect.left + (x + 0.5) * scaleX - turn.cx;
            const double px = turn.cx + a * turn.c - b * turn.s;
            const double py = turn.cy + a * turn.s + b * turn.c;
            // Floor and not a plain cast, which would move negative coordinates towards zero and
            // pick the wrong pixel when the page's bounds start below 0.
            const int sx = std::clamp(int(std::floor(px)) - bounds.left, 0, from.width - 1);
            const int sy = std::clamp(int(std::floor(py)) - bounds.top, 0, from.height - 1);
            std::copy_n(from.pixel(sy, sx), 4, row + std::ptrdiff_t(x) * 4);
        }
    }
    return true;
}

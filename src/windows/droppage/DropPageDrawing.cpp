/*
 * Gives direct access to an offscreen's pixels, for painting into a part of it and for reading one
 * colour. Both functions get the pixel address through getMyGworldInfo and must give the pixel
 * state back with mySetPixelsState on each path after that succeeded.
 */
#include "windows/droppage/DropPageDrawing.h"

#include "imaging/Offscreen.h"
#include "imaging/PixelView.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

bool paintIntoOffscreen(GWorldPtr world, const Rect& area, const std::function<void(QPainter&)>& paint) {
    theGworldInfoStruct info;
    info.gworld = world;
    if (!world || !getMyGworldInfo(&info))
        return false;
    const Rect bounds = portBounds(world);
    // Pixel rows and columns count from the offscreen's top left corner.
    const int left = std::max<int>(area.left - bounds.left, 0), top = std::max<int>(area.top - bounds.top, 0);
    // Cut to the offscreen on all sides, so the copy loops below never leave its rows.
    const int right = std::min<int>(area.right - bounds.left, info.width);
    const int bottom = std::min<int>(area.bottom - bounds.top, info.height);
    // An area wholly outside is no failure: `paint` is not called and the result is true.
    if (right <= left || bottom <= top) {
        mySetPixelsState(info.pixMap, info.pixState);
        return true;
    }
    QImage picture(right - left, bottom - top, QImage::Format_RGB32);
    const auto* base = reinterpret_cast<UInt8*>(info.baseAddr);
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y - top));
        const UInt8* p = base + std::ptrdiff_t(y) * info.rowBytes + std::ptrdiff_t(left) * 4;
        for (int x = left; x < right; ++x, p += 4)
            line[x - left] = qRgb(p[vorn::kRedByte], p[vorn::kGreenByte], p[vorn::kBlueByte]);
    }
    {
        // The painter lives in its own block, so it has finished with the picture before the
        // pixels are copied back.
        QPainter painter(&picture);
        // With the area starting at 40 and the bounds at 10, `left` is 30 and the shift is -40, so
        // the painter's 40 lands on the picture's column 0.
        painter.translate(-left - bounds.left, -top - bounds.top);
        paint(painter);
    }
    auto* out = reinterpret_cast<UInt8*>(info.baseAddr);
    for (int y = top; y < bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y - top));
        UInt8* p = out + std::ptrdiff_t(y) * info.rowBytes + std::ptrdiff_t(left) * 4;
        for (int x = left; x < right; ++x, p += 4) {
            // Only the three colour bytes are written; the fourth byte of each pixel stays as it
            // was.
            p[vorn::kRedByte] = UInt8(qRed(line[x - left]));
            p[vorn::kGreenByte] = UInt8(qGreen(line[x - left]));
            p[vorn::kBlueByte] = UInt8(qBlue(line[x - left]));
        }
    }
    mySetPixelsState(info.pixMap, info.pixState);
    return true;
}

bool offscreenColourAt(GWorldPtr world, int x, int y, RGBColor& colour) {
    theGworldInfoStruct info;
    info.gworld = world;
    if (!world || !getMyGworldInfo(&info))
        return false;
    const bool inside = x >= 0 && y >= 0 && x < info.width && y < info.height;
    // Outside the offscreen `colour` is left untouched, so callers must test the result first.
    if (inside) {
        const auto* p = reinterpret_cast<const UInt8*>(info.baseAddr) + std::ptrdiff_t(y) * info.rowBytes +
                        std::ptrdiff_t(x) * 4;
        colour = RGBColor{UInt16(p[vorn::kRedByte] * 257), UInt16(p[vorn::kGreenByte] * 257),
                          UInt16(p[vorn::kBlueByte] * 257)};
    }
    mySetPixelsState(info.pixMap, info.pixState);
    return inside;
}

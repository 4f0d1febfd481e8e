/*
 * Turns a 32-bit world into an opaque QImage row by row and reports a world's size, giving an
 * empty result when there is no world.
 */
#include "platform/graphics/OffscreenImage.h"

QImage offscreenToImage(GWorldPtr world) {
    PixMapHandle pixMap = world ? GetGWorldPixMap(world) : nullptr;
    if (!pixMap || !*pixMap || !(*pixMap)->baseAddr || (*pixMap)->pixelSize != 32)
        return {};
    const PixMap& map = **pixMap;
    QImage image(map.bounds.width(), map.bounds.height(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* row = reinterpret_cast<const uchar*>(map.baseAddr);
    // The source steps by rowBytes, which may include padding beyond width * 4, so the two images'
    // rows are addressed separately.
    for (int y = 0; y < image.height(); ++y, row += map.rowBytes) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
    return image;
}

QSize offscreenSize(GWorldPtr world) {
    PixMapHandle pixMap = world ? GetGWorldPixMap(world) : nullptr;
    if (!pixMap || !*pixMap)
        return {};
    return QSize((*pixMap)->bounds.width(), (*pixMap)->bounds.height());
}

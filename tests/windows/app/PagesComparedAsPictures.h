#pragma once
// A page the station shows and the page the spooler printed, as pictures to set side by side: the
// printed page as a picture, where the ink of a part lies, and both at one height in one picture
// for a person to look at.

#include "support/PrintedPage.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace vorn::test::compared_pages {

inline QImage imageOfPrinted(const TPrintedPage& printed) {
    QImage image(printed.fWidth, printed.fHeight, QImage::Format_RGB32);
    for (int y = 0; y < printed.fHeight; ++y)
        for (int x = 0; x < printed.fWidth; ++x)
            image.setPixel(x, y, 0xFF000000u | printed.fPixels[size_t(y) * size_t(printed.fWidth) + size_t(x)]);
    return image;
}

// Where the ink (the dark pixels) of a picture lies, as fractions of its width and height; empty
// without ink.
inline QRectF inkOf(const QImage& picture) {
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 110) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    const double w = picture.width(), h = picture.height();
    return QRectF(QPointF(left / w, top / h), QPointF((right + 1) / w, (bottom + 1) / h));
}

// The screen's page and the spooled page at one height, side by side.
inline QImage sideBySide(const QImage& screen, const QImage& printed) {
    const QImage scaled = printed.scaledToHeight(screen.height(), Qt::SmoothTransformation);
    QImage both(screen.width() + 8 + scaled.width(), screen.height(), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, screen);
    painter.drawImage(screen.width() + 8, 0, scaled);
    return both;
}

} // namespace vorn::test::compared_pages

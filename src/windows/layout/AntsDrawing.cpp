/*
 * Draws a shape twice in the same place, solid white first and then through a pen textured with
 * the 8 by 8 pattern, so the gaps between the black pixels stay white.
 */
#include "windows/layout/AntsDrawing.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace {

QPen antsPen(const tAntsPattern& pattern) {
    QImage bits(8, 8, QImage::Format_MonoLSB);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    // Bit 7 of a row is its leftmost pixel: a row of 0x80 blackens column 0 only.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            bits.setPixel(column, row, (pattern[size_t(row)] >> (7 - column)) & 1);
    return QPen(QBrush(Qt::black, QBitmap::fromImage(bits)), 1);
}

template <class Shape> void drawWithAnts(QPainter& painter, const tAntsPattern& pattern, Shape shape) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The texture is anchored to the painter's origin, not to the shape.
    painter.setBrushOrigin(0, 0);
    painter.setPen(QPen(Qt::white, 1));
    shape();
    painter.setPen(antsPen(pattern));
    shape();
    painter.restore();
}

} // namespace

void drawAntsFrame(QPainter& painter, const QRect& frame, const tAntsPattern& pattern) {
    drawWithAnts(painter, pattern, [&] { painter.drawRect(frame); });
}

void drawAntsLine(QPainter& painter, QPoint from, QPoint to, const tAntsPattern& pattern) {
    drawWithAnts(painter, pattern, [&] { painter.drawLine(from, to); });
}

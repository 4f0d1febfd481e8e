/*
 * Setting a pattern reads the painter's pen, replaces its brush with one of the same colour and
 * puts the pen back, so width and line style stay; a painter without a device gives an empty
 * rectangle.
 */
#include "windows/framework/PortFunctions.h"

#include "windows/framework/Widgets.h"

#include <QPainter>

namespace {

void setPenPattern(QPainter& painter, Qt::BrushStyle pattern) {
    QPen pen = painter.pen();
    pen.setBrush(QBrush(pen.color(), pattern));
    painter.setPen(pen);
}

} // namespace

QRect myGetPortRect(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

void myBlackPattern(QPainter& painter) { setPenPattern(painter, Qt::SolidPattern); }

void myGrayPattern(QPainter& painter) { setPenPattern(painter, Qt::Dense4Pattern); }

QPaintDevice* mySetWindowPort(const TWindow& window) { return widgetOf(window); }

/*
 * Removes a widget's window frame and fills its background with black through the palette; null is
 * ignored.
 */
#include "windows/printing/BlackScreen.h"

#include <QPalette>
#include <QWidget>

void makeFramelessBlack(QWidget* window) {
    if (!window)
        return;
    window->setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

#pragma once
// Icons by resource number: resources/icons/<id>.png, compiled into the programs like every
// resource. The pictures are drawn at twice their size in device-independent pixels, so they
// stay sharp on high-density screens.

#include <QImage>
#include <QRect>

class QPainter;

// The icon; a null image when there is none of that number.
QImage iconResource(short iconID);
bool hasIconResource(short iconID);
// Draws the icon centred in `area`, fitted keeping its proportions; nothing when there is none.
void drawIconResource(QPainter& painter, const QRect& area, short iconID);

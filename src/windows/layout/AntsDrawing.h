#pragma once
// Outlines drawn with the marching ants (layout/design/MarchingAnts.h): a one-pixel frame,
// white under the pattern's black stripes, so it shows on any picture. The stripes move with
// the ants' steps.

#include "layout/design/MarchingAnts.h"

#include <QRect>

class QPainter;

void drawAntsFrame(QPainter& painter, const QRect& frame, const tAntsPattern& pattern);
void drawAntsLine(QPainter& painter, QPoint from, QPoint to, const tAntsPattern& pattern);

#pragma once
// Draws a caption stamp into a painter as the stamp rules place it (StampPlacement.h): a white
// band with the text in the stamp's font, size, face, colour and justification, turned along the
// side bands. The extra displays' windows and the slide show's cells draw theirs with it.

#include "platform/toolbox/Geometry.h"
#include "preferences/general/MonitorStamp.h"

#include <string_view>

class QPainter;

// `area` is the window's extent or the image as drawn, as the stamp says (stampArea).
void drawStamp(QPainter& painter, const tMonitorStamp& stamp, const Rect& extent, const Rect& imageRect,
               std::string_view caption);

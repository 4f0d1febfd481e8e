#pragma once
// Where a caption stamp sits on a display window or a slide-show cell, and what it says: the
// bands along the edges of its area, the band its rotation code and top flag choose, and the
// text with a file name's extension hidden. Drawing it is the windows' part.

#include "platform/toolbox/Geometry.h"
#include "preferences/general/MonitorStamp.h"

#include <string>
#include <string_view>

// The bands of an area for a text size: b = size + 5 pixels deep.
struct tStampBands {
    Rect area;
    Rect top;    // the area's top b pixels across its width
    Rect bottom; // the top band moved down by height - b
    Rect left;   // b pixels wide at the area's left, over its full height
    Rect right;  // the left band moved right by width - b - 5 (5 pixels in from the edge)
};

tStampBands computeStampBands(const Rect& area, SInt16 textSize);

// The band of the stamp: code 1 the right band with the top flag, else the left; code 2 the
// left band with the top flag, else the right; any other code the top band with the flag, else
// the bottom.
Rect stampBox(const tStampBands& bands, const tMonitorStamp& stamp);

// Whether the text is drawn turned: codes 1 and 2 (along the side bands); others draw it upright.
bool stampTurnsText(const tMonitorStamp& stamp);

// The area the stamp is placed in: the window's extent when the stamp is placed relative to the
// window, else the image as drawn (`imageRect`).
Rect stampArea(const tMonitorStamp& stamp, const Rect& extent, const Rect& imageRect);

// The text shown: a file name with the hide-extension flag is cut before its last ".".
std::string stampText(const tMonitorStamp& stamp, std::string_view caption);

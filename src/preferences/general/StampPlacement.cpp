/*
 * Works out the rectangle and text of a caption stamp without keeping any state. A caller picks
 * the area with stampArea, cuts it into bands with computeStampBands, then lets stampBox choose
 * one.
 */
#include "preferences/general/StampPlacement.h"

#include "utilities/geometry/Rotation.h"

tStampBands computeStampBands(const Rect& area, SInt16 textSize) {
    const int band = int(textSize) + 5;
    const int width = area.width();
    const int height = area.height();
    tStampBands bands;
    bands.area = area;
    bands.top = Rect{area.top, area.left, SInt16(area.top + band), area.right};
    bands.bottom = bands.top;
    // For a 300 by 200 area and text size 12, the band is 17 deep and moves down 183.
    OffsetRect(bands.bottom, 0, SInt16(height - band));
    bands.left = Rect{area.top, area.left, area.bottom, SInt16(area.left + band)};
    bands.right = bands.left;
    // In that example the band moves 278, covering 278 to 295 from the left edge.
    OffsetRect(bands.right, SInt16(width - band - 5), 0);
    return bands;
}

Rect stampBox(const tStampBands& bands, const tMonitorStamp& stamp) {
    const bool top = stamp.thirdOptionFlag != 0;
    switch (stamp.position) {
    case kRotate270:
        return top ? bands.right : bands.left;
    case kRotate90:
        return top ? bands.left : bands.right;
    default:
        return top ? bands.top : bands.bottom;
    }
}

bool stampTurnsText(const tMonitorStamp& stamp) { return stamp.position == kRotate270 || stamp.position == kRotate90; }

Rect stampArea(const tMonitorStamp& stamp, const Rect& extent, const Rect& imageRect) {
    return stamp.firstOptionFlag != 0 ? extent : imageRect;
}

std::string stampText(const tMonitorStamp& stamp, std::string_view caption) {
    // "a.b.jpg" becomes "a.b"; a caption without a dot stays whole.
    if (stamp.kind == kStampFileName && stamp.secondOptionFlag != 0)
        if (const std::size_t dot = caption.rfind('.'); dot != std::string_view::npos)
            caption = caption.substr(0, dot);
    return std::string(caption);
}

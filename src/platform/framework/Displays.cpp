/*
 * Answers questions of window placement from a list of displays, as the installed source gave it
 * at the last FindAllQDDevices call; the constructor makes the first. The first display in the
 * list is taken as the main one, and windows that lie out of reach are brought onto it. Without a
 * source the list is empty and frames come back unchanged.
 */
#include "platform/framework/Displays.h"

#include <cstdio>

constinit vorn::Installed<const MDisplaySource*> gDisplaySource;

TQDDevice::TQDDevice() { FindAllQDDevices(); }

void TQDDevice::FindAllQDDevices() {
    const MDisplaySource* source = gDisplaySource.get();
    fDisplays = source ? source->displays() : std::vector<tDisplayDevice>{};
}

std::optional<tDisplayDevice> TQDDevice::GGetMainDevice() const {
    if (fDisplays.empty())
        return std::nullopt;
    return fDisplays.front();
}

// A negative index means the first display. With two displays, index 2 is past the end and gives
// the main one if fFallbackToMain is set, otherwise nothing.
std::optional<tDisplayDevice> TQDDevice::GGetPreviewDevice(short index) const {
    const size_t slot = index < 0 ? 0 : size_t(index);
    if (slot < fDisplays.size())
        return fDisplays[slot];
    return fFallbackToMain ? GGetMainDevice() : std::nullopt;
}

std::optional<tDisplayDevice> TQDDevice::GetMaxIntersectedDevice(const tGlobalRect& rect) const {
    if (fDisplays.empty())
        return std::nullopt;
    // Only a strictly larger area replaces the best, so a tie goes to the earlier display and a
    // rectangle that touches none gets the main one.
    size_t best = 0;
    SInt64 bestArea = 0;
    for (size_t i = 0; i < fDisplays.size(); ++i) {
        const SInt64 area = sharedArea(rect, fDisplays[i].globalRect);
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return fDisplays[best];
}

tGlobalRect TQDDevice::BringOntoDisplays(const tGlobalRect& frame) const {
    if (fDisplays.empty())
        return frame;
    // The frame is read from the stored defaults: its sides are taken in 64 bits, so that no
    // stored value overflows them.
    const SInt64 width = std::max<SInt64>(SInt64(frame.right) - frame.left, 1);
    const SInt64 height = std::max<SInt64>(SInt64(frame.bottom) - frame.top, 1);
    // The window is taken hold of by its top: a piece of its top rows this large (or all of a
    // smaller window) must be on a display.
    const SInt64 holdHeight = std::min<SInt64>(height, 24);
    const tGlobalRect topRows{frame.top, frame.left, SInt32(frame.top + holdHeight), frame.right};
    // A 400 by 300 window needs 48 * 24 = 1152 of its top rows' area on a single display; a 30 by
    // 10 window needs 300, which is all of it.
    const SInt64 enough = std::min<SInt64>(width, 48) * holdHeight;
    for (const tDisplayDevice& display : fDisplays)
        if (sharedArea(topRows, display.globalRect) >= enough)
            return frame;
    const tGlobalRect& main = fDisplays.front().globalRect;
    // The size is cut to the main display first, so that the clamped position can hold the whole
    // window. With a display from 0 to 1024, a window 400 wide at left 900 moves to 1024 - 400 =
    // 624.
    const SInt64 shownWidth = std::min<SInt64>(width, std::max(main.width(), 1));
    const SInt64 shownHeight = std::min<SInt64>(height, std::max(main.height(), 1));
    const SInt64 left = std::max<SInt64>(main.left, std::min<SInt64>(frame.left, main.right - shownWidth));
    const SInt64 top = std::max<SInt64>(main.top, std::min<SInt64>(frame.top, main.bottom - shownHeight));
    return {SInt32(top), SInt32(left), SInt32(top + shownHeight), SInt32(left + shownWidth)};
}

std::string TQDDevice::TestMulipleDevice() const {
    char text[64];
    std::snprintf(text, sizeof text, "Total Number of Monitors: %i", int(GGetTotalDeviceCount()));
    return text;
}

tGlobalRect FitFloatingWindowToScreen(const tGlobalRect& screenRect, bool addTwenty, bool removeFifteen) {
    tGlobalRect fitted = screenRect;
    fitted.left += 5;
    fitted.right -= 5;
    fitted.bottom -= 5;
    // The top inset is 15 by default, 35 with addTwenty, 0 with removeFifteen and 20 with both.
    fitted.top += 15 + (addTwenty ? 20 : 0) - (removeFifteen ? 15 : 0);
    return fitted;
}

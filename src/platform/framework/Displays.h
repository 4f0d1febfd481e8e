#pragma once
// The attached displays, main display first, in global coordinates. Where the list comes from is
// a source the program installs (the screens of the window system, ScreenDisplays.h); headless,
// and until one is installed, there are no displays. TQDDevice answers a display for an index
// and the display that holds the largest part of a window.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// A rectangle in global coordinates, vertical first, 32 bits: screens to the left of or above
// the main display have negative coordinates.
struct tGlobalRect {
    SInt32 top = 0;
    SInt32 left = 0;
    SInt32 bottom = 0;
    SInt32 right = 0;

    SInt32 width() const { return right - left; }
    SInt32 height() const { return bottom - top; }
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    friend bool operator==(const tGlobalRect&, const tGlobalRect&) = default;
};

// The area the two rectangles share; 0 when they do not overlap.
inline SInt64 sharedArea(const tGlobalRect& a, const tGlobalRect& b) {
    const SInt64 width = SInt64(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const SInt64 height = SInt64(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

struct tDisplayDevice {
    tGlobalRect globalRect; // the whole area of the screen
    std::string name;       // as the window system names it, for messages
    friend bool operator==(const tDisplayDevice&, const tDisplayDevice&) = default;
};

// Where the displays come from.
class MDisplaySource {
public:
    virtual ~MDisplaySource() = default;
    // Every attached display, the main display first.
    virtual std::vector<tDisplayDevice> displays() const = 0;
};

// The installed source (borrowed); without one there are no displays.
extern vorn::Installed<const MDisplaySource*> gDisplaySource;

// The lookups answer a copy of the display, never a pointer into the list: a list is often a
// temporary (`TQDDevice().GetMaxIntersectedDevice(frame)`), gone before its answer is read.
class TQDDevice {
public:
    // Lists the displays of the installed source (FindAllQDDevices).
    TQDDevice();

    void FindAllQDDevices();
    // The main display; none when there is none.
    std::optional<tDisplayDevice> GGetMainDevice() const;
    short GGetTotalDeviceCount() const { return short(std::min<size_t>(fDisplays.size(), 0x7FFF)); }
    // The display for an index, 0 the main display; a negative index answers the main display.
    // Past the last display: the main display when the fallback is set, else none. Every
    // attached display is listed, however many there are.
    std::optional<tDisplayDevice> GGetPreviewDevice(short index) const;
    void SetFallbackToMainDevice(bool fallback) { fFallbackToMain = fallback; }
    // The display that holds the largest part of the rectangle; the main display when none holds
    // any of it; none without displays.
    std::optional<tDisplayDevice> GetMaxIntersectedDevice(const tGlobalRect& rect) const;
    // A window's frame kept from earlier (another run, another set of displays) as it may open
    // now: unchanged while a display holds a piece of its top the operator can take hold of; else
    // moved onto the main display, as near to where it was as fits, no larger than the display.
    // Unchanged without displays.
    tGlobalRect BringOntoDisplays(const tGlobalRect& frame) const;
    // "Total Number of Monitors: n", the text of the displays test command.
    std::string TestMulipleDevice() const;
    // No part of the program counts image nodes.
    long XGetTotalImageNodes() const { return 0; }

private:
    std::vector<tDisplayDevice> fDisplays;
    bool fFallbackToMain = false;
};

// The screen rectangle moved in for a floating window: by 5 on the left, the right and the
// bottom, by 15 at the top, 20 more at the top with `addTwenty`, 15 less with `removeFifteen`.
tGlobalRect FitFloatingWindowToScreen(const tGlobalRect& screenRect, bool addTwenty, bool removeFifteen);

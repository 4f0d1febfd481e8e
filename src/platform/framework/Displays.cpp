#include "platform/framework/Displays.h"

#include <cstdio>

constinit vorn::Installed<const MDisplaySource*> gDisplaySource;

TQDDevice::TQDDevice() { FindAllQDDevices(); }

void TQDDevice::FindAllQDDevices() {
    const MDisplaySource* source = gDisplaySource.get();
    fDisplays = source ? source->displays() : std::vector<tDisplayDevice>{};
}

const tDisplayDevice* TQDDevice::GGetMainDevice() const { return fDisplays.empty() ? nullptr : &fDisplays.front(); }

const tDisplayDevice* TQDDevice::GGetPreviewDevice(short index) const {
    const size_t slot = index < 0 ? 0 : size_t(index);
    if (slot < fDisplays.size())
        return &fDisplays[slot];
    return fFallbackToMain ? GGetMainDevice() : nullptr;
}

const tDisplayDevice* TQDDevice::GetMaxIntersectedDevice(const tGlobalRect& rect) const {
    const tDisplayDevice* best = GGetMainDevice();
    SInt64 bestArea = 0;
    for (const tDisplayDevice& display : fDisplays) {
        const SInt64 area = sharedArea(rect, display.globalRect);
        if (area > bestArea) {
            best = &display;
            bestArea = area;
        }
    }
    return best;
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
    fitted.top += 15 + (addTwenty ? 20 : 0) - (removeFifteen ? 15 : 0);
    return fitted;
}

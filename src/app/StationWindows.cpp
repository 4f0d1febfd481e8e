#include "app/StationWindows.h"

#include "platform/framework/Views.h"

#include <utility>

namespace {

THeadlessStationWindows gHeadless;
MStationWindows* gInstalled = nullptr;

} // namespace

MStationWindows& stationWindows() { return gInstalled ? *gInstalled : gHeadless; }

MStationWindows* setStationWindows(MStationWindows* windows) { return std::exchange(gInstalled, windows); }

TWindow* FindWindowWithIdentifier(OSType identifier) { return stationWindows().FindWindowWithIdentifier(identifier); }

TWindow* THeadlessStationWindows::FindWindowWithIdentifier(OSType identifier) {
    return findWindowByIdentifier(identifier);
}

OSType THeadlessStationWindows::ActiveWindowIdentifier() {
    TWindow* front = frontWindow();
    return front ? front->GetIdentifier() : 0;
}

/*
 * Supplies the headless windows that answer until others are installed, and sends both the global
 * lookup and the active-window question on, which headlessly end in the framework's window list.
 */
#include "app/StationWindows.h"

#include "platform/framework/Views.h"

#include <utility>

namespace {

THeadlessStationWindows gHeadless;

} // namespace

constinit vorn::Installed<MStationWindows*> gStationWindows{&gHeadless};

TWindow* FindWindowWithIdentifier(OSType identifier) { return stationWindows().FindWindowWithIdentifier(identifier); }

TWindow* THeadlessStationWindows::FindWindowWithIdentifier(OSType identifier) {
    return findWindowByIdentifier(identifier);
}

OSType THeadlessStationWindows::ActiveWindowIdentifier() {
    TWindow* front = frontWindow();
    return front ? front->GetIdentifier() : 0;
}

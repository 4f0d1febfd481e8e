#pragma once
// The extra displays on screen, as vorn-x's wiring installs them: the display server with a
// window per extra display, made once the settings use the displays, and the socket through
// which another station on this machine shows its images on them.

#include "app/ExternalDisplays.h"
#include "review/DisplayRequests.h"
#include "review/ExternalDisplayServer.h"
#include "windows/review/ExternalDisplayWindow.h"

#include <memory>

class TExternalDisplaysOnScreen final : public MExternalDisplays {
public:
    TExternalDisplaysOnScreen();
    ~TExternalDisplaysOnScreen() override;

    // Takes the use flag and opens the windows when it is on and none are open; turning it off
    // keeps the windows with their last images, but no new image reaches them.
    void FollowSettings(const tExternalVideoPrefStruct& settings) override;
    // Listens at the station's display socket in the runtime folder; false when it cannot.
    bool ListenForOtherStations();

    TExternalVideoWindowServer* Server() const { return fServer.get(); }
    const TExternalDisplayWindows& Windows() const { return fWindows; }

private:
    TExternalDisplayWindows fWindows;
    std::unique_ptr<TExternalVideoWindowServer> fServer;
    std::unique_ptr<CDisplayRequestListener> fListener;
};

#pragma once
// What the application's own logic asks of its windows: the lookup of an open window by its
// four-character identifier and the state of the main and review windows. The windows
// implement it when they come; until then the headless station answers: no window is open.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

class TWindow; // the framework's window, opaque here

class MStationWindows {
public:
    virtual ~MStationWindows() = default;

    // The front-most open window with the identifier, or null.
    virtual TWindow* FindWindowWithIdentifier(OSType identifier) = 0;
    virtual bool MainWindowShown() = 0;
    virtual bool ReviewWindowExists() = 0;
    virtual bool ReviewWindowIsActive() = 0;
    // The review window's mode (3 the drag-and-drop page, 4 one-up); 0 without it.
    virtual short ReviewWindowMode() = 0;
    // Posts a menu command to the review window; nothing without one.
    virtual void PostReviewCommand(long command, long delay) = 0;
    // Advances the marching ants of the window 'junk' and redraws it; nothing without it.
    virtual void AdvanceMarchingAnts() = 0;
    // The pointer's position on the screen.
    virtual Point MousePosition() = 0;
    virtual bool IsSlideShowActive() = 0;
    virtual void StartSlideShow() = 0;
};

// No windows: every lookup answers none.
class THeadlessStationWindows : public MStationWindows {
public:
    TWindow* FindWindowWithIdentifier(OSType) override { return nullptr; }
    bool MainWindowShown() override { return false; }
    bool ReviewWindowExists() override { return false; }
    bool ReviewWindowIsActive() override { return false; }
    short ReviewWindowMode() override { return 0; }
    void PostReviewCommand(long, long) override {}
    void AdvanceMarchingAnts() override {}
    Point MousePosition() override { return {}; }
    bool IsSlideShowActive() override { return false; }
    void StartSlideShow() override {}
};

// The installed windows, never null (the headless ones until others are installed).
MStationWindows& stationWindows();
// Installs windows (borrowed; null restores the headless ones); returns the ones before.
MStationWindows* setStationWindows(MStationWindows* windows);

// The lookup every subsystem calls.
TWindow* FindWindowWithIdentifier(OSType identifier);

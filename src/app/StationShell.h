#pragma once
// The application side that the input handler talks to (InputHandlerShell.h): the flag that
// lets the idle pass poll a running sitting for new files, the application's idle frequency,
// whether captures are taken (not from a quit's first step on), and the review window's state
// through the station's windows.

#include "sittings/InputHandlerShell.h"

class TStationShell : public MInputHandlerShell {
public:
    void SetInputPolling(bool on) override { fCheckForNewFiles = on && fTakesCaptures; }
    void SetIdleFrequency(long ticks) override { fIdleFrequency = ticks; }
    short GetAppMode() override;
    bool ReviewWindowExists() override;
    bool ReviewWindowIsActive() override;
    void PostReviewCommand(long command, long delay) override;
    // Not a question: the windows redraw themselves when their lists change.
    void UpdateActiveWindow() override {}
    bool TakesCaptures() override { return fTakesCaptures; }

    // The quit's first step: nothing polls for new files and no capture is taken from here on.
    void StopTakingCaptures() {
        fTakesCaptures = false;
        fCheckForNewFiles = false;
    }
    // A station that starts takes captures.
    void TakeCaptures() { fTakesCaptures = true; }

    bool CheckForNewFiles() const { return fCheckForNewFiles; }
    long IdleFrequency() const { return fIdleFrequency; }

private:
    bool fCheckForNewFiles = false;
    bool fTakesCaptures = true;
    long fIdleFrequency = kNeverIdle;
};

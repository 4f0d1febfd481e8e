#pragma once
// What the image file handler asks of the application around it: the input-polling flag and
// idle frequency, whether captures are still taken, the review window's mode and state, and posting a menu command to it. The
// application installs its own; until then a quiet one answers (mode 0, no review window) and
// records nothing.

#include "platform/toolbox/Installed.h"

class MInputHandlerShell {
public:
    virtual ~MInputHandlerShell() = default;

    virtual void SetInputPolling(bool on) = 0;
    virtual void SetIdleFrequency(long ticks) = 0;
    // The review window's mode (3 the drag-and-drop page, 4 one-up); 0 without the window.
    virtual short GetAppMode() = 0;
    virtual bool ReviewWindowExists() = 0;
    virtual bool ReviewWindowIsActive() = 0;
    // Posts the menu command to the review window after `delay` ticks.
    virtual void PostReviewCommand(long command, long delay) = 0;
    // Redraws the application's active window.
    virtual void UpdateActiveWindow() = 0;
    // Whether new captures are taken. Not once the program has begun to quit: a capture that
    // lands then stays where it lies, for the next start to take.
    virtual bool TakesCaptures() { return true; }
};

// The shell without an application: mode 0, no review window, nothing recorded. Stand-ins that
// answer only a few of the questions start from it.
class TQuietInputHandlerShell : public MInputHandlerShell {
public:
    void SetInputPolling(bool) override {}
    void SetIdleFrequency(long) override {}
    short GetAppMode() override { return 0; }
    bool ReviewWindowExists() override { return false; }
    bool ReviewWindowIsActive() override { return false; }
    void PostReviewCommand(long, long) override {}
    void UpdateActiveWindow() override {}
};

// The installed shell, else a quiet one.
extern vorn::Installed<MInputHandlerShell*> gInputHandlerShell;
inline MInputHandlerShell& inputHandlerShell() { return *gInputHandlerShell.get(); }

// The idle frequency that means never.
inline constexpr long kNeverIdle = 0x7FFFFFFF;

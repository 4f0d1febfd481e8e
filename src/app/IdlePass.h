#pragma once
// The application's idle pass: while the main window is absent or hidden (a sitting, the review
// window or the utilities window in front) it advances the marching ants, runs the print queue
// and polls a running sitting for new files and what they ask to be printed; whatever the main
// window does, it starts the slide show once the pointer has rested long enough over the active
// review window. The framework runs it at the application's idle frequency (TStationShell); a
// change of the hot folder and the end of a settling capture's quiet time poll the running
// sitting at once, outside any event, so that a capture does not wait for the next pass.

#include "app/NewFileWatch.h"
#include "platform/framework/EventHandler.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

class TStationShell;
class TVORNFileHandler;

inline constexpr OSType kMarchingAntsWindowID = 0x6A756E6B; // 'junk'

class TApplicationIdle {
public:
    explicit TApplicationIdle(TStationShell& shell);

    // The pass; only the continuing phase works. False (the framework's "nothing more to do").
    bool DoIdle(IdlePhase phase);
    // The running sitting's poll alone, when a pass would make it; nothing inside an event or a
    // pass (the next pass polls then).
    void PollNow();

    // What the new-file polling watches (tests look at it).
    const CNewFileWatch& NewFileWatch() const { return fWatch; }
    // Whether a poll of the running sitting is under way: an alert it raised runs the event loop,
    // in which nothing may take its handler away.
    bool IsPolling() const { return fPolling; }

private:
    // The handler of the sitting that is polled for new files; null when none is.
    TVORNFileHandler* sittingToPoll() const;
    void pollRunningSitting(TVORNFileHandler& handler);
    void slideShowTimer();

    TStationShell& fShell;
    bool fInIdle = false;
    bool fPolling = false;
    Point fLastMousePoint;
    UInt32 fLastMouseMoveTicks = 0;
    CNewFileWatch fWatch;
    // The handler and sitting folder whose earlier captures were last looked for (SittingResume.h).
    const TVORNFileHandler* fResumedHandler = nullptr;
    unsigned fResumedGeneration = 0;
    SInt16 fResumedVolume = 0;
    SInt32 fResumedFolder = 0;
    bool fReportedWindowState = false;
};

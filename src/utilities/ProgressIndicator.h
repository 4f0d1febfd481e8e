#pragma once
// The one progress indicator that every long operation drives: Start with a maximum (-1 for
// an indeterminate run), Continue after each step, which answers true once the operator asked to
// stop, and Stop at the end. Headless it shows nothing and a stop is asked only through
// RequestStop; the progress window attaches to the same object when the windows come.
// Event thread only.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

class TMyProgressIndicator {
public:
    TMyProgressIndicator() = default;
    virtual ~TMyProgressIndicator() = default;
    TMyProgressIndicator(const TMyProgressIndicator&) = delete;
    TMyProgressIndicator& operator=(const TMyProgressIndicator&) = delete;

    // Sets the maximum to 0.
    virtual void Reset();
    // Clears the stop flag, starts a run of `max` steps (-1: indeterminate) that may show after
    // `delay` ticks, then makes one progress call with 0.
    virtual void Start(long max, long delay);
    // The same in the window of that view resource, with its title.
    virtual void Start(long max, short windowId, ConstStr255Param title, long delay);
    // One progress call: a determinate run advances by a non-negative delta. Answers whether
    // the operator asked to stop.
    virtual bool Continue(long delta);
    // Ends the run: the value reaches the maximum and the status action goes back to 1.
    virtual void Stop();

    // What the window's Stop button and the Escape key do.
    void RequestStop() { fStopRequested = true; }
    bool StopRequested() const { return fStopRequested; }

    // Between Start and Stop.
    bool IsRunning() const { return fRunning; }
    long Maximum() const { return fMaximum; }
    long Value() const { return fValue; }
    short WindowResourceID() const { return fWindowResourceID; }
    const Str255& Title() const { return fTitle; }
    SInt16 StatusAction() const { return fStatusAction; }

private:
    long fMaximum = 0;
    long fValue = 0;
    bool fRunning = false;
    bool fStopRequested = false;
    short fWindowResourceID = 9001;
    SInt16 fStatusAction = 1;
    Str255 fTitle;
};

// The one indicator; null until getTMyProgressIndicator makes it.
extern TMyProgressIndicator* gProgressIndicator;
// Makes the indicator on first use and returns it.
TMyProgressIndicator* getTMyProgressIndicator();

// The event-poll hook that long loops call between items; the photo station gives it nothing
// to do.
void doApplicationPollEvent();
void myApplicationPollEvent();

#include "utilities/ProgressIndicator.h"

TMyProgressIndicator* gProgressIndicator = nullptr;

TMyProgressIndicator* getTMyProgressIndicator() {
    // Lives for the whole run, like the object it stands for.
    static TMyProgressIndicator indicator;
    if (!gProgressIndicator)
        gProgressIndicator = &indicator;
    return gProgressIndicator;
}

void TMyProgressIndicator::Reset() { fMaximum = 0; }

void TMyProgressIndicator::Start(long max, long) {
    fStopRequested = false;
    fRunning = true;
    fMaximum = max;
    fValue = 0;
    Continue(0);
}

void TMyProgressIndicator::Start(long max, short windowId, ConstStr255Param title, long delay) {
    fWindowResourceID = windowId;
    fTitle = Str255::fromPascal(title);
    Start(max, delay);
}

bool TMyProgressIndicator::Continue(long delta) {
    if (fMaximum >= 0 && delta > 0)
        fValue += delta;
    return fStopRequested;
}

void TMyProgressIndicator::Stop() {
    if (fMaximum < 0)
        fMaximum = 0;
    fValue = fMaximum;
    fRunning = false;
    // A stop asked for belongs to the run it ended; the next run must not inherit it.
    fStopRequested = false;
    fStatusAction = 1;
}

void myApplicationPollEvent() {}

void doApplicationPollEvent() { myApplicationPollEvent(); }

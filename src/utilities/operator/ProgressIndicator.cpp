/*
 * Keeps the state of one progress display and passes its changes to an optional sink, which does
 * the showing. A run goes Start, repeated Continue, Stop: Start arms a show time, Continue shows
 * the window once that time has come, advances the value and returns whether a stop was asked for,
 * and Stop ends the run and clears the request. CHeadlessProgressSink records the runs instead of
 * drawing them. stopCheckOffEventThread wraps the same poll for work on other threads, carrying it
 * over to the event thread.
 */
#include "utilities/operator/ProgressIndicator.h"

#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/Clock.h"

#include <utility>

namespace {

constexpr short kProgressActionList = 4115;
constexpr unsigned char kEscapeKey = 27;

// The windows whose every progress call redraws them whole.
constexpr short kWholeRedrawWindows[] = {9001, 9007, 9008, 9010, 9011, 9012, 9017};

const Str255 kEmptyText;

} // namespace

TMyProgressIndicator* gProgressIndicator = nullptr;

TMyProgressIndicator* getTMyProgressIndicator() {
    // Lives for the whole run, like the object it stands for.
    static TMyProgressIndicator indicator;
    // Filled in only when empty, so an indicator put in gProgressIndicator earlier is kept.
    if (!gProgressIndicator)
        gProgressIndicator = &indicator;
    return gProgressIndicator;
}

// Returns the previous sink, so a caller can put it back afterwards.
MProgressSink* TMyProgressIndicator::SetSink(MProgressSink* sink) { return std::exchange(fSink, sink); }

void TMyProgressIndicator::SetTickSource(TickSource ticks) { fTicks = std::move(ticks); }

UInt32 TMyProgressIndicator::Now() const { return fTicks ? fTicks() : TickCount(); }

bool TMyProgressIndicator::RedrawsWholeWindow() const {
    for (short id : kWholeRedrawWindows)
        if (id == fWindowResourceID)
            return true;
    return false;
}

void TMyProgressIndicator::NotifyChanged() {
    if (fSink)
        fSink->ProgressChanged(*this);
}

void TMyProgressIndicator::ShowWindow() {
    fVisible = true;
    if (fSink)
        fSink->ProgressShown(*this);
}

void TMyProgressIndicator::Reset() {
    fMaximum = 0;
    NotifyChanged();
}

void TMyProgressIndicator::Start(long max, long delay) {
    fStopRequested = false;
    fPaused = false;
    fRunning = true;
    // A Start before the last Stop keeps the show time already set: started at tick 1000 with
    // delay 60, the window is due at 1060, and a second Start at 1030 leaves that alone.
    if (!fShowArmed) {
        fShowArmed = true;
        fShowTick = Now() + UInt32(delay < 0 ? 0 : delay);
    }
    fDeterminate = max >= 0;
    fMaximum = max;
    fValue = 0;
    fIdleCount = 0;
    fRedrawnOnce = false;
    if (fSink)
        fSink->ProgressStarted(*this);
    Continue(0);
}

void TMyProgressIndicator::Start(long max, short windowId, ConstStr255Param title, long delay) {
    SetProgressWindowResourceID(windowId);
    for (int line = 1; line <= 4; ++line)
        fTexts[line - 1] = Str255();
    fTitle = Str255::fromPascal(title);
    Start(max, delay);
}

bool TMyProgressIndicator::Continue(long delta) {
    // While disabled, calls neither advance the value nor reach the sink; the stop request still
    // gets through.
    if (!fContinueEnabled)
        return fStopRequested;
    const UInt32 now = Now();
    // Compared as a signed difference, so the tick counter's wrap does not show the window early.
    if (!fVisible && fShowArmed && SInt32(now - fShowTick) >= 0)
        ShowWindow();
    // The first call with the window visible redraws at once; later ones wait
    // kProgressRedrawTicks, so a fast loop does not spend its time drawing.
    if (fVisible && RedrawsWholeWindow() &&
        (!fRedrawnOnce || ticksSince(fLastRedrawTick, now) >= kProgressRedrawTicks)) {
        fRedrawnOnce = true;
        fLastRedrawTick = now;
        if (fSink)
            fSink->ProgressRedraw(*this);
        myNewApplicationPollEvent();
    }
    if (!fDeterminate)
        myApplicationPollEvent();
    else if (delta > 0)
        fValue += delta;
    if (fSink)
        fSink->ProgressContinued(*this);
    return fStopRequested;
}

void TMyProgressIndicator::Stop() {
    fDeterminate = true;
    // A run started with -1 ends with maximum and value 0; one started with 20 ends at 20 of 20.
    if (fMaximum < 0)
        fMaximum = 0;
    fValue = fMaximum;
    // Told before the flags below are cleared, so the sink can still read the stop request.
    if (fSink)
        fSink->ProgressStopped(*this);
    fVisible = false;
    fShowArmed = false;
    fRunning = false;
    // A stop asked for belongs to the run it ended; the next run must not inherit it.
    fStopRequested = false;
    fStatusAction = 1;
}

void TMyProgressIndicator::SetTitle(ConstStr255Param title) {
    fTitle = Str255::fromPascal(title);
    NotifyChanged();
}

void TMyProgressIndicator::SetProgressWindowResourceID(short windowId) {
    if (windowId == fWindowResourceID)
        return;
    // The new window starts closed; a run in progress shows it again at its next progress call.
    fWindowResourceID = windowId;
    fVisible = false;
    fRedrawnOnce = false;
    NotifyChanged();
}

void TMyProgressIndicator::PressStop() {
    postKeyEvent(kEscapeKey);
    fStopRequested = true;
}

void TMyProgressIndicator::PressPause() {
    fPaused = true;
    SetText6(Str255::fromUtf8("One moment please…"));
}

void TMyProgressIndicator::ResetPause() {
    fPaused = false;
    SetText6(Str255());
}

void TMyProgressIndicator::SetText(short line, ConstStr255Param text) {
    if (line < 1 || line > kTextLines)
        return;
    fTexts[line - 1] = Str255::fromPascal(text);
    NotifyChanged();
}

const Str255& TMyProgressIndicator::Text(short line) const {
    return line >= 1 && line <= kTextLines ? fTexts[line - 1] : kEmptyText;
}

void TMyProgressIndicator::SetValue1(long value) {
    fValues[0] = value;
    NotifyChanged();
}

void TMyProgressIndicator::SetValue2(long value) {
    fValues[1] = value;
    NotifyChanged();
}

void TMyProgressIndicator::SetProgress(long value, long max, bool) {
    // Both are set before the one notice, so the sink sees no mix of old and new.
    fMaximum = max;
    fValue = value;
    NotifyChanged();
}

void TMyProgressIndicator::SetDeterminate(bool determinate) {
    fDeterminate = determinate;
    NotifyChanged();
}

void TMyProgressIndicator::IdleProgress() {
    if (fDeterminate)
        return;
    ++fIdleCount;
    NotifyChanged();
}

void TMyProgressIndicator::GetStatusActionString(Str255& text) const {
    GetIndString(text, kProgressActionList, fStatusAction);
}

void CHeadlessProgressSink::ProgressStarted(const TMyProgressIndicator& indicator) {
    fRuns.emplace_back();
    Capture(indicator);
}

void CHeadlessProgressSink::ProgressShown(const TMyProgressIndicator&) {
    // Makes a record when none exists yet, as when the sink was put in after the run started.
    if (fRuns.empty())
        fRuns.emplace_back();
    fRuns.back().shown = true;
}

void CHeadlessProgressSink::ProgressContinued(const TMyProgressIndicator& indicator) {
    // A finished record keeps its final values; progress without a new start is not counted.
    if (fRuns.empty() || fRuns.back().finished)
        return;
    Capture(indicator);
    ++fRuns.back().progressCalls;
}

void CHeadlessProgressSink::ProgressChanged(const TMyProgressIndicator& indicator) {
    if (!fRuns.empty() && !fRuns.back().finished)
        Capture(indicator);
}

void CHeadlessProgressSink::ProgressRedraw(const TMyProgressIndicator&) {
    if (!fRuns.empty())
        ++fRuns.back().redraws;
}

void CHeadlessProgressSink::ProgressStopped(const TMyProgressIndicator& indicator) {
    if (fRuns.empty() || fRuns.back().finished)
        return;
    Capture(indicator);
    fRuns.back().finished = true;
}

// Needs a non-empty fRuns; the callers see to that.
void CHeadlessProgressSink::Capture(const TMyProgressIndicator& indicator) {
    tRun& run = fRuns.back();
    run.windowId = indicator.WindowResourceID();
    run.title = indicator.Title().toUtf8();
    run.maximum = indicator.Maximum();
    run.finalValue = indicator.Value();
    // Stays true once seen, since the indicator clears its own flag at the next start or stop.
    run.stopRequested = run.stopRequested || indicator.StopRequested();
    for (int line = 1; line <= TMyProgressIndicator::kTextLines; ++line)
        run.texts[line - 1] = indicator.Text(short(line)).toUtf8();
}

void myApplicationPollEvent() {}

void doApplicationPollEvent() { myApplicationPollEvent(); }

void myNewApplicationPollEvent() {
    if (const UpdateAllWindowsHook hook = gUpdateAllWindowsHook.get())
        hook();
}

constinit vorn::Installed<UpdateAllWindowsHook> gUpdateAllWindowsHook;

// The closure holds progress by reference, so the indicator must outlive it; the time last asked
// lives in the closure itself.
std::function<bool()> stopCheckOffEventThread(TMyProgressIndicator& progress, std::function<bool()> alsoStop,
                                              std::chrono::milliseconds interval) {
    // Set back one interval so that the first call asks at once.
    auto lastAsked = std::chrono::steady_clock::now() - interval;
    return [&progress, alsoStop = std::move(alsoStop), interval, lastAsked]() mutable {
        const auto now = std::chrono::steady_clock::now();
        // False here means not asked yet: with an interval of 100 ms, a stop pressed 30 ms after
        // one asking is seen by the first call at 100 ms or later.
        if (now - lastAsked < interval)
            return false;
        lastAsked = now;
        bool stop = false;
        // stop is filled through a reference and read right after, which relies on the call
        // returning only when the work is done.
        vorn::runOnEventThread([&] {
            progress.IdleProgress();
            // alsoStop runs on the event thread too, and is skipped when the indicator already
            // asks for a stop.
            stop = progress.Continue(0) || (alsoStop && alsoStop());
        });
        return stop;
    };
}

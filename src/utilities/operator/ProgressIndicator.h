#pragma once
// The one progress indicator that every long operation drives: Start with a maximum (-1 for
// an indeterminate run), Continue after each step, which answers true once the operator asked to
// stop, and Stop at the end. The indicator is the model of the progress window: its title, six
// text lines, two numbers and bar, whether the window shows, and the operator's stop and pause
// requests. What the window shows goes to a progress sink: the window when the windows come,
// the headless sink (which records every run) in tests and headless runs, or none.
//
// The window shows only once a run has lasted its delay. The windows that used to be redrawn
// whole on every progress call are redrawn at most once per kProgressRedrawTicks, so that a loop
// over thousands of items does not spend its time drawing. Event thread only.

#include "platform/framework/TickSource.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class TMyProgressIndicator;

// What the progress window does with the indicator's changes. Each call reads the state it
// needs from the indicator.
class MProgressSink {
public:
    virtual ~MProgressSink() = default;
    // Not a question: the window waits out its delay and appears at ProgressShown.
    virtual void ProgressStarted(const TMyProgressIndicator&) {}
    // The run has lasted its delay: the window appears.
    virtual void ProgressShown(const TMyProgressIndicator&) {}
    // One progress call of the running operation.
    virtual void ProgressContinued(const TMyProgressIndicator&) {}
    // Title, texts, numbers or the bar changed.
    virtual void ProgressChanged(const TMyProgressIndicator&) {}
    // The window asks to be redrawn whole, with every window that needs it.
    virtual void ProgressRedraw(const TMyProgressIndicator&) {}
    // The run ended; the window closes.
    virtual void ProgressStopped(const TMyProgressIndicator&) {}
};

class TMyProgressIndicator {
public:
    static constexpr short kDefaultWindowID = 9001;
    static constexpr UInt32 kProgressRedrawTicks = 6;
    static constexpr int kTextLines = 6;

    TMyProgressIndicator() = default;
    virtual ~TMyProgressIndicator() = default;
    TMyProgressIndicator(const TMyProgressIndicator&) = delete;
    TMyProgressIndicator& operator=(const TMyProgressIndicator&) = delete;

    // Sets the maximum to 0.
    virtual void Reset();
    // Clears the stop and pause flags, starts a run of `max` steps (-1: indeterminate) that
    // shows after `delay` ticks (unless a show time is armed already), then makes one progress
    // call with 0.
    virtual void Start(long max, long delay);
    // The same in the window of that view resource, with its title and text lines 1 to 4 empty.
    virtual void Start(long max, short windowId, ConstStr255Param title, long delay);
    // One progress call: a determinate run advances by a non-negative delta. Answers whether
    // the operator asked to stop.
    virtual bool Continue(long delta);
    // Ends the run: the value reaches the maximum, the window closes, the show time is disarmed
    // and the status action goes back to 1.
    virtual void Stop();
    virtual void SetTitle(ConstStr255Param title);

    // Where the window side goes (not owned; null for none); answers the sink before.
    MProgressSink* SetSink(MProgressSink* sink);
    MProgressSink* GetSink() const { return fSink; }
    // The clock of the show delay and the redraw throttle.
    void SetTickSource(TickSource ticks);

    // Switches to the window of that view resource; the same id keeps the window.
    void SetProgressWindowResourceID(short windowId);

    // The Escape key in the window: the next Continue answers true.
    void RequestStop() { fStopRequested = true; }
    // The window's Stop button: as Escape, and an Escape key-down is left in the key queue for
    // loops that poll the cancel key.
    void PressStop();
    // The window's Pause button: sets the paused flag and says so in text line 6.
    void PressPause();
    bool StopRequested() const { return fStopRequested; }
    // The operator chose to go on after all: the next Continue answers false again.
    void ClearStopRequest() { fStopRequested = false; }
    bool WasPaused() const { return fPaused; }
    // Clears the paused flag and empties text line 6.
    void ResetPause();

    // Text lines 1 to 6; other line numbers are ignored.
    void SetText(short line, ConstStr255Param text);
    void SetText1(ConstStr255Param text) { SetText(1, text); }
    void SetText2(ConstStr255Param text) { SetText(2, text); }
    void SetText3(ConstStr255Param text) { SetText(3, text); }
    void SetText4(ConstStr255Param text) { SetText(4, text); }
    void SetText5(ConstStr255Param text) { SetText(5, text); }
    void SetText6(ConstStr255Param text) { SetText(6, text); }
    void SetTemplateName(ConstStr255Param text) { SetText(1, text); }
    void SetPrinterName(ConstStr255Param text) { SetText(2, text); }
    void SetFileName(ConstStr255Param text) { SetText(3, text); }
    void SetStatus(ConstStr255Param text) { SetText(4, text); }
    void SetValue1(long value);
    void SetValue2(long value);

    // Sets maximum and value and updates the bar.
    void SetProgress(long value, long max, bool redraw);
    void SetDeterminate(bool determinate);
    void StartIdling() { SetDeterminate(false); }
    void StopIdling() { SetDeterminate(true); }
    // Idle time for an indeterminate bar, so that the barber pole moves.
    void IdleProgress();

    // While off, progress calls only answer the stop flag.
    void SetEnableContinue(bool enable) { fContinueEnabled = enable; }
    bool IsContinueEnabled() const { return fContinueEnabled; }

    void SetStatusAction(SInt16 action) { fStatusAction = action; }
    SInt16 StatusAction() const { return fStatusAction; }
    // The status action's entry of string list 4115.
    void GetStatusActionString(Str255& text) const;

    // Between Start and Stop.
    bool IsRunning() const { return fRunning; }
    bool IsVisible() const { return fVisible; }
    bool IsDeterminate() const { return fDeterminate; }
    long Maximum() const { return fMaximum; }
    long Value() const { return fValue; }
    long Value1() const { return fValues[0]; }
    long Value2() const { return fValues[1]; }
    short WindowResourceID() const { return fWindowResourceID; }
    const Str255& Title() const { return fTitle; }
    // An empty text for line numbers out of range.
    const Str255& Text(short line) const;
    // The barber pole's idle passes since the run started.
    long IdleCount() const { return fIdleCount; }

private:
    UInt32 Now() const;
    bool RedrawsWholeWindow() const;
    void NotifyChanged();
    void ShowWindow();

    MProgressSink* fSink = nullptr;
    TickSource fTicks;
    long fMaximum = 0;
    long fValue = 0;
    std::array<long, 2> fValues{};
    bool fRunning = false;
    bool fVisible = false;
    bool fDeterminate = true;
    bool fShowArmed = false;
    UInt32 fShowTick = 0;
    bool fRedrawnOnce = false;
    UInt32 fLastRedrawTick = 0;
    bool fContinueEnabled = true;
    bool fStopRequested = false;
    bool fPaused = false;
    long fIdleCount = 0;
    short fWindowResourceID = kDefaultWindowID;
    SInt16 fStatusAction = 1;
    Str255 fTitle;
    std::array<Str255, kTextLines> fTexts;
};

// Records each run of the indicator, for tests and for the log of a headless run.
class CHeadlessProgressSink : public MProgressSink {
public:
    struct tRun {
        short windowId = 0;
        std::string title; // UTF-8
        long maximum = 0;
        long finalValue = 0;
        // Every progress call, the start's own included.
        long progressCalls = 0;
        long redraws = 0;
        bool shown = false;
        // The operator asked to stop during the run.
        bool stopRequested = false;
        // The text lines as the run ended.
        std::array<std::string, TMyProgressIndicator::kTextLines> texts;
        bool finished = false;
    };

    void ProgressStarted(const TMyProgressIndicator& indicator) override;
    void ProgressShown(const TMyProgressIndicator& indicator) override;
    void ProgressContinued(const TMyProgressIndicator& indicator) override;
    void ProgressChanged(const TMyProgressIndicator& indicator) override;
    void ProgressRedraw(const TMyProgressIndicator& indicator) override;
    void ProgressStopped(const TMyProgressIndicator& indicator) override;

    const std::vector<tRun>& Runs() const { return fRuns; }
    void Clear() { fRuns.clear(); }

private:
    void Capture(const TMyProgressIndicator& indicator);
    std::vector<tRun> fRuns;
};

// The stop check of work that runs off the event thread (vorn::runOffEventThread): at most once
// per interval it has the event thread, which owns the indicator, idle the bar and answer
// whether the operator asked to stop (Continue, or `alsoStop` when given).
std::function<bool()> stopCheckOffEventThread(TMyProgressIndicator& progress, std::function<bool()> alsoStop = {},
                                              std::chrono::milliseconds interval = std::chrono::milliseconds(50));

// The one indicator; null until getTMyProgressIndicator makes it.
extern TMyProgressIndicator* gProgressIndicator;
// Makes the indicator on first use and returns it.
TMyProgressIndicator* getTMyProgressIndicator();

// The event-poll hook that long loops call between items; the photo station gives it nothing
// to do.
void doApplicationPollEvent();
void myApplicationPollEvent();
// Redraws every window that needs it, through the hook the window layer installs (none
// headless).
void myNewApplicationPollEvent();
using UpdateAllWindowsHook = std::function<void()>;
extern vorn::Installed<UpdateAllWindowsHook> gUpdateAllWindowsHook;

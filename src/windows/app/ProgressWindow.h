#pragma once
// The progress window: the window side of the one progress indicator (utilities/
// ProgressIndicator.h), made from the indicator's view resource (9001 unless an operation asks for
// another) once a run has lasted its delay. It shows the title, text lines 'txt1' to 'txt6', the
// numbers 'val1' and 'val2' and the bar 'pbar'; its title bar names the current action (string
// list 4115). Stop and Escape ask the operation to stop, Pause pauses it. Each progress call lets
// the window take the operator's clicks, so a long operation on the event thread can be stopped.
//
// The progress view resources 9002 to 9017 are layouts of this one window, an operation picking
// one by its id: each has 'titl', 'txt1' to 'txt6' (an empty line takes no room), 'pbar' and
// 'stop'; the counting ones (9005, 9007, 9009, 9011, 9014) add 'val1' of 'val2' and 'paus' (Pause
// says "One moment please…" in 'txt6'), the picture ones (9008, 9010, 9017) also 'pict'.

#include "platform/framework/Views.h"
#include "utilities/operator/ProgressIndicator.h"

#include <memory>

class TProgressWindow : public TWindow {
public:
    // It opens over the window whose work it shows, clear of that window's bar and buttons.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    // The close box stops the operation, as Stop does.
    void Close() override;
    // Shows what the indicator holds.
    void ShowIndicator(const TMyProgressIndicator& indicator);
};

class TProgressWindows : public MProgressSink {
public:
    ~TProgressWindows() override;
    void ProgressShown(const TMyProgressIndicator& indicator) override;
    void ProgressContinued(const TMyProgressIndicator& indicator) override;
    void ProgressChanged(const TMyProgressIndicator& indicator) override;
    void ProgressRedraw(const TMyProgressIndicator& indicator) override;
    void ProgressStopped(const TMyProgressIndicator& indicator) override;

    // The window of the current run; null before the first run shows.
    TProgressWindow* Window() const { return fWindow.get(); }

private:
    void update(const TMyProgressIndicator& indicator);

    std::unique_ptr<TProgressWindow> fWindow;
    short fWindowID = 0;
};

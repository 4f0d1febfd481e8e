#pragma once
// The spooler's small control window on a display (view resource 7010), until its full window
// with the job lists comes: the status line, the spool folder served, the jobs waiting, the
// spooler's menu bar and its start or pause, preferences and exit buttons. It follows the
// application (TSpoolerApplication) at every idle: the buttons are enabled by the commands'
// rule, the start button named by what it will do. The close box and Exit quit as another
// program's quit does: refused with the busy message while the loop runs and has work.

#include "platform/framework/Views.h"

#include <string>

inline constexpr short kSpoolerControlWindowViewID = 7010;
inline constexpr short kSpoolerMenuBarID = 7128;

class TSpoolerApplication;

class TSpoolerControlWindow : public TWindow {
public:
    ~TSpoolerControlWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool DoIdle(IdlePhase phase) override;
    void Close() override;

    // Shows the application's state now.
    void Refresh();
};

// The start button's title for the loop's state: "Pause" while it runs, "Start…" before its
// first start, "Resume…" after a pause.
std::string startButtonTitle(bool running, bool neverStarted);

// Loads the spooler's menu bar and opens the control window over the application; null when
// its view resource cannot be made.
std::unique_ptr<TWindow> openSpoolerControlWindow();

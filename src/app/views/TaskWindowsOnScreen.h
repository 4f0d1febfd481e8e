#pragma once
// The task windows on a display: any view resource the launchers ask for is made and posed
// modally, so a task window built later is reached as soon as its resource and class are there;
// the report of a compiled log shows the end-of-log window. The layout designer is not here yet.

#include "app/TaskWindows.h"

class TTaskWindowsOnScreen : public MTaskWindows {
public:
    OSType PoseTaskWindow(short viewID) override;
    bool NewLayout(OSType) override { return false; }
    bool OpenLayout(OSType, const FSSpec&, TWindow*) override { return false; }
    bool ReportCompiledLog(const FSSpec& logFile) override;
};

// The one the program's wiring installs.
TTaskWindowsOnScreen& taskWindowsOnScreen();

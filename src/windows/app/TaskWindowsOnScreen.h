#pragma once
// The task windows on a display: any view resource the launchers ask for is made and posed
// modally, so a task window built later is reached as soon as its resource and class are there;
// the report of a compiled log shows the end-of-log window; layouts open in the designer window.

#include "app/TaskWindows.h"

class TTaskWindowsOnScreen : public MTaskWindows {
public:
    OSType PoseTaskWindow(short viewID) override;
    // A new layout in the designer window, its size asked first.
    bool NewLayout(OSType fileType) override;
    // Opens the file in the designer window (windows/layout/DesignWindow.h).
    bool OpenLayout(OSType fileType, const FSSpec& file, TWindow* returnTo) override;
    bool ReportCompiledLog(const FSSpec& logFile) override;
    // The chooser 2142, placed below the review window's thumbnail strip.
    OSType PickChromaKeyTemplate(FSSpec* file) override;
    void RefreshUtilitiesWindow() override;
};

// The one the program's wiring installs.
TTaskWindowsOnScreen& taskWindowsOnScreen();

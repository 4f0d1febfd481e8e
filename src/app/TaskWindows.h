#pragma once
// The task windows the utilities and the main window launch: each a view resource posed
// modally, the layout designer, and the report of a compiled log. A window plugs in by being
// there: the windowed implementation makes whatever view resource is asked for, so a task window
// that is built later (its resource and class registered) is reached without a change here.
// A window that cannot be made (no windows in a headless run, a resource that does not build) is
// named to the operator with the reason.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <string>

class TWindow;

// The answer of a task window that could not be made.
inline constexpr OSType kTaskWindowMissing = 0;

class MTaskWindows {
public:
    virtual ~MTaskWindows() = default;
    // Makes the window of the view resource, poses it modally, closes and frees it; answers the
    // identifier of the view that dismissed it, or kTaskWindowMissing.
    virtual OSType PoseTaskWindow(short viewID) = 0;
    // The layout designer: a new layout of the type (its size asked first), or the file opened in
    // the editor, which shows `returnTo` again when it closes. False when there is no designer.
    virtual bool NewLayout(OSType fileType) = 0;
    virtual bool OpenLayout(OSType fileType, const FSSpec& file, TWindow* returnTo) = 0;
    // The chroma-key template chooser (view resource 2142): 'ok  ' with the template the operator
    // picked in `file` (it exists; a chroma-key or an ordinary template), 'canc', or
    // kTaskWindowMissing when there is no chooser.
    virtual OSType PickChromaKeyTemplate(FSSpec* file) {
        (void)file;
        return kTaskWindowMissing;
    }
    // Shows that the log file was compiled (the end-of-log window); false without one.
    virtual bool ReportCompiledLog(const FSSpec& logFile) = 0;
    // The utilities window, when open, comes to the front again and redraws, showing what a
    // task changed; nothing without one.
    virtual void RefreshUtilitiesWindow() {}
};

// No windows: every task window is missing.
class THeadlessTaskWindows : public MTaskWindows {
public:
    OSType PoseTaskWindow(short) override { return kTaskWindowMissing; }
    bool NewLayout(OSType) override { return false; }
    bool OpenLayout(OSType, const FSSpec&, TWindow*) override { return false; }
    bool ReportCompiledLog(const FSSpec&) override { return false; }
};

extern vorn::Installed<MTaskWindows*> gTaskWindows;
inline MTaskWindows& taskWindows() { return *gTaskWindows.get(); }

// Tells the operator that what was asked for (a short name, "The import window") cannot be used
// in this run, and why (alert 1059).
void sayNotAvailable(const std::string& what);

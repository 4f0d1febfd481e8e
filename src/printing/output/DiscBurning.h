#pragma once
// Handing the CD folder to the disc-burning program, and what its reports show. The program is
// a fixed installed one ("vorn-razadava" in the installed program folder), run from an argument
// vector in its own process while the progress indicator runs (a stop ends it); a burned disc is
// counted (kind 2) only when that program ended with status 0. Reports that arrive as script commands 1801 to 1809 only
// change the shown status: anybody may send a script command, so none of them counts a disc.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/CompanionPrograms.h"

// The burned-disc window's state (the window shows it later).
struct tBurnedCDReport {
    long code = 0;
    Str255 status;          // the status text 'sta0' (Mac OS Roman; "\r" breaks lines)
    bool failFirst = false; // the group 'fail' at (204, 126) and 'succ' at (204, 326)
};

// The status text of a report code; codes 1809 and unknown ones keep the text shown before.
bool burnReportStatusText(long code, Str255& text);

// Shows a report of the burning program (script commands 1801 to 1809): sets the status and
// the positions of the groups, and has the burned-disc window show it. Counts nothing.
void showCDImageThatWasBurned(long code);

// The burned-disc window, installed by a program with windows; without one a report is only kept.
class MBurnedDiscWindow {
public:
    virtual ~MBurnedDiscWindow() = default;
    virtual void ShowReport(const tBurnedCDReport& report) = 0;
};
extern vorn::Installed<MBurnedDiscWindow*> gBurnedDiscWindow;
const tBurnedCDReport& currentBurnedCDReport();

// Makes sure the CD folder exists and has the burning program burn it. On status 0 one disc of
// the canvas slot is counted (kind 2, printer type 22) and report 1801 is shown; otherwise
// report 1802. noErr when the disc was burned.
OSErr burnCDFolder(SInt16 canvasSlot);
// Burns the CD folder again ('trya' and 'burn' of the window), for the current canvas.
OSErr burnAgain();

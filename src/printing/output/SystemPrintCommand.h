#pragma once
// Which of the two print commands a system print takes, and so whether the operator sees the
// system print dialog: 178 poses it (the printer, paper and copies chosen there are kept as the
// station's print record), 177 prints one copy with the record as it is stored. Until a print
// with the dialog has succeeded in this run every print poses it: nothing else has shown the
// operator which printer will print.

#include "preferences/printers/OSPrintingSettings.h"

enum : long {
    cSystemPrintOne = 177,
    cSystemPrintWithDialog = 178,
};

enum class SystemPrintKind {
    canvas, // the current canvas printed at once (the review window's and the print request's)
    other,  // every other page of the system printer (packages, runs of pages)
};

// True once a print with the dialog has succeeded in this run.
extern bool gDidSelectedChooser;

// The command for a print of `kind`: a canvas print poses the dialog unless the settings ask for
// it once and it was shown; any other print poses it when the settings say so.
long systemPrintCommand(SystemPrintKind kind, const tChooserPreferences& prefs, bool didSelectedChooser);

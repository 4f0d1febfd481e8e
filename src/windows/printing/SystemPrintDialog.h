#pragma once
// The system print dialog (Qt's over CUPS) for the station's system printer: the operator picks
// the printer, paper, orientation and copies; installed as gSystemPrintDialog by the program's
// wiring.

struct tSystemPrintSettings;

// Shows the dialog over the settings and takes the operator's choices into them; false when
// cancelled (or while the program is quitting and refuses new dialogs).
bool poseSystemPrintDialog(tSystemPrintSettings& settings);

#pragma once
// The print quantity of a print: asked of the operator (number-entry dialog) or taken from the
// printer type's settings. Quantities are never capped here.

#include "platform/toolbox/MacTypes.h"

// The number-entry dialog, asked through the question interface (PrintQuestions.h). Type 8
// asks nothing (the system print dialog asks) and answers true. False when cancelled.
bool DoPromptForPrintQuantity(short printerType, SInt32& quantity);
// The printer type's quantity from its settings (at least 1); true.
bool GetPrintQuantityFromPrefs(short printerType, SInt32& quantity);
// Sets the print quantity of the current print-image settings from the settings or, with
// `ask`, from the operator; false when cancelled.
bool SetPrintQuantity(bool ask, short printerType);

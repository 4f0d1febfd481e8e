#pragma once
// The printer popup 'prtr' of a panel that edits one printer model at a time, listing the models
// by their printer names.

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"

#include <vector>

// Fills the panel's 'prtr' with the names of the types, item 1 chosen.
void fillPrinterModelPopup(TView& panel, const std::vector<SInt16>& printerTypes);
// The type of the item chosen when the event's source is 'prtr'; 0 for any other source.
SInt16 chosenPrinterModel(TEventHandler* source, const std::vector<SInt16>& printerTypes);

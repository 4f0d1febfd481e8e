#pragma once
// The printer popup 'prtr' of a panel that edits one printer model at a time, listing the models
// by their printer names, and the change of model it asks for.

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"

#include <functional>
#include <vector>

class TPreferencesView;

// Fills the panel's 'prtr' with the names of the types, item 1 chosen.
void fillPrinterModelPopup(TView& panel, const std::vector<SInt16>& printerTypes);

// A change of model, in the panel's terms: the controls go into the record of the model shown,
// the chosen item becomes the model (false when the panel cannot show it: nothing more happens),
// and the new model's record is shown.
struct tModelSwitch {
    std::function<void()> store;
    std::function<bool(short item)> choose;
    std::function<void()> show;
};
// When the event's source is 'prtr' with an item from 1 to `modelCount`, switches the model and
// has Revert follow whether the controls differ from the new record. True when it was that event.
bool switchPrinterModel(TPreferencesView& panel, TEventHandler* source, short modelCount, const tModelSwitch& steps);

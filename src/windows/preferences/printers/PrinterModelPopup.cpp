/*
 * Fills a panel's printer popup and carries out a change of model through the three steps the
 * panel supplies, so panels with different records share one order of work.
 */
#include "windows/preferences/printers/PrinterModelPopup.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferencesView.h"
#include "settings/PrinterTypes.h"

namespace {
constexpr OSType kPrinterPopup = fourCC("prtr");
}

void fillPrinterModelPopup(TView& panel, const std::vector<SInt16>& printerTypes) {
    auto* printers = findSubViewAs<TPopup>(panel, kPrinterPopup);
    if (!printers)
        return;
    std::vector<std::string> names;
    for (const SInt16 type : printerTypes) {
        Str255 name;
        GetStringFromPrinterType(type, name);
        names.push_back(name.toUtf8());
    }
    setPopupItems(*printers, names);
    printers->SetChosenItem(1);
}

bool switchPrinterModel(TPreferencesView& panel, TEventHandler* source, short modelCount, const tModelSwitch& steps) {
    const auto* printers = dynamic_cast<const TPopup*>(source);
    if (!printers || printers->GetIdentifier() != kPrinterPopup)
        return false;
    const short item = printers->GetChosenItem();
    // An item out of range still counts as handled, but nothing is stored or switched.
    if (item < 1 || item > modelCount)
        return true;
    // Storing comes before choosing, because afterwards the panel points at the new model's record
    // and the old controls would land there.
    steps.store();
    if (!steps.choose(item))
        return true;
    steps.show();
    panel.CheckIfChanged();
    return true;
}

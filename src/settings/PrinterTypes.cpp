/*
 * Keeps the current printer type, the use and changed flags and the print quantity in plain
 * globals, and translates between type numbers, names and menu items. The string list is the one
 * source of names: the printer menu is built from it, and look-ups compare against it. Build the
 * menu before initializePrinterPopupSettings, which takes the use flag from types that the menu
 * lacks.
 */
#include "settings/PrinterTypes.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

UInt8 gUsePrinter[kUsePrinterFlagCount] = {};
UInt8 gCanvasChanged[kPrinterTypeCount] = {};

namespace {

// The setter stores whatever number it is given; the flag accessors do their own range checks.
SInt16 gPrinterType = kNoPrinterChosen;
SInt16 gPrintQuantity = 0;

// Wider than isPrinterTypeNumber: 45 to 99 name no printer but still have a stored flag.
bool inUsePrinterArray(SInt16 printerType) { return printerType >= 0 && printerType < kUsePrinterFlagCount; }

// Turns a missing menu into a failure, so callers can use the handle without a null check.
MenuRef existingMenu(SInt16 menuID) {
    MenuRef menu = GetMenuHandle(menuID);
    if (menu == nullptr)
        Failure(resNotFound, 0);
    return menu;
}

} // namespace

bool isPrinterTypeNumber(SInt16 printerType) { return printerType >= 0 && printerType <= kLastPrinterType; }

bool hasCanvasTable(SInt16 printerType) { return isPrinterTypeNumber(printerType) && printerType != kNoPrinterType; }

SInt16 getMyPrinterType() { return gPrinterType; }
void setMyPrinterType(SInt16 printerType) { gPrinterType = printerType; }

UInt8 getUsePrinter(SInt16 printerType) { return inUsePrinterArray(printerType) ? gUsePrinter[printerType] : 0; }

void setUsePrinter(SInt16 printerType, UInt8 use) {
    if (inUsePrinterArray(printerType))
        gUsePrinter[printerType] = use;
}

// Type 14 gets a 1 as well, although it names no printer.
void setUsePrinterFactoryValues() {
    for (int type = 0; type < kUsePrinterFlagCount; ++type)
        gUsePrinter[type] = type <= kLastPrinterType ? 1 : 0;
}

UInt8 getCanvasChanged(SInt16 printerType) {
    return isPrinterTypeNumber(printerType) ? gCanvasChanged[printerType] : 0;
}

void setCanvasChanged(SInt16 printerType, UInt8 changed) {
    if (isPrinterTypeNumber(printerType))
        gCanvasChanged[printerType] = changed;
}

void clearAllCanvasChanged() {
    for (UInt8& changed : gCanvasChanged)
        changed = 0;
}

void GetStringFromPrinterType(SInt16 printerType, Str255& name) {
    GetIndString(name, kPrinterNamesListID, printerType);
}

void GetStringFromInputType(SInt16 inputType, Str255& name) { GetIndString(name, kInputNamesListID, inputType); }

SInt16 GetPrinterTypeFromMenu(ConstStr255Param name) {
    const std::string_view wanted = pascalText(name);
    if (wanted.empty())
        return kUnknownPrinterType;
    // Type numbers are the list's 1-based indexes, so the first match is the answer. Type 14 is
    // not passed over here.
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        Str255 entry;
        GetStringFromPrinterType(type, entry);
        // An empty name counts as the end of the list, so a name behind a gap would not be found.
        if (entry.empty())
            break;
        if (entry.text() == wanted)
            return type;
    }
    return kUnknownPrinterType;
}

SInt16 GetPrinterTypeFromMenu(SInt16 menuID, SInt16 item) {
    Str255 text;
    GetMenuItemText(existingMenu(menuID), item, text);
    return GetPrinterTypeFromMenu(text);
}

// The comparison is exact, including case. Item numbers start at 1, which leaves 0 free to mean
// "not found".
SInt16 FindStringInResourceMenu(ConstStr255Param text, SInt16 menuID) {
    MenuRef menu = existingMenu(menuID);
    const std::string_view wanted = pascalText(text);
    for (SInt16 item = 1; item <= CountMenuItems(menu); ++item) {
        if (menu->item(item).fText == wanted)
            return item;
    }
    return 0;
}

MenuRef NewPrinterMenu() {
    const Str255 title("Printer");
    MenuRef menu = NewMenu(kPrinterMenuID, title);
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        // Leaving out type 14 shifts the later items, so an item number is not a type number: with
        // no empty names, type 15 is item 14. Go through the item's text to get the type.
        if (!hasCanvasTable(type))
            continue;
        Str255 name;
        GetStringFromPrinterType(type, name);
        if (!name.empty())
            menu->appendItem(name.text());
    }
    return menu;
}

void initializePrinterPopupSettings() {
    // Called only for its check: a missing menu fails here, before any flag has been changed.
    existingMenu(kPrinterMenuID);
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        Str255 name;
        GetStringFromPrinterType(type, name);
        // Flags are only cleared, never set, so an operator's choice to hide a printer survives.
        // Load the flags or factory values first, or they would overwrite this result.
        if (name.empty() || FindStringInResourceMenu(name, kPrinterMenuID) == 0)
            gUsePrinter[type] = 0;
    }
}

// The entry reaches the alert through ParamText, which also blanks the other three texts so that
// none is left over from an earlier alert.
void MessageAlert(SInt16 listID, SInt16 index) {
    Str255 text;
    GetIndString(text, listID, index);
    const Str255 empty;
    SysBeep(1);
    ParamText(text, empty, empty, empty);
    Alert(1001);
}

void setPrintImageInfoDoPrintQuantity(SInt16 quantity) { gPrintQuantity = quantity; }

SInt16 getPrintImageInfoDoPrintQuantity(SInt16* quantity) {
    if (quantity == nullptr)
        return -1;
    *quantity = gPrintQuantity;
    return 0;
}

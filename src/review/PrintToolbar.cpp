/*
 * Translates the print toolbar's controls, given by four-character code and menu item number, into
 * commands or small enum values, without keeping any state. Each lookup answers for its own share
 * of the controls and gives none or false for the rest. The items of 'pop4' and 'pop6' are divided
 * among several lookups without overlap, so a caller can ask them in any order; a new item should
 * go to just one.
 */
#include "review/PrintToolbar.h"

#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewPrinting.h"
#include "settings/ReviewWindowModes.h"

std::optional<short> printToolbarViewFor(SInt16 kind) {
    switch (kind) {
    case 1:
        return short(1210);
    case 3:
        return short(1206);
    case 4:
        return short(1233);
    default:
        return std::nullopt;
    }
}

// A kind without a toolbar gets 201 as well, so this does not tell whether there is one.
short printToolbarHeight(SInt16 kind) { return kind == 3 ? 225 : 201; }

std::optional<long> printToolbarOption(OSType control, short item, SInt16 highResolutionPreview) {
    switch (control) {
    case fourCC("prnt"):
    case fourCC("prnp"):
        return cPrintNow;
    case fourCC("prvw"):
    case fourCC("prvp"):
        // Any non-zero setting counts as print resolution.
        return highResolutionPreview != 0 ? cPreviewAtPrintResolution : cPreviewAtScreenResolution;
    case fourCC("pop4"):
        switch (item) {
        case 3:
            return cPrintNow;
        case 5:
            return cPrintThroughSpooler;
        case 6:
            return cPrintThroughSpoolerFirst;
        case 12:
            return cPrintToFile;
        default:
            return std::nullopt;
        }
    case fourCC("pop5"):
        // The menu items name their resolution outright, so the setting plays no part here.
        if (item == 3)
            return cPreviewAtScreenResolution;
        if (item == 4)
            return cPreviewAtPrintResolution;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<long> printToolbarCommandFor(OSType control, short item) {
    switch (control) {
    case fourCC("rtrn"):
        return cToolbarReturnToMain;
    case fourCC("defn"):
        return cToolbarEditCurrentCanvas;
    case fourCC("addq"):
        return cAddToPrintQueue;
    case fourCC("pop4"):
        if (item == 8)
            return cAddToPrintQueue;
        return std::nullopt;
    case fourCC("pop6"):
        if (item == 3)
            return cToolbarEditCurrentCanvas;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Item 3 of the same menu is answered by printToolbarCommandFor as a command.
std::optional<tToolbarTemplateEdit> printToolbarTemplateEdit(OSType control, short item) {
    if (control != fourCC("pop6"))
        return std::nullopt;
    if (item == 4)
        return tToolbarTemplateEdit::canvasTemplate;
    if (item == 5)
        return tToolbarTemplateEdit::chromaKeyTemplate;
    return std::nullopt;
}

std::optional<tToolbarPackagePrint> printToolbarPackagePrint(OSType control, short item) {
    // The button is matched before the menu test and whatever `item` holds.
    if (control == fourCC("shpk"))
        return tToolbarPackagePrint::askedPackage;
    if (control != fourCC("pop4"))
        return std::nullopt;
    switch (item) {
    case 10:
        return tToolbarPackagePrint::askedPackage;
    case 14:
        return tToolbarPackagePrint::everyImage;
    case 15:
        return tToolbarPackagePrint::markedImages;
    default:
        return std::nullopt;
    }
}

// Any mode but these two answers true, unknown values included.
bool printToolbarQueuesIn(SInt16 mode) { return mode != kDropPageReviewMode && mode != kNewOneUpReviewMode; }

bool printToolbarPrintsAllOrders(OSType control, short item) { return control == fourCC("pop4") && item == 17; }

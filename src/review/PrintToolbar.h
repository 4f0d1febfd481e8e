#pragma once
// The review window's print toolbar, headless: which view resource each toolbar kind of the
// preview settings builds, and which print option a toolbar control or menu item stands for.

#include "platform/toolbox/MacTypes.h"

#include <optional>

// The view resource of the toolbar kind (1, 3 or 4); none for a kind without a toolbar.
std::optional<short> printToolbarViewFor(SInt16 kind);

// The room the floating windows placed below the toolbar leave it (225 or 201, the layout's own
// figures); the toolbar window itself is only as tall as its controls.
short printToolbarHeight(SInt16 kind);

// The print option command (1170 to 1178) the control stands for: a button ('prnt', 'prnp',
// 'prvw', 'prvp'; `item` unused) or an item of the print menu 'pop4' or the preview menu 'pop5'.
// The preview buttons preview at the resolution the settings hold (`highResolutionPreview`).
// None for any other control or item (separators and titles included).
std::optional<long> printToolbarOption(OSType control, short item, SInt16 highResolutionPreview);

enum : long {
    cToolbarReturnToMain = 1000,
    cToolbarEditCurrentCanvas = 1093,
};

// The program's command a toolbar control or menu item posts: back to the main window ('rtrn'),
// the current canvas's edit window ('defn', item 3 of the edit menu 'pop6'), the shown image into
// the print queue ('addq', item 8 of the print menu 'pop4'). None for any other.
std::optional<long> printToolbarCommandFor(OSType control, short item);

// The package prints of the toolbar: the package asked for ('shpk', item 10 of 'pop4'), the
// current package for every image (item 14) or for every marked image (item 15).
enum class tToolbarPackagePrint { askedPackage, everyImage, markedImages };
std::optional<tToolbarPackagePrint> printToolbarPackagePrint(OSType control, short item);

// Whether the print queue takes the review window's image in `mode` through the 'addq' button
// (not from the composed pages of modes 3 and 5).
bool printToolbarQueuesIn(SInt16 mode);

// The templates the edit menu 'pop6' opens in the designer: the current canvas's (item 4) and
// the chroma-key page's (item 5). None for any other.
enum class tToolbarTemplateEdit { canvasTemplate, chromaKeyTemplate };
std::optional<tToolbarTemplateEdit> printToolbarTemplateEdit(OSType control, short item);

// Item 17 of the print menu 'pop4': the orders of every image listed.
bool printToolbarPrintsAllOrders(OSType control, short item);

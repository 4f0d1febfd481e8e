#pragma once
// The popups the canvas windows fill by code: the printers of menu 1008 and the canvases of a
// printer type. A canvas whose name begins with "-" is a separator line that still counts as an
// item, so item numbers stay canvas (or slot) numbers.

#include "platform/framework/Menus.h"
#include "settings/CanvasModel.h"

#include <string>
#include <vector>

class TPopup;

// Menu 1008, made from the printer names when nobody has made it yet.
MenuRef offeredPrinterMenu();

bool isSeparatorCanvasName(const Str31& name);

// The popup's items; an item "-" becomes a separator line that cannot be chosen.
void setPopupItemsWithSeparators(TPopup& popup, const std::vector<std::string>& items);

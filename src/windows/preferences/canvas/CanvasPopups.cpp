/*
 * Supplies the printer menu and fills popups in which separator lines keep their place in the
 * numbering.
 */
#include "windows/preferences/canvas/CanvasPopups.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/Widgets.h"
#include "settings/PrinterTypes.h"

#include <QComboBox>

MenuRef offeredPrinterMenu() {
    if (MenuRef menu = GetMenuHandle(kPrinterMenuID))
        return menu;
    return NewPrinterMenu();
}

bool isSeparatorCanvasName(const Str31& name) { return !name.empty() && name.text().front() == '-'; }

void setPopupItemsWithSeparators(TPopup& popup, const std::vector<std::string>& items) {
    setPopupItems(popup, items);
    // A button's menu makes its own separators; a combo box shows "-" as text unless told.
    auto* combo = widgetOf<QComboBox>(popup);
    if (!combo)
        return;
    // Removing items can move the combo box's current index; with signals blocked, that is not
    // reported as a choice.
    const QSignalBlocker quiet(combo);
    for (int index = 0; index < int(items.size()); ++index) {
        if (items[size_t(index)] != "-")
            continue;
        // One item out and one in at the same index keeps the numbering: in A, -, B the last stays
        // item 3.
        combo->removeItem(index);
        combo->insertSeparator(index);
    }
}

/*
 * Fills a popup from a printer type's canvas table, one item for each slot, so that callers can
 * use the item number as the slot number. A type without a table leaves the popup as it was.
 */
#include "windows/preferences/general/CanvasSlotPopup.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "settings/CanvasModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr short kSlotCount = 40;
} // namespace

void fillCanvasSlotPopup(TPopup& popup, SInt16 printerType) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (!table)
        return;
    // Read before the items are replaced. With nothing chosen, slot 1 is shown.
    const short shown = popup.GetChosenItem() > 0 ? popup.GetChosenItem() : short(1);
    std::vector<std::string> items;
    std::vector<short> separators;
    for (short slot = 1; slot <= kSlotCount; ++slot) {
        const Str31& name = table[slot - 1].name;
        // The empty test guards front(), which needs at least one character.
        if (!name.empty() && name.text().front() == '-') {
            items.emplace_back(kSeparatorCanvasText);
            separators.push_back(slot);
        } else {
            items.push_back(name.toUtf8());
        }
    }
    setPopupItems(popup, items);
    for (short slot : separators)
        popup.SetItemEnabled(slot, false);
    popup.SetChosenItem(std::clamp<short>(shown, 1, kSlotCount));
}

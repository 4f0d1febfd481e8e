/*
 * Turns a canvas name into a slot of its printer's canvas table and the slot into a media entry,
 * with 0 as the answer for "not found".
 */
#include "preferences/printers/MediaSettingsLookup.h"

#include "settings/CanvasModel.h"
#include "settings/MediaSettingsStream.h"
#include "utilities/text/PascalStrings.h"

short findCanvasNameInMediaList(SInt16 printerType, ConstStr255Param name) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (table == nullptr || name == nullptr)
        return 0;
    for (short slot = 1; slot <= kCanvasSlotCount; ++slot)
        if (pstrcomp(table[slot - 1].name, name))
            return slot;
    return 0;
}

short printedCanvasSlot(SInt16 printerType, SInt16 canvasNumber, ConstStr255Param name) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (table == nullptr || name == nullptr)
        return 0;
    // The canvas's own slot is tried first: with one name in slots 3 and 7, a print from slot 7
    // gets 7, where the search by name alone would give 3.
    const SInt16 own = slotOfCanvasNumber(printerType, canvasNumber);
    if (canvasNumber > 0 && own >= 1 && own <= kCanvasSlotCount && pstrcomp(table[own - 1].name, name))
        return own;
    return findCanvasNameInMediaList(printerType, name);
}

const tMediaTypePref* mediaEntryForCanvas(SInt16 printerType, ConstStr255Param name) {
    const tDefaultMediaTypePref* block = getMediaPrefsOfPrinter(printerType);
    const short slot = findCanvasNameInMediaList(printerType, name);
    if (block == nullptr || slot == 0)
        return nullptr;
    // Slots count from 1 and index the entries directly, so entry 0 is never returned here.
    return &block->entries[slot];
}

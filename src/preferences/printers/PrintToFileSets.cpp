/*
 * Holds the four print-to-file set records and finds the entry that applies to a canvas. Callers
 * speak of printer types 25 to 28 or of set numbers 1 to 4, and both lead through
 * getMyPrint2FileSetPref to the same array. tPrintToFileWriteClass moves one set to or from a
 * stream and must have a set selected first.
 */
#include "preferences/printers/PrintToFileSets.h"

#include "platform/streams/CStream_AC.h"
#include "settings/CanvasModel.h"

#include <array>

namespace {

std::array<tPrint2FileSetPref, kPrintToFileSetCount> gPrint2FileSets;

// A switch word that a little-endian writer left unswapped: 0x0100 is its 1.
void repairNamingWord(SInt16& word) {
    // Other unexpected values, such as 0x0200, stay as they were read.
    if (word != 0 && word != 1 && UInt16(word) == 0x0100)
        word = 1;
}

} // namespace

// Type 25 is index 0 and type 28 is index 3. The type is checked before the subtraction, so no
// index falls outside the array.
tPrint2FileSetPref* getMyPrint2FileSetPref(short printerType) {
    return isPrintToFileSetPrinterType(printerType)
               ? &gPrint2FileSets[size_t(printerType - kFirstPrintToFileSetPrinterType)]
               : nullptr;
}

bool setMyPrintToFileItemPrefToFactoryDefaults(tPrint2FileItem* item, short printerType) {
    if (!item)
        return false;
    *item = tPrint2FileItem{};
    // Type 25 gives folder 1 and type 28 gives folder 4. The type is not checked here, so the
    // caller must pass one of a set.
    item->outputFolderSet = SInt16(printerType - 24);
    return true;
}

bool setMyPrint2FileSetPrefToFactoryDefaults(tPrint2FileSetPref* record, short printerType) {
    if (!record)
        return false;
    *record = tPrint2FileSetPref{};
    for (tPrint2FileItem& entry : record->entries)
        setMyPrintToFileItemPrefToFactoryDefaults(&entry, printerType);
    return true;
}

short findCanvasNameInPrint2FileSetList(ConstStr255Param name, short printerType) {
    if (!isPrintToFileSetPrinterType(printerType))
        return 0;
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (!table)
        return 0;
    // Slots count from 1 and the table from 0, which leaves 0 free to mean not found. Of several
    // canvases with the same name the lowest slot wins.
    for (int slot = 1; slot <= kCanvasSlotCount; ++slot)
        if (table[slot - 1].name.text() == pascalText(name))
            return short(slot);
    return 0;
}

const tPrint2FileItem* print2FileItemForCanvas(short printerType, short slot) {
    const tPrint2FileSetPref* record = getMyPrint2FileSetPref(printerType);
    if (!record)
        return nullptr;
    // Entry 0 is the printer default, so a slot number is used as the index without subtracting 1:
    // slot 40 is entries[40].
    return &record->entries[slot >= 1 && slot <= kCanvasSlotCount ? slot : 0];
}

void repairPrint2FileNamingWords(tPrint2FileSetPref& record) {
    for (tPrint2FileItem& entry : record.entries) {
        repairNamingWord(entry.subfolderNamingA);
        repairNamingWord(entry.subfolderNamingB);
    }
}

bool tPrintToFileWriteClass::SetPrinter(short set) {
    // A number outside the sets stores null, which also drops an earlier selection; WriteTo and
    // ReadFrom then do nothing.
    fRecord = getMyPrint2FileSetPref(short(set + kFirstPrintToFileSetPrinterType - 1));
    return fRecord != nullptr;
}

void tPrintToFileWriteClass::WriteTo(CStream_AC* stream) const {
    if (!fRecord || !stream)
        return;
    for (const tPrint2FileItem& entry : fRecord->entries) {
        for (SInt16 word : {entry.outputFolderSet, entry.keepAlpha, entry.saveIntoSubfolder, entry.subfolderNamingA,
                            entry.subfolderNamingB})
            stream->WriteInteger(word);
        stream->WriteBytes(entry.reserved, sizeof entry.reserved);
    }
    stream->WriteBytes(fRecord->reserved, sizeof fRecord->reserved);
}

// Fills the selected global record directly, in the order WriteTo uses, and neither checks nor
// repairs the values.
void tPrintToFileWriteClass::ReadFrom(CStream_AC* stream) {
    if (!fRecord || !stream)
        return;
    for (tPrint2FileItem& entry : fRecord->entries) {
        for (SInt16* word : {&entry.outputFolderSet, &entry.keepAlpha, &entry.saveIntoSubfolder,
                             &entry.subfolderNamingA, &entry.subfolderNamingB})
            *word = stream->ReadInteger();
        stream->ReadBytes(entry.reserved, sizeof entry.reserved);
    }
    stream->ReadBytes(fRecord->reserved, sizeof fRecord->reserved);
}

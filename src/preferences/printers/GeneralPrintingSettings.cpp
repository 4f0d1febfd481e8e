/*
 * Holds the global general printing settings with their factory values, repair and stored form.
 * The factory setter, writer and reader all walk the same list of twelve words, so that list alone
 * fixes what is reset and the order in the stream.
 */
#include "preferences/printers/GeneralPrintingSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"

#include <array>

namespace {

tPrintingPrefs gPrintingPrefs;

// The order here is the stored order, 12 words or 24 bytes; moving an entry would make existing
// values land in the wrong fields.
std::array<SInt16*, 12> words(tPrintingPrefs& r) {
    return {&r.unmarkPrintedImages, &r.saveListDuringSitting, &r.askQuantity,         &r.overwriteSavedFiles,
            &r.deletePrintedFiles,  &r.printSettingsByte,     &r.showGroupPhotosFirst, &r.askPackageNumber,
            &r.unusedWord16,        &r.removePrintedImages,   &r.checkEditableTexts,  &r.checkOverlayGraphics};
}

} // namespace

tPrintingPrefs* getMyPrintingPrefs() { return &gPrintingPrefs; }

bool setMyPrintingPrefToFactoryDefaults(tPrintingPrefs* record) {
    if (!record)
        return false;
    for (SInt16* word : words(*record))
        *word = 0;
    record->unmarkPrintedImages = 1;
    record->unusedWord16 = 5;
    record->checkEditableTexts = 1;
    record->checkOverlayGraphics = 1;
    return true;
}

bool validateMyPrintingPref(tPrintingPrefs* record) {
    if (!record)
        return false;
    // Anything but exactly 1 becomes 0, so a stored 2 switches the check off.
    record->checkEditableTexts = record->checkEditableTexts == 1 ? 1 : 0;
    record->checkOverlayGraphics = record->checkOverlayGraphics == 1 ? 1 : 0;
    // Deleting printed files is allowed only together with removing printed images.
    if (record->removePrintedImages == 0)
        record->deletePrintedFiles = 0;
    return true;
}

void swap_MyPrintingPrefs(tPrintingPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyPrintingPrefs(tPrintingPrefs& record, bool flag) { swapRecordFromHost(record, flag); }

void writePrintingPrefs(CStream_AC& stream, const tPrintingPrefs& record) {
    // The copy is needed because words() hands out non-const pointers.
    tPrintingPrefs copy = record;
    for (SInt16* word : words(copy))
        stream.WriteInteger(*word);
}

void readPrintingPrefs(CStream_AC& stream, tPrintingPrefs& record) {
    for (SInt16* word : words(record))
        *word = stream.ReadInteger();
}

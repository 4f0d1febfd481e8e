/*
 * Keeps the global record of barcode switches and gives the settings store its reset, validation,
 * write and read functions. Writing and reading go through the fields in one fixed order, so a
 * change to one needs the same change in the other. Reading takes the package numbers as stored;
 * validateBarcodeAppPrefs is what holds them to the existing packages.
 */
#include "preferences/general/BarcodeAppSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/Packages.h"
#include "settings/StoredFields.h"

#include <array>

namespace {

tBarcodeAppPrefs gBarcodeAppPrefs;

// The ten words from offset 48, in offset order.
template <typename Record> auto trailingWords(Record& r) {
    // Reset, write and read all walk this list, so its order is also the stored order. For a const
    // record the pointers are to const words, which lets the writer share it.
    return std::array{
        &r.autoPrintCanvas,        &r.autoPrintPackage,      &r.studentIDFromDate, &r.textIntoPredefined20,
        &r.negativeQuantityAsList, &r.landscapePackage,      &r.portraitPackage,   &r.dses,
        &r.barcodeAppMode,         &r.doDisplayMessageToUser};
}

// The upper limit comes first so that the lower one has the last word: with 4 packages 7 becomes
// 4, and with none it becomes 0 and then 1.
void holdToPackages(SInt16& package, short packageCount) {
    if (package > packageCount)
        package = packageCount;
    if (package <= 0)
        package = 1;
}

} // namespace

tBarcodeAppPrefs* getMyBarcodeAppPrefs() { return &gBarcodeAppPrefs; }

bool setMyBarcodeAppPrefToFactoryDefaults(tBarcodeAppPrefs* record) {
    if (record == nullptr)
        return false;
    record->threeBarcodeIDs = 1;
    record->autoSelect = 1;
    record->colu = 0;
    record->text.assign("");
    record->sessionRunFlag = 0;
    record->promptForStartingNumber = false;
    record->firstCaptureDelay = 0;
    record->secondCaptureDelay = 0;
    for (SInt16* word : trailingWords(*record))
        *word = 0;
    // These must follow the loop, which has just set both package words to 0.
    record->landscapePackage = 1;
    record->portraitPackage = 1;
    return true;
}

void validateBarcodeAppPrefs(tBarcodeAppPrefs* record) {
    if (record == nullptr)
        return;
    if (record->landscapePackage <= 0)
        record->landscapePackage = 1;
    // An unset portrait package starts from 2, and the limit below then applies: with three
    // packages it stays 2, with one it becomes 1.
    if (record->portraitPackage <= 0)
        record->portraitPackage = 2;
    const short packageCount = GetNumberOfPackages();
    holdToPackages(record->portraitPackage, packageCount);
    holdToPackages(record->landscapePackage, packageCount);
}

short barcodeAppMessageSetting() { return gBarcodeAppPrefs.doDisplayMessageToUser; }

void writeBarcodeAppPrefs(CStream_AC& stream, const tBarcodeAppPrefs& record) {
    stream.WriteInteger(record.threeBarcodeIDs);
    stream.WriteInteger(record.autoSelect);
    stream.WriteInteger(record.colu);
    vorn::writeFieldString(stream, record.text);
    stream.WriteInteger(record.sessionRunFlag);
    stream.WriteFloat(record.firstCaptureDelay);
    stream.WriteFloat(record.secondCaptureDelay);
    for (const SInt16* word : trailingWords(record))
        stream.WriteInteger(*word);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readBarcodeAppPrefs(CStream_AC& stream, tBarcodeAppPrefs& record) {
    record.threeBarcodeIDs = stream.ReadInteger();
    record.autoSelect = stream.ReadInteger();
    record.colu = stream.ReadInteger();
    vorn::readFieldString(stream, record.text);
    // The stored word is read and dropped so that the next read starts at the first delay.
    stream.ReadInteger();
    record.sessionRunFlag = 0;
    record.firstCaptureDelay = stream.ReadFloat();
    record.secondCaptureDelay = stream.ReadFloat();
    for (SInt16* word : trailingWords(record))
        *word = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

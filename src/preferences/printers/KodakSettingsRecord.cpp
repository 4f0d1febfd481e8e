/*
 * Keeps one global record for each group of Kodak printers and hands out pointers to them,
 * directly or by printer type. The pointers lead to the globals themselves, so a change made
 * through one is seen by every other user. Null runs through the setters as a refusal: an unknown
 * type gives null from the lookup, and the setter turns that into false.
 */
#include "preferences/printers/KodakSettingsRecord.h"

#include <algorithm>

KodakSettings gKodakSettings;
myUpdColorAdjustInfo2 gKodak86xxSettings;
myUpdColorAdjustInfo2 gKodak6800Settings;
myUpdColorAdjustInfo2 gKodak8500Settings;
myUpdColorAdjustInfo2 gKodak9810Settings;

KodakSettings* getMyKodakPrinterPrefs() { return &gKodakSettings; }
myUpdColorAdjustInfo2* getMyKodak86xxPrinterPrefs() { return &gKodak86xxSettings; }
myUpdColorAdjustInfo2* getMyKodak6800PrinterPrefs() { return &gKodak6800Settings; }
myUpdColorAdjustInfo2* getMyKodak8500PrinterPrefs() { return &gKodak8500Settings; }
myUpdColorAdjustInfo2* getMyKodak9810PrinterPrefs() { return &gKodak9810Settings; }

myUpdColorAdjustInfo2* getKodakColorAdjustSettings(short printerType) {
    switch (printerType) {
    case 5:
    case 6:
    case 7:
        return &gKodak86xxSettings;
    case 24:
        return &gKodak6800Settings;
    case 29:
        return &gKodak8500Settings;
    case 33:
        return &gKodak9810Settings;
    default:
        return nullptr;
    }
}

bool setMyKodak86xxPrinterPrefToFactoryDefaults(myUpdColorAdjustInfo2* record) {
    if (record == nullptr)
        return false;
    *record = myUpdColorAdjustInfo2{};
    record->colorAdjust.values[kUpdQuantitySlot].value = 1;
    return true;
}

// Assigns field by field instead of clearing the record, so whatever is not named here keeps its
// value.
bool setKodakSettingsWordsToFactoryDefaults(KodakSettings* record) {
    if (record == nullptr)
        return false;
    record->rotateFlag = 0;
    record->laminateFlag = 0;
    record->printQuantity = 1;
    record->spare8 = 0;
    record->sharpeningChoice = 3;
    record->spare20 = 0;
    return true;
}

// The colour values reset here are those of the global 86xx record, whichever KodakSettings object
// is passed.
bool setMyKodakPrinterPrefToFactoryDefaults(KodakSettings* record) {
    if (!setKodakSettingsWordsToFactoryDefaults(record))
        return false;
    setMyKodak86xxPrinterPrefToFactoryDefaults(&gKodak86xxSettings);
    return true;
}

bool setKodakColorAdjustToFactoryDefaults(short printerType) {
    return setMyKodak86xxPrinterPrefToFactoryDefaults(getKodakColorAdjustSettings(printerType));
}

// The stored value is not changed: a quantity of 0 or -3 stays in the record and is only read as
// 1.
SInt16 printQuantityOf(const KodakSettings& record) { return std::max<SInt16>(1, record.printQuantity); }

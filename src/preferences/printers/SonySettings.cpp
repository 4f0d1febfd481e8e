/*
 * Keeps one colour-adjust record per Sony model and maps printer type numbers to a record, its
 * factory values and its storage key. The factory values are constant columns of ranges, which
 * applyFactory copies slot by slot into a record. A reset by type first finds the record through
 * getSonyColorAdjustSettings and then hands it to the initializer chosen for that type. The
 * switches repeat the same type numbers, so a new type has to go into the record lookup, the
 * factory switch and the key switch together.
 */
#include "preferences/printers/SonySettings.h"

#include "preferences/printers/ColorAdjustSettings.h"

myUpdColorAdjustInfo2 gCurUpd8800ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpd5500ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpd1500ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpdR150ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpd50ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpdR100ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUPCX1ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUPCR10LColorAdjSettings;
myUpdColorAdjustInfo2 gCurUPGR700ColorAdjSettings;
myUpdColorAdjustInfo2 gCurUpdR200ColorAdjSettings;

namespace {

// One model's factory ranges. The constants below fill the fields by position and all fields have
// the same type, so reordering them would still compile but would change the values.
struct tSonyFactoryColumn {
    myValueRec colours; // red, green, blue, dark, light
    myValueRec sharpness;
    myValueRec gamma;
    myValueRec lamination;
    myValueRec quantity;
};

constexpr tSonyFactoryColumn k5500{cgRangeMinus7toPlus7, cgRange0toPlus7, cgRangeNotUsed, cgRangeNotUsed,
                                   cgRange1toPlus9};
constexpr tSonyFactoryColumn k8800{cgRangeMinus32toPlus32, cgRange0toPlus3, cgRangeMinus32toPlus32, cgRange0toPlus4,
                                   cgRange1toPlus100};
constexpr tSonyFactoryColumn kD50{cgRangeMinus32toPlus32, cgRange0toPlus14, cgRangeNotUsed, cgRange0toPlus4,
                                  cgRange1toPlus9};
constexpr tSonyFactoryColumn kR100 = kD50;

bool applyFactory(myUpdColorAdjustInfo2* record, const tSonyFactoryColumn& column, bool clearUseFlag) {
    if (record == nullptr)
        return false;
    myUpdColorAdjustInfo& block = record->colorAdjust;
    // Relies on the slots from red to light being consecutive; each gets the same range, on the
    // 8800 cgRangeMinus32toPlus32.
    for (short slot = kUpdRedSlot; slot <= kUpdLightSlot; ++slot)
        block.values[slot] = column.colours;
    block.values[kUpdSharpnessSlot] = column.sharpness;
    block.values[kUpdGammaSlot] = column.gamma;
    block.values[kUpdLaminationSlot] = column.lamination;
    // Unused on every model here, so the column has no field for it.
    block.values[kUpdExtraValueSlot] = cgRangeNotUsed;
    block.values[kUpdQuantitySlot] = column.quantity;
    block.laminationType = 1;
    if (clearUseFlag)
        record->useFlag = 0;
    return true;
}

} // namespace

bool initializeUpd5500SettingToFactory(myUpdColorAdjustInfo2* record) { return applyFactory(record, k5500, false); }
bool initializeUpd8800SettingToFactory(myUpdColorAdjustInfo2* record) { return applyFactory(record, k8800, false); }
bool initializeUpd50SettingToFactory(myUpdColorAdjustInfo2* record) { return applyFactory(record, kD50, true); }
bool initializeUpdR100SettingToFactory(myUpdColorAdjustInfo2* record) { return applyFactory(record, kR100, true); }

myUpdColorAdjustInfo2* getMyUpdColorAdjustInfoPtr(short printerType) {
    switch (printerType) {
    case 1:
    case 10:
        return &gCurUpd8800ColorAdjSettings;
    case 2:
        return &gCurUpd5500ColorAdjSettings;
    case 3:
        return &gCurUpd1500ColorAdjSettings;
    case 18:
        return &gCurUpd50ColorAdjSettings;
    case 21:
        return &gCurUpdR100ColorAdjSettings;
    default:
        return nullptr;
    }
}

myUpdColorAdjustInfo2* getSonyColorAdjustSettings(short printerType) {
    switch (printerType) {
    case 9:
        return &gCurUpdR150ColorAdjSettings;
    case 37:
        return &gCurUPCX1ColorAdjSettings;
    case 39:
        return &gCurUPCR10LColorAdjSettings;
    case 41:
        return &gCurUPGR700ColorAdjSettings;
    case 42:
        return &gCurUpdR200ColorAdjSettings;
    default:
        // Types such as 10 or 21 resolve in the narrower lookup; called directly with 9, 37, 39,
        // 41 or 42, that one returns null.
        return getMyUpdColorAdjustInfoPtr(printerType);
    }
}

bool setSonyPrinterPrefToFactoryDefaults(short printerType) {
    myUpdColorAdjustInfo2* record = getSonyColorAdjustSettings(printerType);
    switch (printerType) {
    case 1:
    case 10:
        return initializeUpd8800SettingToFactory(record);
    case 2:
        return initializeUpd5500SettingToFactory(record);
    case 3:
        // Type 3 has its own record but goes through the 5500 initializer, so it keeps its use
        // flag, unlike types 9 or 37, which take the UP-DR100 route and have it cleared.
        return initializeUpd5500SettingToFactory(record);
    case 18:
        return initializeUpd50SettingToFactory(record);
    case 9:
    case 21:
    case 37:
    case 39:
    case 41:
    case 42:
        return initializeUpdR100SettingToFactory(record);
    default:
        return false;
    }
}

std::string_view sonyPrinterPrefKey(short printerType) {
    switch (printerType) {
    // Both types need the same key because they share one record.
    case 1:
    case 10:
        return "Sony 8800 Prefs";
    case 2:
        return "Sony 5500 Prefs";
    case 3:
        return "Sony 1500 Prefs";
    case 18:
        return "Sony D50 Prefs";
    case 21:
        return "Sony UPDR100 Prefs";
    case 9:
        return "Sony UPDR150 Prefs";
    case 42:
        return "Sony UPDR200 Prefs";
    case 37:
        return "Sony CX1 Prefs";
    case 39:
        return "Sony CR10 Prefs";
    case 41:
        return "Sony UPGR700 Prefs";
    default:
        return {};
    }
}

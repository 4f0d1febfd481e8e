/*
 * Gives each printer family and model its identity and picks the colour record that goes with a
 * print. Every InitializePrinterSettings runs its parent's version first and then overwrites
 * family, model or resolution, so the most derived value wins. The GetPrintSettings versions start
 * from the base handler's result and add the variant and the colour record. The Sony colour words
 * and the print-image switches are global, so a later print overwrites those of an earlier one.
 */
#include "printing/handlers/PrinterFamilyHandlers.h"

#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/SonySettings.h"
#include "settings/CanvasModel.h"

// SetColorSettingsForPrinter returns the address of this block, so the next call changes what an
// earlier caller's pointer shows.
tSonyColorInfo gMySonyColorInfo;

void TSonyPrintHandler::InitializePrinterSettings() {
    TVornPrintHandler::InitializePrinterSettings();
    fPrinterFamily = 1;
}

// The untyped pointer is read as a myUpdColorAdjustInfo, so a record of another type must not be
// passed. Null returns null and leaves the block and the switches untouched.
void* TSonyPrintHandler::SetColorSettingsForPrinter(void* settings) {
    const auto* record = static_cast<const myUpdColorAdjustInfo*>(settings);
    if (!record)
        return nullptr;
    // Keeps the low 16 bits as a signed word, so 0xFFFF comes out as -1.
    const auto low = [&](int slot) { return SInt16(record->values[slot].value & 0xFFFF); };
    for (int i = 0; i < 5; ++i)
        gMySonyColorInfo.words[i] = low(i);
    // Slots 5 and 6 change places here, while slots 0 to 4 keep their positions.
    gMySonyColorInfo.words[5] = low(6);
    gMySonyColorInfo.words[6] = low(5);
    // Word 7 is an on/off flag and word 8 the type itself: lamination type 2 gives 1 and 2, but
    // type 1 gives 0 and 1, so type 1 leaves lamination off.
    gMySonyColorInfo.words[7] = record->laminationType > 1 ? 1 : 0;
    gMySonyColorInfo.words[8] = record->laminationType;
    tPrintImageSwitches& switches = getPrintImageSwitches();
    switches.laminate = gMySonyColorInfo.words[7];
    switches.laminationType = gMySonyColorInfo.words[8];
    return &gMySonyColorInfo;
}

// The record must not be null, as its use word is read at once. Only the low byte counts: a use
// word of 256 gives variant 0.
tPrintSettings* TSonyPrintHandler::settingsWithRecord(myUpdColorAdjustInfo2* record) {
    tPrintSettings* settings = TVornPrintHandler::GetPrintSettings();
    settings->variant = UInt8(record->useFlag & 0xFF);
    settings->colorSettings = record;
    return settings;
}

void TSony8800PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 1;
    fResolution = 150;
}
tPrintSettings* TSony8800PrintHandler::GetPrintSettings() { return settingsWithRecord(&gCurUpd8800ColorAdjSettings); }

// Keeps the 8800's model number and colour record; the 300 has to be set after the parent has run,
// or its 150 would replace it.
void TSony8800dpi300PrintHandler::InitializePrinterSettings() {
    TSony8800PrintHandler::InitializePrinterSettings();
    fResolution = 300;
}

void TSony5500PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 2;
    fResolution = 300;
}
tPrintSettings* TSony5500PrintHandler::GetPrintSettings() { return settingsWithRecord(&gCurUpd5500ColorAdjSettings); }

// Sets no resolution and has no GetPrintSettings of its own, so both come from the base handler.
void TSony1500PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 3;
}

void TSonyD50PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 8;
    fResolution = 282;
}
tPrintSettings* TSonyD50PrintHandler::GetPrintSettings() { return settingsWithRecord(&gCurUpd50ColorAdjSettings); }

void TSonyDR100PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 24;
    fResolution = 334;
}
tPrintSettings* TSonyDR100PrintHandler::GetPrintSettings() { return settingsWithRecord(&gCurUpdR100ColorAdjSettings); }

// Has the same model number and resolution as the DR100; the two differ in the colour record they
// hand over.
void TSonyDR150PrintHandler::InitializePrinterSettings() {
    TSonyPrintHandler::InitializePrinterSettings();
    fPrinterModel = 24;
    fResolution = 334;
}
tPrintSettings* TSonyDR150PrintHandler::GetPrintSettings() { return settingsWithRecord(&gCurUpdR150ColorAdjSettings); }

void TKodakPrintHandler::InitializePrinterSettings() {
    TVornPrintHandler::InitializePrinterSettings();
    fPrinterFamily = 3;
    fResolution = 300;
}

tPrintSettings* TKodakPrintHandler::GetPrintSettings() {
    tPrintSettings* settings = TVornPrintHandler::GetPrintSettings();
    settings->variant = 1;
    // Set explicitly, so the result does not depend on what the base method left here.
    settings->colorSettings = nullptr;
    tPrintImageSwitches& switches = getPrintImageSwitches();
    // One flag serves as both switch and type: a flag of 1 gives laminate 1 and lamination type 1.
    switches.laminate = getMyKodakPrinterPrefs()->laminateFlag;
    switches.laminationType = getMyKodakPrinterPrefs()->laminateFlag;
    return settings;
}

void TKodakXLS8600PrintHandler::InitializePrinterSettings() {
    TKodakPrintHandler::InitializePrinterSettings();
    fPrinterModel = 10;
}
void TKodakDS8650PrintHandler::InitializePrinterSettings() {
    TKodakPrintHandler::InitializePrinterSettings();
    fPrinterModel = 11;
}
void TKodakDS8657PrintHandler::InitializePrinterSettings() {
    TKodakPrintHandler::InitializePrinterSettings();
    fPrinterModel = 12;
}

void TFujiPrintHandler::InitializePrinterSettings() {
    TVornPrintHandler::InitializePrinterSettings();
    fPrinterFamily = 2;
}

tPrintSettings* TFujiPrintHandler::settingsWithRecord(myFujiColorAdjustInfo* record) {
    tPrintSettings* settings = TVornPrintHandler::GetPrintSettings();
    settings->variant = UInt8(record->useFlag & 0xFF);
    settings->colorSettings = record;
    return settings;
}

// A canvas resolution is taken as it stands, even 0. The canvas therefore has to be set before the
// settings are initialised.
void TFujiPrintHandler::takeResolution(SInt16 modelResolution) {
    fResolution = fCanvas ? fCanvas->resolution : modelResolution;
}

void TFuji3000PrintHandler::InitializePrinterSettings() {
    TFujiPrintHandler::InitializePrinterSettings();
    fPrinterModel = 20;
    takeResolution(200);
}
tPrintSettings* TFuji3000PrintHandler::GetPrintSettings() { return settingsWithRecord(getMyFujiPrinterPrefs(12)); }

void TFuji4000PrintHandler::InitializePrinterSettings() {
    TFujiPrintHandler::InitializePrinterSettings();
    fPrinterModel = 21;
    takeResolution(200);
}
// Types 13 and 20 both create this handler, and both use the record looked up with 13.
tPrintSettings* TFuji4000PrintHandler::GetPrintSettings() { return settingsWithRecord(getMyFujiPrinterPrefs(13)); }

void TChooserPrintHandler::InitializePrinterSettings() {
    TVornPrintHandler::InitializePrinterSettings();
    fPrinterModel = kSystemPrintingModel;
}

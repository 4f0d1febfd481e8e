/*
 * Holds one global settings record for each of three Shinko models and converts a record to and
 * from its streamed form. A printer type selects both the record and the store key; types 16 and
 * 40 have their own, and any other type falls to the 1245 model. The two switches must agree, or
 * one model's values would be saved under another's key. Writer and reader walk the same slot
 * list, which keeps their positions matched.
 */
#include "preferences/printers/ShinkoSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

tShinkoPrinterSettings gShinko1245Settings;
tShinkoPrinterSettings gShinko9045Settings;
tShinkoPrinterSettings gShinko2145Settings;

namespace {

// The slots whose values the old stored form carries, in its order.
constexpr short kStreamedSlots[] = {kUpdRedSlot,   kUpdGreenSlot, kUpdBlueSlot,    kUpdDarkSlot,
                                    kUpdLightSlot, kUpdGammaSlot, kUpdQuantitySlot};

} // namespace

tShinkoPrinterSettings* getMyShinko1245PrinterPrefs() { return &gShinko1245Settings; }
tShinkoPrinterSettings* getMyShinko9045PrinterPrefs() { return &gShinko9045Settings; }
tShinkoPrinterSettings* getMyShinko2145PrinterPrefs() { return &gShinko2145Settings; }

tShinkoPrinterSettings* getShinkoSettingsOfPrinterType(short printerType) {
    switch (printerType) {
    case 16:
        return &gShinko9045Settings;
    case 40:
        return &gShinko2145Settings;
    default:
        return &gShinko1245Settings;
    }
}

std::string_view shinkoPrinterPrefKey(short printerType) {
    switch (printerType) {
    case 16:
        return "Shinko 9045 Prefs";
    case 40:
        return "Shinko 2145 Prefs";
    default:
        return "Shinko 1245 Prefs";
    }
}

bool setMyShinkoPrinterPrefToFactoryDefaults(tShinkoPrinterSettings* record) {
    if (record == nullptr)
        return false;
    *record = tShinkoPrinterSettings{};
    // These come after the assignment of a fresh record, which would wipe them. Everything not set
    // here keeps its member default.
    record->colorAdjust.values[kUpdLaminationSlot].value = 1;
    record->colorAdjust.values[kUpdQuantitySlot].value = 1;
    record->printModeChoice = 1;
    return true;
}

bool validateMyShinkoPrinterPrefs(tShinkoPrinterSettings* record) {
    if (record == nullptr)
        return false;
    // The choice is 1 or 2, so a stored 0 or 3 becomes 1. No other field is checked.
    if (record->printModeChoice < 1 || record->printModeChoice > 2)
        record->printModeChoice = 1;
    return true;
}

void TShinkoPrinterPrefObj::WriteRecord(CStream_AC* stream, const tShinkoPrinterSettings& record) const {
    // The stream is used right after this test, so it relies on Failure not returning.
    if (stream == nullptr)
        Failure(paramErr, 0);
    // The order is the stored format: print mode, the seven slots, then the matte value. Each slot
    // is cut to 16 bits, so 40000 would be written as -25536; the whole form keeps the full
    // number.
    stream->WriteInteger(record.printModeChoice);
    for (short slot : kStreamedSlots)
        stream->WriteInteger(SInt16(record.colorAdjust.values[slot].value));
    stream->WriteInteger(record.matteValue);
}

void TShinkoPrinterPrefObj::ReadRecord(CStream_AC* stream, tShinkoPrinterSettings& record) {
    if (stream == nullptr)
        Failure(paramErr, 0);
    // Must mirror the writer step by step, since the stream carries no field names. The lamination
    // slot is not in the list, so it keeps the value it had before the read.
    record.printModeChoice = stream->ReadInteger();
    for (short slot : kStreamedSlots)
        record.colorAdjust.values[slot].value = stream->ReadInteger();
    record.matteValue = stream->ReadInteger();
}

void TShinkoPrinterPrefObj::WriteDataTo(CStream_AC* stream, short printerType) const {
    WriteRecord(stream, *getShinkoSettingsOfPrinterType(printerType));
}

void TShinkoPrinterPrefObj::ReadDataFrom(CStream_AC* stream, short printerType) {
    ReadRecord(stream, *getShinkoSettingsOfPrinterType(printerType));
}

#pragma once
// The printer settings of the three Shinko printers (CHC-S1245, CHC-S9045, CHC-S2145), one
// global `tShinkoPrinterSettings` each; factory values, repair and stream object. Event-thread
// state.

#include "preferences/printers/ColorAdjustSettings.h"
#include "settings/PrinterSettingsRecords.h"

#include <array>
#include <string_view>

extern tShinkoPrinterSettings gShinko1245Settings;
extern tShinkoPrinterSettings gShinko9045Settings;
extern tShinkoPrinterSettings gShinko2145Settings;

// The printer types in the order the store keeps them.
inline constexpr std::array<short, 3> kShinkoPrinterTypes = {15, 40, 16};
// The old stored form: nine 16-bit integers.
inline constexpr size_t kShinkoStreamLength = 18;

tShinkoPrinterSettings* getMyShinko1245PrinterPrefs();
tShinkoPrinterSettings* getMyShinko9045PrinterPrefs();
tShinkoPrinterSettings* getMyShinko2145PrinterPrefs();
// 16 the CHC-S9045, 40 the CHC-S2145, any other type the CHC-S1245.
tShinkoPrinterSettings* getShinkoSettingsOfPrinterType(short printerType);
std::string_view shinkoPrinterPrefKey(short printerType);

// Clears the 380 bytes; lamination and quantity values 1, print mode 1; false for null.
bool setMyShinkoPrinterPrefToFactoryDefaults(tShinkoPrinterSettings* record);
// A print mode outside 1 to 2 becomes 1; false only for a null record.
bool validateMyShinkoPrinterPrefs(tShinkoPrinterSettings* record);

// The old stored order: the print mode, the values of colour slots 0 to 4, 6 and 9 each as its
// low 16 bits (read back sign-extended; the other slots and all limits keep what they held),
// the matte value.
class TShinkoPrinterPrefObj : public MStreamable_AC {
public:
    void WriteDataTo(CStream_AC* stream, short printerType) const;
    void ReadDataFrom(CStream_AC* stream, short printerType);
    void WriteRecord(CStream_AC* stream, const tShinkoPrinterSettings& record) const;
    // Throws TFailure(paramErr) where the stream ends, with the fields read so far kept.
    void ReadRecord(CStream_AC* stream, tShinkoPrinterSettings& record);
};

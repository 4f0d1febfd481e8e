#pragma once
// The printer settings of the Noritsu network order output and the Olmec OP800: a colour-adjust
// block and a reserved tail, one global record each. Event-thread state.

#include "preferences/printers/ColorAdjustSettings.h"
#include "settings/PrinterSettingsRecords.h"

extern tNoritsuPrinterSettings gNoritsuSettings;
extern tOlmecOP800PrinterSettings gOlmecOP800Settings;

inline constexpr size_t kNoritsuOlmecStreamLength = 634;

tNoritsuPrinterSettings* getMyNoritsuPrinterPrefs();
tOlmecOP800PrinterSettings* getMyOlmecOP800PrinterPrefs();

// Clear the 634 bytes and set the print quantity value to 1; false for a null record.
bool setMyNoritsuPrinterPrefToFactoryDefaults(tNoritsuPrinterSettings* record);
bool setMyOlmecOP800PrinterPrefToFactoryDefaults(tOlmecOP800PrinterSettings* record);
// Changes nothing; false only for a null record.
bool validateMyNoritsuPrinterPrefs(tNoritsuPrinterSettings* record);

// Stored form: the colour-adjust block, then the 512 reserved bytes raw. Both throw
// TFailure(paramErr) where the stream ends.
class TNoritsuPrinterPrefObject : public TUpdColorAdjustInfoObject {
public:
    void WriteTo(CStream_AC* stream) const override;
    void ReadFrom(CStream_AC* stream) override;
};

class TOlmecOP800PrinterPrefObject : public TUpdColorAdjustInfoObject {
public:
    void WriteTo(CStream_AC* stream) const override;
    void ReadFrom(CStream_AC* stream) override;
};

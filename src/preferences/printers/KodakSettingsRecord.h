#pragma once
// The Kodak printers' settings: the general record of the 86xx printers (`KodakSettings`) and the
// colour-adjust records of the 86xx, 6800, 8500 and 9810, one global each. Event-thread state.
//
// The sharpening choice of `KodakSettings` is the 1-based item of the panel's sharpening popup
// (factory 3); whatever shows or compares it uses that numbering.

#include "settings/PrinterSettingsRecords.h"

extern KodakSettings gKodakSettings;
extern myUpdColorAdjustInfo2 gKodak86xxSettings;
extern myUpdColorAdjustInfo2 gKodak6800Settings;
extern myUpdColorAdjustInfo2 gKodak8500Settings;
extern myUpdColorAdjustInfo2 gKodak9810Settings;

KodakSettings* getMyKodakPrinterPrefs();
myUpdColorAdjustInfo2* getMyKodak86xxPrinterPrefs();
myUpdColorAdjustInfo2* getMyKodak6800PrinterPrefs();
myUpdColorAdjustInfo2* getMyKodak8500PrinterPrefs();
myUpdColorAdjustInfo2* getMyKodak9810PrinterPrefs();

// The colour record of a Kodak type (5, 6, 7 the 86xx; 24, 29, 33); null for any other type.
myUpdColorAdjustInfo2* getKodakColorAdjustSettings(short printerType);

// Clears the 176 bytes and sets the print quantity to 1; false, with nothing written, for null.
bool setMyKodak86xxPrinterPrefToFactoryDefaults(myUpdColorAdjustInfo2* record);
// The factory words (rotate 0, laminate 0, quantity 1, word 8 0, sharpening 3, word 20 0), then
// the 86xx colour record's factory values; false for a null record.
bool setMyKodakPrinterPrefToFactoryDefaults(KodakSettings* record);
// Only the factory words of `KodakSettings`, without touching the 86xx colour record.
bool setKodakSettingsWordsToFactoryDefaults(KodakSettings* record);

// The 6800, 8500 and 9810 have no built-in values of their own; they start as the 86xx does
// (print quantity 1, the rest zero) rather than with a quantity of 0. False for another type.
bool setKodakColorAdjustToFactoryDefaults(short printerType);

// Copies the 86xx printers make: the print quantity of `KodakSettings`, at least 1.
SInt16 printQuantityOf(const KodakSettings& record);

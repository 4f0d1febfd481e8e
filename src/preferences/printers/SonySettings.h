#pragma once
// The colour-adjust records of the Sony printers, one global record per model, and their
// factory values. Event-thread state.

#include "settings/ColorAdjustRecords.h"

#include <array>
#include <string_view>

extern myUpdColorAdjustInfo2 gCurUpd8800ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpd5500ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpd1500ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpdR150ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpd50ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpdR100ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUPCX1ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUPCR10LColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUPGR700ColorAdjSettings;
extern myUpdColorAdjustInfo2 gCurUpdR200ColorAdjSettings;

// 1 and 10 the 8800, 2 the 5500, 3 the 1500, 18 the D50, 21 the UP-DR100; null for any other type.
myUpdColorAdjustInfo2* getMyUpdColorAdjustInfoPtr(short printerType);

// The record of every Sony type that has one (1, 10, 2, 3, 9, 18, 21, 37, 39, 41, 42); null for
// any other type.
myUpdColorAdjustInfo2* getSonyColorAdjustSettings(short printerType);

// The Sony types with a record, in the order the store keeps them (10 shares the 8800's).
inline constexpr std::array<short, 10> kSonyColorAdjustPrinterTypes = {1, 2, 18, 21, 9, 42, 37, 39, 41, 3};

// Built-in factory values; false, with nothing written, for a null record. The 5500 and 8800
// keep their use flag, the others clear it; none touches the word at 0 or the reserved bytes.
bool initializeUpd5500SettingToFactory(myUpdColorAdjustInfo2* record);
bool initializeUpd8800SettingToFactory(myUpdColorAdjustInfo2* record);
bool initializeUpd50SettingToFactory(myUpdColorAdjustInfo2* record);
bool initializeUpdR100SettingToFactory(myUpdColorAdjustInfo2* record);

// The start-up factory values of a Sony type's record. Types without built-in values of their
// own take those of the nearest model (UP-DR150, UP-DR200, UP-CX1, UP-CR10L and UP-GR700 the
// UP-DR100's; the 1500 the 5500's), so that no record starts with a print quantity of 0. False
// for a type without record.
bool setSonyPrinterPrefToFactoryDefaults(short printerType);

// The user-defaults key of a Sony type's record; empty for a type without record.
std::string_view sonyPrinterPrefKey(short printerType);

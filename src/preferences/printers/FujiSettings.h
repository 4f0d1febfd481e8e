#pragma once
// The colour-adjust records of the Fuji printers (Pictrography 3000, 3500, 4000 and the Fuji
// NC600), their factory values and their stream object. Event-thread state.

#include "preferences/printers/ColorAdjustSettings.h"

#include <array>
#include <string_view>

inline constexpr SInt16 kFujiRecordVersion = 4098;
inline constexpr short kFujiQuantitySlot = 10;
inline constexpr size_t kFujiStreamLength = 282;
// The Fuji types, in the order the store keeps them.
inline constexpr std::array<short, 4> kFujiPrinterTypes = {12, 20, 13, 19};

extern myFujiColorAdjustInfo gCurPictrography3000ColorAdjSettings;
extern myFujiColorAdjustInfo gCurPictrography4000ColorAdjSettings;
extern myFujiColorAdjustInfo gCurFujiNC600ColorAdjSettings;
extern myFujiColorAdjustInfo gCurPictrography3500ColorAdjSettings;

// 19 the NC600, 20 the Pictrography 3500, 13 the 4000, any other type the 3000; never null.
myFujiColorAdjustInfo* getMyFujiPrinterPrefs(short printerType);

// Clear all 282 bytes, then write the model's factory values; false, with nothing written, for
// a null record.
bool initializePictrographySettingToFactory(myFujiColorAdjustInfo* record);
bool initializePictrography3000SettingToFactory(myFujiColorAdjustInfo* record);
bool initializePictrography3500SettingToFactory(myFujiColorAdjustInfo* record);
bool initializePictrography4000SettingToFactory(myFujiColorAdjustInfo* record);
bool initializeFujiNC600SettingToFactory(myFujiColorAdjustInfo* record);
// The matching setter on the type's global record; false for a type other than 12, 13, 19, 20.
bool setFujiPrinterPrefToFactoryDefaults(short printerType);

// The user-defaults key, older-file resource id and resource name of a Fuji type.
std::string_view fujiPrinterPrefKey(short printerType);
SInt16 fujiPrinterPrefResID(short printerType);
std::string_view fujiPrinterPrefResName(short printerType);

// The print quantity slot, at least 1.
SInt32 printQuantityOf(const myFujiColorAdjustInfo& record);

// Stream order: the words at 0, 2 and 4, the twelve value records, the words at 150 and 152,
// the 128 reserved bytes raw; 282 bytes. A stream that ends early throws TFailure(paramErr).
class TFujiPrinterPrefObject : public TUpdColorAdjustInfoObject {
public:
    void WriteTo(CStream_AC* stream, short printerType) const;
    void ReadFrom(CStream_AC* stream, short printerType);
    void WriteRecord(CStream_AC* stream, const myFujiColorAdjustInfo& record) const;
    void ReadRecord(CStream_AC* stream, myFujiColorAdjustInfo& record);
    using TUpdColorAdjustInfoObject::ReadFrom;
    using TUpdColorAdjustInfoObject::WriteTo;
};

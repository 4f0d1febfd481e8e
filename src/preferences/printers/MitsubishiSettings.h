#pragma once
// The printer settings of the seven Mitsubishi models, one global `tMitsubishiSettings` each,
// chosen by model index (1 9550, 2 3020 DAU, 3 3020, 4 9000, 5 generic, 6 9800, 7 3800) or by
// printer type; their factory values, repair and stream object. Event-thread state.

#include "preferences/printers/ColorAdjustSettings.h"
#include "settings/PrinterSettingsRecords.h"

#include <array>
#include <string_view>

extern tMitsubishiSettings gMitsubishi9550Settings;
extern tMitsubishiSettings gMitsubishi3020DAUSettings;
extern tMitsubishiSettings gMitsubishi3020Settings;
extern tMitsubishiSettings gMitsubishi9000Settings;
extern tMitsubishiSettings gMitsubishiSettings;
extern tMitsubishiSettings gMitsubishi9800Settings;
extern tMitsubishiSettings gMitsubishi3800Settings;

inline constexpr short kMitsubishiModelCount = 7;
// The printer types in the order the store keeps them.
inline constexpr std::array<short, 7> kMitsubishiPrinterTypes = {11, 23, 31, 43, 44, 32, 36};
// The old stored form: the nine spare longs as their low 16 bits.
inline constexpr size_t kMitsubishiStreamLength = 10274;

// The record of a model index; an index not listed gives the 9000's record.
tMitsubishiSettings* getMyMitsubishiPrinterPrefs(short index);
// The model index of a printer type (31 1, 36 2, 32 3, 11 4, 23 5, 43 6, 44 7); 4 for any other.
short mitsubishiModelOfPrinterType(short printerType);
// The user-defaults key of a printer type's record (a type not listed: the 9000's).
std::string_view mitsubishiPrinterPrefKey(short printerType);

// Clears the 10,296 bytes and stores the index's factory values; false for a null record. An
// index outside 1 to 7 leaves the record all zero.
bool setMyMitsubishiPrinterPrefToFactoryDefaults(tMitsubishiSettings* record, short index);
// Quantity below 1 becomes 1, laminate below 1 becomes 2, the two mode choices below 1 become
// 1. Always true (false only for a null record).
bool validateMyMitsubishiPrinterPrefs(tMitsubishiSettings* record);

// Copies the printer makes: the quantity, at least 1.
SInt16 printQuantityOf(const tMitsubishiSettings& record);

// The stored order of the user defaults: the words at 0 to 12, the nine spare longs each as its
// low 16 bits (read back sign-extended), the words at 52 and 54, the colour-adjust block, the
// words at 180, 182 and 184, the word at 56, then the reserved block raw.
class TMitsubishiPrinterPrefObj : public TUpdColorAdjustInfoObject {
public:
    void WriteDataTo(CStream_AC* stream, short printerType) const;
    // Never throws for stored data that ends early: the fields read before keep their new
    // values, the rest their old ones.
    void ReadDataFrom(CStream_AC* stream, short printerType);

    void WriteRecord(CStream_AC* stream, const tMitsubishiSettings& record) const;
    // Throws TFailure(paramErr) where the stream ends, with the fields read so far kept.
    void ReadRecord(CStream_AC* stream, tMitsubishiSettings& record);
};

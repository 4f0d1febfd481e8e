/*
 * Keeps one global colour-adjust record for each of four Fuji models and maps a printer type
 * number to its record, factory values, store key and older resource. The factory setters all go
 * through applyFactory, which copies a per-model column of ranges into a cleared record. The
 * stream object finds the record by type and then moves it field by field, using the inherited
 * value-record methods. The getter answers the 3000 record for an unknown type, while the factory
 * setter and the key and resource lookups answer false, empty or 0, so callers can tell such a
 * type apart only through the latter.
 */
#include "preferences/printers/FujiSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

myFujiColorAdjustInfo gCurPictrography3000ColorAdjSettings;
myFujiColorAdjustInfo gCurPictrography4000ColorAdjSettings;
myFujiColorAdjustInfo gCurFujiNC600ColorAdjSettings;
myFujiColorAdjustInfo gCurPictrography3500ColorAdjSettings;

namespace {

// Slots 0 to 11 of one model.
using tFujiColumn = std::array<myValueRec, 12>;

// The position in the column is the slot number, so entries must not be moved: slot 10, for
// example, has to stay the quantity range, because kFujiQuantitySlot reads it. An empty myValueRec
// fills a slot for which the model has no range.
constexpr tFujiColumn k3000{cgRange50toPlus150, cgRange50toPlus150, cgRange50toPlus150,     cgRange0toPlus512,
                            cgRange0toPlus512,  cgRange0toPlus512,  cgRangeMinus70toPlus70, cgRangeMinus100toPlus50,
                            cgRange0toPlus4x,   cgRange0toPlus2,    cgRange1toPlus50,       myValueRec{}};
constexpr tFujiColumn k3500{cgRangeMinus9toPlus9, cgRangeMinus9toPlus9, cgRangeMinus9toPlus9, myValueRec{},
                            myValueRec{},         myValueRec{},         cgRangeMinus9toPlus9, cgRangeMinus9toPlus9,
                            cgRange0toPlus4x,     cgRange0toPlus2,      cgRange1toPlus50,     myValueRec{}};
constexpr tFujiColumn k4000 = k3500;
// The one column that gives slot 11 a range; the other models leave it empty.
constexpr tFujiColumn kNC600{cgRangeMinus7toPlus7, cgRangeMinus7toPlus7, cgRangeMinus7toPlus7, myValueRec{},
                             myValueRec{},         myValueRec{},         cgRangeMinus7toPlus7, cgRangeMinus7toPlus7,
                             cgRange0toPlus4x,     cgRange0toPlus2,      cgRange1toPlus50,     cgRangeMinus7toPlus7};

// The record is cleared first, so the flags and reserved bytes lose their old contents too. The
// copy then replaces value, minimum and maximum of all twelve slots together. With markModel
// false, printerType is ignored and both useFlag and the record's printerType stay as the clearing
// left them.
bool applyFactory(myFujiColorAdjustInfo* record, const tFujiColumn& column, SInt16 printerType, bool markModel) {
    if (record == nullptr)
        return false;
    *record = myFujiColorAdjustInfo{};
    record->version = kFujiRecordVersion;
    std::copy(column.begin(), column.end(), record->values);
    if (markModel) {
        record->useFlag = 1;
        record->printerType = printerType;
    }
    return true;
}

} // namespace

// Type 12 has no case of its own and reaches the 3000 record through the default, as does any
// unknown type.
myFujiColorAdjustInfo* getMyFujiPrinterPrefs(short printerType) {
    switch (printerType) {
    case 19:
        return &gCurFujiNC600ColorAdjSettings;
    case 20:
        return &gCurPictrography3500ColorAdjSettings;
    case 13:
        return &gCurPictrography4000ColorAdjSettings;
    default:
        return &gCurPictrography3000ColorAdjSettings;
    }
}

// Gives the 3000 ranges and the version, but does not mark the record as in use or as belonging to
// a model.
bool initializePictrographySettingToFactory(myFujiColorAdjustInfo* record) {
    return applyFactory(record, k3000, 0, false);
}
bool initializePictrography3000SettingToFactory(myFujiColorAdjustInfo* record) {
    return applyFactory(record, k3000, 12, true);
}
bool initializePictrography3500SettingToFactory(myFujiColorAdjustInfo* record) {
    return applyFactory(record, k3500, 20, true);
}
bool initializePictrography4000SettingToFactory(myFujiColorAdjustInfo* record) {
    return applyFactory(record, k4000, 13, true);
}
bool initializeFujiNC600SettingToFactory(myFujiColorAdjustInfo* record) {
    return applyFactory(record, kNC600, 19, true);
}

// For a type such as 99 the getter still answers the 3000 record, but the default case returns
// before any setter runs, so that record is not reset by mistake.
bool setFujiPrinterPrefToFactoryDefaults(short printerType) {
    myFujiColorAdjustInfo* record = getMyFujiPrinterPrefs(printerType);
    switch (printerType) {
    case 12:
        return initializePictrography3000SettingToFactory(record);
    case 13:
        return initializePictrography4000SettingToFactory(record);
    case 19:
        return initializeFujiNC600SettingToFactory(record);
    case 20:
        return initializePictrography3500SettingToFactory(record);
    default:
        return false;
    }
}

std::string_view fujiPrinterPrefKey(short printerType) {
    switch (printerType) {
    case 12:
        return "FujiPG3000Prefs";
    case 13:
        return "FujiPG4000Prefs";
    case 19:
        return "FujiNC600Prefs";
    case 20:
        return "FujiPG3500Prefs";
    default:
        return {};
    }
}

SInt16 fujiPrinterPrefResID(short printerType) {
    switch (printerType) {
    case 12:
        return 5022;
    case 13:
        return 5023;
    case 19:
        return 5033;
    case 20:
        return 5034;
    default:
        return 0;
    }
}

std::string_view fujiPrinterPrefResName(short printerType) {
    switch (printerType) {
    case 12:
        return "Pictrography3000 Prefs";
    case 13:
        return "Pictrography4000 Prefs";
    case 19:
        return "FujiNC600 Prefs";
    case 20:
        return "Pictrography3500 Prefs";
    default:
        return {};
    }
}

SInt32 printQuantityOf(const myFujiColorAdjustInfo& record) {
    return std::max<SInt32>(1, record.values[kFujiQuantitySlot].value);
}

// The length is 3 words (6 bytes), 12 value records of 12 bytes (144), 2 words (4) and the 128
// reserved bytes: 282, which kFujiStreamLength must match.
void TFujiPrinterPrefObject::WriteRecord(CStream_AC* stream, const myFujiColorAdjustInfo& record) const {
    if (stream == nullptr)
        Failure(paramErr, 0);
    stream->WriteInteger(record.version);
    stream->WriteInteger(record.useFlag);
    stream->WriteInteger(record.printerType);
    for (const myValueRec& value : record.values)
        WriteValueRec(stream, value);
    stream->WriteInteger(record.noiseFlag);
    stream->WriteInteger(record.imapFlag);
    stream->WriteBytes(record.reserved, sizeof record.reserved);
}

// Reads straight into the record with no temporary copy, so if the stream ends early the fields
// already read keep their new values and the later ones their old.
void TFujiPrinterPrefObject::ReadRecord(CStream_AC* stream, myFujiColorAdjustInfo& record) {
    if (stream == nullptr)
        Failure(paramErr, 0);
    record.version = stream->ReadInteger();
    record.useFlag = stream->ReadInteger();
    record.printerType = stream->ReadInteger();
    for (myValueRec& value : record.values)
        ReadValueRec(stream, value);
    record.noiseFlag = stream->ReadInteger();
    record.imapFlag = stream->ReadInteger();
    stream->ReadBytes(record.reserved, sizeof record.reserved);
}

void TFujiPrinterPrefObject::WriteTo(CStream_AC* stream, short printerType) const {
    WriteRecord(stream, *getMyFujiPrinterPrefs(printerType));
}

// Pass only one of the four Fuji types: any other number would read into the Pictrography 3000
// record.
void TFujiPrinterPrefObject::ReadFrom(CStream_AC* stream, short printerType) {
    ReadRecord(stream, *getMyFujiPrinterPrefs(printerType));
}

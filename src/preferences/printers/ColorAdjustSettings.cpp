/*
 * Turns colour-adjust records into a fixed sequence of numbers and back, field by field, so the
 * stored form does not depend on how the structs are laid out in memory. TUpdColorAdjustInfoObject
 * handles single value records and the ten-value block; TUpdColorAdjustObject adds two leading
 * words and hands the rest to it. Each reader must take the fields in exactly the order its writer
 * puts them.
 */
#include "preferences/printers/ColorAdjustSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

// A stored 0 or -3 gives 1, and 5 stays 5. The slot's own maximum is not applied here.
SInt32 printQuantityOf(const myUpdColorAdjustInfo& block) {
    return std::max<SInt32>(1, block.values[kUpdQuantitySlot].value);
}

void TUpdColorAdjustInfoObject::ReadValueRec(CStream_AC* stream, myValueRec& record) {
    record.value = stream->ReadLong();
    record.minimum = stream->ReadLong();
    record.maximum = stream->ReadLong();
}

void TUpdColorAdjustInfoObject::WriteValueRec(CStream_AC* stream, const myValueRec& record) const {
    stream->WriteLong(record.value);
    stream->WriteLong(record.minimum);
    stream->WriteLong(record.maximum);
}

void TUpdColorAdjustInfoObject::ReadFromUpdColorAdjustInfo(CStream_AC* stream, myUpdColorAdjustInfo& block) {
    for (myValueRec& value : block.values)
        ReadValueRec(stream, value);
    block.laminationType = stream->ReadInteger();
}

void TUpdColorAdjustInfoObject::WriteToUpdColorAdjustInfo(CStream_AC* stream, const myUpdColorAdjustInfo& block) const {
    for (const myValueRec& value : block.values)
        WriteValueRec(stream, value);
    stream->WriteInteger(block.laminationType);
}

void TUpdColorAdjustObject::WriteValueRec(CStream_AC* stream, const myValueRec& record) const {
    TUpdColorAdjustInfoObject().WriteValueRec(stream, record);
}

void TUpdColorAdjustObject::ReadValueRec(CStream_AC* stream, myValueRec& record) {
    TUpdColorAdjustInfoObject().ReadValueRec(stream, record);
}

// The length adds up as 2 + 2 for the words, 10 times 12 for the value records and 2 for the
// lamination word: 126 bytes.
void TUpdColorAdjustObject::WriteTo(CStream_AC* stream, const myUpdColorAdjustInfo2* record) const {
    if (stream == nullptr || record == nullptr)
        Failure(paramErr, 0);
    stream->WriteInteger(record->unused);
    stream->WriteInteger(record->useFlag);
    TUpdColorAdjustInfoObject().WriteToUpdColorAdjustInfo(stream, record->colorAdjust);
}

void TUpdColorAdjustObject::ReadFrom(CStream_AC* stream, myUpdColorAdjustInfo2* record) {
    // Checked before the first read, so a null argument leaves both stream and record untouched.
    if (stream == nullptr || record == nullptr)
        Failure(paramErr, 0);
    record->unused = stream->ReadInteger();
    record->useFlag = stream->ReadInteger();
    TUpdColorAdjustInfoObject().ReadFromUpdColorAdjustInfo(stream, record->colorAdjust);
}

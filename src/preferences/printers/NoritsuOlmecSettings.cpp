/*
 * Resets, writes and reads the two global records of the Noritsu output and the Olmec OP800. Both
 * have a colour-adjust block followed by reserved bytes, so three templates do the work and the
 * named functions and classes only choose the record. Writing and reading must keep that same
 * order of parts.
 */
#include "preferences/printers/NoritsuOlmecSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

tNoritsuPrinterSettings gNoritsuSettings;
tOlmecOP800PrinterSettings gOlmecOP800Settings;

namespace {

// Works for any record type with a colorAdjust block. The quantity is set after the clearing,
// which would otherwise reset it to 0.
template <typename R> bool setFactory(R* record) {
    if (record == nullptr)
        return false;
    *record = R{};
    record->colorAdjust.values[kUpdQuantitySlot].value = 1;
    return true;
}

// The object is passed in because the colour block's stream routines are members of the base
// class.
template <typename R> void writeRecord(const TUpdColorAdjustInfoObject& object, CStream_AC* stream, const R& record) {
    if (stream == nullptr)
        Failure(paramErr, 0);
    object.WriteToUpdColorAdjustInfo(stream, record.colorAdjust);
    stream->WriteBytes(record.reserved, sizeof record.reserved);
}

// Fills the record in place: if the stream ends within the reserved bytes, the new colour block
// stays.
template <typename R> void readRecord(TUpdColorAdjustInfoObject& object, CStream_AC* stream, R& record) {
    if (stream == nullptr)
        Failure(paramErr, 0);
    object.ReadFromUpdColorAdjustInfo(stream, record.colorAdjust);
    stream->ReadBytes(record.reserved, sizeof record.reserved);
}

} // namespace

tNoritsuPrinterSettings* getMyNoritsuPrinterPrefs() { return &gNoritsuSettings; }
tOlmecOP800PrinterSettings* getMyOlmecOP800PrinterPrefs() { return &gOlmecOP800Settings; }

bool setMyNoritsuPrinterPrefToFactoryDefaults(tNoritsuPrinterSettings* record) { return setFactory(record); }
bool setMyOlmecOP800PrinterPrefToFactoryDefaults(tOlmecOP800PrinterSettings* record) { return setFactory(record); }
// No value is repaired here, so a quantity below 1 stays as it is.
bool validateMyNoritsuPrinterPrefs(tNoritsuPrinterSettings* record) { return record != nullptr; }

void TNoritsuPrinterPrefObject::WriteTo(CStream_AC* stream) const { writeRecord(*this, stream, gNoritsuSettings); }
void TNoritsuPrinterPrefObject::ReadFrom(CStream_AC* stream) { readRecord(*this, stream, gNoritsuSettings); }
void TOlmecOP800PrinterPrefObject::WriteTo(CStream_AC* stream) const {
    writeRecord(*this, stream, gOlmecOP800Settings);
}
void TOlmecOP800PrinterPrefObject::ReadFrom(CStream_AC* stream) { readRecord(*this, stream, gOlmecOP800Settings); }

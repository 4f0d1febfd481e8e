/*
 * Keeps the school database settings in one global record, with factory values, a repair and a
 * stored form. The repair falls back on the same tables that the reset uses. The stream object
 * wraps the plain read and write functions around the global record, and its read neither resets
 * nor repairs, so a caller that needs valid values must run the repair afterwards.
 */
#include "preferences/general/DatabaseSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "settings/StoredFields.h"

namespace {

// Each text follows the field at the same index, so the factory name has the shape "A, B (C, D)",
// with A to D from menu items 5, 3, 7 and 8.
constexpr SInt16 kFactoryNameFields[kDatabaseNamePartCount] = {5, 3, 7, 8};
constexpr const char* kFactoryNameTexts[kDatabaseNamePartCount] = {", ", " (", ", ", ")"};
constexpr SInt16 kLastYearbookCanvas = 40;
constexpr SInt16 kLastNameFieldItem = 20;

tDatabasePrefs gDatabasePrefs;

} // namespace

tDatabasePrefs* getMyDatabasePrefs() { return &gDatabasePrefs; }

bool setMyDatabasePrefsToFactoryDefaults(tDatabasePrefs* record) {
    if (record == nullptr)
        return false;
    *record = tDatabasePrefs{};
    record->fieldDelimiter = kDatabaseDelimiterTab;
    record->yearbookCanvas = 1;
    for (size_t i = 0; i < kDatabaseNamePartCount; ++i) {
        record->nameFields[i] = kFactoryNameFields[i];
        record->nameTexts[i].text.assign(kFactoryNameTexts[i]);
    }
    return true;
}

void validateMyDatabasePrefs(tDatabasePrefs* record) {
    if (record == nullptr)
        return;
    // Slots 1 to 40 pass; 0 or 41 becomes 1.
    if (record->yearbookCanvas < 1 || record->yearbookCanvas > kLastYearbookCanvas)
        record->yearbookCanvas = 1;
    // A bad item gets the factory value of its own position: 25 in the third place becomes 7. Item
    // 1 is valid and stays, since it leaves the part out.
    for (size_t i = 0; i < kDatabaseNamePartCount; ++i)
        if (record->nameFields[i] < 1 || record->nameFields[i] > kLastNameFieldItem)
            record->nameFields[i] = kFactoryNameFields[i];
    if (record->fieldDelimiter != kDatabaseDelimiterTab && record->fieldDelimiter != kDatabaseDelimiterComma)
        record->fieldDelimiter = kDatabaseDelimiterTab;
}

void writeDatabasePrefs(CStream_AC& stream, const tDatabasePrefs& record) {
    // The filler byte after the delimiter is not written, so this form takes 259 bytes where the
    // record layout has 260.
    stream.WriteBytes(&record.fieldDelimiter, 1);
    for (SInt16 value :
         {record.confirmStudent, record.exactMatch, record.yearbookCanvas, record.useDatabase, record.nameFromFields})
        stream.WriteInteger(value);
    for (SInt16 field : record.nameFields)
        stream.WriteInteger(field);
    for (const tDatabaseNameText& slot : record.nameTexts) {
        // The text goes as its full 9 bytes, length byte included, and the spare byte completes
        // the 10-byte slot.
        stream.WriteBytes(slot.text.bytes, sizeof slot.text.bytes);
        stream.WriteBytes(&slot.spare, 1);
    }
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readDatabasePrefs(CStream_AC& stream, tDatabasePrefs& record) {
    stream.ReadBytes(&record.fieldDelimiter, 1);
    // These pointers must stand in the order in which the writer lists the values; a swapped pair
    // would exchange two settings without any error.
    for (SInt16* value : {&record.confirmStudent, &record.exactMatch, &record.yearbookCanvas, &record.useDatabase,
                          &record.nameFromFields})
        *value = stream.ReadInteger();
    for (SInt16& field : record.nameFields)
        field = stream.ReadInteger();
    for (tDatabaseNameText& slot : record.nameTexts) {
        vorn::readRawName(stream, slot.text);
        stream.ReadBytes(&slot.spare, 1);
    }
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

void TDatabasePrefs::ReadFrom(CStream_AC* stream) {
    if (stream == nullptr)
        return;
    try {
        // Fields after a failing read keep what the global record held before, not factory values.
        readDatabasePrefs(*stream, gDatabasePrefs);
    } catch (const TFailure&) {
        // What was read before the end stays.
    }
}

void TDatabasePrefs::WriteTo(CStream_AC* stream) const {
    if (stream != nullptr)
        writeDatabasePrefs(*stream, gDatabasePrefs);
}

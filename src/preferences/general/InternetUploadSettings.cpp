/*
 * Keeps the global upload record with its factory values, repair and stored form. The location is
 * held twice, as a number and as text, and the setters here change both together. Names are built
 * from the number through one formatting helper. The write and read functions work on whichever
 * record they are given and must keep the same field order.
 */
#include "preferences/general/InternetUploadSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "settings/StoredFields.h"

#include <cstdio>

namespace {

tInternetUploadPrefs gInternetUploadPrefs;

// The cast to UInt16 comes first so a negative number stays within 16 bits: -1 prints as 65535,
// not 4294967295. Four digits is a minimum, so 7 gives "0007" and 12345 stays whole. The longest
// result, "L65535", fits the buffer with its end mark.
Str31 locationText(SInt16 number, bool withLetter) {
    char text[16];
    std::snprintf(text, sizeof text, withLetter ? "L%04u" : "%04u", unsigned(UInt16(number)));
    return Str31(text);
}

} // namespace

tInternetUploadPrefs* getMyInternetUploadPrefs() { return &gInternetUploadPrefs; }

// Resizing stays off after the clearing, but a size of 640 by 480 is already in place for when it
// is turned on.
bool setMyInternetUploadPrefToFactoryDefaults(tInternetUploadPrefs* record) {
    if (record == nullptr)
        return false;
    *record = tInternetUploadPrefs{};
    setUnsetFolderChoice(record->uploadFolder, kUploadFolderAliasID);
    record->reservedText2.assign("kuv");
    record->locationText.assign("9999");
    record->locationNumber = kUnsetLocationNumber;
    record->uploadHeight = 480;
    record->uploadWidth = 640;
    return true;
}

// Only 0, as in a cleared record, is replaced; other numbers and their texts are left untouched.
void validateInternetUploadPrefs(tInternetUploadPrefs* record) {
    if (record == nullptr || record->locationNumber != 0)
        return;
    record->locationNumber = kUnsetLocationNumber;
    record->locationText.assign("9999");
}

// Changes the global record in memory only; it does not save. The upper limit needs no test
// because SInt16 ends at 32767.
bool setMyLocationNumber(SInt16 number) {
    if (number < 1)
        return false;
    gInternetUploadPrefs.locationNumber = number;
    gInternetUploadPrefs.locationText = locationText(number, false);
    return true;
}

// Formats the number afresh and does not consult the stored text.
Str31 getLocationIDString(bool withLetter) { return locationText(gInternetUploadPrefs.locationNumber, withLetter); }

// Flags and padding go as single raw bytes, each pair filling one 16-bit place, and the order must
// match readInternetUploadPrefs.
void writeInternetUploadPrefs(CStream_AC& stream, const tInternetUploadPrefs& record) {
    writeFolderFSSpec(stream, record.uploadFolder);
    stream.WriteBytes(&record.customFolderName, 1);
    stream.WriteBytes(&record.padding363, 1);
    vorn::writeFieldString(stream, record.reservedText1);
    vorn::writeFieldString(stream, record.reservedText2);
    vorn::writeFieldString(stream, record.locationText);
    stream.WriteInteger(record.locationNumber);
    stream.WriteBytes(&record.resizeForUpload, 1);
    stream.WriteBytes(&record.padding463, 1);
    stream.WriteInteger(record.uploadHeight);
    stream.WriteInteger(record.uploadWidth);
    stream.WriteBytes(&record.emailFlag, 1);
    stream.WriteBytes(&record.padding469, 1);
    stream.WriteInteger(record.reservedWord);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// A stream failure is not caught here: it passes to the caller, with the fields before it already
// replaced. Number and text are read separately, so they agree only if they were stored that way.
void readInternetUploadPrefs(CStream_AC& stream, tInternetUploadPrefs& record) {
    readFolderFSSpec(stream, record.uploadFolder);
    stream.ReadBytes(&record.customFolderName, 1);
    stream.ReadBytes(&record.padding363, 1);
    vorn::readFieldString(stream, record.reservedText1);
    vorn::readFieldString(stream, record.reservedText2);
    vorn::readFieldString(stream, record.locationText);
    record.locationNumber = stream.ReadInteger();
    stream.ReadBytes(&record.resizeForUpload, 1);
    stream.ReadBytes(&record.padding463, 1);
    record.uploadHeight = stream.ReadInteger();
    record.uploadWidth = stream.ReadInteger();
    stream.ReadBytes(&record.emailFlag, 1);
    stream.ReadBytes(&record.padding469, 1);
    record.reservedWord = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

/*
 * Holds the print-to-file sets in one array and provides their factory values, validation and
 * streaming. Set numbers count from 1 and array places from 0; getMyPrintToFileSetPrefs does the
 * conversion, and the loops over all sets go through it. The pair of stream functions shares one
 * fixed field order without names or tags in the data, so both must change together.
 */
#include "spooler/settings/PrintToFileSetPrefs.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "settings/StoredFields.h"

namespace {

tSpecialPrintToFilePref gPrintToFileSets[kSpoolerPrintToFileSetCount];

// The range test behind both the lookup and the factory reset; it keeps set 0 or 5 from indexing
// outside the array.
bool isSetNumber(short set) { return set >= 1 && set <= kSpoolerPrintToFileSetCount; }

} // namespace

// The pointer leads into the global array, so the caller edits the set itself and must not free
// it. Set 4 is element 3.
tSpecialPrintToFilePref* getMyPrintToFileSetPrefs(short set) {
    return isSetNumber(set) ? &gPrintToFileSets[set - 1] : nullptr;
}

tSpecialPrintToFilePref* getMyPrintToFileSetPrefsAll() { return gPrintToFileSets; }

// Works on any record, not just the global ones; the number serves only to pick the alias id. A
// refused call changes nothing.
bool setMyPrintToFileSetPrefsToFactoryDefaults(tSpecialPrintToFilePref* record, short set) {
    if (record == nullptr || !isSetNumber(set))
        return false;
    *record = tSpecialPrintToFilePref{};
    // Set 2 gets 4510 + 2 = 4512. The distinct ids keep the sets' folder aliases apart.
    setUnsetFolderChoice(record->folder, SInt16(kPrintToFileSetAliasBase + set));
    record->orientation = 1;
    record->turnDirection = 2;
    record->fileType = 3;
    record->baseName.assign("Print");
    record->extension.assign(".jpg");
    record->method = 1;
    return true;
}

void setAllPrintToFileSetPrefsToFactoryDefault() {
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        setMyPrintToFileSetPrefsToFactoryDefaults(getMyPrintToFileSetPrefs(set), set);
}

// Codes 1, 0 and negative ones become 3, while 2 and above stay, with no upper limit tested. The
// alias id is not handled here, because a lone record does not tell its set number.
void validatePrintToFileSetPrefs(tSpecialPrintToFilePref* record) {
    if (record != nullptr && record->fileType < kLowestPrintToFileSetFormat)
        record->fileType = 3;
}

void validateAllPrintToFileSetPrefs() {
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set) {
        tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set);
        validatePrintToFileSetPrefs(record);
        // The loop stays within 1 to 4, so the lookup cannot return null here.
        record->folder.aliasID = SInt16(kPrintToFileSetAliasBase + set);
    }
}

void writePrintToFileSetPref(CStream_AC& stream, const tSpecialPrintToFilePref& record) {
    // The Fields variant leaves out the alias bytes, so it must be paired with
    // readFolderFSSpecFields and not with the reader the print-to-CD record uses.
    writeFolderFSSpecFields(stream, record.folder);
    stream.WriteInteger(record.predefinedStringsFlag);
    vorn::writeFieldString(stream, record.yearbookFolderName);
    for (SInt16 word : {record.yearbookWord, record.orientation, record.turnDirection, record.fileType})
        stream.WriteInteger(word);
    vorn::writeFieldString(stream, record.baseName);
    vorn::writeFieldString(stream, record.extension);
    for (SInt16 word : {record.forceOrientation, record.method, record.nameFromFields, record.nameField1,
                        record.nameField2, record.nameField3, record.nameField4})
        stream.WriteInteger(word);
    // Follows all four field numbers: the stream holds numbers 1 to 4 and then texts 1 to 4, not
    // number and text in pairs.
    for (const PascalString<8>* text : {&record.nameText1, &record.nameText2, &record.nameText3, &record.nameText4})
        vorn::writeFieldString(stream, *text);
    stream.WriteInteger(record.propertiesSwitch);
    vorn::writeFieldString(stream, record.imageFolderPath);
    vorn::writeFieldString(stream, record.imageFolderName);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// Fills the record without checking the values; the format and alias id are put right by
// validateAllPrintToFileSetPrefs.
void readPrintToFileSetPref(CStream_AC& stream, tSpecialPrintToFilePref& record) {
    readFolderFSSpecFields(stream, record.folder);
    record.predefinedStringsFlag = stream.ReadInteger();
    vorn::readFieldString(stream, record.yearbookFolderName);
    for (SInt16* word : {&record.yearbookWord, &record.orientation, &record.turnDirection, &record.fileType})
        *word = stream.ReadInteger();
    vorn::readFieldString(stream, record.baseName);
    vorn::readFieldString(stream, record.extension);
    for (SInt16* word : {&record.forceOrientation, &record.method, &record.nameFromFields, &record.nameField1,
                         &record.nameField2, &record.nameField3, &record.nameField4})
        *word = stream.ReadInteger();
    for (PascalString<8>* text : {&record.nameText1, &record.nameText2, &record.nameText3, &record.nameText4})
        vorn::readFieldString(stream, *text);
    record.propertiesSwitch = stream.ReadInteger();
    vorn::readFieldString(stream, record.imageFolderPath);
    vorn::readFieldString(stream, record.imageFolderName);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

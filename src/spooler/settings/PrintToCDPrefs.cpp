/*
 * Keeps the one print-to-CD record, gives it factory values, repairs its alias ids and streams it.
 * Callers share the record through a pointer to the global, so an edit is visible to all of them
 * without a save. The writer and the reader are mirror images: a field added to or moved in one
 * must change in the other, or the fields after it are read from the wrong place.
 */
#include "spooler/settings/PrintToCDPrefs.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "settings/StoredFields.h"

namespace {

tPrintToCDPref gPrintToCDPref;

} // namespace

tPrintToCDPref* getMyPrintToCDSetPrefs() { return &gPrintToCDPref; }

bool setMyPrintToCDSetPrefsToFactoryDefaults(tPrintToCDPref* record) {
    if (record == nullptr)
        return false;
    *record = tPrintToCDPref{};
    // Follows the blanking of the whole record, which would wipe these values. What is not
    // assigned below, such as optionWord464 and the reserved bytes, stays zero.
    setUnsetFolderChoice(record->folder, kPrintToCDFolderAliasID);
    record->orientation = 1;
    record->turnDirection = 2;
    record->fileType = 3;
    record->baseName.assign("Print");
    record->extension.assign(".jpg");
    record->optionWord466 = 3;
    setUnsetFolderChoice(record->secondFolder, kPrintToCDSecondFolderAliasID);
    return true;
}

void validatePrintToCDSetPrefs(tPrintToCDPref* record) {
    if (record == nullptr)
        return;
    // Overwritten without a test: a record that arrives with alias id 4502 here leaves with 4529.
    record->folder.aliasID = kPrintToCDFolderAliasID;
    record->secondFolder.aliasID = kPrintToCDSecondFolderAliasID;
}

void writePrintToCDSetPrefs(CStream_AC& stream, const tPrintToCDPref& record) {
    writeFolderFSSpec(stream, record.folder);
    for (SInt16 word : {record.orientation, record.turnDirection, record.fileType})
        stream.WriteInteger(word);
    vorn::writeFieldString(stream, record.baseName);
    vorn::writeFieldString(stream, record.extension);
    stream.WriteInteger(record.optionWord464);
    stream.WriteInteger(record.optionWord466);
    writeFolderFSSpec(stream, record.secondFolder);
    // Passed through uninterpreted, so their contents survive a save and a read.
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readPrintToCDSetPrefs(CStream_AC& stream, tPrintToCDPref& record) {
    readFolderFSSpec(stream, record.folder);
    // Pointers, so that the loop assigns into the record rather than to copies.
    for (SInt16* word : {&record.orientation, &record.turnDirection, &record.fileType})
        *word = stream.ReadInteger();
    vorn::readFieldString(stream, record.baseName);
    vorn::readFieldString(stream, record.extension);
    record.optionWord464 = stream.ReadInteger();
    record.optionWord466 = stream.ReadInteger();
    readFolderFSSpec(stream, record.secondFolder);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

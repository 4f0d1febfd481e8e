/*
 * Keeps the global print-to-file settings, with their factory values, repair and stream transfer,
 * and asks the operator for a base name when the settings call for it. The record is stored field
 * by field, so writePrintToFilePrefs and readPrintToFilePrefs must change together.
 */
#include "preferences/printers/PrintToFileSettings.h"

#include "utilities/naming/FileTypeExtension.h"
#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "settings/StoredFields.h"

#include <utility>

namespace {

tPrintToFilePrefs gPrintToFilePrefs;

} // namespace

tPrintToFilePrefs* getMyPrintToFilePrefs() { return &gPrintToFilePrefs; }

bool setMyPrintToFilePrefToFactoryDefaults(tPrintToFilePrefs* record) {
    if (!record)
        return false;
    *record = tPrintToFilePrefs{};
    // This must follow the reset above, which would otherwise wipe the folder choice.
    setUnsetFolderChoice(record->folder, kPrintToFileFolderAliasID);
    record->wantedOrientation = 1;
    record->turnDirection = 2;
    record->fileType = 3;
    record->baseName.assign("Print");
    record->extension.assign(".jpg");
    record->namingMethod = kPrintToFileNameBase;
    return true;
}

void validatePrintToFilePrefs(tPrintToFilePrefs* record) {
    // File type 1 is replaced by 3, the factory value; other types pass unchecked.
    if (record && record->fileType == 1)
        record->fileType = 3;
}

Str255 getExtensionFromFileType(short fileType) {
    const std::string_view extension = fileTypeExtension(fileType);
    return Str255(extension.empty() ? std::string_view(".???") : extension);
}

void writePrintToFilePrefs(CStream_AC& stream, const tPrintToFilePrefs& record) {
    writeFolderFSSpec(stream, record.folder);
    stream.WriteInteger(record.wantedOrientation);
    stream.WriteInteger(record.turnDirection);
    stream.WriteInteger(record.fileType);
    vorn::writeFieldString(stream, record.baseName);
    vorn::writeFieldString(stream, record.extension);
    // The two reserved words are stored in their places among the others, so the fields after them
    // keep their position and the reserved values survive a round trip.
    for (SInt16 word : {record.forceOrientation, record.reservedWord434, record.namingMethod, record.askBaseName,
                        record.reservedWord440})
        stream.WriteInteger(word);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readPrintToFilePrefs(CStream_AC& stream, tPrintToFilePrefs& record) {
    readFolderFSSpec(stream, record.folder);
    record.wantedOrientation = stream.ReadInteger();
    record.turnDirection = stream.ReadInteger();
    record.fileType = stream.ReadInteger();
    vorn::readFieldString(stream, record.baseName);
    vorn::readFieldString(stream, record.extension);
    for (SInt16* word : {&record.forceOrientation, &record.reservedWord434, &record.namingMethod, &record.askBaseName,
                         &record.reservedWord440})
        *word = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

vorn::Installed<tBaseNameQuestion> gBaseNameQuestion;

bool promptForBaseName() {
    tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
    const tBaseNameQuestion question = gBaseNameQuestion.get();
    // The question is put only when the base name is what names the file, asking is switched on
    // and a question is installed. In all other cases the answer is true, so a program without a
    // question is not held up.
    if (prefs.namingMethod != kPrintToFileNameBase || prefs.askBaseName == 0 || !question)
        return true;
    // The question edits a copy, so an answer of false leaves the stored base name as it was.
    Str31 answer = prefs.baseName;
    if (!question(answer))
        return false;
    prefs.baseName = answer;
    return true;
}

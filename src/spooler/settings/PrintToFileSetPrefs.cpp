#include "spooler/settings/PrintToFileSetPrefs.h"

#include "platform/streams/CStream_AC.h"
#include "spooler/settings/SpoolerFolderChoices.h"

namespace {

tSpecialPrintToFilePref gPrintToFileSets[kSpoolerPrintToFileSetCount];

bool isSetNumber(short set) { return set >= 1 && set <= kSpoolerPrintToFileSetCount; }

template <size_t N> void readString(CStream_AC& stream, PascalString<N>& text) {
    stream.ReadString(text, short(sizeof text.bytes));
}

} // namespace

tSpecialPrintToFilePref* getMyPrintToFileSetPrefs(short set) {
    return isSetNumber(set) ? &gPrintToFileSets[set - 1] : nullptr;
}

tSpecialPrintToFilePref* getMyPrintToFileSetPrefsAll() { return gPrintToFileSets; }

bool setMyPrintToFileSetPrefsToFactoryDefaults(tSpecialPrintToFilePref* record, short set) {
    if (record == nullptr || !isSetNumber(set))
        return false;
    *record = tSpecialPrintToFilePref{};
    setUnsetSpoolerFolder(record->folder, SInt16(kPrintToFileSetAliasBase + set));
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

void validatePrintToFileSetPrefs(tSpecialPrintToFilePref* record) {
    if (record != nullptr && record->fileType < kLowestPrintToFileSetFormat)
        record->fileType = 3;
}

void validateAllPrintToFileSetPrefs() {
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set) {
        tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set);
        validatePrintToFileSetPrefs(record);
        record->folder.aliasID = SInt16(kPrintToFileSetAliasBase + set);
    }
}

void writePrintToFileSetPref(CStream_AC& stream, const tSpecialPrintToFilePref& record) {
    const tFolderFSSpec& folder = record.folder;
    stream.WriteInteger(folder.volume);
    stream.WriteLong(folder.parent);
    stream.WriteBytes(folder.name.bytes, sizeof folder.name.bytes);
    stream.WriteString(folder.volumeName);
    for (SInt16 word : {folder.aliasID, folder.createDefault, folder.reservedWord})
        stream.WriteInteger(word);
    stream.WriteString(folder.title);
    stream.WriteInteger(record.predefinedStringsFlag);
    stream.WriteString(record.yearbookFolderName);
    for (SInt16 word : {record.yearbookWord, record.orientation, record.turnDirection, record.fileType})
        stream.WriteInteger(word);
    stream.WriteString(record.baseName);
    stream.WriteString(record.extension);
    for (SInt16 word : {record.forceOrientation, record.method, record.nameFromFields, record.nameField1,
                        record.nameField2, record.nameField3, record.nameField4})
        stream.WriteInteger(word);
    for (const PascalString<8>* text : {&record.nameText1, &record.nameText2, &record.nameText3, &record.nameText4})
        stream.WriteString(*text);
    stream.WriteInteger(record.propertiesSwitch);
    stream.WriteString(record.imageFolderPath);
    stream.WriteString(record.imageFolderName);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readPrintToFileSetPref(CStream_AC& stream, tSpecialPrintToFilePref& record) {
    tFolderFSSpec& folder = record.folder;
    folder.volume = stream.ReadInteger();
    folder.parent = stream.ReadLong();
    stream.ReadBytes(folder.name.bytes, sizeof folder.name.bytes);
    readString(stream, folder.volumeName);
    for (SInt16* word : {&folder.aliasID, &folder.createDefault, &folder.reservedWord})
        *word = stream.ReadInteger();
    readString(stream, folder.title);
    record.predefinedStringsFlag = stream.ReadInteger();
    readString(stream, record.yearbookFolderName);
    for (SInt16* word : {&record.yearbookWord, &record.orientation, &record.turnDirection, &record.fileType})
        *word = stream.ReadInteger();
    readString(stream, record.baseName);
    readString(stream, record.extension);
    for (SInt16* word : {&record.forceOrientation, &record.method, &record.nameFromFields, &record.nameField1,
                         &record.nameField2, &record.nameField3, &record.nameField4})
        *word = stream.ReadInteger();
    for (PascalString<8>* text : {&record.nameText1, &record.nameText2, &record.nameText3, &record.nameText4})
        readString(stream, *text);
    record.propertiesSwitch = stream.ReadInteger();
    readString(stream, record.imageFolderPath);
    readString(stream, record.imageFolderName);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

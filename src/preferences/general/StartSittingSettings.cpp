/*
 * Keeps the start-sitting record, its further configurations and the numbered backup records as
 * globals, and supplies their factory values, repair, byte swapping and stream form. The stream
 * form has no field names or counts: each reader must take the fields in exactly the order its
 * writer put them. Reading does not repair, so validateStartSittingPrefs has to follow before the
 * values are relied on. That repair also looks at the input record and fills in configuration
 * names outside the record it was given.
 */
#include "preferences/general/StartSittingSettings.h"

#include "platform/files/VolumeTable.h"
#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Endian.h"
#include "preferences/general/InputSettings.h"
#include "settings/ByteOrder.h"
#include "settings/FolderChoiceStream.h"
#include "settings/StoredFields.h"

#include <string>

namespace {

// Sizes of the Pascal string types: a length byte plus 31 or 255 characters.
constexpr size_t kStr31Bound = 32;
constexpr size_t kStr255Bound = 256;
constexpr SInt16 kStartKindCard = 1;
constexpr SInt16 kStartKindDefault = 3;

tStartSittingPrefStruct gStartSittingPrefs;
// Places 0 and 1 unused: configuration 1 is the global record.
tStartSittingPrefStruct gStartSittingConfigurations[kStartSittingConfigurationCount + 1];
// Indexed by destination number; place 0 unused.
tBackupFilesStruct gBackupRecords[kBackupRecordCount + 1];

// Words go out in list order, so the order inside the braces is the stored format.
void writeWords(CStream_AC& stream, std::initializer_list<SInt16> words) {
    for (SInt16 word : words)
        stream.WriteInteger(word);
}

// Takes pointers because an initializer_list holds constant copies, which could not be assigned
// to. The list has to match the one given to writeWords for the same fields.
void readWords(CStream_AC& stream, std::initializer_list<SInt16*> words) {
    for (SInt16* word : words)
        *word = stream.ReadInteger();
}

// Covers only the name and the output kind. A bad output kind becomes 0, whereas the factory value
// is 1.
void validateEmbeddedBackup(tBackupFilesStruct& record) {
    if (record.destinationName.empty())
        record.destinationName.assign("Untitled Folder");
    if (record.outputKind < 0 || record.outputKind > 1)
        record.outputKind = 0;
}

} // namespace

// A switch counts as on only when it equals kBackupSwitchBase plus its own number. A value that
// matches only after its bytes are reversed is replaced by the reversed form; other values,
// including 0 for off, stay as they are. Running this twice is harmless, since a corrected value
// already matches and is skipped.
void takeBackupSwitchesInEitherOrder(tStartSittingPrefStruct& record) {
    for (SInt16 n = 1; n <= kBackupDestinationCount; ++n) {
        SInt32& value = record.backupSwitches[n];
        SInt32 reversed = value;
        reverseBytes(reversed);
        if (value != kBackupSwitchBase + n && reversed == kBackupSwitchBase + n)
            value = reversed;
    }
}

tStartSittingPrefStruct* getMyStartSittingPrefs() { return &gStartSittingPrefs; }

// Never returns null: 1 and numbers out of range give the global record. A caller that passes a
// wrong number therefore changes the global record.
tStartSittingPrefStruct* getNewStartSittingPrefs(short n) {
    if (n >= 2 && n <= kStartSittingConfigurationCount)
        return &gStartSittingConfigurations[n];
    return &gStartSittingPrefs;
}

// Points into the global start-sitting record, so resetting or reading that record changes what
// this pointer shows.
tBaseNameStruct* getMyBaseNamePrefs() { return &gStartSittingPrefs.copyImages.baseName; }

// Unlike getNewStartSittingPrefs, gives null for a number out of range, and callers use that to
// test the number.
tBackupFilesStruct* getMyBackUpPrefs(short n) {
    if (n < 1 || n > kBackupRecordCount)
        return nullptr;
    return &gBackupRecords[n];
}

// Resets only the record passed in. The other configurations and the numbered backup records have
// to be reset separately.
bool setMyStartSittingPrefToFactoryDefaults(tStartSittingPrefStruct* record) {
    if (record == nullptr)
        return false;
    *record = tStartSittingPrefStruct{};
    record->sittingFolderMode = 3;
    record->startKind = kStartKindDefault;
    record->cardVolumeName.assign("UNTITLED");
    // On an HFS volume the root directory has id 2, which agrees with the folder name set next.
    record->cardFolderDirID = 2;
    record->cardFolderName.assign("Root");
    record->unmvOption = 1;
    record->deleteEmptySittingFolder = 1;
    record->fixedFolderName.assign("Customer Name");
    record->folderNameMode = 1;
    record->folderNameUseDate = 1;
    record->folderNameUseLocation = 1;
    // The nested setters run after the whole record was cleared; the other way round, clearing
    // would wipe their values.
    setCopyImagePrefToFactoryDefaults(&record->copyImages);
    setBackupStructToFactoryDefaults(&record->backupA);
    setBackupStructToFactoryDefaults(&record->backupB);
    return true;
}

void setCopyImagePrefToFactoryDefaults(tCopyImagesPref* record) {
    if (record == nullptr)
        return;
    *record = tCopyImagesPref{};
    // The list is sized by kCopyFolderCount. If that count grows without new names here, the extra
    // entries are null pointers and assigning from them fails.
    static const char* const kNames[kCopyFolderCount] = {"Raw Image Folder", "Folder 2", "Folder 3", "Folder 4",
                                                         "Folder 5"};
    for (size_t i = 0; i < kCopyFolderCount; ++i) {
        record->copyFolderNames[i].assign(kNames[i]);
        record->useCopyFolder[i] = 1;
    }
    record->entoOption = 1;
    record->copyToSittingFolder = 1;
    record->unmountCard = 1;
    setBaseNameStructToFactoryDefaults(&record->baseName);
}

void setBaseNameStructToFactoryDefaults(tBaseNameStruct* record) {
    if (record != nullptr)
        *record = tBaseNameStruct{};
}

// Serves both the two backups embedded in the start-sitting record and the numbered backup
// records, so a changed default applies to both.
void setBackupStructToFactoryDefaults(tBackupFilesStruct* record) {
    if (record == nullptr)
        return;
    *record = tBackupFilesStruct{};
    // Marks the folder as not chosen; the volume and the parent id share the same unset value.
    record->folder.fsSpec.vRefNum = kUnsetVolumeRefNum;
    record->folder.fsSpec.parID = kUnsetVolumeRefNum;
    record->createDefaultFolder = 1;
    record->shdfOption = 1;
    record->destinationName.assign("Untitled Folder");
    record->outputKind = 1;
    record->saveFileType = 3;
    record->cropToSize = 1;
    record->orientation = 1;
    record->rotation = 2;
    // The crop is 768 wide by 512 high, a ratio of 3 to 2.
    record->cropHeight = 512;
    record->cropWidth = 768;
}

// Runs from 1 because place 0 of the table is unused; the embedded backups are not touched.
void setMyNewBackupPrefsToFactoryDefaults() {
    for (short n = 1; n <= kBackupRecordCount; ++n)
        setBackupStructToFactoryDefaults(getMyBackUpPrefs(n));
}

// Works in stages, and later ones override earlier ones: ranges first, then the values forced by
// the naming scheme, the input source and the start kind, and last the values fixed for every
// record. Moving a range check below a forced value, or the start-kind reset above its test, would
// change the result.
void validateStartSittingPrefs(tStartSittingPrefStruct* record) {
    if (record == nullptr)
        return;
    tCopyImagesPref& copy = record->copyImages;
    tBaseNameStruct& base = copy.baseName;
    if (base.numberingMode > kNumberingModeFolderAndTime)
        base.numberingMode = 0;
    if (base.existingNameRule > 2)
        base.existingNameRule = 0;
    // Anything other than 1 becomes 0, so a stored 2 turns padding off.
    base.padZeros = base.padZeros == 1 ? 1 : 0;
    // Counts of 1 to 6 are kept; 0 and 7 both become 6.
    if (base.digitCount < 1 || base.digitCount > 6)
        base.digitCount = 6;
    // Outside school mode the date-coded scheme dictates all four numbering values. A digit count
    // of 3, valid above, becomes 5 here.
    if (!IsSchoolPhotographyMode() && base.scheme == kBaseNameSchemeDateCoded) {
        base.numberingMode = 0;
        base.existingNameRule = 2;
        base.padZeros = 1;
        base.digitCount = 5;
    }
    // The source is read from the global input record, not from the record being repaired. After
    // the source changes, this repair has to run again for the copy options to follow.
    const tInputPrefs& input = *getMyInputPrefs();
    if (input.sourceKind == kFileSourceKind) {
        copy.copyToSittingFolder = 1;
    } else if (input.sourceKind == kCameraSourceKind && input.inputType != kInputTypeCameraHotFolder) {
        // The camera hot folder is excepted and keeps its own copy choices, while other camera
        // input has both forced on.
        copy.copyToSittingFolder = 1;
        copy.entoOption = 1;
    }
    // Has to be tested before startKind is overwritten below; afterwards the card kind can no
    // longer be seen.
    if (record->startKind == kStartKindCard) {
        copy.entoOption = 1;
        copy.copyToSittingFolder = 1;
    }
    validateEmbeddedBackup(record->backupA);
    validateEmbeddedBackup(record->backupB);
    // Both location parts are switched off whatever was stored, including the folder-name one that
    // the factory setter turns on.
    base.custom1UseLocation = 0;
    record->folderNameUseLocation = 0;
    // The card kind does not survive a repair: its effect remains in the copy options, while the
    // field itself returns to the default.
    record->startKind = kStartKindDefault;
    if (record->currentConfiguration < 1 || record->currentConfiguration > kStartSittingConfigurationCount)
        record->currentConfiguration = 1;
    // Fills empty names in the global record and the other configurations, even when `record` is a
    // separate copy. Number 1 is the global record, so an empty name there becomes "Sitting 1";
    // names already present are kept.
    for (short n = 1; n <= kStartSittingConfigurationCount; ++n) {
        Str31& name = getNewStartSittingPrefs(n)->configurationName;
        if (name.empty())
            name.assign("Sitting " + std::to_string(n));
    }
}

// Tests for the exact value, not for nonzero: the switch value of destination 2 stored in place 3
// reads as off.
bool isBackupDestinationOn(short n) {
    return n >= 1 && n <= kBackupDestinationCount && gStartSittingPrefs.backupSwitches[n] == kBackupSwitchBase + n;
}

// Stores the value that isBackupDestinationOn expects, or 0. A number out of range is ignored,
// which also keeps place 0 from being changed.
void setBackupDestinationOn(short n, bool on) {
    if (n >= 1 && n <= kBackupDestinationCount)
        gStartSittingPrefs.backupSwitches[n] = on ? kBackupSwitchBase + n : 0;
}

// The switches are checked after the swap because a stored switch may have been in the opposite
// order to the rest of the record. Swapping the record would then turn a good value round, and
// this turns it back.
void swap_MyStartSittingPrefStruct(tStartSittingPrefStruct& record, bool flag) {
    swapRecordToHost(record, flag);
    takeBackupSwitchesInEitherOrder(record);
}
// Needs no switch step: the values in memory are already in host order and are swapped with the
// other fields.
void swapFromHost_MyStartSittingPrefStruct(tStartSittingPrefStruct& record, bool flag) {
    swapRecordFromHost(record, flag);
}
void swap_MyCopyImagesPref(tCopyImagesPref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyCopyImagesPref(tCopyImagesPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swap_MyBaseNameStruct(tBaseNameStruct& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyBaseNameStruct(tBaseNameStruct& record, bool flag) { swapRecordFromHost(record, flag); }
void swap_MyBackupFilesStruct(tBackupFilesStruct& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyBackupFilesStruct(tBackupFilesStruct& record, bool flag) { swapRecordFromHost(record, flag); }

// Part of the copy-images form below, so a field added here also moves everything stored after the
// base name in the start-sitting value.
void TStartSittingPrefObject::WriteMyBaseNameStruct(const tBaseNameStruct& record, CStream_AC& stream) {
    stream.WriteInteger(record.scheme);
    vorn::writeFieldString(stream, record.fixedText);
    writeWords(stream, {record.custom1UseText, record.custom1UseDate, record.custom1UseLocation});
    vorn::writeFieldString(stream, record.custom1Text);
    writeWords(stream, {record.numberingMode, record.existingNameRule, record.padZeros, record.digitCount});
    // The reserved bytes are written as they are, so that what was read is written back and the
    // stored length stays the same.
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// Strings are read against the size of their field. The numbers are taken unchecked; their ranges
// are repaired in validateStartSittingPrefs.
void TStartSittingPrefObject::ReadMyBaseNameStruct(tBaseNameStruct& record, CStream_AC& stream) {
    record.scheme = stream.ReadInteger();
    vorn::readBoundedString(stream, record.fixedText, kStr31Bound);
    readWords(stream, {&record.custom1UseText, &record.custom1UseDate, &record.custom1UseLocation});
    vorn::readBoundedString(stream, record.custom1Text, kStr31Bound);
    readWords(stream, {&record.numberingMode, &record.existingNameRule, &record.padZeros, &record.digitCount});
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

// The two folder arrays are stored without a count, all names first and then all use flags.
// Changing kCopyFolderCount would therefore make values stored earlier unreadable in this form.
void TStartSittingPrefObject::WriteMyCopyImagesPref(const tCopyImagesPref& record, CStream_AC& stream) {
    stream.WriteInteger(record.createCopyFolders);
    for (const Str31& name : record.copyFolderNames)
        vorn::writeFieldString(stream, name);
    for (SInt16 use : record.useCopyFolder)
        stream.WriteInteger(use);
    writeWords(stream, {record.entoOption, record.copyToSittingFolder, record.unmountCard, record.cpnwOption,
                        record.askPhotographerID, record.askCardNumber});
    WriteMyBaseNameStruct(record.baseName, stream);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// The loops run over the arrays by reference, so each name and flag is filled in place, as many as
// the writer put out.
void TStartSittingPrefObject::ReadMyCopyImagesPref(tCopyImagesPref& record, CStream_AC& stream) {
    record.createCopyFolders = stream.ReadInteger();
    for (Str31& name : record.copyFolderNames)
        vorn::readBoundedString(stream, name, kStr31Bound);
    for (SInt16& use : record.useCopyFolder)
        use = stream.ReadInteger();
    readWords(stream, {&record.entoOption, &record.copyToSittingFolder, &record.unmountCard, &record.cpnwOption,
                       &record.askPhotographerID, &record.askCardNumber});
    ReadMyBaseNameStruct(record.baseName, stream);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

// Used for the two embedded backups and for each numbered backup record, so a change here alters
// both stored forms.
void TStartSittingPrefObject::WriteMyBackupFilesStruct(const tBackupFilesStruct& record, CStream_AC& stream) {
    stream.WriteInteger(record.spare);
    writeMyFSSpec(stream, record.folder);
    writeWords(stream, {record.createDefaultFolder, record.shdfOption, record.masuOption});
    vorn::writeFieldString(stream, record.destinationName);
    // The crop width is stored before the height, and the reader takes them in that order.
    writeWords(stream, {record.placeChoice, record.overwriteFiles, record.outputKind, record.myclChoice,
                        record.saveFileType, record.cropToSize, record.mtchOption, record.setOrientation,
                        record.orientation, record.rotation, record.cropWidth, record.cropHeight});
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// Leaves an empty name or odd output kind as read. For the embedded backups
// validateStartSittingPrefs mends these; it does not reach the numbered records.
void TStartSittingPrefObject::ReadMyBackupFilesStruct(tBackupFilesStruct& record, CStream_AC& stream) {
    record.spare = stream.ReadInteger();
    readMyFSSpec(stream, record.folder);
    readWords(stream, {&record.createDefaultFolder, &record.shdfOption, &record.masuOption});
    vorn::readBoundedString(stream, record.destinationName, kStr31Bound);
    readWords(stream, {&record.placeChoice, &record.overwriteFiles, &record.outputKind, &record.myclChoice,
                       &record.saveFileType, &record.cropToSize, &record.mtchOption, &record.setOrientation,
                       &record.orientation, &record.rotation, &record.cropWidth, &record.cropHeight});
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

// The copy-images and backup parts sit in the middle of the value, so their lengths decide where
// the configuration fields and the switches after them are found.
void writeStartSittingPrefs(CStream_AC& stream, const tStartSittingPrefStruct& record) {
    writeWords(stream, {record.sittingFolderMode, record.startKind});
    vorn::writeFieldString(stream, record.cardVolumeName);
    stream.WriteLong(record.cardFolderDirID);
    vorn::writeFieldString(stream, record.cardFolderName);
    writeWords(stream, {record.alwaysChooseCardFolder, record.unmvOption, record.deleteEmptySittingFolder});
    vorn::writeFieldString(stream, record.fixedFolderName);
    writeWords(stream, {record.folderNameMode, record.folderNameUseDate, record.folderNameUseLocation,
                        record.folderNameUseText});
    vorn::writeFieldString(stream, record.folderNameText);
    vorn::writeFieldString(stream, record.cardFolderPath);
    writeWords(stream, {record.includeSubFolders, record.fillNumberGaps, record.deleteCardImages,
                        record.deleteEmptyCardFolders});
    TStartSittingPrefObject::WriteMyCopyImagesPref(record.copyImages, stream);
    TStartSittingPrefObject::WriteMyBackupFilesStruct(record.backupA, stream);
    TStartSittingPrefObject::WriteMyBackupFilesStruct(record.backupB, stream);
    writeWords(stream, {record.findCardAutomatically, record.doNotPrompt, record.currentConfiguration});
    vorn::writeFieldString(stream, record.configurationName);
    // Writes the whole array, with the unused place 0 included, and the reader expects that extra
    // long.
    for (SInt32 value : record.backupSwitches)
        stream.WriteLong(value);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// Fills the record field by field with no temporary copy, so a read that fails part way leaves the
// earlier fields new and the later ones old.
void readStartSittingPrefs(CStream_AC& stream, tStartSittingPrefStruct& record) {
    readWords(stream, {&record.sittingFolderMode, &record.startKind});
    vorn::readBoundedString(stream, record.cardVolumeName, kStr31Bound);
    record.cardFolderDirID = stream.ReadLong();
    vorn::readBoundedString(stream, record.cardFolderName, kStr31Bound);
    readWords(stream, {&record.alwaysChooseCardFolder, &record.unmvOption, &record.deleteEmptySittingFolder});
    vorn::readBoundedString(stream, record.fixedFolderName, kStr31Bound);
    readWords(stream, {&record.folderNameMode, &record.folderNameUseDate, &record.folderNameUseLocation,
                       &record.folderNameUseText});
    vorn::readBoundedString(stream, record.folderNameText, kStr31Bound);
    // The path is the one string here with the 255-character bound; the 31-character bound would
    // be too small for it.
    vorn::readBoundedString(stream, record.cardFolderPath, kStr255Bound);
    readWords(stream, {&record.includeSubFolders, &record.fillNumberGaps, &record.deleteCardImages,
                       &record.deleteEmptyCardFolders});
    TStartSittingPrefObject::ReadMyCopyImagesPref(record.copyImages, stream);
    TStartSittingPrefObject::ReadMyBackupFilesStruct(record.backupA, stream);
    TStartSittingPrefObject::ReadMyBackupFilesStruct(record.backupB, stream);
    readWords(stream, {&record.findCardAutomatically, &record.doNotPrompt, &record.currentConfiguration});
    vorn::readBoundedString(stream, record.configurationName, kStr31Bound);
    for (SInt32& value : record.backupSwitches)
        value = stream.ReadLong();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

// Works on the global record, as the object has no fields of its own. A null stream leaves the
// record unchanged.
void TStartSittingPrefObject::ReadFrom(CStream_AC* stream) {
    if (stream != nullptr)
        readStartSittingPrefs(*stream, gStartSittingPrefs);
}

void TStartSittingPrefObject::WriteTo(CStream_AC* stream) const {
    if (stream != nullptr)
        writeStartSittingPrefs(*stream, gStartSittingPrefs);
}

/*
 * Keeps the settings for the special and the main images folder, streams them and makes sure at
 * validation that both folders can be reached. validateSittingFolders hands each folder to
 * checkSittingFolder, which first tries the saved alias, then either reports the folder missing or
 * finds or creates it. Results are written through references into the global record, so the
 * settings should be read before validation runs. A folder that was reached has its alias saved
 * again, ready for the next check.
 */
#include "preferences/general/SittingFolderSettings.h"

#include "platform/files/VolumeTable.h"
#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"
#include "settings/FolderChoiceStream.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/startup/WorkFolders.h"

namespace {

tSittingDirectoryStruct gSittingDirectoryPrefs;

void setUnsetFolder(SInt16& volume, SInt32& folderID, tmyFSSpec& folder) {
    volume = kUnsetVolumeRefNum;
    folderID = kUnsetVolumeRefNum;
    // The specification is cleared before its two numbers are set; the other way round the
    // clearing would wipe them.
    folder.fsSpec = FSSpec{};
    folder.fsSpec.vRefNum = kUnsetVolumeRefNum;
    folder.fsSpec.parID = kUnsetVolumeRefNum;
    folder.volumeName = Str31{};
}

// The first three members refer to fields of the settings record, so filling them changes the
// record itself, even through a const check. The record must outlive the check.
struct tSittingFolderCheck {
    SInt16& volume;
    SInt32& folderID;
    tmyFSSpec& folder;
    SInt16 findOrCreate;
    short aliasID;
    const char* defaultName; // Mac OS Roman
    const char* label;
    const char* missingMessage;
};

// The folder's references from an ordinary specification of it.
bool takeFolder(const tSittingFolderCheck& check, const FSSpec& ordinary) {
    // An item inside a folder has that folder's own ID as its parent ID, so parID here yields the
    // folder's ID, whereas ordinary.parID would name the folder above it.
    const std::optional<FSSpec> inside = FolderInside(ordinary);
    // Nothing has been written yet, so a failed attempt leaves the old references in place.
    if (!inside)
        return false;
    check.volume = inside->vRefNum;
    check.folderID = inside->parID;
    check.folder.fsSpec = ordinary;
    Str255 volumeName;
    // A volume whose name cannot be read does not fail the folder; the earlier volume name stays.
    if (GetVolumeNameFromVRefNum(volumeName, inside->vRefNum) == noErr)
        check.folder.volumeName = Str31::fromPascal(volumeName);
    return true;
}

bool findOrCreate(const tSittingFolderCheck& check) {
    // The search works on local copies of the volume and ID. The record's own values remain
    // available for creating a folder if the search fails, or if the found folder gives no usable
    // specification.
    SInt16 foundVolume = check.volume;
    SInt32 folderID = check.folderID;
    if (AttemptToFindFolder(check.volume, &folderID, &check.folder, foundVolume)) {
        FSSpec ordinary;
        if (GetFolderFSSpec(foundVolume, folderID, &ordinary) == noErr && takeFolder(check, ordinary))
            return true;
    }
    SInt16 volume = check.volume;
    SInt32 madeID = check.folderID;
    if (!AttemptToCreateDefaultFolder(true, volume, madeID, &check.folder, Str255(check.defaultName),
                                      Str255(check.label)))
        return false;
    // Volume and ID are taken over only after the folder was made, so a failed creation leaves
    // these two as they were.
    check.volume = volume;
    check.folderID = madeID;
    return true;
}

void checkSittingFolder(const tSittingFolderCheck& check) {
    // The alias is resolved into a copy, which keeps the stored specification intact for the
    // message below if resolving fails.
    FSSpec resolved = check.folder.fsSpec;
    bool present = validateIfAliasHandle(&resolved, check.aliasID) && takeFolder(check, resolved);
    if (!present) {
        // With 0 the folder is neither searched for nor created: the operator is told its stored
        // volume and name, and the record and the alias stay unchanged.
        if (check.findOrCreate == 0) {
            tellKeptFolderMissing(check.missingMessage, check.aliasID, check.folder.volumeName.text(),
                                  check.folder.fsSpec.name.text());
            return;
        }
        present = findOrCreate(check);
    }
    // Runs both for a folder reached through its alias and for one found or made just now, so the
    // alias follows the current specification.
    if (present)
        SaveFSSpecAsAliasHandle(&check.folder.fsSpec, check.aliasID);
}

} // namespace

tSittingDirectoryStruct* getMySittingDirectoryPrefs() { return &gSittingDirectoryPrefs; }

// Leaves the reserved bytes alone. With both choices set to 1, a later validation may search for
// or create the folders where their aliases lead nowhere.
bool setMySittingDirectoryPrefToFactoryDefaults(tSittingDirectoryStruct* record) {
    if (record == nullptr)
        return false;
    setUnsetFolder(record->specialFolderVolume, record->specialFolderID, record->specialFolder);
    setUnsetFolder(record->mainFolderVolume, record->mainFolderID, record->mainFolder);
    record->findOrCreateMainFolder = 1;
    record->findOrCreateSpecialFolder = 1;
    return true;
}

void validateSittingDirectoryPrefs(tSittingDirectoryStruct*) {}

void swapFromHost_MySittingDirectoryStruct(tSittingDirectoryStruct& record, bool flag) {
    swapRecordFromHost(record, flag);
}

void writeSittingDirectoryPrefs(CStream_AC& stream, const tSittingDirectoryStruct& record) {
    stream.WriteInteger(record.specialFolderVolume);
    stream.WriteLong(record.specialFolderID);
    stream.WriteInteger(record.mainFolderVolume);
    stream.WriteLong(record.mainFolderID);
    // The main folder's specification comes before the special one, although the volumes and IDs
    // above go the other way round. Both have the same type, so a reader with the two swapped
    // would compile and load each folder into the other's place.
    writeMyFSSpec(stream, record.mainFolder);
    writeMyFSSpec(stream, record.specialFolder);
    stream.WriteInteger(record.findOrCreateMainFolder);
    stream.WriteInteger(record.findOrCreateSpecialFolder);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readSittingDirectoryPrefs(CStream_AC& stream, tSittingDirectoryStruct& record) {
    record.specialFolderVolume = stream.ReadInteger();
    record.specialFolderID = stream.ReadLong();
    record.mainFolderVolume = stream.ReadInteger();
    record.mainFolderID = stream.ReadLong();
    readMyFSSpec(stream, record.mainFolder);
    readMyFSSpec(stream, record.specialFolder);
    record.findOrCreateMainFolder = stream.ReadInteger();
    record.findOrCreateSpecialFolder = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

void TSittingDirectoryPrefObject::ReadFrom(CStream_AC* stream) {
    // Without a stream the global record keeps its present values.
    if (stream != nullptr)
        readSittingDirectoryPrefs(*stream, gSittingDirectoryPrefs);
}

void TSittingDirectoryPrefObject::WriteTo(CStream_AC* stream) const {
    if (stream != nullptr)
        writeSittingDirectoryPrefs(*stream, gSittingDirectoryPrefs);
}

void validateSittingFolders() {
    tSittingDirectoryStruct& prefs = gSittingDirectoryPrefs;
    // The initializers are matched to the members of tSittingFolderCheck by position, so the two
    // orders must agree. A special folder that stays missing does not stop the check of the main
    // one.
    checkSittingFolder({prefs.specialFolderVolume, prefs.specialFolderID, prefs.specialFolder,
                        prefs.findOrCreateSpecialFolder, kSpecialImagesFolderAliasID, "SPECIAL IMAGES FOLDER \xC4",
                        "SPECIAL IMAGES FOLDER", "SPECIAL IMAGES Folder Does NOT Exist!!!"});
    checkSittingFolder({prefs.mainFolderVolume, prefs.mainFolderID, prefs.mainFolder, prefs.findOrCreateMainFolder,
                        kMainImagesFolderAliasID, "MAIN IMAGES FOLDER \xC4", "MAIN IMAGES FOLDER",
                        "MAIN IMAGES FOLDER DOES NOT EXIST!!!!!"});
}

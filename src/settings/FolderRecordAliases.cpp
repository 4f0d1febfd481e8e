/*
 * Lets folder records use the alias functions made for an FSSpec, by way of a temporary
 * specification and the record's alias id.
 */
#include "settings/FolderRecordAliases.h"

#include "platform/files/FileTypes.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/aliases/AliasRecords.h"

FSSpec folderRecordSpec(const tFolderFSSpec& folder) {
    FSSpec spec;
    spec.vRefNum = folder.volume;
    spec.parID = folder.parent;
    spec.name = folder.name;
    return spec;
}

OSErr SaveFSSpecAsAliasHandle(tFolderFSSpec* folder) {
    if (!folder)
        return paramErr;
    FSSpec spec = folderRecordSpec(*folder);
    return SaveFSSpecAsAliasHandle(&spec, folder->aliasID);
}

OSErr holdChosenFolder(tFolderFSSpec& record, const tFolderFSSpec& chosen) {
    const tFolderFSSpec before = record;
    record = chosen;
    FSSpec spec = folderRecordSpec(record);
    // The undo action holds the old values by copy but the record by reference, so `record` must
    // stay in place until the choice is settled.
    return SaveChosenFolderAlias(&spec, record.aliasID, [&record, before] { record = before; });
}

bool validateIfAliasHandle(tFolderFSSpec* folder) {
    if (!folder)
        return false;
    FSSpec spec = folderRecordSpec(*folder);
    if (!validateIfAliasHandle(&spec, folder->aliasID))
        return false;
    // Only the location is taken over; the record's volumeName keeps its earlier text.
    folder->volume = spec.vRefNum;
    folder->parent = spec.parID;
    folder->name = spec.name;
    return true;
}

/*
 * Keeps the global record of the two CD folders, with its factory reset, its refresh from stored
 * aliases and its stream functions. The writer and the reader must go through the fields in the
 * same order.
 */
#include "preferences/general/CDBurnFolders.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "settings/FolderRecordAliases.h"

namespace {

tCDBurnPrefs gCDBurnPrefs;

void setUnsetFolder(tFolderFSSpec& folder, SInt16 aliasID, const char* title) {
    // The title is assigned after this call, so it stands whatever the call leaves in the folder.
    setUnsetFolderChoice(folder, aliasID);
    folder.title.assign(title);
}

} // namespace

tCDBurnPrefs* getMyCDBurnPrefs() { return &gCDBurnPrefs; }

bool setMyCDBurnPrefsToFactoryDefaults(tCDBurnPrefs* record) {
    if (record == nullptr)
        return false;
    *record = tCDBurnPrefs{};
    setUnsetFolder(record->customerCDFolder, kCustomerCDFolderAliasID, "Customer CD Folder");
    setUnsetFolder(record->cdBurnFolder, kCDBurnFolderAliasID, "CD Burn Folder");
    return true;
}

void refreshCDBurnFoldersFromAliases() {
    // The two folders are refreshed independently: an alias that fails for one does not stop the
    // other.
    validateIfAliasHandle(&gCDBurnPrefs.customerCDFolder);
    validateIfAliasHandle(&gCDBurnPrefs.cdBurnFolder);
}

void writeCDBurnPrefs(CStream_AC& stream, const tCDBurnPrefs& record) {
    writeFolderFSSpec(stream, record.customerCDFolder);
    writeFolderFSSpec(stream, record.cdBurnFolder);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readCDBurnPrefs(CStream_AC& stream, tCDBurnPrefs& record) {
    readFolderFSSpec(stream, record.customerCDFolder);
    readFolderFSSpec(stream, record.cdBurnFolder);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

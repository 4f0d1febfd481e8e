#include "preferences/general/CDBurnFolders.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/general/FolderChoiceStream.h"
#include "settings/FolderRecordAliases.h"

namespace {

tCDBurnPrefs gCDBurnPrefs;

void setUnsetFolder(tFolderFSSpec& folder, SInt16 aliasID, const char* title) {
    folder.volume = kUnsetFolderVolume;
    folder.parent = kUnsetFolderVolume;
    folder.aliasID = aliasID;
    folder.createDefault = 1;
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
    validateIfAliasHandle(&gCDBurnPrefs.customerCDFolder);
    validateIfAliasHandle(&gCDBurnPrefs.cdBurnFolder);
}

void writeCDBurnPrefs(CStream_AC& stream, const tCDBurnPrefs& record) {
    writeFolderChoice(stream, record.customerCDFolder);
    writeFolderChoice(stream, record.cdBurnFolder);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readCDBurnPrefs(CStream_AC& stream, tCDBurnPrefs& record) {
    readFolderChoice(stream, record.customerCDFolder);
    readFolderChoice(stream, record.cdBurnFolder);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

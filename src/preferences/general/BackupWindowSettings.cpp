#include "preferences/general/BackupWindowSettings.h"

namespace {

tBackupWindowPrefs gBackupWindowPrefs;

} // namespace

tBackupWindowPrefs* getBackupWindowPrefs() { return &gBackupWindowPrefs; }

void validateBackupWindowPrefs(tBackupWindowPrefs* record) {
    if (record == nullptr)
        return;
    for (UInt8& flag : record->flags)
        flag = flag == 1 ? 1 : 0;
}

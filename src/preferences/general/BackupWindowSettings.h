#pragma once
// Which operations the backup window's 'all ' button runs: one flag byte each for convert,
// internet-folder backup, main-images backup and the fourth operation, and two bytes carried from
// the older settings file. Kept in the user defaults under "backupWindowPrefs" so that the
// operator's choice survives a settings read.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>

inline constexpr size_t kBackupWindowFlagCount = 6;

struct tBackupWindowPrefs {
    UInt8 flags[kBackupWindowFlagCount] = {};
};

// The global record; never null.
tBackupWindowPrefs* getBackupWindowPrefs();
// Every flag becomes 1 when it was 1 and 0 otherwise; nothing for null.
void validateBackupWindowPrefs(tBackupWindowPrefs* record);

#pragma once
// Which operations the backup window's 'all ' button runs: one flag byte each for convert,
// internet-folder backup, main-images backup and the fourth operation, and two bytes carried from
// the older settings file. Kept in the user defaults under "backupWindowPrefs" so that the
// operator's choice survives a settings read.

#include "platform/toolbox/MacTypes.h"
#include "settings/OlderSettingsRecords.h"

#include <cstddef>

inline constexpr size_t kBackupWindowFlagCount = 6;

struct tBackupWindowPrefs {
    UInt8 flags[kBackupWindowFlagCount] = {};
};

// The global record; never null.
tBackupWindowPrefs* getBackupWindowPrefs();
// Every flag becomes 1 when it was 1 and 0 otherwise; nothing for null.
void validateBackupWindowPrefs(tBackupWindowPrefs* record);

// Registers the record with the settings store ("backupWindowPrefs", the six flag bytes).
void registerBackupWindowRecord();

// The record's link to the backup flags of the older settings file's general settings record
// (the station installs it as gGeneralSettingsBackupLink): the writer stores the first four
// flags (validated) and 0 for the last two, the reader takes all six, each non-zero word as 1.
extern const tGeneralSettingsBackupLink kBackupWindowFlagsLink;

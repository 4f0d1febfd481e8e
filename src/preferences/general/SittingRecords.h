#pragma once
// The settings records of the input, start-sitting (with the backup destinations),
// sitting-folder, database and backup-window subjects, in the settings store and the older
// settings file.

// Registers them (again: replaces their registrations) and makes the start-sitting record's
// base-name record the one the file-name rules read.
void registerSittingRecords();

// Each record alone through the store: a reader leaves its record as it is when nothing is
// stored and does not repair it.
void myReadInputPrefs();
void myReadStartSittingPrefs();
void myWriteBackupFolderPref(short n, bool synchronize);
void myReadBackupFolderPref(short n);

/*
 * Holds the one record of backup window flags and connects it to two stores: the user defaults,
 * through the functions registered below, and the older settings file, through a pair of link
 * functions. Both routes work on the same global record.
 */
#include "preferences/general/BackupWindowSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderSettingsRecords.h"

#include <algorithm>

namespace {

tBackupWindowPrefs gBackupWindowPrefs;

// The flags that the older file carries for the backup window; the last two stay 0 there.
constexpr size_t kOlderFileWrittenFlags = 4;
// The loop in takeFlagsRead indexes both arrays with one count, so their sizes must agree.
static_assert(kBackupWindowFlagCount == kGeneralSettingsBackupFlagCount);

void writeFlags(CStream_AC& stream, const tBackupWindowPrefs& record) {
    stream.WriteBytes(record.flags, sizeof record.flags);
}

// Whole or not at all: a value that ends early leaves the flags as they were.
void readFlags(CStream_AC& stream, tBackupWindowPrefs& record) {
    // Reading into a local means that leaving ReadBytes early skips the assignment.
    tBackupWindowPrefs read;
    stream.ReadBytes(read.flags, sizeof read.flags);
    record = read;
}

void setFactory(tBackupWindowPrefs* record) { *record = tBackupWindowPrefs{}; }

tGeneralSettingsBackupFlags flagsToWrite() {
    validateBackupWindowPrefs(getBackupWindowPrefs());
    // Starts as all zeros and only four are copied: flags 1,0,1,1,1,1 go out as 1,0,1,1,0,0.
    tGeneralSettingsBackupFlags flags{};
    std::copy_n(getBackupWindowPrefs()->flags, kOlderFileWrittenFlags, flags.begin());
    return flags;
}

void takeFlagsRead(const tGeneralSettingsBackupFlags& flags) {
    tBackupWindowPrefs& record = *getBackupWindowPrefs();
    // Non-zero words become 1 before validation, which would turn a 2 into 0.
    for (size_t i = 0; i < kBackupWindowFlagCount; ++i)
        record.flags[i] = flags[i] != 0 ? 1 : 0;
    validateBackupWindowPrefs(&record);
}

} // namespace

tBackupWindowPrefs* getBackupWindowPrefs() { return &gBackupWindowPrefs; }

void validateBackupWindowPrefs(tBackupWindowPrefs* record) {
    if (record == nullptr)
        return;
    for (UInt8& flag : record->flags)
        flag = flag == 1 ? 1 : 0;
}

const tGeneralSettingsBackupLink kBackupWindowFlagsLink{flagsToWrite, takeFlagsRead};

void registerBackupWindowRecord() {
    registerSettingsRecord(globalSettingsRecord("backupWindowPrefs", getBackupWindowPrefs, writeFlags, readFlags,
                                                setFactory, validateBackupWindowPrefs));
}

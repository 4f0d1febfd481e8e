/*
 * The accessors return pointers to live global records, so the class copies whole records out on
 * construction and assigns them back through the same accessors on destruction. Pointers held
 * elsewhere to those records therefore stay valid. A separate helper gives a fixed date and time
 * that does not depend on the clock.
 */
#pragma once
// Saves the global input, start-sitting, sitting-folder, database, backup and internet-upload
// records (configurations included) and puts them back when it goes, so that tests can change
// them freely.

#include "platform/toolbox/Clock.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"

#include <array>

class ScopedSittingRecords {
public:
    ScopedSittingRecords() {
        // Configurations are numbered from 1, so the loop includes the count itself and uses the
        // number directly as the array index.
        for (short n = 1; n <= kInputConfigurationCount; ++n)
            fInput[size_t(n)] = *getNewInputPrefs(n);
        for (short n = 1; n <= kStartSittingConfigurationCount; ++n)
            fStartSitting[size_t(n)] = *getNewStartSittingPrefs(n);
        for (short n = 1; n <= kBackupRecordCount; ++n)
            fBackups[size_t(n)] = *getMyBackUpPrefs(n);
        fSittingFolders = *getMySittingDirectoryPrefs();
        fDatabase = *getMyDatabasePrefs();
        fUpload = *getMyInternetUploadPrefs();
        fBackupWindow = *getBackupWindowPrefs();
    }
    // Runs on every normal way out of the scope, including an early return from a failed ASSERT. A
    // record added to the constructor needs its counterpart here, or changes to it leak into later
    // tests.
    ~ScopedSittingRecords() {
        for (short n = 1; n <= kInputConfigurationCount; ++n)
            *getNewInputPrefs(n) = fInput[size_t(n)];
        for (short n = 1; n <= kStartSittingConfigurationCount; ++n)
            *getNewStartSittingPrefs(n) = fStartSitting[size_t(n)];
        for (short n = 1; n <= kBackupRecordCount; ++n)
            *getMyBackUpPrefs(n) = fBackups[size_t(n)];
        *getMySittingDirectoryPrefs() = fSittingFolders;
        *getMyDatabasePrefs() = fDatabase;
        *getMyInternetUploadPrefs() = fUpload;
        *getBackupWindowPrefs() = fBackupWindow;
    }
    // A copy would write the same saved records back a second time when it was destroyed, undoing
    // whatever had been set in between.
    ScopedSittingRecords(const ScopedSittingRecords&) = delete;
    ScopedSittingRecords& operator=(const ScopedSittingRecords&) = delete;

private:
    // One element more than the count, because slot 0 is left unused to match the numbering from
    // 1.
    std::array<tInputPrefs, kInputConfigurationCount + 1> fInput{};
    std::array<tStartSittingPrefStruct, kStartSittingConfigurationCount + 1> fStartSitting{};
    std::array<tBackupFilesStruct, kBackupRecordCount + 1> fBackups{};
    tSittingDirectoryStruct fSittingFolders;
    tDatabasePrefs fDatabase;
    tInternetUploadPrefs fUpload;
    tBackupWindowPrefs fBackupWindow;
};

// 31 May 2007, 9:05:07 in the morning.
inline DateTimeRec fixedMoment() {
    DateTimeRec moment;
    moment.year = 2007;
    moment.month = 5;
    moment.day = 31;
    moment.hour = 9;
    moment.minute = 5;
    moment.second = 7;
    // Days count from Sunday as 1, so 5 is Thursday, which agrees with the date above.
    moment.dayOfWeek = 5;
    return moment;
}

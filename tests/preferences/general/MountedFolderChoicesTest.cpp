// A chosen folder with a disk of its own mounted on it (a backup disk mounted on its backup
// folder): the volume table holds the folder as a mount point beside the disk its parent is on.
// Found by its parent, name and stored volume, the folder is that disk's root on that disk, not
// the root of its parent's disk (the disk's own id paired with the parent's volume).

#include "preferences/general/BackupFolders.h"

#include "SittingRecordsFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "settings/FolderChoiceLabels.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/startup/WorkFolders.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

class MountedFolderChoices : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        setMyNewBackupPrefsToFactoryDefaults();
        makeFolder("Backup Disk");
        fVolumes.fMounts.push_back(folderTreeMount("Backup", disk() / "Backup Disk"));
        ASSERT_TRUE(volumeForPath(disk() / "Backup Disk"));
    }
    void TearDown() override {
        setUserDefaultsBackend(fPreviousDefaults);
        FolderTreeTest::TearDown();
    }

    // The folder as a stored choice names it: its parent's volume and id, and its name.
    FSSpec stored() { return specIn("", "Backup Disk"); }
    SInt16 backupRefNum() const { return volumeForPath(disk() / "Backup Disk")->vRefNum; }
    fs::path mounted() const { return disk() / "Backup Disk"; }

    ScopedSittingRecords fSaved;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
};

TEST_F(MountedFolderChoices, EachLookUpNamesTheMountedDisk) {
    struct tCase {
        const char* name;
        // The folder {volume, own id} the look-up gives.
        std::function<FSSpec(FSSpec stored, SInt16 storedVolume)> lookUp;
    };
    const tCase cases[] = {
        {"backup folder through its alias",
         [](FSSpec stored, SInt16) {
             EXPECT_EQ(SaveFSSpecAsAliasHandle(&stored, getAliasIDforBackupFolder(1)), noErr);
             tBackupFilesStruct record;
             setBackupStructToFactoryDefaults(&record);
             myNewValidateBackupFolder(&record, 1);
             return record.folder.fsSpec;
         }},
        {"work folder found on its named volume",
         [](FSSpec stored, SInt16 storedVolume) {
             tmyFSSpec folder;
             folder.fsSpec = stored;
             folder.volumeName.assign("Photos");
             SInt32 dirID = 0;
             SInt16 found = 0;
             EXPECT_TRUE(AttemptToFindFolder(storedVolume, &dirID, &folder, found));
             return FSSpec{found, dirID, {}};
         }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FSSpec folder = c.lookUp(stored(), diskRefNum());
        EXPECT_EQ(folder.vRefNum, backupRefNum());
        EXPECT_EQ(pathOf(folder), mounted());
    }
}

TEST_F(MountedFolderChoices, TheChoiceIsShownAsTheRootOfTheMountedDisk) {
    const FSSpec ordinary = stored();
    tFolderFSSpec record;
    record.volume = ordinary.vRefNum;
    record.parent = ordinary.parID;
    record.name = ordinary.name;
    record.volumeName.assign("Photos");
    const tFolderChoiceLabels labels = folderRecordLabels(record);
    EXPECT_TRUE(labels.found);
    EXPECT_EQ(labels.folder.text(), "<Root>");
    EXPECT_EQ(labels.volume.text(), "Backup");
    EXPECT_EQ(record.volumeName.text(), "Backup");
}

} // namespace

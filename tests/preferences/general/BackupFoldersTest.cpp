/*
 * Checks how a backup folder number becomes an alias ID and a default name, and what validation
 * leaves in a backup folder's record. The fixture lays out a folder tree, puts the settings in a
 * memory backend and resets the start-sitting and backup records, so that a test begins from
 * factory values. The validation tests then lead a record down one route at a time: the saved
 * alias, a search for the folder, creation beside the program, or a message when creation is
 * switched off.
 */
#include "preferences/general/BackupFolders.h"

#include "SittingRecordsFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileOperations.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BackupFolderNames, AliasIdsAndDefaultNames) {
    const struct {
        short n;
        short aliasID;
        const char* name;
    } cases[] = {
        {1, 4551, "MASTER IMAGES FOLDER \xC4"},   {2, 4552, "MASTER IMAGES FOLDER 2 \xC4"},
        {3, 4553, "MASTER IMAGES FOLDER 3 \xC4"}, {5, 4555, "MASTER IMAGES FOLDER 5 \xC4"},
        {0, 4551, "MASTER IMAGES FOLDER \xC4"},   {9, 4551, "MASTER IMAGES FOLDER \xC4"},
        {-1, 4551, "MASTER IMAGES FOLDER \xC4"},
    };
    // In these rows numbers 1, 2, 3 and 5 give 4550 + n, while 0, 9 and -1 fall back to the first
    // folder's ID and name, which carries no number.
    for (const auto& c : cases) {
        EXPECT_EQ(getAliasIDforBackupFolder(c.n), c.aliasID) << c.n;
        EXPECT_EQ(getDefaultBackupFolderName(c.n).text(), c.name) << c.n;
    }
}

class BackupFolderValidation : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // The backend is replaced before the records are reset, and the old pointer is kept
        // because TearDown must put it back before fDefaults is destroyed.
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
        setMyNewBackupPrefsToFactoryDefaults();
    }
    void TearDown() override {
        setUserDefaultsBackend(fPreviousDefaults);
        FolderTreeTest::TearDown();
    }

    // The record in the validated form of a folder of the disk.
    tBackupFilesStruct recordFor(const std::filesystem::path& relative) {
        tBackupFilesStruct record;
        setBackupStructToFactoryDefaults(&record);
        // The validated form holds the folder's own ID in parID and leaves the name empty, so
        // later checks compare parID with the folder and expect no name.
        record.folder.fsSpec = folderForm(relative);
        record.folder.volumeName.assign("Photos");
        return record;
    }

    ScopedSittingRecords fSaved;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
};

TEST_F(BackupFolderValidation, ARenamedFolderIsFoundThroughItsAlias) {
    makeFolder("Backup");
    FSSpec ordinary = specIn("", "Backup");
    // 4552 is the alias ID of backup folder 2, so the validation below must be called with number
    // 2 to meet this alias.
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&ordinary, 4552), noErr);
    ASSERT_EQ(FSpRename(&ordinary, Str255("Renamed")), noErr);
    // A stale reference that no search finds: only the alias leads to the folder.
    tBackupFilesStruct record;
    setBackupStructToFactoryDefaults(&record);
    myNewValidateBackupFolder(&record, 2);
    EXPECT_EQ(record.folder.fsSpec.vRefNum, diskRefNum());
    EXPECT_EQ(record.folder.fsSpec.parID, makeFolder("Renamed"));
    EXPECT_TRUE(record.folder.fsSpec.name.empty());
    // Finding the folder through the alias must win over creation, which the factory record would
    // otherwise allow.
    EXPECT_FALSE(std::filesystem::exists(disk() / "App" / "MASTER IMAGES FOLDER 2 \xC6\x92"));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(BackupFolderValidation, AFolderOnAVolumeWithANewReferenceIsFoundBySearch) {
    tBackupFilesStruct record = recordFor("Kept");
    const SInt32 folderID = record.folder.fsSpec.parID;
    // Only the volume reference is spoiled; the folder ID stays right, so validation has to
    // correct the first and keep the second.
    record.folder.fsSpec.vRefNum = rootRefNum();
    myNewValidateBackupFolder(&record, 1);
    EXPECT_EQ(record.folder.fsSpec.vRefNum, diskRefNum());
    EXPECT_EQ(record.folder.fsSpec.parID, folderID);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(BackupFolderValidation, AMissingFolderIsCreatedBesideTheProgramWhenAsked) {
    tBackupFilesStruct& record = *getMyBackUpPrefs(3);
    ASSERT_EQ(record.createDefaultFolder, 1);
    myNewValidateBackupFolder(&record, 3);
    // The default name ends in byte C4, which is Mac Roman; on disk the same character appears as
    // its UTF-8 bytes C6 92.
    const std::filesystem::path made = disk() / "App" / "MASTER IMAGES FOLDER 3 \xC6\x92";
    ASSERT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(record.folder.fsSpec.vRefNum, diskRefNum());
    EXPECT_EQ(record.folder.fsSpec.parID, makeFolder("App/MASTER IMAGES FOLDER 3 \xC6\x92"));
    EXPECT_TRUE(record.folder.fsSpec.name.empty());
    EXPECT_EQ(record.folder.volumeName.text(), "Photos");
}

TEST_F(BackupFolderValidation, AMissingFolderIsReportedWhenNotToBeCreated) {
    tBackupFilesStruct& record = *getMyBackUpPrefs(2);
    record.createDefaultFolder = 0;
    myNewValidateBackupFolder(&record, 2);
    ASSERT_EQ(fMessages.texts().size(), 1u);
    const std::string text = fMessages.texts()[0];
    // rfind with position 0 matches only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(text.rfind("Unable to Find MASTER IMAGES FOLDER [Backup Folder 2]:", 0), 0u) << text;
    EXPECT_NE(text.find("Volume: Desktop"), std::string::npos) << text;
    // -9999 is the unset value of the factory record: a failed validation leaves it in place.
    EXPECT_EQ(record.folder.fsSpec.parID, -9999);
    EXPECT_FALSE(std::filesystem::exists(disk() / "App" / "MASTER IMAGES FOLDER 2 \xC6\x92"));
}

TEST_F(BackupFolderValidation, OnlySwitchedOnDestinationsAreExamined) {
    setBackupDestinationOn(4, true);
    getMyStartSittingPrefs()->backupSwitches[1] = 5502; // not destination 1's value: off
    validateBackupFolders();
    EXPECT_TRUE(std::filesystem::is_directory(disk() / "App" / "MASTER IMAGES FOLDER 4 \xC6\x92"));
    EXPECT_FALSE(std::filesystem::exists(disk() / "App" / "MASTER IMAGES FOLDER \xC6\x92"));
    // A destination that is off keeps its unset reference, which shows that validation did not
    // reach its record.
    EXPECT_EQ(getMyBackUpPrefs(1)->folder.fsSpec.vRefNum, -9999);
}

TEST_F(BackupFolderValidation, NullRecordIsIgnored) { myNewValidateBackupFolder(nullptr, 1); }

} // namespace

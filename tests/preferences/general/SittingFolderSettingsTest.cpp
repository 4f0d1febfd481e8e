/*
 * Checks the factory sitting-folder record and what validateSittingFolders does with folders that
 * are unset, renamed or gone. Each check starts from the factory record, an in-memory defaults
 * backend and a fresh folder tree. The check can find a folder through its saved alias, create it
 * when the record's switch allows, or only report it missing.
 */
#include "preferences/general/SittingFolderSettings.h"

#include "SittingRecordsFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FolderListing.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SittingFolderRecord, FactoryLeavesTheReservedBytes) {
    ScopedSittingRecords saved;
    tSittingDirectoryStruct record;
    // A mark that has to survive: this factory setter fills the named fields and does not touch
    // the reserved bytes.
    record.reserved[3] = 0x42;
    ASSERT_TRUE(setMySittingDirectoryPrefToFactoryDefaults(&record));
    EXPECT_EQ(record.mainFolderVolume, -9999);
    EXPECT_EQ(record.specialFolderID, -9999);
    EXPECT_EQ(record.mainFolder.fsSpec.parID, -9999);
    EXPECT_EQ(record.findOrCreateMainFolder, 1);
    EXPECT_EQ(record.reserved[3], 0x42);
    EXPECT_FALSE(setMySittingDirectoryPrefToFactoryDefaults(nullptr));
}

class SittingFolderCheck : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // The backend is a member of the fixture, so TearDown must reinstall the previous one
        // before this object is destroyed.
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        setMySittingDirectoryPrefToFactoryDefaults(&prefs());
    }
    void TearDown() override {
        setUserDefaultsBackend(fPreviousDefaults);
        FolderTreeTest::TearDown();
    }
    static tSittingDirectoryStruct& prefs() { return *getMySittingDirectoryPrefs(); }

    // As a member it is built before SetUp and destroyed after TearDown, so it saves the records
    // before the factory reset and restores them last.
    ScopedSittingRecords fSaved;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
};

TEST_F(SittingFolderCheck, UnsetFoldersAreCreatedAndRemembered) {
    validateSittingFolders();
    // The folder already exists by now, and makeFolder supplies its ID for comparison with the one
    // the check stored.
    const SInt32 mainID = makeFolder("App/MAIN IMAGES FOLDER \xC6\x92");
    EXPECT_EQ(prefs().mainFolderVolume, diskRefNum());
    EXPECT_EQ(prefs().mainFolderID, mainID);
    EXPECT_EQ(prefs().mainFolder.volumeName.text(), "Photos");
    EXPECT_EQ(prefs().specialFolderID, makeFolder("App/SPECIAL IMAGES FOLDER \xC6\x92"));
    FSSpec resolved;
    ASSERT_TRUE(validateIfAliasHandle(&resolved, kMainImagesFolderAliasID));
    // The last character of the name is two UTF-8 bytes, C6 92, on disk but the single Mac Roman
    // byte C4 in an FSSpec.
    EXPECT_EQ(resolved.name.text(), "MAIN IMAGES FOLDER \xC4");
}

TEST_F(SittingFolderCheck, TheAliasFindsARenamedFolder) {
    makeFolder("Shoots");
    FSSpec ordinary = specIn("", "Shoots");
    // The alias is saved before the rename and the record still holds factory values, so only the
    // alias can lead to the folder under its new name.
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&ordinary, kMainImagesFolderAliasID), noErr);
    ASSERT_EQ(FSpRename(&ordinary, Str255("Shoots 2024")), noErr);
    validateSittingFolders();
    EXPECT_EQ(prefs().mainFolderID, makeFolder("Shoots 2024"));
    EXPECT_EQ(prefs().mainFolder.fsSpec.name.text(), "Shoots 2024");
    // Finding the renamed folder must also stop the default one from being created.
    EXPECT_FALSE(std::filesystem::exists(disk() / "App" / "MAIN IMAGES FOLDER \xC6\x92"));
}

TEST_F(SittingFolderCheck, WithoutTheSwitchAMissingFolderIsOnlyReported) {
    prefs().findOrCreateMainFolder = 0;
    prefs().findOrCreateSpecialFolder = 0;
    validateSittingFolders();
    // The order matters in this comparison: the special folder is reported before the main one.
    const std::vector<std::string> expected = {"SPECIAL IMAGES Folder Does NOT Exist!!!",
                                               "MAIN IMAGES FOLDER DOES NOT EXIST!!!!!"};
    EXPECT_EQ(fMessages.texts(), expected);
    // The ID keeps its factory value -9999, so a failed search does not store a half-filled
    // location.
    EXPECT_EQ(prefs().mainFolderID, -9999);
    EXPECT_FALSE(std::filesystem::exists(disk() / "App" / "MAIN IMAGES FOLDER \xC6\x92"));
}

// A kept folder that is gone (its disk not mounted, the folder removed): the message says where
// it was kept and why it is not there, so the operator knows which folder to look for.
TEST_F(SittingFolderCheck, AMissingKeptFolderIsNamedWhereItWasKept) {
    makeFolder("Shoots");
    FSSpec ordinary = specIn("", "Shoots");
    // The alias needs an existing folder to point to, so the folder is removed only after this
    // call.
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&ordinary, kMainImagesFolderAliasID), noErr);
    std::filesystem::remove_all(disk() / "Shoots");
    // Made and removed within one tick of the folder's clock: its cached listing could not tell.
    vorn::forgetFolderListings();
    prefs().findOrCreateMainFolder = 0;
    validateSittingFolders();
    const std::vector<std::string> shown = fMessages.texts();
    // Stops here when there is no message, because back() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    // The carriage return separates the fixed message from the line giving the old path and the
    // reason.
    EXPECT_EQ(shown.back(), "MAIN IMAGES FOLDER DOES NOT EXIST!!!!!\rIt was kept at \"" + (disk() / "Shoots").string() +
                                "\": no such file or directory.");
    EXPECT_FALSE(std::filesystem::exists(disk() / "Shoots"));
}

} // namespace

/*
 * Checks how the spool folder and its six subfolders are made, found again and reported, on a real
 * directory tree set up by the base fixture. Startup and the choice of a folder both fill the
 * print server record with folder ids and store an alias; a later start or the check before
 * printing uses that alias when the folder has been moved or its id no longer fits. The tests
 * alter the tree through std::filesystem and then call forgetFolderListings, so that the code
 * looks at the disk anew.
 */
#include "preferences/printers/SpoolFolderTree.h"

#include "PrintOutputRecordsSnapshot.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The order counts: expectTreeIn matches the first five names by index with the ids in the record.
// The sixth folder has no id there and is only checked for existence.
const std::vector<std::string> kTreeNames = {"IMAGES FOLDER ƒ",       "PRINT JOBS FOLDER ƒ", "FINISHED JOBS FOLDER ƒ",
                                             "UNKNOWN JOBS FOLDER ƒ", "DATABASE FOLDER ƒ",   "VORN GRAPHICS FOLDER ƒ"};

// Adds an in-memory defaults store, which holds the alias between starts, and a print server
// record set to factory values.
class SpoolFolderTree : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        setMyPrintServerPrefToFactoryDefaults(&prefs());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, while fDefaults still exists.
        setUserDefaultsBackend(fOldDefaults);
        FolderTreeTest::TearDown();
    }

    static tPrintServerPrefs& prefs() { return *getMyPrintServerPrefs(); }

    // A second start: the record as the store gives it back (numbers only) and the alias.
    static void restartFromStore() {
        // Copied first, because the reset on the next line wipes the record. Names and the ids of
        // the other subfolders are not carried over, so finding them afterwards shows that startup
        // filled them in again.
        tPrintServerPrefs stored = prefs();
        setMyPrintServerPrefToFactoryDefaults(&prefs());
        prefs().spoolFolder = stored.spoolFolder;
        prefs().imagesFolder = stored.imagesFolder;
        prefs().location.fsSpec.vRefNum = stored.location.fsSpec.vRefNum;
        prefs().location.fsSpec.parID = stored.location.fsSpec.parID;
    }

    // The subfolders the tree must hold, checked against the record's ids.
    void expectTreeIn(const fs::path& spool) {
        for (const std::string& name : kTreeNames)
            EXPECT_TRUE(fs::is_directory(spool / name)) << name;
        const std::vector<std::pair<std::string, tFolderReference>> stored = {
            {kTreeNames[0], prefs().imagesFolder},
            {kTreeNames[1], prefs().jobsFolder},
            {kTreeNames[2], prefs().finishedJobsFolder},
            {kTreeNames[3], prefs().unknownJobsFolder},
            {kTreeNames[4], prefs().databaseFolder}};
        for (const auto& [name, reference] : stored) {
            SInt16 vRefNum = 0;
            SInt32 dirID = 0;
            // Asks the disk for the ids of the folder by its path, so the record is compared with
            // what is there and not with its own values.
            ASSERT_EQ(directoryIdForPath(spool / name, &vRefNum, &dirID), noErr);
            EXPECT_EQ(reference.volume, vRefNum) << name;
            EXPECT_EQ(reference.folderID, dirID) << name;
        }
    }

    // No folder becomes an empty path, which makes a comparison fail where reading an empty
    // optional would be undefined.
    fs::path spoolPath() const { return spoolFolderPath().value_or(fs::path()); }

    CPrintOutputRecordsSnapshot fSnapshot;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fOldDefaults = nullptr;
};

// With factory settings startup makes the default folder beside the application, fills the ids,
// and stores the alias that the next start depends on.
TEST_F(SpoolFolderTree, EmptyConfigurationMakesTheDefaultTree) {
    ASSERT_TRUE(validateSpoolFolderAtStartup());
    const fs::path spool = disk() / "App" / "Vorn-Processor Folder ƒ";
    EXPECT_EQ(spoolPath(), spool);
    expectTreeIn(spool);
    EXPECT_EQ(prefs().location.volumeName.text(), "Photos");
    EXPECT_TRUE(ReadFromMyUserDefaults(aliasHandleKey(kSpoolFolderAliasID)));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(SpoolFolderTree, SecondStartFindsTheMovedFolderThroughItsAlias) {
    ASSERT_TRUE(validateSpoolFolderAtStartup());
    fs::create_directories(disk() / "Elsewhere");
    fs::rename(disk() / "App" / "Vorn-Processor Folder ƒ", disk() / "Elsewhere" / "Moved Spool");
    // One subfolder is taken away as well, so the second start has to repair the tree in its new
    // place and not only find it.
    fs::remove_all(disk() / "Elsewhere" / "Moved Spool" / "PRINT JOBS FOLDER ƒ");
    vorn::forgetFolderListings();
    restartFromStore();

    ASSERT_TRUE(validateSpoolFolderAtStartup());
    const fs::path moved = disk() / "Elsewhere" / "Moved Spool";
    EXPECT_EQ(spoolPath(), moved);
    expectTreeIn(moved);
    // Had the alias not been followed, a new default folder would have appeared here.
    EXPECT_FALSE(exists("App/Vorn-Processor Folder ƒ"));
    EXPECT_EQ(prefs().location.fsSpec.name.text(), "Moved Spool");
}

TEST_F(SpoolFolderTree, ChosenFolderKeepsItsNameAndContent) {
    writeFile("Studio Spool/notes.txt", "the operator's");
    writeFile("Studio Spool/IMAGES FOLDER ƒ/waiting.jpg", "an image");
    // The folder already exists through the files written above; this call is needed for its id.
    const SInt32 chosen = makeFolder("Studio Spool");
    EXPECT_EQ(chooseSpoolFolder(diskRefNum(), chosen), noErr);
    expectTreeIn(disk() / "Studio Spool");

    restartFromStore();
    ASSERT_TRUE(validateSpoolFolderAtStartup());
    EXPECT_EQ(spoolPath(), disk() / "Studio Spool");
    EXPECT_EQ(readFileText(disk() / "Studio Spool/notes.txt"), "the operator's");
    EXPECT_EQ(readFileText(disk() / "Studio Spool/IMAGES FOLDER ƒ/waiting.jpg"), "an image");
    EXPECT_FALSE(exists("App/Vorn-Processor Folder ƒ"));
}

TEST_F(SpoolFolderTree, MakingTheTreeTwiceFindsTheSameFolders) {
    const SInt32 chosen = makeFolder("Spool");
    ASSERT_EQ(chooseSpoolFolder(diskRefNum(), chosen), noErr);
    // A copy, not a reference: prefs() leads to the live record, which the next call changes.
    const tPrintServerPrefs first = prefs();
    EXPECT_EQ(createImageAndJobFolders(), noErr);
    EXPECT_EQ(prefs().jobsFolder.folderID, first.jobsFolder.folderID);
    EXPECT_EQ(prefs().databaseFolder.folderID, first.databaseFolder.folderID);
    size_t items = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk() / "Spool"))
        ++items;
    // Counting the entries catches a second set of folders made under other names, which comparing
    // the ids would miss.
    EXPECT_EQ(items, kTreeNames.size());
}

// A file where a subfolder belongs is the operator's: it stays, is reported, and the other
// folders are still made.
TEST_F(SpoolFolderTree, FileInTheWayIsReportedAndKept) {
    writeFile("Spool/PRINT JOBS FOLDER ƒ", "not a folder");
    const SInt32 chosen = makeFolder("Spool");
    // A number that no step sets by chance. Finding it unchanged shows that the failed subfolder
    // left its reference as it was.
    prefs().jobsFolder.folderID = 4242;
    EXPECT_EQ(chooseSpoolFolder(diskRefNum(), chosen), noErr); // the last step, the graphics folder, worked
    EXPECT_EQ(readFileText(disk() / "Spool/PRINT JOBS FOLDER ƒ"), "not a folder");
    EXPECT_EQ(prefs().jobsFolder.folderID, 4242);
    EXPECT_TRUE(fs::is_directory(disk() / "Spool/UNKNOWN JOBS FOLDER ƒ"));
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4104, {7}));
}

// The subfolders may only be made inside a spool folder that exists. When it is gone the ids are
// set to 0, the error is returned, and the folder itself is not made again.
TEST_F(SpoolFolderTree, MissingSpoolFolderGetsNothingCreated) {
    const SInt32 chosen = makeFolder("Spool");
    ASSERT_EQ(chooseSpoolFolder(diskRefNum(), chosen), noErr);
    fs::remove_all(disk() / "Spool");
    vorn::forgetFolderListings();

    EXPECT_EQ(createImageAndJobFolders(), dirNFErr);
    EXPECT_EQ(prefs().imagesFolder.folderID, 0);
    EXPECT_EQ(prefs().databaseFolder.folderID, 0);
    EXPECT_FALSE(exists("Spool"));
    EXPECT_FALSE(validateSpoolerFolder());
    // Choosing the folder by its old id fails in the same way.
    EXPECT_EQ(chooseSpoolFolder(diskRefNum(), chosen), dirNFErr);
}

TEST_F(SpoolFolderTree, AZeroedFolderRecordIsUnsetNotTheWorkingFolder) {
    // Volume and folder 0 would name the folder the program was started in.
    prefs().spoolFolder.volume = 0;
    prefs().spoolFolder.folderID = 0;
    EXPECT_FALSE(spoolFolderPath());
}

TEST_F(SpoolFolderTree, ValidationBeforePrintingFollowsTheAlias) {
    const SInt32 chosen = makeFolder("Spool");
    ASSERT_EQ(chooseSpoolFolder(diskRefNum(), chosen), noErr);
    EXPECT_TRUE(validateSpoolerFolder());
    fs::rename(disk() / "Spool", disk() / "Renamed");
    fs::remove_all(disk() / "Renamed" / "IMAGES FOLDER ƒ");
    vorn::forgetFolderListings();
    // With a wrong id the folder can only be found through its alias. It was renamed too, so
    // looking for the old name would not help either.
    prefs().spoolFolder.folderID = 77; // as if the folder were gone
    EXPECT_TRUE(validateSpoolerFolder());
    EXPECT_EQ(spoolPath(), disk() / "Renamed");
    // Finding the folder is not enough: the subfolder removed above has to be made again before
    // printing.
    EXPECT_TRUE(fs::is_directory(disk() / "Renamed" / "IMAGES FOLDER ƒ"));
}

// The flag turns off both finding and making the folder at startup, so the call returns false and
// the disk stays as it is.
TEST_F(SpoolFolderTree, WithoutFindOrCreateOnlyAMessageIsShown) {
    prefs().findOrCreateSpoolFolder = 0;
    EXPECT_FALSE(validateSpoolFolderAtStartup());
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"VORN-PROCESSOR Folder Does NOT Exist!!!"});
    EXPECT_FALSE(exists("App/Vorn-Processor Folder ƒ"));
}

// Zero means not found. The match is exact, so a name in other case gives 0, and so do a file of
// that name and an empty name.
TEST_F(SpoolFolderTree, FindFolderByNameSeesFoldersOfThatExactName) {
    const SInt32 spool = makeFolder("Spool");
    const SInt32 images = makeFolder("Spool/IMAGES FOLDER ƒ");
    writeFile("Spool/a file");
    EXPECT_EQ(FindFolderByName(diskRefNum(), spool, Str255::fromUtf8("IMAGES FOLDER ƒ")), images);
    EXPECT_EQ(FindFolderByName(diskRefNum(), spool, Str255::fromUtf8("images folder ƒ")), 0);
    EXPECT_EQ(FindFolderByName(diskRefNum(), spool, Str255("a file")), 0);
    EXPECT_EQ(FindFolderByName(diskRefNum(), spool, Str255("")), 0);
}

// One state of the spool folder reference and the two texts that should be shown for it.
struct tLabelCase {
    const char* name;
    SInt32 folderID; // 0: the factory id; -1: the folder "Spool"; fsRtDirID: the volume's root
    const char* folder;
    const char* volume;
};

class SpoolFolderLabels : public SpoolFolderTree, public testing::WithParamInterface<tLabelCase> {};

TEST_P(SpoolFolderLabels, ShowTheFolderAndItsVolume) {
    const tLabelCase& c = GetParam();
    // With 0 the record stays as the factory setter left it. For -1 a real folder is made, because
    // its id is not known before the test runs; other numbers go into the record as they are,
    // together with the real volume.
    if (c.folderID != 0) {
        prefs().spoolFolder = {diskRefNum(), c.folderID == -1 ? makeFolder("Spool") : c.folderID};
    }
    const tSpoolFolderLabels labels = spoolFolderLabels();
    EXPECT_EQ(labels.folder.text(), c.folder);
    EXPECT_EQ(labels.volume.text(), c.volume);
}

// An id of -9999 counts as nothing selected, while the factory id is a folder that cannot be
// found, so the texts differ. In both cases the volume stays empty. The root has no folder name to
// show and gets a fixed text.
INSTANTIATE_TEST_SUITE_P(Cases, SpoolFolderLabels,
                         testing::Values(tLabelCase{"factory", 0, "[Can not find directory]", ""},
                                         tLabelCase{"unset", -9999, "No directory selected", ""},
                                         tLabelCase{"folder", -1, "Spool", "Photos"},
                                         tLabelCase{"root", fsRtDirID, "<Root>", "Photos"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

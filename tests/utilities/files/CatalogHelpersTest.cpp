/*
 * Tests for the catalogue helpers, most of them run against a folder tree on disk that the fixture
 * provides. Predicates that need no disk are fed from tables of values built in memory. The others
 * first create files and folders, then address them through folderForm, whose parID is the
 * folder's own ID, or specIn, which gives the parent's ID plus a name. Where a test goes on to
 * read an output, it first asserts the result code, because the output has a meaning only after
 * success.
 */
#include "utilities/files/CatalogHelpers.h"

#include "platform/files/DataFork.h"
#include "platform/files/FileOperations.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The other fields keep their defaults, so a table row states just the two values it is about.
tCatalogEntry entryWith(UInt8 attributes, UInt16 finderFlags) {
    tCatalogEntry entry;
    entry.attributes = attributes;
    entry.finderFlags = finderFlags;
    return entry;
}

// The expected IsFile answer is derived as the opposite of folder. A row therefore cannot describe
// an entry that is neither, and the null entry needs a test of its own.
struct tEntryCase {
    const char* name;
    tCatalogEntry entry;
    bool folder;
    bool visible;
};

class EntryTests : public testing::TestWithParam<tEntryCase> {};

TEST_P(EntryTests, TellFoldersFilesAndVisibility) {
    const tEntryCase& c = GetParam();
    EXPECT_EQ(IsFolder(&c.entry), c.folder);
    EXPECT_EQ(IsFile(&c.entry), !c.folder);
    EXPECT_EQ(IsVisible(&c.entry), c.visible);
}

// The locked file carries an attribute bit other than the directory bit, so treating any non-zero
// attribute as a folder would fail here. In the same way kHasBeenInited alone must leave a folder
// visible, and kIsInvisible must count even when kIsOnDesk is set beside it. The row name becomes
// part of the test name, so it has to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTests,
    testing::Values(tEntryCase{"file", entryWith(0, 0), false, true},
                    tEntryCase{"locked_file", entryWith(kioFlAttribLockedMask, 0), false, true},
                    tEntryCase{"invisible_file", entryWith(0, kIsInvisible), false, false},
                    tEntryCase{"folder", entryWith(kioFlAttribDirMask, kHasBeenInited), true, true},
                    tEntryCase{"invisible_folder", entryWith(kioFlAttribDirMask, kIsInvisible | kIsOnDesk), true,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// With null both IsFolder and IsFile are false, so a false IsFolder alone does not prove that
// there is a file.
TEST(EntryTests, ANullEntryIsNothing) {
    EXPECT_FALSE(IsFolder(nullptr));
    EXPECT_FALSE(IsFile(nullptr));
    EXPECT_FALSE(IsVisible(nullptr));
}

using CatalogHelpersTest = FolderTreeTest;

TEST_F(CatalogHelpersTest, AnEntryByName) {
    writeFile("Sitting/a.jpg", "abc");
    const FSSpec sitting = folderForm("Sitting");
    tCatalogEntry entry;
    ASSERT_EQ(myPBGetCatInfoSyncName(sitting.vRefNum, sitting.parID, Str255("a.jpg"), &entry), noErr);
    EXPECT_TRUE(IsFile(&entry));
    EXPECT_EQ(entry.dataLength, 3u);
    // An empty name asks about the directory whose ID is passed, not about an item in it. That is
    // why the entry is a folder and its dirID equals the ID given.
    ASSERT_EQ(myPBGetCatInfoSyncName(sitting.vRefNum, sitting.parID, Str255(), &entry), noErr);
    EXPECT_TRUE(IsFolder(&entry));
    EXPECT_EQ(entry.dirID, sitting.parID);
    EXPECT_EQ(myPBGetCatInfoSyncName(sitting.vRefNum, sitting.parID, Str255("b.jpg"), &entry), fnfErr);
    // The result is -1 although a.jpg exists, so it tells of the null output and not of a failed
    // lookup.
    EXPECT_EQ(myPBGetCatInfoSyncName(sitting.vRefNum, sitting.parID, Str255("a.jpg"), nullptr), -1);
}

// Indexes count from 1: with two files, 2 gives b.jpg and 3 is past the end. A caller can step
// upwards until fnfErr.
TEST_F(CatalogHelpersTest, AnEntryByIndexGivesItsName) {
    writeFile("Sitting/a.jpg");
    writeFile("Sitting/b.jpg");
    const FSSpec sitting = folderForm("Sitting");
    tCatalogEntry entry;
    Str255 name;
    ASSERT_EQ(myPBGetCatInfoSyncIndex(sitting.vRefNum, sitting.parID, 2, name, &entry), noErr);
    EXPECT_EQ(name.text(), "b.jpg");
    EXPECT_EQ(myPBGetCatInfoSyncIndex(sitting.vRefNum, sitting.parID, 3, name, &entry), fnfErr);
    // The name still held b.jpg from the call before, so finding it empty shows that the failing
    // call cleared it.
    EXPECT_TRUE(name.empty());
    // Index -1 describes the folder itself, here with no name wanted; its valence of 2 counts the
    // two files inside.
    ASSERT_EQ(myPBGetCatInfoSyncIndex(sitting.vRefNum, sitting.parID, -1, nullptr, &entry), noErr);
    EXPECT_EQ(entry.valence, 2u);
    EXPECT_EQ(myPBGetCatInfoSyncIndex(sitting.vRefNum, sitting.parID, 1, name, nullptr), -1);
}

// Gives each test a folder with five items: two plain files, a dot file, a plain folder and a dot
// folder. The expected counts below follow from this list, so adding an item here changes them.
class TotalItemsTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        writeFile("Main/Sitting/a.jpg");
        writeFile("Main/Sitting/b.jpg");
        writeFile("Main/Sitting/.hidden");
        makeFolder("Main/Sitting/Prints");
        makeFolder("Main/Sitting/.cache");
    }
};

// The 5 items are 3 files and 2 folders. The dot file counts among the files but not among the
// visible ones, while the dot folder is counted as a folder like Prints, there being no separate
// count of visible folders. Starting at -1 shows that each count was really written.
TEST_F(TotalItemsTest, CountsTheFolderItself) {
    const FSSpec sitting = folderForm("Main/Sitting");
    SInt32 total = -1, files = -1, visibleFiles = -1, folders = -1;
    EXPECT_EQ(myGetTotalItemsInDirectory(sitting.vRefNum, sitting.parID, Str255(), total, files, visibleFiles, folders),
              noErr);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(files, 3);
    EXPECT_EQ(visibleFiles, 2);
    EXPECT_EQ(folders, 2);
}

// Main itself holds only one item, so a total of 5 proves that the name was followed into Sitting.
TEST_F(TotalItemsTest, CountsTheNamedFolder) {
    const FSSpec main = folderForm("Main");
    SInt32 total = 0, files = 0, visibleFiles = 0, folders = 0;
    EXPECT_EQ(
        myGetTotalItemsInDirectory(main.vRefNum, main.parID, Str255("Sitting"), total, files, visibleFiles, folders),
        noErr);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(visibleFiles, 2);
}

// The counters start at 9, so a sum of 0 instead of 36 shows that a failing call resets them and
// leaves no stale numbers behind.
TEST_F(TotalItemsTest, AMissingFolderCountsNothing) {
    const FSSpec main = folderForm("Main");
    SInt32 total = 9, files = 9, visibleFiles = 9, folders = 9;
    EXPECT_EQ(myGetTotalItemsInDirectory(main.vRefNum, main.parID, Str255("Gone"), total, files, visibleFiles, folders),
              fnfErr);
    EXPECT_EQ(total + files + visibleFiles + folders, 0);
}

// Holds the right-hand side of a comparison; the left-hand side is fixed in the test as -3, 77 and
// Smith.jpg.
struct tCompareCase {
    const char* name;
    SInt16 vRefNum;
    SInt32 parID;
    const char* fileName;
    bool equal;
};

class CompareTest : public testing::TestWithParam<tCompareCase> {};

TEST_P(CompareTest, ComparesEveryField) {
    FSSpec a;
    a.vRefNum = -3;
    a.parID = 77;
    a.name.assign("Smith.jpg");
    FSSpec b;
    b.vRefNum = GetParam().vRefNum;
    b.parID = GetParam().parID;
    b.name.assign(GetParam().fileName);
    EXPECT_EQ(compareFSSpec(a, b), GetParam().equal);
}

// Each unequal row departs from the fixed side in one field only, so a field left out of the
// comparison makes exactly its row fail. The name has to match in case and in length: the last row
// agrees in the first nine characters and is still different.
INSTANTIATE_TEST_SUITE_P(Specs, CompareTest,
                         testing::Values(tCompareCase{"same", -3, 77, "Smith.jpg", true},
                                         tCompareCase{"other_volume", -4, 77, "Smith.jpg", false},
                                         tCompareCase{"other_parent", -3, 78, "Smith.jpg", false},
                                         tCompareCase{"other_case", -3, 77, "smith.jpg", false},
                                         tCompareCase{"longer_name", -3, 77, "Smith.jpg2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogHelpersTest, FileInformationOfAFile) {
    writeFile("Sitting/a.jpg", "12345");
    const FSSpec spec = specIn("Sitting", "a.jpg");
    tCatalogEntry entry;
    ASSERT_TRUE(getXFileInfoStuff(&spec, &entry));
    EXPECT_EQ(entry.dataLength, 5u);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(CatalogHelpersTest, FileInformationOfAMissingFileIsReported) {
    const FSSpec spec = specIn("Sitting", "gone.jpg");
    tCatalogEntry entry;
    EXPECT_FALSE(getXFileInfoStuff(&spec, &entry));
    // The volume and folder numbers belong to the tree of this run and are taken from the
    // specification. The space after the last bracket is part of the text.
    const std::string expected = "Inside getXFileInfoStuff ->\nError [-43] in getting dir cat...\nvRefNum = [" +
                                 std::to_string(spec.vRefNum) + "]\nioDirID = [" + std::to_string(spec.parID) +
                                 "]\nname = [gone.jpg] ";
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{expected});
}

TEST_F(CatalogHelpersTest, ClosingZeroesTheReferenceFirst) {
    writeFile("Sitting/a.jpg");
    const FSSpec spec = specIn("Sitting", "a.jpg");
    SInt16 refNum = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &refNum), noErr);
    // myFSClose sets the caller's variable to 0, so a copy is kept. Closing that copy again must
    // give rfNumErr, which proves that the file was really closed and not just forgotten.
    const SInt16 held = refNum;
    EXPECT_EQ(myFSClose(&refNum), noErr);
    EXPECT_EQ(refNum, 0);
    EXPECT_EQ(FSClose(held), rfNumErr);
    EXPECT_EQ(myFSClose(nullptr), noErr);
}

OSType codeOf(const char* text) { return fourCCFromString(text); }

struct tTempCase {
    const char* name;
    const char* type;
    const char* creator;
    bool temporary;
};

class TempFileTest : public testing::TestWithParam<tTempCase> {};

TEST_P(TempFileTest, BothCodesMustBeTmp) {
    FInfo info;
    info.fdType = codeOf(GetParam().type);
    info.fdCreator = codeOf(GetParam().creator);
    EXPECT_EQ(myFSSpecIsTempFSSpec(info), GetParam().temporary);
}

// All four characters count: tmpx agrees with tmp? in the first three and is still not temporary.
INSTANTIATE_TEST_SUITE_P(Codes, TempFileTest,
                         testing::Values(tTempCase{"both", "tmp?", "tmp?", true},
                                         tTempCase{"type_only", "tmp?", "KUVz", false},
                                         tTempCase{"creator_only", "JPEG", "tmp?", false},
                                         tTempCase{"other_last_character", "tmpx", "tmpx", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// This form takes a specification and goes by the codes stored with the file. The name does not
// decide: gone.tmp ends like a temporary file, but nothing is there to read codes from.
TEST_F(CatalogHelpersTest, ATemporaryFileBySpecification) {
    FSSpec temp = specIn("Sitting", "capture.tmp");
    FSSpec image = specIn("Sitting", "capture.jpg");
    ASSERT_EQ(FSpCreate(&temp, codeOf("tmp?"), codeOf("tmp?"), smSystemScript), noErr);
    ASSERT_EQ(FSpCreate(&image, codeOf("KUVz"), codeOf("JPEG"), smSystemScript), noErr);
    const FSSpec missing = specIn("Sitting", "gone.tmp");
    EXPECT_TRUE(myFSSpecIsTempFSSpec(&temp));
    EXPECT_FALSE(myFSSpecIsTempFSSpec(&image));
    EXPECT_FALSE(myFSSpecIsTempFSSpec(&missing));
    // The function is also overloaded for FInfo; the cast states that the specification form is
    // meant.
    EXPECT_FALSE(myFSSpecIsTempFSSpec(static_cast<const FSSpec*>(nullptr)));
}

// An entry is a snapshot, so it is read again after each change. A null specification counts as
// success, whereas a missing file gives fnfErr.
TEST_F(CatalogHelpersTest, HidingAndShowingAFile) {
    writeFile("Sitting/a.cach");
    const FSSpec spec = specIn("Sitting", "a.cach");
    tCatalogEntry entry;
    ASSERT_EQ(myFSShowHideFile(&spec, false), noErr);
    ASSERT_EQ(getCatalogEntry(spec.vRefNum, spec.parID, spec.name, &entry), noErr);
    EXPECT_FALSE(IsVisible(&entry));
    ASSERT_EQ(myFSShowHideFile(&spec, true), noErr);
    ASSERT_EQ(getCatalogEntry(spec.vRefNum, spec.parID, spec.name, &entry), noErr);
    EXPECT_TRUE(IsVisible(&entry));
    EXPECT_EQ(myFSShowHideFile(nullptr, true), noErr);
    const FSSpec missing = specIn("Sitting", "gone.cach");
    EXPECT_EQ(myFSShowHideFile(&missing, true), fnfErr);
}

// The folder is addressed by its parent's ID and its name. The comment is read back by path, so
// the check does not rely on the function that wrote it.
TEST_F(CatalogHelpersTest, AFinderCommentOnAFolder) {
    const FSSpec main = folderForm("Main");
    makeFolder("Main/Smith");
    ASSERT_EQ(SetFolderInfoString(main.vRefNum, main.parID, Str255("Smith"), Str255("Vorn1000 Folder")), noErr);
    std::string comment;
    ASSERT_EQ(readFinderComment(disk() / "Main/Smith", &comment), noErr);
    EXPECT_EQ(comment, "Vorn1000 Folder");
    EXPECT_EQ(SetFolderInfoString(main.vRefNum, main.parID, Str255("Gone"), Str255("x")), fnfErr);
}

} // namespace

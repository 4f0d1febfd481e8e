/*
 * Checks the counts of a folder's items and the listing of its visible files against one small
 * sample folder. The counts differ in what they take: all items, visible files only, visible
 * folders only, or visible files and folders together. Tests that add items to the folder after
 * SetUp call vorn::forgetFolderListings before counting, so that no listing kept from before the
 * change can answer. A folder that is empty or gone gives zeros and an empty list.
 */
#include "utilities/files/FolderCounting.h"

#include "platform/files/FileOperations.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two visible files, an invisible file, a folder.
class FolderCountingTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        writeFile("Sitting/b.jpg");
        writeFile("Sitting/a.jpg");
        writeFile("Sitting/.DS_Store");
        makeFolder("Sitting/Prints");
        fSitting = folderForm("Sitting");
    }
    // Its parID is the id of Sitting itself, not of its parent, so vRefNum and parID alone are
    // enough for the counts that take two numbers.
    FSSpec fSitting;
};

TEST_F(FolderCountingTest, ThePartsExampleFolder) {
    // The four are a.jpg, b.jpg, .DS_Store and Prints; this count includes invisible items.
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting.vRefNum, fSitting.parID), 4);
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting), 4);
    EXPECT_EQ(GetNumberOfFilesOnly(fSitting.vRefNum, fSitting.parID), 2);
    EXPECT_EQ(GetNumberOfFolders(fSitting.vRefNum, fSitting.parID), 1);
}

TEST_F(FolderCountingTest, FinderFlagsHideToo) {
    FSSpec hidden = specIn("Sitting", "hidden.jpg");
    ASSERT_EQ(FSpCreate(&hidden, 0, 0, smSystemScript), 0);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&hidden, &info), 0);
    // The information is read first and one bit added, so the other Finder flags and fields are
    // written back as they were.
    info.fdFlags |= kIsInvisible;
    ASSERT_EQ(FSpSetFInfo(&hidden, &info), 0);
    makeFolder("Sitting/.thumbs");
    vorn::forgetFolderListings();
    // Two items were added to the four, one hidden by its Finder flag and one by its leading dot.
    // The visible counts below stay at 2 and 1.
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting), 6);
    EXPECT_EQ(GetNumberOfFilesOnly(fSitting.vRefNum, fSitting.parID), 2);
    EXPECT_EQ(GetNumberOfFolders(fSitting.vRefNum, fSitting.parID), 1);
}

TEST_F(FolderCountingTest, SideFilesAreNoItems) {
    FSSpec typed = specIn("Sitting", "c.jpg");
    ASSERT_EQ(FSpCreate(&typed, fourCC("KUVz"), fourCC("JPEG"), smSystemScript), 0);
    // Without a side file on disk the count of 5 below would prove nothing.
    ASSERT_TRUE(exists("Sitting/._c.jpg"));
    vorn::forgetFolderListings();
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting), 5);
    EXPECT_EQ(GetNumberOfFilesOnly(fSitting.vRefNum, fSitting.parID), 3);
}

TEST_F(FolderCountingTest, TheSpecialCountTakesVisibleFilesAndFolders) {
    // Cleared first, so that a true value afterwards can only come from the call.
    gUsedSpecialGetNumOfFiles = false;
    EXPECT_EQ(GetSpecialNumberOfFiles(fSitting.vRefNum, fSitting.parID), 3);
    EXPECT_TRUE(gUsedSpecialGetNumOfFiles);
}

TEST_F(FolderCountingTest, ANameWithoutAMacFormIsAnItemButNoEntry) {
    writeFile("Sitting/\xE4\xB8\x80.jpg");
    vorn::forgetFolderListings();
    // The total rises from 4 to 5, while the count of visible files stays at 2.
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting), 5);
    EXPECT_EQ(GetNumberOfFilesOnly(fSitting.vRefNum, fSitting.parID), 2);
    // The walk goes on past it: the items sorted after it still count.
    EXPECT_EQ(GetSpecialNumberOfFiles(fSitting.vRefNum, fSitting.parID), 3);
}

TEST_F(FolderCountingTest, AnUnreadableFolderCountsNothing) {
    // fSitting keeps the id of the folder that is now gone, and the counts answer 0 for it.
    std::filesystem::remove_all(disk() / "Sitting");
    EXPECT_EQ(GetNumberOfFilesInDirectory(fSitting), 0);
    EXPECT_EQ(GetNumberOfFilesOnly(fSitting.vRefNum, fSitting.parID), 0);
    EXPECT_EQ(GetNumberOfFolders(fSitting.vRefNum, fSitting.parID), 0);
    EXPECT_EQ(GetSpecialNumberOfFiles(fSitting.vRefNum, fSitting.parID), 0);
    EXPECT_TRUE(getAllImageFilesInDirectory2(fSitting).empty());
}

// Uses the plain FolderTreeTest, as the sample folder is not needed here.
TEST_F(FolderTreeTest, AnEmptyFolderCountsNothing) {
    const FSSpec empty = folderForm("Empty");
    EXPECT_EQ(GetNumberOfFilesInDirectory(empty), 0);
    EXPECT_EQ(GetSpecialNumberOfFiles(empty.vRefNum, empty.parID), 0);
    EXPECT_TRUE(getAllImageFilesInDirectory2(empty).empty());
}

std::vector<std::string> namesOf(const tFileObjectList& files) {
    std::vector<std::string> names;
    for (const auto& file : files)
        names.emplace_back(file->GetFileSpec().name.text());
    return names;
}

TEST_F(FolderCountingTest, TheVisibleFilesInIndexOrder) {
    const tFileObjectList files = getAllImageFilesInDirectory2(fSitting);
    // SetUp wrote b.jpg before a.jpg, so the order of creation would fail here.
    EXPECT_EQ(namesOf(files), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    for (const auto& file : files) {
        EXPECT_EQ(pathOf(file->GetFileSpec()).parent_path(), disk() / "Sitting");
        EXPECT_FALSE(file->IsOpen());
    }
}

// Adds nothing to its base; its type alone lets a dynamic_cast tell that the installed factory
// made the object.
class TaggedFile : public CFileObject {
public:
    using CFileObject::CFileObject;
};

TEST_F(FolderCountingTest, TheInstalledFactoryMakesTheObjects) {
    const FileObjectFactory previous =
        gFileObjectFactory.install([](const FSSpec& spec) -> std::unique_ptr<CFileObject> {
            // A null result from the factory leaves the file out of the list, so only a.jpg comes
            // back.
            if (spec.name.text() == "b.jpg")
                return nullptr;
            return std::make_unique<TaggedFile>(spec, fourCC("JPEG"));
        });
    const tFileObjectList files = getAllImageFilesInDirectory2(fSitting);
    // Restored before the assertions, because a failing ASSERT_EQ leaves the test at once and the
    // factory would stay installed for later tests.
    gFileObjectFactory.install(previous);
    ASSERT_EQ(namesOf(files), std::vector<std::string>{"a.jpg"});
    EXPECT_NE(dynamic_cast<const TaggedFile*>(files.front().get()), nullptr);
    EXPECT_EQ(files.front()->GetFileType(), fourCC("JPEG"));
}

} // namespace

/*
 * Checks that the shared folder globals start unset, that the fixture fills in the application
 * folder, and that resetFolderGlobals clears them again.
 */
#include "utilities/files/FolderGlobals.h"

#include "platform/files/FileSpecs.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

// A plain TEST, because FolderTreeTest would already have located the application folder. The
// globals outlive a test, so they are reset before they are examined.
TEST(FolderGlobals, StartUnset) {
    resetFolderGlobals();
    EXPECT_EQ(appvRefNum, kUnsetVolumeRefNum);
    for (const FSSpec* spec : {&gTemplateFSSpec, &gTemplateFSSpec2, &gNodeFSSpec, &gMiscellaneousFolder}) {
        EXPECT_TRUE(isUnsetFolderSpec(*spec));
        EXPECT_TRUE(spec->name.empty());
    }
    EXPECT_FALSE(gUsedSpecialGetNumOfFiles);
}

TEST_F(FolderTreeTest, TheApplicationFolderIsLocated) {
    EXPECT_EQ(appvRefNum, diskRefNum());
    std::filesystem::path folder;
    // The volume number and folder id only have meaning as a pair.
    ASSERT_EQ(pathForFolder(appvRefNum, appDirID, &folder), 0);
    EXPECT_EQ(folder, disk() / "App");
}

TEST_F(FolderTreeTest, ResettingForgetsTheApplicationFolder) {
    // Set to other values first, so that the reset has something to undo.
    gTemplateFSSpec = folderForm("Templates");
    gUsedSpecialGetNumOfFiles = true;
    resetFolderGlobals();
    EXPECT_EQ(appvRefNum, kUnsetVolumeRefNum);
    EXPECT_EQ(appDirID, 0);
    EXPECT_TRUE(isUnsetFolderSpec(gTemplateFSSpec));
    EXPECT_FALSE(gUsedSpecialGetNumOfFiles);
}

} // namespace

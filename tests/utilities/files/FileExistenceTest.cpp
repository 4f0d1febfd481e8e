/*
 * Tests whether files, folders, templates and nodes named by a specification exist. The plain
 * checks only answer, while the template and node checks may also rewrite the specification so
 * that it leads to the folder they searched. For that reason many tests compare the specification
 * before and after as well as the answer. The folders searched come from globals, which a test has
 * to set before the call.
 */
#include "utilities/files/FileExistence.h"

#include "platform/files/FileSpecs.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FileExistenceTest = FolderTreeTest;

// A folder of that name counts as an existing file too, so a true answer does not tell which of
// the two it is.
TEST_F(FileExistenceTest, AFileOrFolderOfTheName) {
    writeFile("Sitting/a.jpg");
    makeFolder("Sitting/Prints");
    const FSSpec file = specIn("Sitting", "a.jpg");
    const FSSpec folder = specIn("Sitting", "Prints");
    const FSSpec missing = specIn("Sitting", "b.jpg");
    EXPECT_TRUE(IsExistingFile(&file));
    EXPECT_TRUE(IsExistingFile(&folder));
    EXPECT_FALSE(IsExistingFile(&missing));
    EXPECT_TRUE(IsExistingFSSpecLow(&file));
    EXPECT_TRUE(IsExistingFileNew(&file));
    EXPECT_FALSE(IsExistingFileNew(&missing));
}

TEST_F(FileExistenceTest, NamesAreCaseSensitive) {
    writeFile("Sitting/a.jpg");
    const FSSpec other = specIn("Sitting", "A.JPG");
    EXPECT_FALSE(IsExistingFile(&other));
}

// The folder exists, but its folder form has no name and so names no file.
TEST_F(FileExistenceTest, AnEmptyNameIsNoFile) {
    const FSSpec folder = folderForm("Sitting");
    EXPECT_FALSE(IsExistingFile(&folder));
    EXPECT_FALSE(IsExistingFile(nullptr));
}

// The specification holds a shortened name that is not on disk, so the check has to lead back to
// the 84-character one. Removing the file shows that the answer comes from the disk.
TEST_F(FileExistenceTest, ALongNameCarriedShortened) {
    const std::string longName = std::string(80, 'x') + ".jpg";
    writeFile("Sitting/" + longName);
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(disk() / "Sitting" / longName, &spec), 0);
    ASSERT_NE(spec.name.text(), longName);
    EXPECT_TRUE(IsExistingFile(&spec));
    std::filesystem::remove(disk() / "Sitting" / longName);
    EXPECT_FALSE(IsExistingFile(&spec));
}

TEST_F(FileExistenceTest, AFolderFormTestsTheFolderItHolds) {
    FSSpec folder = folderForm("Sitting");
    EXPECT_TRUE(IsExistingDirectory(&folder));
    EXPECT_TRUE(IsExistingDirectory(folder.vRefNum, folder.parID));
    EXPECT_TRUE(IsExistingDirectoryLow(folder.vRefNum, folder.parID));
    // The specification still holds the ID, but it no longer leads to a folder.
    std::filesystem::remove(disk() / "Sitting");
    EXPECT_FALSE(IsExistingDirectory(&folder));
    EXPECT_FALSE(IsExistingDirectory(folder.vRefNum, folder.parID));
}

TEST_F(FileExistenceTest, ANamedSpecificationIsTestedLikeAFile) {
    makeFolder("Sitting/Prints");
    const FSSpec prints = specIn("Sitting", "Prints");
    const FSSpec missing = specIn("Sitting", "Gone");
    EXPECT_TRUE(IsExistingDirectory(&prints));
    EXPECT_FALSE(IsExistingDirectory(&missing));
    EXPECT_FALSE(IsExistingDirectory(nullptr));
}

// A folder ID has a meaning only together with its volume: the same number on another volume must
// not be found.
TEST_F(FileExistenceTest, AFolderIdOnAnotherOrUnsetVolume) {
    const FSSpec folder = folderForm("Sitting");
    EXPECT_FALSE(IsExistingDirectory(rootRefNum(), folder.parID));
    EXPECT_FALSE(IsExistingDirectory(kUnsetVolumeRefNum, folder.parID));
}

using TemplateFileTest = FolderTreeTest;

TEST_F(TemplateFileTest, TemplatesAreLookedForInTheTemplatesFolder) {
    gTemplateFSSpec = folderForm("Templates");
    writeFile("Templates/8x10.tmpl");
    FSSpec spec = specIn("Elsewhere", "8x10.tmpl");
    EXPECT_TRUE(IsExistingTemplateFile(&spec));
    EXPECT_EQ(pathOf(spec), disk() / "Templates/8x10.tmpl");
    FSSpec missing = specIn("Elsewhere", "5x7.tmpl");
    EXPECT_FALSE(IsExistingTemplateFile(&missing));
    // The specification is moved to the templates folder even when the file is missing there.
    EXPECT_EQ(missing.parID, gTemplateFSSpec.parID);
}

TEST_F(TemplateFileTest, NodesAreLookedForInTheNodeFolder) {
    gNodeFSSpec = folderForm("Nodes");
    writeFile("Nodes/wallet.ordx");
    FSSpec spec = specIn("Elsewhere", "wallet.ordx");
    EXPECT_TRUE(IsExistingNodeFile(&spec));
    EXPECT_EQ(spec.parID, gNodeFSSpec.parID);
}

// Without a name there is nothing to look for, so none of the three checks may move the
// specification.
TEST_F(TemplateFileTest, AnEmptyNameStaysWhereItIs) {
    gTemplateFSSpec = folderForm("Templates");
    gNodeFSSpec = folderForm("Nodes");
    FSSpec spec = folderForm("Elsewhere");
    const FSSpec before = spec;
    EXPECT_FALSE(IsExistingTemplateFile(&spec));
    EXPECT_FALSE(IsExistingNodeFile(&spec));
    EXPECT_FALSE(IsExistingTemplateFile2(&spec));
    EXPECT_TRUE(compareFSSpec(spec, before));
}

// Installs a source that reads fSubfolder at each call, so a test can still change the name after
// set-up. The source refers to this object, so TearDown has to put the previous one back before
// the object is gone.
class ChromaKeyTemplateTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gTemplateFSSpec2 = folderForm("CK Templates");
        writeFile("CK Templates/Green Screen/beach.tmp2");
        fPrevious = gChromaKeyTemplateFolderNameSource.install([this] { return fSubfolder; });
    }
    void TearDown() override {
        gChromaKeyTemplateFolderNameSource.install(fPrevious);
        FolderTreeTest::TearDown();
    }
    // The folder on disk is spelled Green Screen, so finding it shows that the subfolder is
    // matched without regard to case, unlike the file names in the plain checks.
    Str255 fSubfolder{"GREEN SCREEN"};
    ChromaKeyTemplateFolderNameSource fPrevious;
};

// The place the specification points to is tried first, so a file there wins over the one of the
// same name in the subfolder.
TEST_F(ChromaKeyTemplateTest, AFileWhereItPointsStaysThere) {
    writeFile("Elsewhere/beach.tmp2");
    FSSpec spec = specIn("Elsewhere", "beach.tmp2");
    const FSSpec before = spec;
    EXPECT_TRUE(IsExistingTemplateFile2(&spec));
    EXPECT_TRUE(compareFSSpec(spec, before));
}

TEST_F(ChromaKeyTemplateTest, OtherwiseTheSettingsSubfolderIsTried) {
    FSSpec spec = specIn("Elsewhere", "beach.tmp2");
    EXPECT_TRUE(IsExistingTemplateFile2(&spec));
    EXPECT_EQ(pathOf(spec), disk() / "CK Templates/Green Screen/beach.tmp2");
}

// Once the subfolder is found the specification moves into it, even though the file is not there
// either.
TEST_F(ChromaKeyTemplateTest, AFileMissingInTheSubfolderToo) {
    FSSpec spec = specIn("Elsewhere", "forest.tmp2");
    EXPECT_FALSE(IsExistingTemplateFile2(&spec));
    std::filesystem::path folder;
    ASSERT_EQ(pathForFolder(spec.vRefNum, spec.parID, &folder), 0);
    EXPECT_EQ(folder, disk() / "CK Templates/Green Screen");
}

// With no such subfolder there is nowhere to move to, so a failed check can leave the
// specification either moved or unchanged.
TEST_F(ChromaKeyTemplateTest, WithoutTheSubfolderTheSpecificationStays) {
    fSubfolder = Str255("Blue Screen");
    FSSpec spec = specIn("Elsewhere", "beach.tmp2");
    const FSSpec before = spec;
    EXPECT_FALSE(IsExistingTemplateFile2(&spec));
    EXPECT_TRUE(compareFSSpec(spec, before));
}

// Runs on the plain fixture, which installs no source here. The file lies in a subfolder, but
// without a name for that subfolder it is not found.
TEST_F(FolderTreeTest, WithoutASourceNoSubfolderIsNamed) {
    gTemplateFSSpec2 = folderForm("CK Templates");
    writeFile("CK Templates/Green Screen/beach.tmp2");
    FSSpec spec = specIn("Elsewhere", "beach.tmp2");
    EXPECT_FALSE(IsExistingTemplateFile2(&spec));
}

} // namespace

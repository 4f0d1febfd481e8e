/*
 * Checks that deletion in a spool tree stays inside it: a folder is emptied when it lies in an
 * allowed tree, and a job's image list deletes plain files of the images folder. The fixture
 * builds a spool folder and, beside it, a folder whose file precious.jpg must survive attempts to
 * reach it by link or by dotted path. Two short tests at the end cover the colour tables and the
 * free disk space.
 */
#include "spooler/files/SpoolTreeDeletion.h"

#include "platform/files/FileTrouble.h"
#include "spooler/files/SpoolerColorUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

class SpoolTreeDeletion : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& folder : {spool / "IMAGES FOLDER ƒ" / "Sub", outside})
            fs::create_directories(folder);
        touch(spool / "IMAGES FOLDER ƒ" / "a.jpg");
        touch(spool / "IMAGES FOLDER ƒ" / ".keep");
        touch(spool / "IMAGES FOLDER ƒ" / "Sub" / "b.jpg");
        touch(outside / "precious.jpg");
    }
    TempDir dir;
    fs::path spool = dir / "Spool";
    fs::path outside = dir / "Elsewhere";
    // Members are initialised in order of declaration, so dir has to stand before the paths built
    // on it, and spool before this list.
    std::vector<fs::path> allowed{spool};
};

TEST_F(SpoolTreeDeletion, EmptiesTheTreeOfVisibleFilesAndKeepsItsFolders) {
    const fs::path images = spool / "IMAGES FOLDER ƒ";
    fs::create_directory_symlink(outside, images / "Sub" / "link to elsewhere");
    fs::create_symlink(outside / "precious.jpg", images / "file link");

    EXPECT_EQ(specialDeleteAllFilesInFolder2(images, allowed), noErr);
    EXPECT_FALSE(fs::exists(images / "a.jpg"));
    EXPECT_FALSE(fs::exists(images / "Sub" / "b.jpg"));
    // symlink_status looks at the link itself. A plain exists would follow it to precious.jpg,
    // which is still there, and so could not show whether the link went.
    EXPECT_FALSE(fs::exists(fs::symlink_status(images / "file link")));
    EXPECT_TRUE(fs::is_directory(images / "Sub"));
    EXPECT_TRUE(fs::exists(images / ".keep"));
    EXPECT_TRUE(fs::exists(outside / "precious.jpg"));
}

TEST_F(SpoolTreeDeletion, RefusesAFolderOutsideItsTrees) {
    fs::create_directory_symlink(outside, spool / "looks inside");
    // Three ways out of the tree: the outside folder named directly, a link lying inside the tree,
    // and a path that begins with the spool folder but climbs out through "..".
    for (const fs::path& folder : {outside, spool / "looks inside", spool / ".." / "Elsewhere"}) {
        EXPECT_EQ(specialDeleteAllFilesInFolder2(folder, allowed), paramErr) << folder;
        EXPECT_TRUE(fs::exists(outside / "precious.jpg")) << folder;
    }
    EXPECT_EQ(specialDeleteAllFilesInFolder2(spool / "missing", allowed), dirNFErr);
}

TEST_F(SpoolTreeDeletion, AJobsImageListDeletesOnlyFilesOfTheImagesFolder) {
    const fs::path images = spool / "IMAGES FOLDER ƒ";
    fs::create_symlink(outside / "precious.jpg", images / "link.jpg");
    const std::vector<fs::path> files{images / "a.jpg",    outside / "precious.jpg",
                                      images / "link.jpg", images / ".." / ".." / "Elsewhere" / "precious.jpg",
                                      images / "gone.jpg", images / "Sub"};
    std::ofstream(images / "._gone.jpg") << "side file left by a run stopped halfway";
    // The result counts the entries refused or failed: the outside file, the link, the path
    // climbing out and the folder Sub make 4. The deleted a.jpg is not counted, nor is gone.jpg,
    // which was already absent.
    EXPECT_EQ(deleteJobImageFiles(files, images), 4u);
    EXPECT_FALSE(fs::exists(images / "._gone.jpg"));
    EXPECT_FALSE(fs::exists(images / "a.jpg"));
    EXPECT_TRUE(fs::exists(outside / "precious.jpg"));
    EXPECT_TRUE(fs::is_directory(images / "Sub"));
}

TEST_F(SpoolTreeDeletion, AJobsImageThatCannotBeDeletedIsCountedAndStays) {
    const fs::path images = spool / "IMAGES FOLDER ƒ";
    const std::vector<fs::path> files{images / "a.jpg", images / "Sub" / "b.jpg"};
    {
        // Removals in Sub fail with EACCES while this object lives, so of the two files only b.jpg
        // is counted.
        vorn::CFolderFault refusing(images / "Sub", EACCES, {vorn::tFileStep::remove});
        EXPECT_EQ(deleteJobImageFiles(files, images), 1u);
        (void)vorn::takeFileTrouble();
    }
    EXPECT_FALSE(fs::exists(images / "a.jpg"));
    EXPECT_TRUE(fs::exists(images / "Sub" / "b.jpg"));
}

TEST(SpoolerColorUtils, TablesInvertEachPlane) {
    myColorUtils tables;
    for (int v : {0, 1, 128, 254, 255}) {
        const auto value = static_cast<UInt8>(v);
        EXPECT_EQ(tables.getCyanFromRed(value), 255 - v);
        EXPECT_EQ(tables.getMagentaFromGreen(value), 255 - v);
        EXPECT_EQ(tables.getYellowFromBlue(value), 255 - v);
    }
}

TEST(AvailableDiskSpace, IsReadForAFolderAndZeroWithoutOne) {
    TempDir dir;
    EXPECT_GT(getAvailableHardDiskSpace(dir.path()), 0u);
    EXPECT_EQ(getAvailableHardDiskSpace(dir / "missing"), 0u);
}

} // namespace

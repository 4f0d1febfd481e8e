/*
 * Builds small sitting folders on disk and checks what the folder scans return for them: which
 * images are listed, in which order, and how a walk ends. The shared helper scans the fixture's
 * sitting folder, expects a complete walk and hands back paths relative to that folder, so an
 * expected entry reads "class5/B_0002.CR2". The stop case calls the scan directly, since the
 * helper would fail on a walk that was cut short.
 */
#include "school/FolderScans.h"
#include "SchoolFixture.h"

#include <gtest/gtest.h>

namespace {

class FolderScansTest : public SchoolFixture {
protected:
    std::vector<std::string> scanned(const tFolderScan& options = {}) {
        std::vector<std::filesystem::path> images;
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value.
        EXPECT_EQ(scanImagesInFolder(fSitting, &images, options), ScanEnd::complete);
        std::vector<std::string> names;
        for (const auto& path : images)
            names.push_back(std::filesystem::relative(path, fSitting).string());
        return names;
    }
};

TEST_F(FolderScansTest, ImagesOfTheTreeWithoutOrderFilesLogFoldersOrHiddenItems) {
    image("SMITH_0001.jpg");
    writeFile(fSitting / "SMITH_0001.jpg.i", std::string(200, '\0'));
    writeFile(fSitting / "SMITH.info", "x");
    writeFile(fSitting / ".hidden.jpg", "x");
    image("B_0002.CR2", makeFolder("sitting/class5"));
    image("DCS_0003.DCR", fSitting / "class5"); // the Kodak camera's raw files
    writeFile(fSitting / "class5" / "notes.txt", "x");
    image("C_0001.jpg", makeFolder("sitting/Log CLASS5 03-07-2008"));
    // "Logos" is left out as well: a folder name that merely begins with "Log" counts as a log
    // folder.
    image("D_0001.jpg", makeFolder("sitting/Logos"));
    image("E_0001.jpg", makeFolder("sitting/.trash"));
    EXPECT_EQ(scanned(), (std::vector<std::string>{"SMITH_0001.jpg", "class5/B_0002.CR2", "class5/DCS_0003.DCR"}));
}

TEST_F(FolderScansTest, LinksAreNotFollowed) {
    image("A_0001.jpg");
    const auto outside = makeFolder("outside");
    image("OUT_0001.jpg", outside);
    // A link back to its own parent: a walk that followed it would meet the same images again and
    // again.
    std::filesystem::create_directory_symlink(fSitting, fSitting / "loop");
    std::filesystem::create_directory_symlink(outside, fSitting / "away");
    std::filesystem::create_symlink(outside / "OUT_0001.jpg", fSitting / "OUT_0001.jpg");
    EXPECT_EQ(scanned(), (std::vector<std::string>{"A_0001.jpg"}));
}

TEST_F(FolderScansTest, ABaseNameMatchesAnywhereInTheName) {
    image("CLASS5_0012.jpg");
    image("0012_B.jpg");
    image("CLASS5_0013.jpg");
    tFolderScan options;
    options.baseName = "0012";
    EXPECT_EQ(scanned(options), (std::vector<std::string>{"0012_B.jpg", "CLASS5_0012.jpg"}));
}

TEST_F(FolderScansTest, AStopRequestEndsTheWalk) {
    image("A_0001.jpg");
    image("A_0002.jpg");
    int asked = 0;
    tFolderScan options;
    // True on the first question and false after it, so a walk that asked and carried on would
    // list both images. The one image found by then stays in the list.
    options.stopRequested = [&] { return ++asked == 1; };
    std::vector<std::filesystem::path> images;
    EXPECT_EQ(scanImagesInFolder(fSitting, &images, options), ScanEnd::stopped);
    EXPECT_EQ(images.size(), 1u);
}

TEST_F(FolderScansTest, SittingFoldersLeaveOutLogFoldersFilesAndLinks) {
    makeFolder("sitting/Class 5");
    makeFolder("sitting/Log Class 5 03-07-2008");
    makeFolder("sitting/.hidden");
    image("loose.jpg");
    std::filesystem::create_directory_symlink(fSitting / "Class 5", fSitting / "Linked");
    const auto folders = sittingFoldersIn(fSitting);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].filename(), "Class 5");
}

} // namespace

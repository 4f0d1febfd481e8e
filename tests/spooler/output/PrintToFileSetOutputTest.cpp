/*
 * Runs print-to-file set jobs against real folders and compares the whole tree they leave, then
 * checks the naming helpers on plain values. The set record gives the format, extension and
 * customer name; the job adds its own base name, quantity, folder names and per-item switches.
 * DoNewPrintToFile2 builds any subfolders, picks names not yet taken and saves the page once for
 * each copy. The trees are compared exactly, so a stray file or folder fails a test as surely as a
 * missing one.
 */
#include "spooler/output/PrintToFileSetOutput.h"

#include "imaging/LockedPixels.h"
#include "imaging/MaskPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "spooler/output/PrintToFileNaming.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

vorn::tOwnedOffscreen smallPage() {
    Rect bounds;
    SetRect(bounds, 0, 0, 4, 3);
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

// Every file and folder below `root`, relative to it.
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> names;
    // Only names starting with "._" are passed over. Another hidden file, such as a temporary left
    // by a failed save, stays in the list and makes the comparison fail.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.path().filename().string().starts_with("._")) // the platform's file-kind companions
            names.push_back(fs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrintToFileSet : public ::testing::Test {
protected:
    // The members are built before this body runs, and fDir is declared before fSetFolder because
    // the path is made from it. The job holds a pointer to fSet, so a test can change the set
    // afterwards and the job sees it.
    PrintToFileSet() {
        fs::create_directory(fSetFolder);
        fSet.fileType = 3;
        fSet.extension.assign(".jpg");
        fSet.baseName.assign("Smith_0001");
        fJob.set = &fSet;
        fJob.baseName = "Portrait";
        fJob.quantity = 3;
    }
    TempDir fDir;
    fs::path fSetFolder = fDir / "Set 2";
    tSpecialPrintToFilePref fSet;
    tPrintToFileSetJob fJob;
};

TEST_F(PrintToFileSet, QuantityGivesCopyNamedFiles) {
    auto page = smallPage();
    std::vector<fs::path> written;
    ASSERT_EQ(DoNewPrintToFile2(fJob, fSetFolder, page.get(), &written), noErr);
    // The copies are named Portrait, Portrait copy and Portrait copy 1, in that order of use. The
    // list is sorted, and a space comes before a dot, so the numbered copy stands first.
    EXPECT_EQ(treeOf(fSetFolder),
              (std::vector<std::string>{"Portrait copy 1.jpg", "Portrait copy.jpg", "Portrait.jpg"}));
    ASSERT_EQ(written.size(), 3u);
    for (const auto& file : written)
        EXPECT_GT(fs::file_size(file), 0u) << file;

    // A second job never replaces the files of the first.
    fJob.quantity = 1;
    // The three names are taken, so the single file of this job moves on to copy 2. The list of
    // written files is optional and left out here.
    ASSERT_EQ(DoNewPrintToFile2(fJob, fSetFolder, page.get()), noErr);
    EXPECT_TRUE(fs::exists(fSetFolder / "Portrait copy 2.jpg"));
}

TEST_F(PrintToFileSet, AlphaMadeOpaqueUnlessKept) {
    for (const SInt16 keep : {0, 1}) {
        TempDir dir;
        auto page = smallPage();
        {
            // The lock ends with this block, before the job uses the page.
            vorn::CLockedPixels pixels(page.get());
            vorn::setAlphaBytes(pixels.view(), 0);
        }
        fSet.fileType = 9;
        fSet.extension.assign(".png");
        fJob.item.keepAlpha = keep;
        fJob.quantity = 1;
        ASSERT_EQ(DoNewPrintToFile2(fJob, dir.path(), page.get()), noErr);
        // The job works on the caller's page itself: without the switch its alpha is 255
        // afterwards, with it the 0 set above is still there.
        vorn::CLockedPixels pixels(page.get());
        EXPECT_EQ(pixels.view().pixel(0, 0)[vorn::kAlphaByte], keep ? 0 : 255) << "keep " << keep;
    }
}

TEST_F(PrintToFileSet, SubfoldersBySwitches) {
    struct tCase {
        const char* name;
        SInt16 orderFolder, customerFolder;
        std::vector<std::string> tree;
    };
    // The customer is the set's base name cut at the underscore: Smith_0001 gives Smith. The order
    // folder alone keeps its full name, Order_7; with only the customer switch on it is cut to
    // Order. With both switches off the second folder name, Day, goes on top and Order_7 stays
    // whole.
    const tCase cases[] = {
        {"order folder", 1, 0, {"Order_7", "Order_7/Portrait.jpg"}},
        {"order cut at underscore, then customer", 0, 1, {"Order", "Order/Smith", "Order/Smith/Portrait.jpg"}},
        {"second, first, customer",
         0,
         0,
         {"Day", "Day/Order_7", "Day/Order_7/Smith", "Day/Order_7/Smith/Portrait.jpg"}},
    };
    for (const tCase& c : cases) {
        TempDir dir;
        fJob.item.saveIntoSubfolder = 1;
        fJob.item.subfolderNamingA = c.orderFolder;
        fJob.item.subfolderNamingB = c.customerFolder;
        fJob.firstFolderName = "Order_7";
        fJob.secondFolderName = "Day";
        fJob.quantity = 1;
        auto page = smallPage();
        ASSERT_EQ(DoNewPrintToFile2(fJob, dir.path(), page.get()), noErr) << c.name;
        EXPECT_EQ(treeOf(dir.path()), c.tree) << c.name;
    }
}

TEST_F(PrintToFileSet, CraftedNamesStayInsideTheSetFolder) {
    fJob.item.saveIntoSubfolder = 1;
    fJob.item.subfolderNamingA = 1;
    fJob.firstFolderName = "../../escaped";
    fJob.baseName = "../evil";
    fJob.quantity = 1;
    auto page = smallPage();
    std::vector<fs::path> written;
    ASSERT_EQ(DoNewPrintToFile2(fJob, fSetFolder, page.get(), &written), noErr);
    // Listed from the parent of the set folder, so a file or folder placed beside it would show
    // too. Slashes become - and a leading dot becomes _, which makes each crafted name a single
    // component: ../evil turns into _.-evil.
    EXPECT_EQ(treeOf(fDir.path()),
              (std::vector<std::string>{"Set 2", "Set 2/_.-..-escaped", "Set 2/_.-..-escaped/_.-evil.jpg"}));
}

TEST_F(PrintToFileSet, FailuresReportAnErrorAndLeaveNoFile) {
    auto page = smallPage();
    // A missing set folder is an error and is not created, unlike the subfolders below it.
    EXPECT_EQ(DoNewPrintToFile2(fJob, fDir / "missing", page.get()), kPrintToFileFolderMissing);
    EXPECT_FALSE(fs::exists(fDir / "missing"));

    fSet.fileType = 99; // a format no writer knows: the save fails
    EXPECT_NE(DoNewPrintToFile2(fJob, fSetFolder, page.get()), noErr);
    EXPECT_TRUE(treeOf(fSetFolder).empty());

    // A file in the way of a subfolder cannot be entered.
    fSet.fileType = 3;
    fJob.item.saveIntoSubfolder = 1;
    fJob.item.subfolderNamingA = 1;
    fJob.firstFolderName = "Taken";
    { std::ofstream(fSetFolder / "Taken") << "x"; }
    // The job must fail rather than fall back to saving in the set folder itself, and the file in
    // the way must survive.
    EXPECT_NE(DoNewPrintToFile2(fJob, fSetFolder, page.get()), noErr);
    EXPECT_EQ(treeOf(fSetFolder), std::vector<std::string>{"Taken"});
}

TEST(PrintToFileNaming, BaseNameByMethod) {
    tPrintToFileNameInputs inputs;
    inputs.canvasName = "Canvas";
    inputs.currentImageName = "IMG_12";
    inputs.graphicsName = "Frame";
    inputs.now.year = 2026, inputs.now.month = 1, inputs.now.day = 2;
    inputs.now.hour = 3, inputs.now.minute = 4, inputs.now.second = 5;
    tSpecialPrintToFilePref record;
    record.baseName.assign("Base");
    // Method 5 is the time padded with zeros to 8 and 6 digits, so 2 January 2026, 3:04:05 gives
    // 20260102_030405. Methods 4 and 6 join two names with an underscore, and 7 gives an empty
    // name.
    const std::pair<SInt16, const char*> cases[] = {
        {1, "Base"},         {2, "Canvas"}, {3, "IMG_12"}, {4, "Canvas_IMG_12"}, {5, "20260102_030405"},
        {6, "IMG_12_Frame"}, {7, ""},
    };
    for (const auto& [method, expected] : cases) {
        record.method = method;
        EXPECT_EQ(GetNewBaseNameForPrintToFile(record, inputs), expected) << "method " << method;
    }
    record.method = 2;
    // Names are made fit for a single path component here as well, before a folder is involved.
    inputs.canvasName = "a/b";
    EXPECT_EQ(GetNewBaseNameForPrintToFile(record, inputs), "a-b");
}

TEST(PrintToFileNaming, CurrentImageName) {
    // "No File" keeps the previous name. Otherwise only the last extension goes, so shot.final.tif
    // keeps its inner dot, and a trailing _t before it is dropped too.
    const std::pair<const char*, const char*> cases[] = {
        {"No File", "previous"},
        {"IMG_0012_t.jpg", "IMG_0012"},
        {"shot.final.tif", "shot.final"},
        {"plain", "plain"},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(currentImageNameAfter("previous", file), expected) << file;
}

} // namespace

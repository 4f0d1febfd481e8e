// Counting a folder's items and naming its subfolders walk the folder by index; the catalogue
// keeps one listing for an upward walk, so a scan lists the folder once however many items it
// holds (a walk downwards, or one broken by another index call, lists it again per item).
#include "platform/files/FolderListing.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

class FolderScanningTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        for (const char* name : {"Frames", "Borders", "Stars", "Hearts", ".cache"})
            makeFolder(std::string("Categories/") + name);
        for (const char* name : {"a.jpg", "b.jpg", ".DS_Store"})
            writeFile(std::string("Categories/") + name);
        // A folder changed in the listing's own tick is never taken from the cache: every
        // listing of it reads it, so a walk that lists it again per item shows.
        std::filesystem::last_write_time(disk() / "Categories",
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        fCategories = folderForm("Categories");
        vorn::forgetFolderListings();
    }
    // How many times the scan read a folder from disk.
    static UInt64 readsOf(const std::function<void()>& scan) {
        const UInt64 before = vorn::folderReadCount();
        scan();
        return vorn::folderReadCount() - before;
    }
    FSSpec fCategories;
};

// The folder twice (its item count, then one walk), each of its five subfolders once for its
// own item count; the folder's items cost no read of it.
constexpr UInt64 kReadsOfTheScan = 2 + 5;

TEST_F(FolderScanningTest, EachScanReadsTheFolderOnce) {
    EXPECT_EQ(readsOf([&] { EXPECT_EQ(upperCasedSubfolderNames(fCategories).size(), 5u); }), kReadsOfTheScan);
    vorn::forgetFolderListings();
    EXPECT_EQ(readsOf([&] { EXPECT_EQ(GetNumberOfFolders(fCategories.vRefNum, fCategories.parID), 4); }),
              kReadsOfTheScan);
    vorn::forgetFolderListings();
    EXPECT_EQ(readsOf([&] { EXPECT_EQ(GetNumberOfFilesOnly(fCategories.vRefNum, fCategories.parID), 2); }),
              kReadsOfTheScan);
    vorn::forgetFolderListings();
    SInt32 total = 0, files = 0, visibleFiles = 0, folders = 0;
    EXPECT_EQ(readsOf([&] {
                  EXPECT_EQ(myGetTotalItemsInDirectory(fCategories.vRefNum, fCategories.parID, Str255(), total, files,
                                                       visibleFiles, folders),
                            noErr);
              }),
              kReadsOfTheScan);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(folders, 5);
    EXPECT_EQ(visibleFiles, 2);
}

} // namespace

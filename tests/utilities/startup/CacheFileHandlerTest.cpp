/*
 * Follows the global gMyCacheFileHandler through its life: createCacheFileHandler sets it up with
 * a cache folder, and deleteCacheFileHandler empties that folder of visible files and nulls the
 * pointer. Files are written straight to disk between the two calls to see which ones remain.
 */
#include "utilities/startup/CacheFileHandler.h"

#include "platform/files/FileSpecs.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderTreeFixture.h"

#include <fstream>

namespace {

class CacheFileHandlerTest : public FolderTreeTest {
protected:
    // The base fixture must run first, as it supplies the application folder in which the
    // miscellaneous folder is made. That folder has to be there before a handler is created.
    void SetUp() override {
        FolderTreeTest::SetUp();
        ASSERT_EQ(
            createNewFolder(Str255("VORN MISCELLANEOUS FOLDER \xC4"), appvRefNum, appDirID, &gMiscellaneousFolder),
            noErr);
    }
    void TearDown() override {
        // Runs while the fixture's folders still stand. It does no harm after a test that has
        // already deleted the handler.
        deleteCacheFileHandler();
        FolderTreeTest::TearDown();
    }
    std::filesystem::path cacheFolderPath() {
        std::filesystem::path path;
        EXPECT_EQ(
            pathForFolder(gMyCacheFileHandler->cacheFolder().vRefNum, gMyCacheFileHandler->cacheFolder().parID, &path),
            noErr);
        return path;
    }
};

TEST_F(CacheFileHandlerTest, CreatesTheFolderAndEmptiesItsVisibleFilesAtTheEnd) {
    createCacheFileHandler();
    ASSERT_NE(gMyCacheFileHandler, nullptr);
    const auto folder = cacheFolderPath();
    EXPECT_EQ(folder.filename(), "Cache Files Folder \xC6\x92");
    std::ofstream(folder / "thumb.cach") << "x";
    std::ofstream(folder / ".hidden") << "x";

    deleteCacheFileHandler();
    EXPECT_EQ(gMyCacheFileHandler, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "thumb.cach"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".hidden"));
}

TEST_F(CacheFileHandlerTest, ReusesAnExistingFolderAndCreatesOneHandlerOnly) {
    createCacheFileHandler();
    TCacheFileHandler* first = gMyCacheFileHandler;
    const auto folder = cacheFolderPath();
    // A second create while a handler exists keeps the first, so pointers to it stay valid.
    createCacheFileHandler();
    EXPECT_EQ(gMyCacheFileHandler, first);
    deleteCacheFileHandler();

    createCacheFileHandler();
    EXPECT_EQ(cacheFolderPath(), folder);
}

TEST_F(CacheFileHandlerTest, DeletingWithoutAHandlerDoesNothing) {
    deleteCacheFileHandler();
    EXPECT_EQ(gMyCacheFileHandler, nullptr);
}

} // namespace

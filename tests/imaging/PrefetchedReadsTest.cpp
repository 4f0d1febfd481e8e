// Reads made ahead for a page: taken by the read asked for the same file and least size, with
// the same pixels as a read made then; any other read, and any read outside the set, reads the
// file.

#include "TestWorlds.h"
#include "support/TempDir.h"

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/PrefetchedReads.h"
#include "platform/files/FileSpecs.h"
#include "platform/threads/MPJobs.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

class PrefetchedReads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MPJobs_Init(), noErr);
        const fs::path path = dir / "photo.jpg";
        std::ofstream(path).close();
        ASSERT_EQ(myMakeFSSpecFromPath(path, &file), noErr);
        tOwnedOffscreen world = makeTestWorld(400, 300);
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &file, kFileTypeJPEG, 72), noErr);
    }
    // The pool is process-wide: tests after these expect the one-pass paths.
    void TearDown() override { MPJobs_Stop(); }

    // The file read as a page reads it: null when it cannot be.
    tOwnedOffscreen read(const tTargetSize& least, short& resolution, Point& size) const {
        return tOwnedOffscreen(getGWorldFromFileSpecAtLeast(file, least, resolution, size));
    }
    tOwnedOffscreen read(const tTargetSize& least) const {
        short resolution = 0;
        Point size{};
        return read(least, resolution, size);
    }

    TempDir dir;
    FSSpec file;
};

// At least 100 x 75: a quarter of the picture.
const tTargetSize kQuarter = [](int, int) { return Point{75, 100}; };
// At least 150 wide: half of it.
const tTargetSize kHalf = [](int, int) { return Point{1, 150}; };

TEST_F(PrefetchedReads, TheReadAskedForIsTakenWithTheSamePixels) {
    short resolution = 0;
    Point size{};
    tOwnedOffscreen fresh = read(kQuarter, resolution, size);
    ASSERT_TRUE(fresh);

    CPrefetchedReads reads;
    reads.add(file, kQuarter);
    reads.add(file, kQuarter); // the same read again is made once
    reads.add(file, kHalf);
    reads.readAll();
    // Gone from the disk: only what was read ahead can answer now.
    fs::remove(dir / "photo.jpg");

    short aheadResolution = 0;
    Point aheadSize{};
    tOwnedOffscreen ahead = read(kQuarter, aheadResolution, aheadSize);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(worldWidth(ahead.get()), 100);
    EXPECT_EQ(worldPixels(ahead.get()), worldPixels(fresh.get()));
    EXPECT_EQ(aheadSize, size);
    EXPECT_EQ(aheadResolution, resolution);
    // Handed over once: a second read of the same kind finds the file gone.
    EXPECT_EQ(read(kQuarter).get(), nullptr);

    tOwnedOffscreen half = read(kHalf);
    ASSERT_TRUE(half);
    EXPECT_EQ(worldWidth(half.get()), 200);
}

TEST_F(PrefetchedReads, OtherReadsAndReadsOutsideTheSetReadTheFile) {
    {
        CPrefetchedReads reads;
        reads.add(file, kQuarter);
        reads.readAll();
        fs::remove(dir / "photo.jpg");
        // Whole, or at another least size: not what was read ahead.
        EXPECT_EQ(read({}).get(), nullptr);
        EXPECT_EQ(read(kHalf).get(), nullptr);
    }
    // The set is gone with its reads.
    EXPECT_EQ(CPrefetchedReads::current(), nullptr);
    EXPECT_EQ(read(kQuarter).get(), nullptr);
}

TEST_F(PrefetchedReads, AFileThatCannotBeReadLeavesTheReadToTheDrawing) {
    fs::remove(dir / "photo.jpg");
    CPrefetchedReads reads;
    reads.add(file, kQuarter);
    reads.readAll();
    tOwnedOffscreen world = makeTestWorld(400, 300);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &file, kFileTypeJPEG, 72), noErr);
    tOwnedOffscreen later = read(kQuarter);
    ASSERT_TRUE(later);
    EXPECT_EQ(worldWidth(later.get()), 100);
}

} // namespace

/*
 * Checks how a file is watched until its writer is done, and how a whole image file is told from a
 * cut one. The settling tests replace the capture clock: they set fElapsed, look at the file again
 * with Observe and compare the state it returns, so no test has to wait. The settler remembers
 * earlier looks, which makes the order of writes, time steps and looks part of each test. The
 * completeness cases need no clock and judge fixed bytes written to a temporary file.
 */
#include "capture/FileSettling.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class FileSettlingTest : public testing::Test {
protected:
    // The clock stands an hour behind the files' own stamps, so that only what the settler saw
    // counts (a quiet file's stamps are looked at in their own test).
    void SetUp() override {
        fEpoch = std::chrono::system_clock::now() - 1h;
        gCaptureClock.install([this] { return fEpoch + fElapsed; });
    }
    // The installed clock reads this fixture's members, so it must be taken out before the fixture
    // is destroyed.
    void TearDown() override { gCaptureClock.install(nullptr); }

    // The stream closes on return, so each call leaves a longer file that no writer holds open.
    static void append(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << bytes;
    }

    TempDir fTemp;
    std::chrono::system_clock::time_point fEpoch;
    std::chrono::milliseconds fElapsed{0};
    CFileSettler fSettler;
};

// The quiet time a closed file needs here: short where the system tells open writers, else the
// long one that covers card file systems' stamps.
std::chrono::milliseconds quietTimeFor(const fs::path& file) {
    // An empty answer means the system cannot tell whether a writer has the file open, which is
    // different from a plain no.
    return isOpenForWriting(file).has_value() ? kClosedQuietTime : kMinimumSettleTime;
}

// With a quiet time q, the growth is noticed at 2q and the count starts again there. At 2.5q only
// half of q has passed, and at 3q exactly q has, which is already enough.
TEST_F(FileSettlingTest, AGrowingFileSettlesOnlyOnceItStaysUnchanged) {
    const fs::path file = fTemp / "IMG_0001.JPG";
    append(file, "first half");
    const std::chrono::milliseconds quiet = quietTimeFor(file);
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling) << "just seen";
    fElapsed = quiet * 2;
    append(file, "second half");
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling) << "grew since the last look";
    fElapsed = quiet * 2 + quiet / 2;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling) << "unchanged for less than the quiet time";
    fElapsed = quiet * 3;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);
}

TEST_F(FileSettlingTest, AClosedFileSettlesAfterTheShortQuietTimeWhereWritersCanBeTold) {
    const fs::path file = fTemp / "IMG_0006.JPG";
    append(file, "written and closed");
    if (!isOpenForWriting(file).has_value())
        GTEST_SKIP() << "the file system cannot tell open writers";
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    fElapsed = kClosedQuietTime;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled) << "well before the long quiet time";
    EXPECT_LT(kClosedQuietTime * 10, kMinimumSettleTime);
}

TEST_F(FileSettlingTest, AFileQuietByItsOwnStampsSettlesAtFirstSight) {
    const fs::path file = fTemp / "IMG_0005.JPG";
    append(file, "written a while ago");
    // The clock now stands 3 seconds after the file was written, so its own stamps show it as
    // quiet and no second look is needed.
    fEpoch = std::chrono::system_clock::now() + 3s;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);
}

// A negative delay is raised to zero. With a delay of 10 seconds the file still settles at 5 and
// is ready at 11, although it has been closed and unchanged all along.
TEST_F(FileSettlingTest, TheOperatorsSettleDelayIsWaitedForInFull) {
    fSettler.SetSettleTime(-1s);
    EXPECT_EQ(fSettler.GetSettleTime(), 0s) << "none below nothing";
    fSettler.SetSettleTime(10s);
    const fs::path file = fTemp / "IMG_0002.JPG";
    append(file, "bytes");
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    fElapsed = 5s;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling) << "closed and quiet, but the delay runs";
    fElapsed = 11s;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);
}

TEST_F(FileSettlingTest, AFileOpenForWritingNeverSettles) {
    const fs::path file = fTemp / "IMG_0003.JPG";
    std::ofstream writer(file, std::ios::binary);
    writer << "still writing";
    // The bytes are flushed now so that the later close has nothing left to write, which would
    // count as a new change.
    writer.flush();
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    fElapsed = 10s;
    if (!isOpenForWriting(file).has_value())
        GTEST_SKIP() << "the file system cannot tell open writers";
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    writer.close();
    // The clock has not moved since the last look. The file had long been quiet, so the close
    // alone lets it settle.
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);
}

// The next check is a moment on the capture clock. A file first seen at 0 is due at q; a change
// seen at q/2 moves that to 1.5q, and a look at exactly that time settles it. No value comes back
// when nothing is settling or when only a rejected file is left.
TEST_F(FileSettlingTest, TheNextCheckFallsWhenTheQuietTimeAndTheSettleDelayAreOver) {
    EXPECT_FALSE(fSettler.NextCheck()) << "nothing seen";
    const fs::path file = fTemp / "IMG_0007.JPG";
    append(file, "written and closed");
    const std::chrono::milliseconds quiet = quietTimeFor(file);
    ASSERT_EQ(fSettler.Observe(file), tSettleState::settling);
    ASSERT_TRUE(fSettler.NextCheck());
    EXPECT_EQ(*fSettler.NextCheck(), fEpoch + quiet);
    fElapsed = quiet / 2;
    append(file, " again");
    ASSERT_EQ(fSettler.Observe(file), tSettleState::settling);
    EXPECT_EQ(*fSettler.NextCheck(), fEpoch + quiet / 2 + quiet) << "counted from the last change seen";
    fElapsed = quiet / 2 + quiet;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled) << "settled at that moment";
    EXPECT_FALSE(fSettler.NextCheck()) << "nothing left settling";

    // The operator's settle delay is longer than the quiet time: the check waits for it.
    fSettler.ForgetAll();
    fSettler.SetSettleTime(10s);
    ASSERT_EQ(fSettler.Observe(file), tSettleState::settling);
    EXPECT_EQ(*fSettler.NextCheck(), fEpoch + fElapsed + 10s);
    fElapsed += 10s;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);

    // A rejected file waits for a change, not for a moment.
    fSettler.Reject(file);
    EXPECT_FALSE(fSettler.NextCheck());
}

// While a writer is open, passing time alone cannot settle the file, so there is no moment to
// name. After the close the quiet time counts from the first look, and 1 second covers it.
TEST_F(FileSettlingTest, AFileOpenForWritingHasNoNextCheck) {
    const fs::path file = fTemp / "IMG_0008.JPG";
    std::ofstream writer(file, std::ios::binary);
    writer << "still writing";
    writer.flush();
    if (!isOpenForWriting(file).has_value())
        GTEST_SKIP() << "the file system cannot tell open writers";
    ASSERT_EQ(fSettler.Observe(file), tSettleState::settling);
    EXPECT_FALSE(fSettler.NextCheck()) << "the writer's close changes nothing a clock can tell";
    writer.close();
    fElapsed = 1s;
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settled);
}

// A rejection holds for the content as it was. Added bytes bring the file back to settling, and
// removing it clears it from the pending count.
TEST_F(FileSettlingTest, ARejectedFileIsOfferedAgainOnlyAfterItChanges) {
    const fs::path file = fTemp / "IMG_0004.JPG";
    append(file, "broken");
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    fElapsed = 5s;
    ASSERT_EQ(fSettler.Observe(file), tSettleState::settled);
    fSettler.Reject(file);
    EXPECT_EQ(fSettler.Observe(file), tSettleState::rejected);
    append(file, " and mended");
    EXPECT_EQ(fSettler.Observe(file), tSettleState::settling);
    fs::remove(file);
    EXPECT_EQ(fSettler.Observe(file), tSettleState::gone);
    EXPECT_EQ(fSettler.PendingCount(), 0u);
}

// Puts 12 bytes before the scan: 2 for the start marker, 6 for APP0 and 4 for the scan header. The
// split cases below subtract this 12, so it must change with the header. Lengths are given because
// the literals contain zero bytes.
std::string jpegBytes(const std::string& scan) {
    std::string bytes = "\xFF\xD8";
    bytes += std::string("\xFF\xE0\x00\x04\x41\x42", 6); // APP0 of two bytes
    bytes += std::string("\xFF\xDA\x00\x02", 4);         // scan header
    bytes += scan;
    return bytes;
}

struct CompletenessCase {
    const char* label;
    std::string bytes;
    bool complete;
};

class ImageCompleteness : public testing::TestWithParam<CompletenessCase> {};

TEST_P(ImageCompleteness, TellsWholeFilesFromCutOnes) {
    TempDir temp;
    const fs::path file = temp / "image";
    // The unnamed stream closes at the end of this statement, so all bytes are in the file before
    // it is checked. The name has no extension, which leaves only the content to tell the format.
    std::ofstream(file, std::ios::binary) << GetParam().bytes;
    EXPECT_EQ(isCompleteImageFile(file), GetParam().complete);
}

// In a scan, FF 00 is a data byte and FF D0 a restart marker, so only FF D9 ends the picture, and
// not when it lies inside a segment's payload. The split cases fill 12 + 65523 = 65535 bytes,
// which puts FF last in the first 64 KB read and its partner first in the next. A PNG is whole
// once its IEND chunk is reached, and formats the check does not know pass as complete.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageCompleteness,
    testing::Values(
        CompletenessCase{"jpeg_with_end", jpegBytes(std::string("\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xD9", 9)), true},
        CompletenessCase{"jpeg_cut_in_scan", jpegBytes(std::string("\x12\xFF\x00\x34", 4)), false},
        CompletenessCase{"jpeg_cut_in_header", std::string("\xFF\xD8\xFF\xE0\x00\x10\x41", 7), false},
        // Scans longer than the walker's 64 KB buffer, a marker's two bytes split between reads.
        CompletenessCase{"jpeg_long_scan_with_end", jpegBytes(std::string(70000, '\x12') + "\xFF\xD9"), true},
        CompletenessCase{"jpeg_long_scan_cut", jpegBytes(std::string(70000, '\x12') + "\xFF\x00\x34"), false},
        CompletenessCase{"jpeg_end_across_reads", jpegBytes(std::string(65536 - 12 - 1, '\x12') + "\xFF\xD9"), true},
        CompletenessCase{"jpeg_stuffed_byte_across_reads",
                         jpegBytes(std::string(65536 - 12 - 1, '\x12') + std::string("\xFF\x00\x12", 3)), false},
        CompletenessCase{"jpeg_end_only_inside_segment", std::string("\xFF\xD8\xFF\xE1\x00\x04\xFF\xD9", 8), false},
        CompletenessCase{"png_with_end",
                         std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\x00\x00\x00\x00IEND\xAE\x42\x60\x82", 12),
                         true},
        CompletenessCase{"png_cut", std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16), false},
        CompletenessCase{"other_format_left_to_decoders", std::string("II*\x00", 4), true}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

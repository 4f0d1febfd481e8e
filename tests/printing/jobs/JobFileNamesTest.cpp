/*
 * Checks how a job file gets its names: a free temporary name while it is written, then a final
 * name built from the run number, image and canvas. The final name must never look like a
 * temporary one, must fit a length limit, and must not replace an earlier job. The file tests work
 * in a temporary folder with files planted to occupy names.
 */
#include "printing/jobs/JobFileNames.h"

#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The image and canvas go in as Mac OS Roman and the expected name is UTF-8, so the byte 8E
// becomes the two bytes C3 A9.
struct tNameCase {
    const char* name;
    short fillMode;
    long counter;
    std::string image; // Mac OS Roman
    std::string canvas;
    std::string expected;
};

// Fill mode 1 starts the name with "Job_"; modes 2 and 3 start it with the counter padded to three
// digits, which grows when needed, as with 1234. Separators and control characters become "-", and
// the leading dot of an image name becomes "_".
const tNameCase kNameCases[] = {
    {"SinglePage", 1, 1, "IMG_0001.jpg", "5x7", "Job_IMG_0001.jpg_5x7"},
    {"FirstPageOfARun", 2, 1, "IMG_0001.jpg", "5x7", "001_IMG_0001.jpg_5x7"},
    {"AllImagesRun", 3, 12, "IMG_0001.jpg", "5x7", "012_IMG_0001.jpg_5x7"},
    {"LongRun", 2, 1234, "A.jpg", "W", "1234_A.jpg_W"},
    {"SeparatorsAndControls", 1, 1, "a/b:c.jpg", "Can\tvas", "Job_a-b-c.jpg_Can-vas"},
    {"LooksLikeATemporaryJob", 1, 1, "TempFile.jpg", "5x7", "Job_TempFile.jpg_5x7"},
    {"HiddenImageName", 1, 1, ".jpg", "5x7", "Job__jpg_5x7"},
    {"NoImage", 1, 1, "", "5x7", "Job__5x7"},
    {"MacRomanLetters", 1, 1, "Caf\x8E.jpg", "5x7", "Job_Caf\xC3\xA9.jpg_5x7"},
};

class FinalJobName : public testing::TestWithParam<tNameCase> {};

TEST_P(FinalJobName, IsOneSafeNameWithItsFixedStart) {
    const tNameCase& c = GetParam();
    const std::string name = finalJobName(c.fillMode, c.counter, Str255(c.image), Str255(c.canvas));
    EXPECT_EQ(name, c.expected);
    // An image called TempFile.jpg must not make a finished job pass for one still being written;
    // the fixed start prevents that.
    EXPECT_FALSE(isTemporaryJobName(name));
}

INSTANTIATE_TEST_SUITE_P(Names, FinalJobName, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinalJobNameLength, IsCutBehindTheRunNumber) {
    // The 250 letters double to 500 bytes in UTF-8, so the name has to be cut.
    const std::string name = finalJobName(2, 7, Str255(std::string(250, '\x8E')), Str255("5x7"));
    EXPECT_LE(name.size(), kMaxFinalJobNameBytes);
    // Behind the 4-byte start each letter takes 2 bytes, so a cut between letters can fall at most
    // one byte short of the limit.
    EXPECT_GE(name.size(), kMaxFinalJobNameBytes - 1) << "cut on a character boundary, not shorter";
    EXPECT_TRUE(name.starts_with("007_"));
    EXPECT_EQ(name.substr(4, 2), "\xC3\xA9");
}

TEST(TemporaryJobFile, TakesTheFirstFreeNameAndNeverAnExistingFile) {
    TempDir folder;
    std::ofstream(folder / "TempFile") << "a job being written by someone else";
    std::filesystem::path first, second;
    ASSERT_EQ(createTemporaryJobFile(folder.path(), &first), noErr);
    // The first call has created TempFile1 on disk, which is why the second one moves on to
    // TempFile2.
    ASSERT_EQ(createTemporaryJobFile(folder.path(), &second), noErr);
    EXPECT_EQ(first.filename(), "TempFile1");
    EXPECT_EQ(second.filename(), "TempFile2");
    EXPECT_EQ(readFileText(folder / "TempFile"), "a job being written by someone else");
}

TEST(TemporaryJobFile, AMissingFolderIsReported) {
    TempDir folder;
    std::filesystem::path file;
    EXPECT_NE(createTemporaryJobFile(folder / "missing", &file), noErr);
    EXPECT_TRUE(file.empty());
}

TEST(JobFinalName, ATakenNameGetsTheNextNumber) {
    TempDir folder;
    std::ofstream(folder / "Job_A_5x7") << "earlier job";
    std::ofstream(folder / "Job_A_5x7_1") << "earlier job";
    std::ofstream(folder / "TempFile") << "new job";
    std::filesystem::path named;
    // The plain name and the one ending in _1 are taken, so the job lands on _2 and both earlier
    // files stay.
    ASSERT_EQ(giveJobFinalName(folder / "TempFile", "Job_A_5x7", &named), noErr);
    EXPECT_EQ(named, folder / "Job_A_5x7_2");
    EXPECT_EQ(readFileText(named), "new job");
    EXPECT_EQ(readFileText(folder / "Job_A_5x7"), "earlier job");
    // The job is moved, not copied: its temporary name is free again.
    EXPECT_FALSE(std::filesystem::exists(folder / "TempFile"));
}

} // namespace

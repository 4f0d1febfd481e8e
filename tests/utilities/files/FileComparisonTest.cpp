/*
 * Checks that filesHaveSameBytes answers by content alone and gives false when there is no file to
 * compare. Each test writes its files into a temporary folder of its own, and the table cases ask
 * in both orders, so a check that looks only at the length or the end of the first file is caught.
 */
#include "utilities/files/FileComparison.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before a comparison opens it. Binary mode keeps them unchanged.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sizes around the 64 KiB read block, where a comparison that stops early or mixes up the last
// partial block would go wrong.
const std::string kBlock(65536, 'x');

struct tComparisonCase {
    const char* name;
    std::string first;
    std::optional<std::string> second; // none: the second file does not exist
    bool same;
};

class FileComparisonTest : public ::testing::TestWithParam<tComparisonCase> {};

TEST_P(FileComparisonTest, ComparesWholeContent) {
    const tComparisonCase& test = GetParam();
    TempDir folder;
    writeBytes(folder / "a", test.first);
    if (test.second)
        writeBytes(folder / "b", *test.second);
    EXPECT_EQ(filesHaveSameBytes(folder / "a", folder / "b"), test.same);
    EXPECT_EQ(filesHaveSameBytes(folder / "b", folder / "a"), test.same) << "the order must not matter";
}

// An empty string stands for an existing empty file, nullopt for no file at all. The case
// differInSecondBlock has 65537 bytes on each side with the first 65536 equal, so only a second
// read can find the difference.
INSTANTIATE_TEST_SUITE_P(Cases, FileComparisonTest,
                         ::testing::Values(tComparisonCase{"bothEmpty", "", std::string(), true},
                                           tComparisonCase{"sameShort", "abc", std::string("abc"), true},
                                           tComparisonCase{"differentLastByte", "abc", std::string("abd"), false},
                                           tComparisonCase{"oneIsPrefix", "abc", std::string("ab"), false},
                                           tComparisonCase{"emptyAgainstData", "", std::string("a"), false},
                                           tComparisonCase{"sameExactBlock", kBlock, kBlock, true},
                                           tComparisonCase{"sameOverBlocks", kBlock + kBlock + "tail",
                                                           kBlock + kBlock + "tail", true},
                                           tComparisonCase{"differInSecondBlock", kBlock + "a", kBlock + "b", false},
                                           tComparisonCase{"longerByOneBlock", kBlock, kBlock + kBlock, false},
                                           tComparisonCase{"secondMissing", "abc", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileComparison, AFileEqualsItself) {
    TempDir folder;
    writeBytes(folder / "a", "content");
    EXPECT_TRUE(filesHaveSameBytes(folder / "a", folder / "a"));
}

// Neither side has any bytes to offer, so comparing content without checking the kind of item
// could take them for equal.
TEST(FileComparison, AFolderIsNotAFileOfTheSameBytes) {
    TempDir folder;
    std::filesystem::create_directory(folder / "sub");
    writeBytes(folder / "empty", "");
    EXPECT_FALSE(filesHaveSameBytes(folder / "sub", folder / "empty"));
}

} // namespace

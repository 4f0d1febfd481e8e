#include "platform/files/DirectoryIndex.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using vorn::CDirectoryIndex;
using vorn::decodeIndexLine;
using vorn::encodeIndexLine;
using vorn::tIndexEntry;

void append(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
}

TEST(DirectoryIndexLine, RoundTripsPathsWithSpacesBackslashesAndLineBreaks) {
    const tIndexEntry entry{-1234, 56789, "/media/My Card/odd\\name\nwith break"};
    const std::string line = encodeIndexLine(entry);
    EXPECT_EQ(line, "-1234 56789 /media/My Card/odd\\\\name\\nwith break\n");
    const auto back = decodeIndexLine(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->vRefNum, entry.vRefNum);
    EXPECT_EQ(back->dirID, entry.dirID);
    EXPECT_EQ(back->path, entry.path);
}

TEST(DirectoryIndexLine, RefusesMalformedLines) {
    for (const char* line : {"", "garbage", "-1 77", "x 77 /a", "-1 y /a", "-1 77 relative/path", "-1 2 /root",
                             "-1 77 /bad\\escape", "-1 77 /trailing\\", "99999 77 /a"})
        EXPECT_FALSE(decodeIndexLine(line).has_value()) << line;
}

TEST(DirectoryIndex, PicksUpLinesAnotherProcessAppended) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    index.record(-5, 100, "/a/b");
    append(temp / "index", "-5 200 /other/process\n");
    EXPECT_EQ(index.paths(-5, 200), std::vector<std::string>{"/other/process"});
    EXPECT_EQ(index.paths(-5, 100), std::vector<std::string>{"/a/b"});
}

TEST(DirectoryIndex, ReadsALineBeingWrittenOnlyOnceItIsWhole) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    append(temp / "index", "-5 300 /half");
    EXPECT_TRUE(index.paths(-5, 300).empty());
    append(temp / "index", "way/there\n");
    EXPECT_EQ(index.paths(-5, 300), std::vector<std::string>{"/halfway/there"});
}

TEST(DirectoryIndex, KeepsPathsNewestFirstAndSkipsGarbage) {
    TempDir temp;
    append(temp / "index", "-5 400 /first\nnot a line\n-5 400 /second\n\n-5 400 /first\n");
    CDirectoryIndex index;
    index.setFile(temp / "index");
    EXPECT_EQ(index.paths(-5, 400), (std::vector<std::string>{"/first", "/second"}));
}

TEST(DirectoryIndex, WritesNothingForAPathItAlreadyHasNewest) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    index.record(-5, 500, "/same");
    index.record(-5, 500, "/same");
    EXPECT_EQ(readFileText(temp / "index"), "-5 500 /same\n");
}

TEST(DirectoryIndex, ReadsAReplacedFileAgainWhole) {
    TempDir temp;
    append(temp / "index", "-5 600 /old\n");
    CDirectoryIndex index;
    index.setFile(temp / "index");
    ASSERT_EQ(index.paths(-5, 600), std::vector<std::string>{"/old"});
    // The same size, and on many file systems the same inode number: only the content differs.
    std::filesystem::remove(temp / "index");
    append(temp / "index", "-5 700 /new\n");
    EXPECT_TRUE(index.paths(-5, 600).empty());
    EXPECT_EQ(index.paths(-5, 700), std::vector<std::string>{"/new"});
}

TEST(DirectoryIndex, MakesTheFilesFolderWhenMissing) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "run data/index");
    index.record(-5, 850, "/made");
    EXPECT_EQ(readFileText(temp / "run data/index"), "-5 850 /made\n");
}

TEST(DirectoryIndex, WithoutAFileKeepsEntriesInMemory) {
    CDirectoryIndex index;
    index.setFile({});
    index.record(-5, 800, "/memory");
    EXPECT_EQ(index.paths(-5, 800), std::vector<std::string>{"/memory"});
}

TEST(DirectoryIndex, ListsTheEntriesInsideAFolder) {
    CDirectoryIndex index;
    index.record(-5, 901, "/a/b");
    index.record(-5, 902, "/a/b/c");
    index.record(-5, 903, "/a/bc");
    const auto inside = index.entriesWithin("/a/b");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].path, "/a/b/c");
}

} // namespace

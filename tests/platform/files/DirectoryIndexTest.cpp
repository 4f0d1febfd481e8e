/*
 * Checks the index that remembers which paths a volume number and folder id have stood for, and
 * the text lines it is stored as. The first two tests take the line coding alone, from tables of
 * good and malformed lines. The others drive an index object through setFile, record and the
 * look-ups, while append plays a second process that writes to the same file. Index objects and
 * temporary folders are local to their test, so no test depends on what another left behind.
 */
#include "platform/files/DirectoryIndex.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using vorn::CDirectoryIndex;
using vorn::decodeIndexLine;
using vorn::encodeIndexLine;
using vorn::tIndexEntry;

// Adds to the end and makes the file if it is missing. The stream is flushed and closed on return,
// so the next look-up finds the text on disk.
void append(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
}

// The entry and the line are two forms of the same thing, which is why one row serves both
// directions.
struct LineCase {
    const char* name;
    tIndexEntry entry;
    const char* line;
};

// The order is volume, folder id, an optional b field, an optional g field, then the path up to
// the line's end, so spaces in a path need no escape. A backslash is doubled and a newline becomes
// \n, which keeps an entry on one line. The fraction is padded to nine digits: 42 is written as
// .000000042. A path starts with a slash, so "/g7 x" cannot be taken for a generation.
const LineCase kLineCases[] = {
    {"without a birth time, as older lines are",
     {-1234, 56789, "/media/My Card/odd\\name\nwith break", std::nullopt, std::nullopt},
     "-1234 56789 /media/My Card/odd\\\\name\\nwith break\n"},
    {"with a birth time",
     {-5, 77, "/a b", vorn::tBirthTime{1700000000, 42}, std::nullopt},
     "-5 77 b1700000000.000000042 /a b\n"},
    {"born before 1970",
     {-5, 78, "/old", vorn::tBirthTime{-86400, 999999999}, std::nullopt},
     "-5 78 b-86400.999999999 /old\n"},
    {"with a birth time and a generation",
     {-5, 79, "/a", vorn::tBirthTime{1700000000, 42}, 4294967295u},
     "-5 79 b1700000000.000000042 g4294967295 /a\n"},
    {"with a generation only", {-5, 80, "/g7 x", std::nullopt, 0u}, "-5 80 g0 /g7 x\n"},
};

TEST(DirectoryIndexLine, RoundTripsEveryForm) {
    for (const LineCase& c : kLineCases) {
        EXPECT_EQ(encodeIndexLine(c.entry), c.line) << c.name;
        // Decodes the text of the table, not what the encoder just gave, so a mistake made alike
        // in both directions still shows.
        const auto back = decodeIndexLine(c.line);
        ASSERT_TRUE(back.has_value()) << c.name;
        EXPECT_EQ(back->vRefNum, c.entry.vRefNum) << c.name;
        EXPECT_EQ(back->dirID, c.entry.dirID) << c.name;
        EXPECT_EQ(back->path, c.entry.path) << c.name;
        EXPECT_EQ(back->birth, c.entry.birth) << c.name;
        EXPECT_EQ(back->generation, c.entry.generation) << c.name;
    }
}

struct MalformedLine {
    const char* why;
    const char* line;
};

// The rows sit close to what is accepted. 99999 does not fit the 16-bit volume number, and
// 4294967296 is one more than the largest generation accepted above. "b1.-00000001" has nine
// characters after the point, so counting them is not enough: each must be a digit.
const MalformedLine kMalformedLines[] = {
    {"empty", ""},
    {"no fields", "garbage"},
    {"no path", "-1 77"},
    {"volume not a number", "x 77 /a"},
    {"folder not a number", "-1 y /a"},
    {"relative path", "-1 77 relative/path"},
    {"a reserved folder id", "-1 2 /root"},
    {"unknown escape", "-1 77 /bad\\escape"},
    {"escape cut off", "-1 77 /trailing\\"},
    {"volume out of range", "99999 77 /a"},
    {"short fraction", "-1 77 b12.5 /a"},
    {"no fraction", "-1 77 b12 /a"},
    {"seconds not a number", "-1 77 bx.000000000 /a"},
    {"seconds with a plus sign", "-1 77 b+1.000000000 /a"},
    {"negative fraction", "-1 77 b1.-00000001 /a"},
    {"long fraction", "-1 77 b1.0000000001 /a"},
    {"birth time without path", "-1 77 b1.000000000"},
    {"birth time and relative path", "-1 77 b1.000000000 relative"},
    {"unknown field", "-1 77 c1.000000000 /a"},
    {"two spaces before the path", "-1 77 b1.000000000  /a"},
    {"generation not a number", "-1 77 gx /a"},
    {"generation with a sign", "-1 77 g-1 /a"},
    {"generation out of range", "-1 77 g4294967296 /a"},
    {"empty generation", "-1 77 g /a"},
    {"generation before the birth time", "-1 77 g1 b1.000000000 /a"},
    {"generation without path", "-1 77 g1"},
};

TEST(DirectoryIndexLine, RefusesMalformedLines) {
    for (const MalformedLine& c : kMalformedLines)
        EXPECT_FALSE(decodeIndexLine(c.line).has_value()) << c.why << ": " << c.line;
}

TEST(DirectoryIndex, PicksUpLinesAnotherProcessAppended) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    index.record(-5, 100, "/a/b");
    // Written after the index has already used the file, so the look-up has to notice that it
    // grew, and must still keep the entry recorded before.
    append(temp / "index", "-5 200 /other/process\n");
    EXPECT_EQ(index.paths(-5, 200), std::vector<std::string>{"/other/process"});
    EXPECT_EQ(index.paths(-5, 100), std::vector<std::string>{"/a/b"});
}

TEST(DirectoryIndex, ReadsALineBeingWrittenOnlyOnceItIsWhole) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    // There is no newline yet. The look-up must neither take "/half" as a path nor skip past it,
    // or the rest of the line would make no sense when it arrives.
    append(temp / "index", "-5 300 /half");
    EXPECT_TRUE(index.paths(-5, 300).empty());
    append(temp / "index", "way/there\n");
    EXPECT_EQ(index.paths(-5, 300), std::vector<std::string>{"/halfway/there"});
}

TEST(DirectoryIndex, KeepsPathsNewestFirstAndSkipsGarbage) {
    TempDir temp;
    // The third good line repeats the first path, which moves to the front instead of being listed
    // twice: /first, /second, /first gives /first, /second. The garbage and the blank line do not
    // stop the reading.
    append(temp / "index", "-5 400 /first\nnot a line\n-5 400 /second\n\n-5 400 /first\n");
    CDirectoryIndex index;
    index.setFile(temp / "index");
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(index.paths(-5, 400), (std::vector<std::string>{"/first", "/second"}));
}

TEST(DirectoryIndex, WritesNothingForAPathItAlreadyHasNewest) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    index.record(-5, 500, "/same");
    // The same path is already the newest for this id, so no second line is added and repeated
    // visits do not make the file grow.
    index.record(-5, 500, "/same");
    EXPECT_EQ(readFileText(temp / "index"), "-5 500 /same\n");
}

TEST(DirectoryIndex, ThePathWithAnotherBirthTimeIsAnotherFolder) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    const vorn::tBirthTime first{1700000000, 1}, second{1700000000, 2};
    index.record(-5, 650, "/p", first);
    index.record(-5, 650, "/q", first);
    // Replaces the older /p in memory and puts it in front of /q. The file keeps its earlier lines
    // and gains a third, so two entries stand against three lines. The fourth call changes
    // nothing.
    index.record(-5, 650, "/p", second);
    index.record(-5, 650, "/p", second);
    const auto entries = index.entries(-5, 650);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "/p");
    EXPECT_EQ(entries[0].birth, second);
    EXPECT_EQ(entries[1].path, "/q");
    EXPECT_EQ(readFileText(temp / "index"), "-5 650 b1700000000.000000001 /p\n-5 650 b1700000000.000000001 /q\n"
                                            "-5 650 b1700000000.000000002 /p\n");
    // Read again from the file, the newest line still decides.
    CDirectoryIndex reread;
    reread.setFile(temp / "index");
    EXPECT_EQ(reread.entries(-5, 650).front().birth, second);
}

TEST(DirectoryIndex, ItsGenerationMovesWithWhatItHolds) {
    TempDir temp;
    CDirectoryIndex index;
    index.setFile(temp / "index");
    UInt64 generation = index.generation();
    index.record(-5, 660, "/g");
    EXPECT_NE(index.generation(), generation) << "an entry recorded here";
    generation = index.generation();
    index.record(-5, 660, "/g");
    EXPECT_EQ(index.generation(), generation) << "nothing new";
    append(temp / "index", "-5 661 /from/another/process\n");
    EXPECT_EQ(index.generation(), generation) << "the file is only looked at by a look-up";
    UInt64 seen = 0;
    // The look-up reads the appended line first and hands back the generation that goes with its
    // answer, so the value already counts that line.
    index.entries(-5, 661, &seen);
    EXPECT_NE(seen, generation) << "a line read from the file";
    index.setFile(temp / "other");
    EXPECT_NE(index.generation(), seen) << "another file";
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
    // Both contents are 12 bytes long, so an index that simply read on from where it had stopped
    // would find nothing new and would still give /old.
    EXPECT_TRUE(index.paths(-5, 600).empty());
    EXPECT_EQ(index.paths(-5, 700), std::vector<std::string>{"/new"});
}

TEST(DirectoryIndex, MakesTheFilesFolderWhenMissing) {
    TempDir temp;
    CDirectoryIndex index;
    // The folder "run data" does not exist, and opening a file for writing does not make its
    // parent. By the time record returns, both must be there.
    index.setFile(temp / "run data/index");
    index.record(-5, 850, "/made");
    EXPECT_EQ(readFileText(temp / "run data/index"), "-5 850 /made\n");
}

TEST(DirectoryIndex, WithoutAFileKeepsEntriesInMemory) {
    CDirectoryIndex index;
    // An empty path means no file at all: recording and looking up then work from memory alone.
    index.setFile({});
    index.record(-5, 800, "/memory");
    EXPECT_EQ(index.paths(-5, 800), std::vector<std::string>{"/memory"});
}

TEST(DirectoryIndex, ListsTheEntriesInsideAFolder) {
    CDirectoryIndex index;
    index.record(-5, 901, "/a/b");
    index.record(-5, 902, "/a/b/c");
    // Begins with the same characters as "/a/b" but is its sibling, so the comparison has to go by
    // whole path components. The folder itself is not counted as inside either, which leaves one
    // entry of three.
    index.record(-5, 903, "/a/bc");
    const auto inside = index.entriesWithin("/a/b");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].path, "/a/b/c");
}

} // namespace

/*
 * Checks the metadata stored beside an item in a file whose name starts with "._". Finder
 * information, resource fork and comment share that one file, which consists of a header, a table
 * of descriptors and the data they point at. Some tests write through the functions and inspect
 * the raw bytes, others build the bytes by hand and check how they are read. A write replaces its
 * own entry and keeps the rest, and a file with nothing left in it is removed. The item itself is
 * moved or copied separately from its side file.
 */
#include "platform/files/SideFiles.h"

#include "FilesFixture.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/CapturedDiagnostics.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Numbers in a side file are big-endian whatever the host uses. The buffer grows first, because
// storeNumber writes through a bare pointer.
void put32(Bytes& bytes, size_t at, UInt32 value) {
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    storeNumber(bytes.data() + at, value, ByteOrder::big);
}

void put16(Bytes& bytes, size_t at, UInt16 value) {
    if (bytes.size() < at + 2)
        bytes.resize(at + 2);
    storeNumber(bytes.data() + at, value, ByteOrder::big);
}

// Does no bounds check: at + 4 must not exceed the size, so callers verify the size or know the
// layout.
UInt32 get32(const Bytes& bytes, size_t at) { return loadNumber<UInt32>(bytes.data() + at, ByteOrder::big); }

// One table entry, 12 bytes on disk. The offset counts from the start of the file. The fields are
// stored one at a time, so the layout of this struct in memory does not matter.
struct Descriptor {
    UInt32 id, offset, length;
};

// A side file with the given header and descriptors, padded with 0x11 to `size`.
Bytes sideFile(UInt32 magic, UInt32 version, const std::vector<Descriptor>& descriptors, size_t size,
               std::optional<UInt16> count = std::nullopt) {
    // The padding is not zero on purpose: Finder information wrongly taken from zeros would pass
    // for empty and hide the mistake.
    Bytes bytes(size, 0x11);
    put32(bytes, 0, magic);
    put32(bytes, 4, version);
    // The 16 bytes between version and count are zero. The size must be at least 24, since this
    // range does not grow the buffer.
    std::fill(bytes.begin() + 8, bytes.begin() + 24, 0);
    // An explicit count lets the header disagree with the table that follows, which the damaged
    // rows need.
    put16(bytes, 24, count ? *count : UInt16(descriptors.size()));
    // Descriptor i starts at 26 + 12 * i, so the second one is at 38 and a table of two ends at
    // 50. Data offsets given by the caller have to start there or later for a valid file.
    for (size_t i = 0; i < descriptors.size(); ++i) {
        put32(bytes, 26 + 12 * i, descriptors[i].id);
        put32(bytes, 30 + 12 * i, descriptors[i].offset);
        put32(bytes, 34 + 12 * i, descriptors[i].length);
    }
    return bytes;
}

Bytes fileBytes(const std::filesystem::path& path) {
    const std::string text = readFileText(path);
    return Bytes(text.begin(), text.end());
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Provides an existing item on the test volume that has no side file yet, so tests start from the
// absent state.
class SideFilesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        fItem = volumeRoot() / "image.jpg";
        writeFile(fItem, "data");
    }
    std::filesystem::path side() const { return sideFilePath(fItem); }
    std::filesystem::path fItem;
};

// A trailing slash must be dropped first, as the last component of such a path is empty. The bare
// prefix "._" names no item and does not count as a side file.
TEST_F(SideFilesTest, PathAndNameOfASideFile) {
    EXPECT_EQ(sideFilePath("/a/b/photo.jpg"), "/a/b/._photo.jpg");
    EXPECT_EQ(sideFilePath("/a/b/folder/"), "/a/b/._folder");
    EXPECT_TRUE(isSideFileName("._photo.jpg"));
    EXPECT_FALSE(isSideFileName("._"));
    EXPECT_FALSE(isSideFileName(".hidden"));
}

TEST_F(SideFilesTest, AnItemWithoutSideFileHasNothing) {
    tFinderInfo info;
    // A value other than zero shows that the read clears the structure when there is no side file,
    // instead of leaving it untouched.
    info.type = 1;
    ASSERT_EQ(readFinderInfo(fItem, &info), noErr);
    EXPECT_TRUE(isEmptyFinderInfo(info));
    EXPECT_TRUE(readResourceFork(fItem).empty());
    // A missing item is an error, while a missing side file is not.
    EXPECT_EQ(readFinderInfo(volumeRoot() / "missing", &info), fnfErr);
    Bytes bytes;
    EXPECT_EQ(readResourceFork(volumeRoot() / "missing", &bytes), fnfErr);
}

TEST_F(SideFilesTest, FinderInfoIsWrittenInTheDocumentedLayout) {
    tFinderInfo info;
    info.type = fourCC("JPEG");
    info.creator = fourCC("KUVz");
    info.flags = kIsInvisible;
    // A negative coordinate checks that the sign survives the trip through unsigned bytes.
    info.locationV = -2;
    info.extended[15] = 0x7F;
    ASSERT_EQ(writeFinderInfo(fItem, info), noErr);
    const Bytes bytes = fileBytes(side());
    // Header, one descriptor and the Finder information make 70 bytes. This must be an assertion,
    // because the reads below index the bytes unchecked.
    ASSERT_EQ(bytes.size(), 26u + 12u + 32u);
    EXPECT_EQ(get32(bytes, 0), 0x00051607u);
    EXPECT_EQ(get32(bytes, 4), 0x00020000u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 8, bytes.begin() + 24, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(loadNumber<UInt16>(bytes.data() + 24, ByteOrder::big), 1u);
    EXPECT_EQ(get32(bytes, 26), 9u);
    // The data follows the table directly: 26 + 12 = 38.
    EXPECT_EQ(get32(bytes, 30), 38u);
    EXPECT_EQ(get32(bytes, 34), 32u);
    EXPECT_EQ(get32(bytes, 38), fourCC("JPEG"));
    EXPECT_EQ(get32(bytes, 42), fourCC("KUVz"));
    EXPECT_EQ(loadNumber<UInt16>(bytes.data() + 46, ByteOrder::big), kIsInvisible);
    // The extended part starts 16 bytes into the entry, so its last byte is at 38 + 16 + 15 = 69,
    // the last one of the file.
    EXPECT_EQ(bytes[69], 0x7F);

    tFinderInfo back;
    ASSERT_EQ(readFinderInfo(fItem, &back), noErr);
    EXPECT_EQ(back.type, info.type);
    EXPECT_EQ(back.creator, info.creator);
    EXPECT_EQ(back.flags, info.flags);
    EXPECT_EQ(back.locationV, -2);
    EXPECT_EQ(back.extended[15], 0x7F);
}

TEST_F(SideFilesTest, ResourceForkRoundTripsBesideTheFinderInfo) {
    Bytes fork(10000);
    // The pattern repeats after 256 bytes, because 7 and 256 share no factor. Data shifted by less
    // than that would not compare equal.
    for (size_t i = 0; i < fork.size(); ++i)
        fork[i] = static_cast<unsigned char>(i * 7);
    ASSERT_EQ(writeResourceFork(fItem, fork), noErr);
    EXPECT_EQ(readResourceFork(fItem), fork);
    tFinderInfo info;
    info.type = fourCC("TEXT");
    // Adding a second kind of entry has to carry over the fork that is already there.
    ASSERT_EQ(writeFinderInfo(fItem, info), noErr);
    EXPECT_EQ(readResourceFork(fItem), fork);
    EXPECT_EQ(readSideFileSummary(fItem).resourceForkLength, 10000u);

    // An empty fork removes its entry. The file stays as long as the Finder information is left,
    // and goes once that is empty too.
    ASSERT_EQ(writeResourceFork(fItem, Bytes{}), noErr);
    EXPECT_TRUE(readResourceFork(fItem).empty());
    ASSERT_EQ(readFinderInfo(fItem, &info), noErr);
    EXPECT_EQ(info.type, fourCC("TEXT")) << "removing the fork keeps the Finder information";
    ASSERT_EQ(writeFinderInfo(fItem, tFinderInfo{}), noErr);
    EXPECT_FALSE(std::filesystem::exists(side())) << "a side file holding nothing goes";
}

TEST_F(SideFilesTest, WritesLeaveNoTemporaryFiles) {
    ASSERT_EQ(writeResourceFork(fItem, Bytes(100, 1)), noErr);
    // The first write creates the side file and this one replaces it, so both ways are covered.
    ASSERT_EQ(writeResourceFork(fItem, Bytes(50, 2)), noErr);
    // The search covers the whole path, so the volume's own folder must not contain this text
    // either.
    for (const auto& entry : std::filesystem::directory_iterator(volumeRoot()))
        EXPECT_EQ(entry.path().string().find(".vorn-"), std::string::npos) << entry.path();
}

TEST_F(SideFilesTest, CommentsRoundTripAndAreBounded) {
    // The lone byte 0x8E is not valid UTF-8, so this also shows that comments are kept as raw
    // bytes without conversion.
    ASSERT_EQ(writeFinderComment(fItem, "Order 17, \x8E"), noErr);
    std::string comment;
    ASSERT_EQ(readFinderComment(fItem, &comment), noErr);
    EXPECT_EQ(comment, "Order 17, \x8E");
    // One comment of 256 bytes is already too long, and it is refused rather than cut.
    EXPECT_EQ(writeFinderComment(fItem, std::string(256, 'c')), paramErr);
    ASSERT_EQ(writeFinderComment(fItem, ""), noErr);
    EXPECT_FALSE(std::filesystem::exists(side()));
}

TEST_F(SideFilesTest, EntriesOfOtherKindsAreKept) {
    // A side file from another system: Finder information longer than 32 bytes (extended
    // attributes behind it) and a date entry.
    Bytes bytes = sideFile(0x00051607, 0x00020000, {{9, 50, 40}, {8, 90, 16}}, 106);
    put32(bytes, 50, fourCC("TIFF"));
    put32(bytes, 54, fourCC("8BIM"));
    writeBytes(side(), bytes);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(fItem, &info), noErr);
    EXPECT_EQ(info.type, fourCC("TIFF"));
    ASSERT_EQ(writeResourceFork(fItem, Bytes{1, 2, 3}), noErr);
    const Bytes rewritten = fileBytes(side());
    bool hasDates = false;
    // The entry is looked up by its id, since the added fork may change the order and offsets of
    // the table.
    for (UInt16 i = 0; i < loadNumber<UInt16>(rewritten.data() + 24, ByteOrder::big); ++i) {
        if (get32(rewritten, 26 + 12 * i) == 8) {
            hasDates = true;
            EXPECT_EQ(get32(rewritten, 34 + 12 * i), 16u);
        }
    }
    EXPECT_TRUE(hasDates);
    ASSERT_EQ(readFinderInfo(fItem, &info), noErr);
    EXPECT_EQ(info.creator, fourCC("8BIM"));
}

struct DamagedRow {
    const char* name;
    Bytes bytes;
};

void PrintTo(const DamagedRow& row, std::ostream* os) { *os << row.name; }

// Takes the parameter interface alone, because TestWithParam would bring in testing::Test a second
// time beside the fixture.
class DamagedSideFile : public SideFilesTest, public testing::WithParamInterface<DamagedRow> {};

// Damage is not an error for the caller: reads succeed with empty results, and the trouble is
// reported as a diagnostic. The capture has to exist before the first read to collect that report.
TEST_P(DamagedSideFile, ReadsAsAbsent) {
    writeBytes(side(), GetParam().bytes);
    CCapturedDiagnostics diagnostics;
    tFinderInfo info;
    EXPECT_EQ(readFinderInfo(fItem, &info), noErr);
    EXPECT_TRUE(isEmptyFinderInfo(info));
    EXPECT_TRUE(readResourceFork(fItem).empty());
    EXPECT_EQ(readSideFileSummary(fItem).resourceForkLength, 0u);
    std::string comment;
    EXPECT_EQ(readFinderComment(fItem, &comment), noErr);
    EXPECT_TRUE(comment.empty());
    const std::string reported = diagnostics.lines();
    EXPECT_NE(reported.find("damaged"), std::string::npos) << reported;
}

// A damaged file must not block writing, so the next write succeeds and its content reads back.
TEST_P(DamagedSideFile, IsReplacedByTheNextWrite) {
    writeBytes(side(), GetParam().bytes);
    CCapturedDiagnostics quiet;
    ASSERT_EQ(writeResourceFork(fItem, Bytes{9, 8, 7}), noErr);
    EXPECT_EQ(readResourceFork(fItem), (Bytes{9, 8, 7}));
}

const UInt32 kMagic = 0x00051607, kVersion = 0x00020000;

// Each row breaks one rule. A count of 40 needs 26 + 40 * 12 = 506 bytes where 42 exist. In
// offset_wraps, 0xFFFFFFF0 + 0x20 gives 0x10 in 32 bits, so a bounds check on a 32-bit sum would
// accept it. The entry at offset 10 is inside the file but overlaps the header. The two entries
// with the same id are each valid alone, and Finder information of 16 bytes is half of the
// required 32.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSideFile,
    testing::Values(DamagedRow{"empty", Bytes{}}, DamagedRow{"cut_in_header", Bytes{0x00, 0x05, 0x16}},
                    DamagedRow{"wrong_magic", sideFile(0x00051600, kVersion, {{2, 38, 4}}, 42)},
                    DamagedRow{"version_one", sideFile(kMagic, 0x00010000, {{2, 38, 4}}, 42)},
                    DamagedRow{"table_past_end", sideFile(kMagic, kVersion, {{2, 38, 4}}, 42, UInt16(40))},
                    DamagedRow{"huge_count", sideFile(kMagic, kVersion, {}, 26, UInt16(0xFFFF))},
                    DamagedRow{"entry_past_end", sideFile(kMagic, kVersion, {{2, 38, 5000}}, 42)},
                    DamagedRow{"entry_in_header", sideFile(kMagic, kVersion, {{2, 10, 4}}, 42)},
                    DamagedRow{"offset_wraps", sideFile(kMagic, kVersion, {{2, 0xFFFFFFF0u, 0x20}}, 42)},
                    DamagedRow{"twice_the_same_id", sideFile(kMagic, kVersion, {{2, 50, 4}, {2, 54, 4}}, 58)},
                    DamagedRow{"short_finder_info", sideFile(kMagic, kVersion, {{9, 38, 16}}, 54)},
                    DamagedRow{"id_zero", sideFile(kMagic, kVersion, {{0, 38, 4}}, 42)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SideFilesTest, ASideFileThatIsNoPlainFileReadsAsAbsent) {
    CCapturedDiagnostics quiet;
    std::filesystem::create_symlink(fRoot / "elsewhere", side());
    EXPECT_TRUE(readResourceFork(fItem).empty());
    // Frees the name for the folder below. This removes the link itself and does not follow it.
    std::filesystem::remove(side());
    std::filesystem::create_directory(side());
    EXPECT_TRUE(readResourceFork(fItem).empty());
}

TEST_F(SideFilesTest, CarriedAlongOnRenameCopyAndDelete) {
    ASSERT_EQ(writeResourceFork(fItem, Bytes{1, 2, 3}), noErr);
    const Bytes original = fileBytes(side());

    writeFile(volumeRoot() / "copy.jpg");
    ASSERT_EQ(copySideFile(fItem, volumeRoot() / "copy.jpg"), noErr);
    EXPECT_EQ(fileBytes(sideFilePath(volumeRoot() / "copy.jpg")), original);

    // The item moves first, so its old path no longer exists when the side file follows.
    // renameSideFile has to work from the old name alone.
    std::filesystem::rename(fItem, volumeRoot() / "renamed.jpg");
    ASSERT_EQ(renameSideFile(fItem, volumeRoot() / "renamed.jpg"), noErr);
    EXPECT_EQ(readResourceFork(volumeRoot() / "renamed.jpg"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(side()));

    ASSERT_EQ(deleteSideFile(volumeRoot() / "renamed.jpg"), noErr);
    EXPECT_TRUE(readResourceFork(volumeRoot() / "renamed.jpg").empty());
    // Deleting again finds nothing and still succeeds, so callers need not check for a side file
    // first.
    EXPECT_EQ(deleteSideFile(volumeRoot() / "renamed.jpg"), noErr);
}

// A side file left at the destination would attach the fork of the former item to the new one.
// Copy and rename therefore clear it even when they have nothing to bring.
TEST_F(SideFilesTest, ASourceWithoutSideFileClearsAStaleOneAtTheDestination) {
    writeFile(volumeRoot() / "target.jpg");
    ASSERT_EQ(writeResourceFork(volumeRoot() / "target.jpg", Bytes{5}), noErr);
    ASSERT_EQ(copySideFile(fItem, volumeRoot() / "target.jpg"), noErr);
    EXPECT_TRUE(readResourceFork(volumeRoot() / "target.jpg").empty());

    ASSERT_EQ(writeResourceFork(volumeRoot() / "target.jpg", Bytes{5}), noErr);
    ASSERT_EQ(renameSideFile(fItem, volumeRoot() / "target.jpg"), noErr);
    EXPECT_TRUE(readResourceFork(volumeRoot() / "target.jpg").empty());
}

// A side file lies beside its item, and beside the top of a volume is outside that volume. Writing
// is refused, while reading reports empty information.
TEST_F(SideFilesTest, AVolumeRootHasNoSideFile) {
    EXPECT_EQ(writeFinderComment(volumeRoot(), "root"), paramErr);
    EXPECT_EQ(writeResourceFork(volumeRoot(), Bytes{1}), paramErr);
    tFinderInfo info;
    EXPECT_EQ(readFinderInfo(volumeRoot(), &info), noErr);
    EXPECT_TRUE(isEmptyFinderInfo(info));
}

// The information of a folder is stored in its parent, not inside the folder.
TEST_F(SideFilesTest, AFolderHasItsSideFileBesideIt) {
    std::filesystem::create_directory(volumeRoot() / "folder");
    tFinderInfo info;
    info.flags = kIsInvisible;
    ASSERT_EQ(writeFinderInfo(volumeRoot() / "folder", info), noErr);
    EXPECT_TRUE(std::filesystem::exists(volumeRoot() / "._folder"));
    EXPECT_EQ(readSideFileSummary(volumeRoot() / "folder").finderInfo.flags, kIsInvisible);
}

} // namespace

/*
 * Checks that a folder choice survives being written to a memory stream and read back, and how the
 * reader treats damaged or overlong names. The tests change single bytes at known offsets, so they
 * depend on the order and the sizes of the leading fields.
 */
#include "settings/FolderChoiceStream.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using tBytes = std::vector<unsigned char>;

tFolderFSSpec sampleFolder() {
    tFolderFSSpec folder;
    folder.volume = -3;
    folder.parent = 70001;
    folder.name.assign("Spool");
    folder.volumeName.assign("Studio Disk");
    folder.aliasID = 4501;
    folder.createDefault = 1;
    folder.reservedWord = 9;
    folder.title.assign("Print To File Folder");
    folder.reserved[0] = 1;
    folder.reserved[221] = 2;
    return folder;
}

tBytes written(const tFolderFSSpec& folder) {
    CBufferStream_AC buffer;
    writeFolderFSSpec(buffer, folder);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

// Offsets in the stream of a folder whose volume name holds 11 characters.
constexpr size_t kNameAt = 6;
// The name takes a fixed 64 bytes, length byte included, so the volume name starts at 6 + 64.
constexpr size_t kVolumeNameAt = 70;

// The stream comparison covers the stored fields; the memory comparisons add the bytes behind each
// string's length, where an old text could remain.
bool sameBytes(const tFolderFSSpec& a, const tFolderFSSpec& b) {
    return written(a) == written(b) && std::memcmp(a.volumeName.bytes, b.volumeName.bytes, 32) == 0 &&
           std::memcmp(a.title.bytes, b.title.bytes, 32) == 0 && std::memcmp(a.name.bytes, b.name.bytes, 64) == 0;
}

TEST(FolderChoiceStream, AFolderChoiceComesBackWholeWithoutOldCharacters) {
    const tBytes bytes = written(sampleFolder());
    tFolderFSSpec read;
    // "Studio Disk" has 11 characters, so an old text of 31 would leave its x's in bytes 12 to 31
    // unless the read clears them.
    read.volumeName.bytes[0] = 31; // a longer old text, its bytes left behind the length
    std::fill(read.volumeName.bytes + 1, read.volumeName.bytes + 32, 'x');
    read.title.bytes[0] = 31;
    std::fill(read.title.bytes + 1, read.title.bytes + 32, 'y');
    CBufferStream_AC buffer(bytes);
    readFolderFSSpec(buffer, read);
    EXPECT_TRUE(sameBytes(read, sampleFolder()));
    EXPECT_EQ(buffer.GetPosition(), bytes.size());
}

TEST(FolderChoiceStream, ADamagedNameLengthIsHeldToItsField) {
    tBytes bytes = written(sampleFolder());
    // The length is cut to 63, yet the full 64 bytes are consumed, which keeps the later fields in
    // step.
    bytes[kNameAt] = 200;
    CBufferStream_AC buffer(bytes);
    tFolderFSSpec read;
    readFolderFSSpec(buffer, read);
    EXPECT_EQ(read.name.length(), Str63::kCapacity);
    EXPECT_EQ(read.title.text(), "Print To File Folder") << "the fields behind it are read in place";
}

// A stored volume name of 32 characters: a folder choice refuses it, while the sitting and
// backup folders' locations, which were read with one character to spare, take it cut.
TEST(FolderChoiceStream, AVolumeNameOfThirtyTwoCharactersFitsOnlyALocation) {
    tBytes bytes = written(sampleFolder());
    // The stream is cut at the volume name and given a length of 32 with 26 letters and 6 digits.
    // A location keeps the first 31 characters and loses the final 5.
    bytes.resize(kVolumeNameAt);
    bytes.push_back(32);
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    bytes.insert(bytes.end(), name.begin(), name.end());

    CBufferStream_AC choiceStream(bytes);
    tFolderFSSpec choice;
    EXPECT_THROW(readFolderFSSpec(choiceStream, choice), TFailure);

    CBufferStream_AC locationStream(bytes);
    tmyFSSpec location;
    readMyFSSpec(locationStream, location);
    EXPECT_EQ(location.fsSpec.vRefNum, -3);
    EXPECT_EQ(location.fsSpec.parID, 70001);
    EXPECT_EQ(location.fsSpec.name.text(), "Spool");
    EXPECT_EQ(location.volumeName.text(), name.substr(0, 31));
}

} // namespace

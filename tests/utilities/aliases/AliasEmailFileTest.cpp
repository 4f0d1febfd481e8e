/*
 * Checks that an image whose resource fork holds an alias record leads to the text file the record
 * points at, and that the start of that text reaches the installed reader in a zero-filled buffer.
 * The fixture's reader stores a copy of each buffer in fBuffers, so an empty list means the reader
 * was not called. Tests usually build a record with recordOf, put it on an image with attach, run
 * the lookup and then look at the captured buffers.
 */
#include "utilities/aliases/AliasEmailFile.h"

#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "utilities/aliases/AliasFixture.h"
#include "utilities/aliases/AliasResolution.h"

namespace {

class AliasEmailFileTest : public AliasTest {
protected:
    void SetUp() override {
        AliasTest::SetUp();
        // One byte more than the limit is copied, so a test can also look at the byte after the
        // last one read.
        fPrevious = gEmailBufferReader.install(
            [this](char* buffer) { fBuffers.emplace_back(buffer, buffer + kEmailBufferSize + 1); });
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address, so it must be replaced before the
        // fixture is destroyed.
        gEmailBufferReader.install(std::move(fPrevious));
        AliasTest::TearDown();
    }

    // Gives the image its 'Pref' 1000 with these bytes.
    static void attach(const std::filesystem::path& image, std::vector<unsigned char> record) {
        vorn::tResourceFork fork;
        fork.resources[{kEmailAliasResourceType, kEmailAliasResourceID}].data = std::move(record);
        // A neighbour of the same type under another ID shows that the lookup goes by ID as well
        // as by type.
        fork.resources[{fourCC("Pref"), 1001}].data = {1, 2, 3};
        std::vector<unsigned char> bytes;
        ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
        ASSERT_EQ(writeResourceFork(image, bytes), noErr);
    }
    static std::vector<unsigned char> recordOf(const std::filesystem::path& item) {
        std::vector<unsigned char> record;
        EXPECT_EQ(makeAliasRecord(item, &record), noErr);
        return record;
    }

    std::vector<std::vector<char>> fBuffers;
    EmailBufferReader fPrevious;
};

// The first image has no resource fork at all; the second has one, but with only the neighbouring
// ID 1001 in it.
TEST_F(AliasEmailFileTest, ImageWithoutTheResourceFillsNothing) {
    const std::filesystem::path image = makeFile("vol/Sitting/IMG_0001.JPG");
    checkIfFileIsAlreadSaved(specOf(image));
    const std::filesystem::path other = makeFile("vol/Sitting/IMG_0002.JPG");
    vorn::tResourceFork fork;
    fork.resources[{fourCC("Pref"), 1001}].data = {1};
    std::vector<unsigned char> bytes;
    ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
    ASSERT_EQ(writeResourceFork(other, bytes), noErr);
    checkIfFileIsAlreadSaved(specOf(other));
    EXPECT_TRUE(fBuffers.empty());
}

TEST_F(AliasEmailFileTest, AddressFileIsReadUpToItsLimit) {
    std::string addresses(1200, ' ');
    addresses.replace(40, 4, "Anna");
    // Two markers sit on either side of the limit: index 999 is the last byte that must arrive,
    // index 1000 the first that must not.
    addresses[999] = 'Z';
    addresses[1000] = 'X';
    const std::filesystem::path text = makeFile("vol/Sitting/Addresses.txt", addresses);
    const std::filesystem::path image = makeFile("vol/Sitting/IMG_0001.JPG");
    attach(image, recordOf(text));

    checkIfFileIsAlreadSaved(specOf(image));
    ASSERT_EQ(fBuffers.size(), 1u);
    const std::vector<char>& buffer = fBuffers.front();
    EXPECT_EQ(std::string(buffer.data() + 40, 4), "Anna");
    EXPECT_EQ(buffer[999], 'Z');
    EXPECT_EQ(buffer[1000], '\0') << "the 1001st byte of the file is not read";
}

TEST_F(AliasEmailFileTest, ShortAddressFileLeavesTheRestZero) {
    const std::filesystem::path text = makeFile("vol/Sitting/Addresses.txt", "short");
    const std::filesystem::path image = makeFile("vol/Sitting/IMG_0001.JPG");
    attach(image, recordOf(text));
    // The rename leaves the path the record was made from out of date, and the listings are
    // dropped because the file layer took no part in it. The image moves along with its text file.
    std::filesystem::rename(fRoot / "vol/Sitting", fRoot / "vol/Sitting 2");
    vorn::forgetFolderListings();

    checkIfFileIsAlreadSaved(specOf(fRoot / "vol/Sitting 2/IMG_0001.JPG"));
    ASSERT_EQ(fBuffers.size(), 1u);
    // Building the string from a bare pointer stops at the first zero, so this also proves that a
    // zero follows the five letters.
    EXPECT_EQ(std::string(fBuffers.front().data()), "short");
}

TEST_F(AliasEmailFileTest, UnresolvableOrDamagedRecordFillsNothing) {
    const std::filesystem::path text = makeFile("vol/Sitting/Addresses.txt", "gone");
    const std::filesystem::path image = makeFile("vol/Sitting/IMG_0001.JPG");
    attach(image, recordOf(text));
    std::filesystem::remove(text);
    checkIfFileIsAlreadSaved(specOf(image));

    attach(image, {0x56, 0x4E, 0x61, 0x6C, 0, 1});
    checkIfFileIsAlreadSaved(specOf(image));

    const std::filesystem::path folder = makeFolder("vol/Sitting/Folder");
    // Each attach replaces the fork written before. This third record is intact but leads to a
    // folder, which has no text to read; the one check at the end covers all three calls.
    attach(image, recordOf(folder));
    checkIfFileIsAlreadSaved(specOf(image));
    EXPECT_TRUE(fBuffers.empty());
}

TEST_F(AliasEmailFileTest, WithoutAReaderNothingHappens) {
    const std::filesystem::path text = makeFile("vol/Sitting/Addresses.txt", "a");
    const std::filesystem::path image = makeFile("vol/Sitting/IMG_0001.JPG");
    attach(image, recordOf(text));
    const EmailBufferReader mine = gEmailBufferReader.install(nullptr);
    checkIfFileIsAlreadSaved(specOf(image));
    gEmailBufferReader.install(mine);
    EXPECT_TRUE(fBuffers.empty());
}

} // namespace

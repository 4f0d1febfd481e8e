/*
 * Checks that a key, made of a fixcoef block plus the program-wide defocus, inward, shrink and
 * mask values, survives being saved and read, and that a bad file changes none of it. Saving
 * gathers the block and the globals into one big-endian byte layout, or into readable text;
 * reading checks the bytes before it sets anything. The tests set the globals, save, overwrite the
 * globals with other values and read back, so a value that returns must have come from the file.
 * Both the CFileObject route and the path route are exercised.
 */
#include "chromakey/KeyParameterFiles.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/FolderTreeFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test a fresh folder tree with a key file already in it. The private members copy the
// globals while the fixture is constructed, before any test body runs, and TearDown writes them
// back, so values set by one test do not leak into the next.
class KeyParameterFiles : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // The trailing space belongs to the file name; the helpers below must spell it the same
        // way to reach this file.
        writeFile("Keys/keyParameter.txt ", std::string(20000, 'x')); // an older, longer file
        fFile = std::make_unique<CFileObject>(specIn("Keys", "keyParameter.txt "));
    }
    void TearDown() override {
        gExclusionMaskRect = fMask;
        gDefocusValue = fDefocus;
        gInwardFlag = fInward;
        gShrinkValue = fShrink;
        FolderTreeTest::TearDown();
    }

    std::string fileBytes() const { return readFileText(disk() / "Keys/keyParameter.txt "); }
    void cutFileTo(size_t size) { std::filesystem::resize_file(disk() / "Keys/keyParameter.txt ", size); }

    std::unique_ptr<CFileObject> fFile;

private:
    tJunkMaskStructure fMask = gExclusionMaskRect;
    SInt16 fDefocus = gDefocusValue;
    SInt16 fInward = gInwardFlag;
    float fShrink = gShrinkValue;
};

TEST_F(KeyParameterFiles, BlockFileRoundTripsBlockAndValues) {
    fixcoef block;
    // A flag wider than 16 bits with unequal bytes shows both a truncated and a wrongly ordered
    // write.
    block.flag = 0x10090;
    block.l_mid[65] = 1234.5f;
    gExclusionMaskRect = {1, 2, 3, 4, kOvalMaskShape};
    gInwardFlag = 1;
    gDefocusValue = 33;
    // As a big-endian float 0.5 is 3F 00 00 00, and the defocus of 33 is 00 21. The expected
    // string needs its explicit length of 20, since its first byte is already zero.
    gShrinkValue = 0.5f;
    ASSERT_EQ(SaveKeyParameterToFile(fFile.get(), &block), noErr);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), kKeyFileSize); // the longer old content is cut away
    // Inward flag, defocus, shrink, then the mask top, left, bottom, right: big-endian.
    EXPECT_EQ(bytes.substr(kKeyFileDefocusOffset, 20),
              std::string("\x00\x01\x00\x21\x3F\x00\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04oval", 20));
    EXPECT_EQ(block.flag, 0x10090); // the caller's block stays in host order

    // Wipes what was just saved, so the checks after the read cannot pass on leftover values.
    gExclusionMaskRect = {};
    gInwardFlag = gDefocusValue = 0;
    gShrinkValue = 0;
    fixcoef read;
    const tKeyFileReadResult result = ReadKeyParameterFromFile(fFile.get(), &read);
    EXPECT_EQ(result.result, noErr);
    EXPECT_TRUE(result.defocusValuesRead);
    EXPECT_TRUE(result.exclusionMaskRead);
    // Compares the stored form, which covers the whole saved block without depending on padding in
    // the struct.
    EXPECT_EQ(fixcoefStoredBytes(read), fixcoefStoredBytes(block));
    EXPECT_EQ(gDefocusValue, 33);
    EXPECT_EQ(gInwardFlag, 1);
    EXPECT_EQ(gShrinkValue, 0.5f);
    EXPECT_EQ(gExclusionMaskRect.right, 4);
    EXPECT_EQ(gExclusionMaskRect.shape, kOvalMaskShape);
}

TEST_F(KeyParameterFiles, ShorterFilesSetWhatTheyHold) {
    fixcoef block;
    block.center_b = 9.0f;
    gInwardFlag = 1;
    gDefocusValue = 4;
    ASSERT_EQ(SaveKeyParameterToFile(fFile.get(), &block), noErr);

    struct tCase {
        size_t size;
        bool defocus;
    };
    // One saved file serves both passes because the sizes go down: first the mask is cut off, then
    // the defocus values too. Going up instead would make resize_file fill the gap with zero
    // bytes.
    for (const tCase& c : {tCase{kKeyFileMaskOffset, true}, tCase{kFixcoefStoredSize, false}}) {
        cutFileTo(c.size);
        // Set anew in each pass, so that a bottom of 7 means the mask was left alone and 0 means
        // the read emptied it. The shape must stay in both cases.
        gExclusionMaskRect = {5, 6, 7, 8, kOvalMaskShape};
        gDefocusValue = 0;
        fixcoef read;
        const tKeyFileReadResult result = ReadKeyParameterFromFile(fFile.get(), &read);
        EXPECT_EQ(result.result, noErr) << c.size;
        EXPECT_EQ(read.center_b, 9.0f) << c.size;
        EXPECT_EQ(result.defocusValuesRead, c.defocus) << c.size;
        EXPECT_FALSE(result.exclusionMaskRead) << c.size;
        EXPECT_EQ(gDefocusValue, c.defocus ? 4 : 0) << c.size;
        // Defocus values without a mask empty the mask's rectangle.
        EXPECT_EQ(gExclusionMaskRect.bottom, c.defocus ? 0 : 7) << c.size;
        EXPECT_EQ(gExclusionMaskRect.shape, kOvalMaskShape) << c.size;
    }

    // One byte less than a block is the first length that is refused; the caller's block must then
    // keep its flag of 2.
    cutFileTo(kFixcoefStoredSize - 1);
    fixcoef untouched;
    untouched.flag = 2;
    EXPECT_EQ(ReadKeyParameterFromFile(fFile.get(), &untouched).result, eofErr);
    EXPECT_EQ(untouched.flag, 2);
}

TEST_F(KeyParameterFiles, TextFileShowsTheFactoryValues) {
    const fixcoef factory;
    ASSERT_EQ(SaveKeyParameterToAsciiFile(fFile.get(), &factory), noErr);
    const std::string text = fileBytes();
    // Equality over the whole file also proves that the 20000 bytes written by SetUp are gone.
    EXPECT_EQ(text, keyParameterText(fixcoef{}));
    EXPECT_TRUE(text.starts_with("center_r: 0.000000\ncenter_g: 0.000000\ncenter_b: 0.000000\nflag: 16\n"));
    EXPECT_NE(text.find("maskfilename: \ntransfilename: \n"), std::string::npos);
    EXPECT_NE(text.find("PIXEL trans: r=7fff, g=7fff,b=7fff,a=0\n\n"), std::string::npos);
    EXPECT_NE(text.find("\nindex  l_in[66],l_mid[66],l_out[66]\n[00]  0.000000  0.000000  0.000000\n"),
              std::string::npos);
    EXPECT_NE(text.find("[127]  0.000000  0.000000  0.000000  0.000000\nhuefg=0.000000  lumfg=1.000000"),
              std::string::npos);
    // These coordinates are printed in hexadecimal: ffffffff is -1 in 32 bits, and f423f is
    // 999999.
    EXPECT_TRUE(text.ends_with("g2xs=ffffffff, g2ys=ffffffff, g2xe=f423f,g2ye=f423f\n"
                               "f1xs=ffffffff, f1ys=ffffffff, f1xe=ffffffff,f1ye=ffffffff\n"));
}

// A name field without its terminator ends at its size rather than running into the next.
TEST_F(KeyParameterFiles, TextFileBoundsUnterminatedNames) {
    fixcoef block;
    // Fills the field to its last byte, so no zero is left to end the name.
    std::fill(std::begin(block.maskfilename), std::end(block.maskfilename), 'a');
    const std::string text = keyParameterText(block);
    EXPECT_NE(text.find("maskfilename: " + std::string(256, 'a') + "\ntransfilename: \n"), std::string::npos);
}

TEST_F(KeyParameterFiles, FileThatCannotBeOpenedIsReported) {
    CFileObject missing(specIn("Keys", "gone.txt"));
    fixcoef block;
    for (bool asText : {false, true}) {
        // Counted anew for each format, so that each failed save has to add a message of its own.
        const size_t before = fMessages.texts().size();
        const OSErr err =
            asText ? SaveKeyParameterToAsciiFile(&missing, &block) : SaveKeyParameterToFile(&missing, &block);
        EXPECT_NE(err, noErr);
        EXPECT_GT(fMessages.texts().size(), before);
        EXPECT_FALSE(exists("Keys/gone.txt"));
    }
    EXPECT_EQ(SaveKeyParameterToFile(nullptr, &block), paramErr);
    EXPECT_EQ(ReadKeyParameterFromFile(&missing, &block).result, fnfErr);
}

// A file that is no block file (the text file, a file cut short or grown, numbers that are no
// numbers or out of their range) is refused whole: the block and the program-wide values stay.
TEST_F(KeyParameterFiles, DamagedFilesAreRefusedAndChangeNothing) {
    fixcoef written;
    written.center_g = 3.0f;
    gInwardFlag = 1;
    gDefocusValue = 7;
    gShrinkValue = 0.25f;
    gExclusionMaskRect = {1, 2, 3, 4, kOvalMaskShape};
    // Takes the defocus, inward, shrink and mask values from the globals, so those must be set
    // before this line; the closing checks find the 7 and the oval again.
    const std::vector<unsigned char> good = keyParameterFileBytes(written);
    // Overwrites bytes in a copy without changing its length, so a refusal is due to the value and
    // not to the size. The offset plus the patch must stay within the file.
    auto patched = [&](size_t offset, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(offset));
        return file;
    };
    const std::string text = keyParameterText(written);
    struct tCase {
        const char* name;
        std::vector<unsigned char> bytes;
        OSErr result;
    };
    // The patches are big-endian: 7F C0 00 00 is a NaN, 7F 80 00 00 infinity, 3F C0 00 00 is 1.5,
    // and 00 33 is 51, one above the highest defocus accepted. Offset 544 + 4 * 10 is radius 10 of
    // the first radius table, and 8504 + 16 * 127 + 12 is the last of the four floats of plane
    // 127. Only a file shorter than a block gives eofErr; the other damage gives paramErr.
    const tCase cases[] = {
        {"the text file", std::vector<unsigned char>(text.begin(), text.end()), paramErr},
        {"one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1), paramErr},
        {"cut inside the defocus values", std::vector<unsigned char>(good.begin(), good.begin() + 10700), paramErr},
        {"one byte more", [&] { auto b = good; b.push_back(0); return b; }(), paramErr},
        {"shorter than a block", std::vector<unsigned char>(good.begin(), good.begin() + 100), eofErr},
        {"a NaN centre", patched(0, {0x7F, 0xC0, 0x00, 0x00}), paramErr},
        {"an infinite radius", patched(544 + 4 * 10, {0x7F, 0x80, 0x00, 0x00}), paramErr},
        {"an infinite plane", patched(8504 + 16 * 127 + 12, {0xFF, 0x80, 0x00, 0x00}), paramErr},
        {"a defocus of 51", patched(kKeyFileDefocusOffset + 2, {0x00, 0x33}), paramErr},
        {"a negative defocus", patched(kKeyFileDefocusOffset + 2, {0xFF, 0xFF}), paramErr},
        {"an inward flag of 2", patched(kKeyFileDefocusOffset, {0x00, 0x02}), paramErr},
        {"a shrink above 1", patched(kKeyFileDefocusOffset + 4, {0x3F, 0xC0, 0x00, 0x00}), paramErr},
        {"a NaN shrink", patched(kKeyFileDefocusOffset + 4, {0x7F, 0xC0, 0x00, 0x01}), paramErr},
    };
    for (const tCase& c : cases) {
        writeFile("Keys/damaged", std::string(c.bytes.begin(), c.bytes.end()));
        fixcoef block;
        // These values differ from those in the good file, so even a partly applied read would
        // show.
        block.flag = 2;
        gInwardFlag = 0;
        gDefocusValue = 9;
        gShrinkValue = 0.5f;
        gExclusionMaskRect = {5, 6, 7, 8, 0};
        for (bool byPath : {false, true}) {
            CFileObject file(specIn("Keys", "damaged"));
            const tKeyFileReadResult read = byPath ? readKeyParameterFile(disk() / "Keys/damaged", &block)
                                                   : ReadKeyParameterFromFile(&file, &block);
            EXPECT_EQ(read.result, c.result) << c.name << (byPath ? " by path" : "");
            EXPECT_FALSE(read.defocusValuesRead) << c.name;
            EXPECT_EQ(block.flag, 2) << c.name;
            EXPECT_EQ(gDefocusValue, 9) << c.name;
            EXPECT_EQ(gShrinkValue, 0.5f) << c.name;
            EXPECT_EQ(gExclusionMaskRect.bottom, 7) << c.name;
        }
    }
    // The unpatched file reads, both ways.
    writeFile("Keys/whole", std::string(good.begin(), good.end()));
    fixcoef block;
    EXPECT_EQ(readKeyParameterFile(disk() / "Keys/whole", &block).result, noErr);
    EXPECT_EQ(block.center_g, 3.0f);
    EXPECT_EQ(gDefocusValue, 7);
    EXPECT_EQ(gExclusionMaskRect.shape, kOvalMaskShape);
}

// Saving by path goes through a temporary name: a file that cannot be written leaves the old one
// whole and is reported; one that can replaces it with the new key.
TEST_F(KeyParameterFiles, SavingByPathReplacesWholeOrNotAtAll) {
    fixcoef block;
    block.center_r = 12.0f;
    gDefocusValue = 5;
    writeFile("Keys/key", "old key");
    // The third argument picks the format: false writes the block file, true the text.
    ASSERT_EQ(writeKeyParameterFile(disk() / "Keys/key", block, false, gExclusionMaskRect), noErr);
    fixcoef read;
    EXPECT_EQ(readKeyParameterFile(disk() / "Keys/key", &read).result, noErr);
    EXPECT_EQ(fixcoefStoredBytes(read), fixcoefStoredBytes(block));
    ASSERT_EQ(writeKeyParameterFile(disk() / "Keys/key.word", block, true, gExclusionMaskRect), noErr);
    EXPECT_EQ(readFileText(disk() / "Keys/key.word"), keyParameterText(block));

    // A folder that cannot be written in keeps its file.
    writeFile("Locked/key", "old key");
    // Without write permission on the folder no temporary file can be created in it, though the
    // old key can still be read.
    std::filesystem::permissions(disk() / "Locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const size_t before = fMessages.texts().size();
    const bool asRoot = ::geteuid() == 0; // root writes anywhere: nothing to refuse then
    const OSErr err = writeKeyParameterFile(disk() / "Locked/key", block, false, gExclusionMaskRect);
    // Given back before the checks, because files in a folder without write permission cannot be
    // deleted when the tree is cleaned up.
    std::filesystem::permissions(disk() / "Locked", std::filesystem::perms::owner_all);
    if (!asRoot) {
        EXPECT_NE(err, noErr);
        EXPECT_GT(fMessages.texts().size(), before);
        EXPECT_EQ(readFileText(disk() / "Locked/key"), "old key");
    }
    // A folder that is not there at all is refused as root too.
    EXPECT_NE(writeKeyParameterFile(disk() / "Gone/key", block, false, gExclusionMaskRect), noErr);
    EXPECT_GT(fMessages.texts().size(), before);
    EXPECT_FALSE(exists("Gone"));
}

} // namespace

#include "chromakey/KeyParameterFiles.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/FolderTreeFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class KeyParameterFiles : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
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
    block.flag = 0x10090;
    block.l_mid[65] = 1234.5f;
    gExclusionMaskRect = {1, 2, 3, 4, kOvalMaskShape};
    gInwardFlag = 1;
    gDefocusValue = 33;
    gShrinkValue = 0.5f;
    ASSERT_EQ(SaveKeyParameterToFile(fFile.get(), &block), noErr);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), kKeyFileSize); // the longer old content is cut away
    // Inward flag, defocus, shrink, then the mask top, left, bottom, right: big-endian.
    EXPECT_EQ(bytes.substr(kKeyFileDefocusOffset, 20),
              std::string("\x00\x01\x00\x21\x3F\x00\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04oval", 20));
    EXPECT_EQ(block.flag, 0x10090); // the caller's block stays in host order

    gExclusionMaskRect = {};
    gInwardFlag = gDefocusValue = 0;
    gShrinkValue = 0;
    fixcoef read;
    const tKeyFileReadResult result = ReadKeyParameterFromFile(fFile.get(), &read);
    EXPECT_EQ(result.result, noErr);
    EXPECT_TRUE(result.defocusValuesRead);
    EXPECT_TRUE(result.exclusionMaskRead);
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
    for (const tCase& c : {tCase{kKeyFileMaskOffset, true}, tCase{kFixcoefStoredSize, false}}) {
        cutFileTo(c.size);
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
    EXPECT_EQ(text, keyParameterText(fixcoef{}));
    EXPECT_TRUE(text.starts_with("center_r: 0.000000\ncenter_g: 0.000000\ncenter_b: 0.000000\nflag: 16\n"));
    EXPECT_NE(text.find("maskfilename: \ntransfilename: \n"), std::string::npos);
    EXPECT_NE(text.find("PIXEL trans: r=7fff, g=7fff,b=7fff,a=0\n\n"), std::string::npos);
    EXPECT_NE(text.find("\nindex  l_in[66],l_mid[66],l_out[66]\n[00]  0.000000  0.000000  0.000000\n"),
              std::string::npos);
    EXPECT_NE(text.find("[127]  0.000000  0.000000  0.000000  0.000000\nhuefg=0.000000  lumfg=1.000000"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("g2xs=ffffffff, g2ys=ffffffff, g2xe=f423f,g2ye=f423f\n"
                               "f1xs=ffffffff, f1ys=ffffffff, f1xe=ffffffff,f1ye=ffffffff\n"));
}

// A name field without its terminator ends at its size rather than running into the next.
TEST_F(KeyParameterFiles, TextFileBoundsUnterminatedNames) {
    fixcoef block;
    std::fill(std::begin(block.maskfilename), std::end(block.maskfilename), 'a');
    const std::string text = keyParameterText(block);
    EXPECT_NE(text.find("maskfilename: " + std::string(256, 'a') + "\ntransfilename: \n"), std::string::npos);
}

TEST_F(KeyParameterFiles, FileThatCannotBeOpenedIsReported) {
    CFileObject missing(specIn("Keys", "gone.txt"));
    fixcoef block;
    for (bool asText : {false, true}) {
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

} // namespace

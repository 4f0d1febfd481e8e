// Our camera library's image entries over a small raw file: sizes at the three resolutions,
// pixels against the scene developed with the standard curve, settings that change the
// development, kept in the file by a save and read back, and a file that is no raw file.

#include "KodakLibraryFixture.h"

#include "platform/codecs/CameraRawTestFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class KodakImageLibrary : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        ASSERT_EQ(KPDCLoader_Load(kKodakPro4SLRLibrary, &fProcs), kKPDCNoErr);
        ASSERT_EQ(fProcs.KPDCInitialize(0, &fLibrary), kKPDCNoErr);
    }
    void TearDown() override {
        close();
        EXPECT_EQ(fProcs.KPDCTerminate(fLibrary), kKPDCNoErr);
        EXPECT_EQ(KPDCLoader_Unload(&fProcs), kKPDCNoErr);
        KodakLibraryFixture::TearDown();
    }

    KPDCError open(const fs::path& file) {
        fDescriptor = ::open(file.c_str(), O_RDWR);
        EXPECT_GE(fDescriptor, 0);
        EXPECT_EQ(fProcs.KPDCAllocIORefFromFileHandleRef(fLibrary, fDescriptor, &fIO), kKPDCNoErr);
        return fProcs.KPDCAllocImage(fLibrary, fIO, &fImage);
    }
    void close() {
        if (fImage) {
            EXPECT_EQ(fProcs.KPDCFreeRef(fImage), kKPDCNoErr);
        }
        if (fIO) {
            EXPECT_EQ(fProcs.KPDCFreeRef(fIO), kKPDCNoErr);
        }
        if (fDescriptor >= 0)
            ::close(fDescriptor);
        fImage = fIO = nullptr;
        fDescriptor = -1;
    }
    std::int32_t number(std::uint32_t attribute) {
        std::int32_t value = -1;
        EXPECT_EQ(fProcs.KPDCGetAttributeValue(fImage, attribute, kKPDCTypeInt32, 1, &value), kKPDCNoErr);
        return value;
    }
    // The rendered picture, 8 bits a sample (the top byte), red green blue per pixel.
    std::vector<int> pixels(std::uint32_t resolution, int width, int height) {
        std::vector<std::uint16_t> buffer(std::size_t(width) * height * 3);
        KPDCPixelLayout layout{3, 16, 6, width * 6, height, width, {}};
        for (int c = 0; c < 3; ++c)
            layout.plane[c] = buffer.data() + c;
        const KPDCRect all{0, 0, height, width};
        EXPECT_EQ(fProcs.KPDCGetImageRectangle(fImage, resolution, &all, &layout, nullptr, nullptr), kKPDCNoErr);
        std::vector<int> bytes;
        for (std::uint16_t sample : buffer)
            bytes.push_back(sample >> 8);
        return bytes;
    }

    KPDCProcs_struct fProcs{};
    KPDCRef fLibrary = nullptr;
    KPDCRef fIO = nullptr;
    KPDCRef fImage = nullptr;
    int fDescriptor = -1;
};

void expectNear(const std::vector<int>& rgb, std::size_t pixel, std::array<int, 3> expected, int tolerance,
                const char* what) {
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(rgb[pixel * 3 + c], expected[c], tolerance) << what << ", channel " << c;
}

TEST_F(KodakImageLibrary, ARawFileRendersAtThreeSizesAsTheSceneDevelopedWithTheStandardCurve) {
    const rawtest::tLinearColour left{0.40, 0.20, 0.10}, right{0.05, 0.18, 0.30};
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::splitScene(32, left, right);
    rawtest::writeCameraRaw(fTemp / "IMG_0001.DCR", options);
    ASSERT_EQ(open(fTemp / "IMG_0001.DCR"), kKPDCNoErr);
    EXPECT_EQ(number(401), 64);
    EXPECT_EQ(number(402), 48);
    EXPECT_EQ(number(405), 16);
    EXPECT_EQ(number(406), 12);

    const std::vector<int> full = pixels(0, 64, 48);
    expectNear(full, 24 * 64 + 8, rawtest::developed(left), 3, "left half");
    expectNear(full, 24 * 64 + 56, rawtest::developed(right), 3, "right half");
    const std::vector<int> small = pixels(2, 16, 12);
    expectNear(small, 6 * 16 + 2, rawtest::developed(left), 3, "left of the quarter size");
    expectNear(small, 6 * 16 + 14, rawtest::developed(right), 3, "right of the quarter size");
}

TEST_F(KodakImageLibrary, ExposureAndWhiteBalanceActOnLinearLightAndASaveKeepsThemInTheFile) {
    const rawtest::tLinearColour grey{0.18, 0.18, 0.18};
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::flatScene(grey);
    rawtest::writeCameraRaw(fTemp / "IMG_0002.DCR", options);
    const std::string original = readFileText(fTemp / "IMG_0002.DCR");
    ASSERT_EQ(open(fTemp / "IMG_0002.DCR"), kKPDCNoErr);

    const float oneStop = 1.0f;
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 1800, kKPDCTypeFloat, 1, &oneStop), kKPDCNoErr);
    const std::uint16_t warmer[3] = {200, 200, 400}; // blue halved
    std::uint32_t type = 0, count = 0;
    ASSERT_EQ(fProcs.KPDCGetAttributeInfo(fImage, 300, &type, &count), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 300, type, count, warmer), kKPDCNoErr);
    const std::array<int, 3> expected{rawtest::bt709(0.36), rawtest::bt709(0.36), rawtest::bt709(0.18)};
    expectNear(pixels(0, 64, 48), 24 * 64 + 32, expected, 3, "one stop up, blue halved");

    ASSERT_EQ(fProcs.KPDCSavePersistentAttributes(fImage), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSavePersistentAttributes(fImage), kKPDCNoErr) << "a second save replaces the first";
    close();
    const std::string saved = readFileText(fTemp / "IMG_0002.DCR");
    EXPECT_EQ(saved.substr(0, original.size()), original) << "the camera's bytes are untouched";
    ASSERT_EQ(open(fTemp / "IMG_0002.DCR"), kKPDCNoErr);
    expectNear(pixels(0, 64, 48), 24 * 64 + 32, expected, 3, "opened again");
    close();

    // A trailer cut short is passed over: the picture opens with the camera's settings.
    fs::resize_file(fTemp / "IMG_0002.DCR", saved.size() - 3);
    std::ofstream(fTemp / "IMG_0002.DCR", std::ios::app | std::ios::binary) << "DCC";
    ASSERT_EQ(open(fTemp / "IMG_0002.DCR"), kKPDCNoErr);
    expectNear(pixels(0, 64, 48), 24 * 64 + 32, rawtest::developed(grey), 3, "damaged settings");
}

TEST_F(KodakImageLibrary, AFileThatIsNoRawFileIs507) {
    std::ofstream(fTemp / "NOT.DCR", std::ios::binary) << std::string(4096, 'x');
    EXPECT_EQ(open(fTemp / "NOT.DCR"), kKPDCNotADCRFile);
    EXPECT_EQ(fImage, nullptr);
    EXPECT_EQ(fProcs.KPDCCheckImage(fIO), kKPDCNotADCRFile);
}

TEST_F(KodakImageLibrary, ASampleOfAColourCastGivesTheTripleThatRemovesIt) {
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::flatScene({0.30, 0.20, 0.10});
    rawtest::writeCameraRaw(fTemp / "IMG_0003.DCR", options);
    ASSERT_EQ(open(fTemp / "IMG_0003.DCR"), kKPDCNoErr);
    const KPDCRect around{16, 24, 32, 40};
    std::uint16_t triple[3] = {};
    ASSERT_EQ(fProcs.KPDCSampleBalance(fImage, 0, &around, triple, nullptr), kKPDCNoErr);
    std::uint32_t type = 0, count = 0;
    ASSERT_EQ(fProcs.KPDCGetAttributeInfo(fImage, 300, &type, &count), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 300, type, count, triple), kKPDCNoErr);
    const std::vector<int> balanced = pixels(0, 64, 48);
    const std::size_t centre = 24 * 64 + 32;
    EXPECT_NEAR(balanced[centre * 3], balanced[centre * 3 + 1], 3);
    EXPECT_NEAR(balanced[centre * 3 + 2], balanced[centre * 3 + 1], 3);

    close();
    rawtest::tCameraRawOptions black;
    black.scene = rawtest::flatScene({0, 0, 0});
    rawtest::writeCameraRaw(fTemp / "IMG_0005.DCR", black);
    ASSERT_EQ(open(fTemp / "IMG_0005.DCR"), kKPDCNoErr);
    EXPECT_EQ(fProcs.KPDCSampleBalance(fImage, 0, &around, triple, nullptr), kKPDCSampleTooDark);
}

} // namespace

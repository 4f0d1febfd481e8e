// Our camera library's image entries over a small raw file: sizes at the three resolutions,
// pixels against the scene developed with the standard curve, settings that change the
// development, kept in the file by a save and read back, and a file that is no raw file.

#include "KodakLibraryFixture.h"

#include "platform/codecs/CameraRawTestFiles.h"

#include <fcntl.h>
#include <libraw/libraw.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Opens generated raw files through the library's image entries and checks the rendering against
// values reached another way: the scene's expected colours, the same curve applied to LibRaw's
// linear picture, or the same pixels taken from the whole picture. A file is held as a descriptor,
// an IO reference and an image, so one has to be closed before the next is opened. Settings are
// attributes of the open image and show in the next rendering: 1800 is the exposure in stops, 300
// the white balance triple. Width and height sit in pairs from 401, one pair for each resolution.
class KodakImageLibrary : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        ASSERT_EQ(KPDCLoader_Load(kKodakPro4SLRLibrary, &fProcs), kKPDCNoErr);
        ASSERT_EQ(fProcs.KPDCInitialize(0, &fLibrary), kKPDCNoErr);
    }
    void TearDown() override {
        // The image and the IO reference were made from the library, so they go before it is
        // terminated.
        close();
        EXPECT_EQ(fProcs.KPDCTerminate(fLibrary), kKPDCNoErr);
        EXPECT_EQ(KPDCLoader_Unload(&fProcs), kKPDCNoErr);
        KodakLibraryFixture::TearDown();
    }

    // Returns the code of the last step instead of checking it, so a test can expect a refusal.
    // The descriptor and the IO reference stay set in that case, for further calls and for
    // close().
    KPDCError open(const fs::path& file) {
        fDescriptor = ::open(file.c_str(), O_RDWR);
        EXPECT_GE(fDescriptor, 0);
        EXPECT_EQ(fProcs.KPDCAllocIORefFromFileHandleRef(fLibrary, fDescriptor, &fIO), kKPDCNoErr);
        return fProcs.KPDCAllocImage(fLibrary, fIO, &fImage);
    }
    // Gives back in the reverse order of open(): the image uses the IO reference, which uses the
    // descriptor. The members are reset at the end, so a test may call this itself and TearDown
    // may call it again without freeing anything twice.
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
        // Starts at -1, which no side of a picture can be, so a failed read is not taken for a
        // size.
        std::int32_t value = -1;
        EXPECT_EQ(fProcs.KPDCGetAttributeValue(fImage, attribute, kKPDCTypeInt32, 1, &value), kKPDCNoErr);
        return value;
    }
    // The rendered picture, 16 bits a sample, red green blue per pixel.
    std::vector<std::uint16_t> samples(std::uint32_t resolution, int width, int height) {
        return renderedSamples(fProcs, fImage, resolution, width, height);
    }
    // The rendered picture, 8 bits a sample (the top byte), red green blue per pixel.
    std::vector<int> pixels(std::uint32_t resolution, int width, int height) {
        std::vector<int> bytes;
        // The low byte is dropped, not rounded: 0x80FF becomes 0x80. The tolerance of the
        // comparisons has room for that.
        for (std::uint16_t sample : samples(resolution, width, height))
            bytes.push_back(sample >> 8);
        return bytes;
    }

    KPDCProcs_struct fProcs{};
    KPDCRef fLibrary = nullptr;
    KPDCRef fIO = nullptr;
    KPDCRef fImage = nullptr;
    // -1 stands for no open file, since 0 is a valid descriptor.
    int fDescriptor = -1;
};

// The pixel is an index into the whole picture, row times width plus column. Row 24, column 8 of a
// picture 64 wide is 1544, and its red is at 4632.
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
    // The colours meet at column 32. Columns 8 and 56 are well inside their halves, where
    // interpolation between neighbours cannot mix the two.
    expectNear(full, 24 * 64 + 8, rawtest::developed(left), 3, "left half");
    expectNear(full, 24 * 64 + 56, rawtest::developed(right), 3, "right half");
    const std::vector<int> small = pixels(2, 16, 12);
    // The same places at a quarter of the size: row 24, column 8 becomes row 6, column 2, and
    // column 56 becomes 14.
    expectNear(small, 6 * 16 + 2, rawtest::developed(left), 3, "left of the quarter size");
    expectNear(small, 6 * 16 + 14, rawtest::developed(right), 3, "right of the quarter size");
}

TEST_F(KodakImageLibrary, ExposureAndWhiteBalanceActOnLinearLightAndASaveKeepsThemInTheFile) {
    const rawtest::tLinearColour grey{0.18, 0.18, 0.18};
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::flatScene(grey);
    rawtest::writeCameraRaw(fTemp / "IMG_0002.DCR", options);
    // Kept to show after the saves that the file still begins with these bytes.
    const std::string original = readFileText(fTemp / "IMG_0002.DCR");
    ASSERT_EQ(open(fTemp / "IMG_0002.DCR"), kKPDCNoErr);

    const float oneStop = 1.0f;
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 1800, kKPDCTypeFloat, 1, &oneStop), kKPDCNoErr);
    const std::uint16_t warmer[3] = {200, 200, 400}; // blue halved
    std::uint32_t type = 0, count = 0;
    ASSERT_EQ(fProcs.KPDCGetAttributeInfo(fImage, 300, &type, &count), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 300, type, count, warmer), kKPDCNoErr);
    // One stop doubles 0.18 to 0.36 in every channel. A balance value works as a divisor against
    // 200, so 400 for blue halves it again, to 0.18. Both steps come before the curve; applied
    // after it they would give other numbers.
    const std::array<int, 3> expected{rawtest::bt709(0.36), rawtest::bt709(0.36), rawtest::bt709(0.18)};
    expectNear(pixels(0, 64, 48), 24 * 64 + 32, expected, 3, "one stop up, blue halved");

    ASSERT_EQ(fProcs.KPDCSavePersistentAttributes(fImage), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSavePersistentAttributes(fImage), kKPDCNoErr) << "a second save replaces the first";
    // Closing drops the image with its settings, so the rendering after the next open can only
    // have them from the file.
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

// The development, made sample by sample from LibRaw's linear picture with the exposure, the
// white balance and the BT.709 curve, at each of the three sizes.
std::vector<std::uint16_t> developedSampleBySample(const fs::path& file, std::uint32_t resolution, int width,
                                                   int height, double stops, const std::array<double, 3>& balance) {
    LibRaw raw;
    // Set once the file is open, as the library sets them.
    EXPECT_EQ(raw.open_file(file.c_str()), LIBRAW_SUCCESS);
    auto& params = raw.imgdata.params;
    // Turns off what LibRaw would add by itself, the turning and the automatic brightening, and
    // keeps the camera's white balance. With both gamma values at 1 the samples stay linear, so
    // the exposure, the balance and the curve are applied just once, below.
    params.user_flip = 0, params.output_bps = 16, params.no_auto_bright = 1, params.use_camera_wb = 1;
    params.gamm[0] = params.gamm[1] = 1.0;
    // LibRaw makes the half size itself. Resolution 2 starts from that picture too and takes every
    // second row and column of it.
    params.half_size = resolution != 0;
    EXPECT_EQ(raw.unpack(), LIBRAW_SUCCESS);
    EXPECT_EQ(raw.dcraw_process(), LIBRAW_SUCCESS);
    int code = 0;
    libraw_processed_image_t* made = raw.dcraw_make_mem_image(&code);
    EXPECT_NE(made, nullptr);
    if (!made)
        return {};
    const auto* linear = reinterpret_cast<const std::uint16_t*>(made->data);
    const int step = resolution == 2 ? 2 : 1;
    std::vector<std::uint16_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                // With an odd side the doubled position can fall just past the half-size picture:
                // column 25 of one 50 wide asks for 50 and gets 49, the last column again.
                const int sy = std::min(y * step, int(made->height) - 1), sx = std::min(x * step, int(made->width) - 1);
                // Brings the sample to the range 0 to 1 with the settings applied. Half a stop and
                // a balance of 150 make a factor of 1.414 * 200 / 150, about 1.89, so bright
                // samples can pass 1 and are clamped before the curve.
                double v = linear[(std::size_t(sy) * made->width + sx) * 3 + c] *
                           (std::exp2(stops) * (200.0 / balance[c]) / 65535.0);
                v = std::clamp(v, 0.0, 1.0);
                // The BT.709 curve: a straight line below 0.018 and a power above it, which meet
                // at about 0.081.
                v = v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099;
                // The results are compared for equality, so the rounding matters: cutting off the
                // fraction would leave many samples one too low.
                out.push_back(std::uint16_t(std::lround(v * 65535.0)));
            }
    // The picture from dcraw_make_mem_image is a separate allocation that the LibRaw object does
    // not free.
    LibRaw::dcraw_clear_mem(made);
    return out;
}

// Red grows across, green grows down and blue jumps between 17 steps, so swapped channels or a
// shift by one row or column change the samples. At x 1, y 0 blue is 0.3 * 7 / 17, about 0.12. The
// range takes in very dark values as well as bright ones, for both parts of the curve.
rawtest::tLinearColour rampScene(int x, int y, int width, int height) {
    return {0.002 + 0.9 * x / width, 0.01 + 0.6 * y / height, 0.3 * ((x * 7 + y * 13) % 17) / 17.0};
}

// Every sample at every size is the one the curve gives for it, whatever the settings and in
// whatever order they change; odd sides repeat the last row and column at the smaller sizes.
TEST_F(KodakImageLibrary, EverySampleIsTheCurveOfItsLinearValueAtEverySize) {
    for (const std::pair<int, int>& sides : {std::pair{96, 64}, std::pair{99, 61}}) {
        const int fileWidth = sides.first, fileHeight = sides.second;
        rawtest::tCameraRawOptions options;
        options.width = fileWidth, options.height = fileHeight;
        options.scene = [=](int x, int y) { return rampScene(x, y, fileWidth, fileHeight); };
        const fs::path file = fTemp / ("IMG_" + std::to_string(fileWidth) + ".DCR");
        rawtest::writeCameraRaw(file, options);
        ASSERT_EQ(open(file), kKPDCNoErr);
        struct tSettings {
            float stops;
            std::uint16_t balance[3];
        };
        // The image stays open through all the settings, and the sizes are asked for out of order,
        // so a rendering left over from an earlier setting or size would show as a mismatch.
        for (const tSettings& settings :
             {tSettings{0.0f, {200, 200, 200}}, tSettings{0.5f, {150, 200, 290}}, tSettings{-1.0f, {200, 260, 200}}}) {
            ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 1800, kKPDCTypeFloat, 1, &settings.stops), kKPDCNoErr);
            std::uint32_t type = 0, count = 0;
            ASSERT_EQ(fProcs.KPDCGetAttributeInfo(fImage, 300, &type, &count), kKPDCNoErr);
            ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 300, type, count, settings.balance), kKPDCNoErr);
            for (std::uint32_t resolution : {0u, 2u, 1u}) {
                // Each resolution has its own pair of attributes: resolution 2 reads 401 + 4 = 405
                // for the width and 406 for the height.
                const int width = number(401 + 2 * resolution), height = number(402 + 2 * resolution);
                const std::array<double, 3> balance{double(settings.balance[0]), double(settings.balance[1]),
                                                    double(settings.balance[2])};
                EXPECT_EQ(samples(resolution, width, height),
                          developedSampleBySample(file, resolution, width, height, settings.stops, balance))
                    << fileWidth << " x " << fileHeight << ", resolution " << resolution << ", " << settings.stops
                    << " stops";
            }
        }
        // The next round's open() overwrites the members, so this file has to be let go first.
        close();
    }
}

// A rectangle fetched on its own, into pixels wider than the samples, holds what the same
// rectangle of the whole picture holds, its last column and row included.
TEST_F(KodakImageLibrary, ARectangleInAnyLayoutIsThatPartOfTheWholePicture) {
    rawtest::tCameraRawOptions options;
    options.width = 99, options.height = 61;
    options.scene = [](int x, int y) { return rampScene(x, y, 99, 61); };
    rawtest::writeCameraRaw(fTemp / "IMG_0006.DCR", options);
    ASSERT_EQ(open(fTemp / "IMG_0006.DCR"), kKPDCNoErr);
    for (std::uint32_t resolution : {0u, 1u, 2u}) {
        const int width = number(401 + 2 * resolution), height = number(402 + 2 * resolution);
        const std::vector<std::uint16_t> whole = samples(resolution, width, height);
        // The order is top, left, bottom, right, with bottom and right just past the last row and
        // column. At 99 by 61 this is rows 20 to 60 and columns 24 to 98, so 41 rows of 75.
        const KPDCRect part{height / 3, width / 4, height, width};
        const int columns = part.right - part.left, rows = part.bottom - part.top;
        constexpr int kPixelBytes = 8; // red, green, blue and a gap
        // Four samples are set aside for each pixel and filled with a mark, so that a write into
        // the fourth can be seen.
        std::vector<std::uint16_t> wide(std::size_t(columns) * rows * 4, 0xABCD);
        // Three channels of 16 bits, 8 bytes from pixel to pixel and columns * 8 from row to row,
        // which is 600 for 75 columns.
        KPDCPixelLayout layout{3, 16, kPixelBytes, columns * kPixelBytes, rows, columns, {}};
        // Red, green and blue begin at samples 0, 1 and 2 of the first pixel; no plane points at
        // sample 3.
        for (int c = 0; c < 3; ++c)
            layout.plane[c] = wide.data() + c;
        ASSERT_EQ(fProcs.KPDCGetImageRectangle(fImage, resolution, &part, &layout, nullptr, nullptr), kKPDCNoErr);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                const std::size_t at = std::size_t(y) * columns + x;
                for (std::size_t c = 0; c < 3; ++c)
                    ASSERT_EQ(wide[at * 4 + c],
                              whole[(std::size_t(part.top + y) * width + std::size_t(part.left + x)) * 3 + c])
                        << "resolution " << resolution << ", row " << y << ", column " << x << ", channel " << c;
                ASSERT_EQ(wide[at * 4 + 3], 0xABCD) << "the gap is left alone";
            }
        // One row more than the picture has: the call must be refused, not cut down to what fits.
        const KPDCRect beyond{0, 0, height + 1, width};
        EXPECT_EQ(fProcs.KPDCGetImageRectangle(fImage, resolution, &beyond, &layout, nullptr, nullptr),
                  kKPDCBadParameter);
    }
}

TEST_F(KodakImageLibrary, AFileThatIsNoRawFileIs507) {
    std::ofstream(fTemp / "NOT.DCR", std::ios::binary) << std::string(4096, 'x');
    // The refusal comes from the image step, so the image stays null while the IO reference is
    // usable, and KPDCCheckImage gives the same answer from it.
    EXPECT_EQ(open(fTemp / "NOT.DCR"), kKPDCNotADCRFile);
    EXPECT_EQ(fImage, nullptr);
    EXPECT_EQ(fProcs.KPDCCheckImage(fIO), kKPDCNotADCRFile);
}

TEST_F(KodakImageLibrary, ASampleOfAColourCastGivesTheTripleThatRemovesIt) {
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::flatScene({0.30, 0.20, 0.10});
    rawtest::writeCameraRaw(fTemp / "IMG_0003.DCR", options);
    ASSERT_EQ(open(fTemp / "IMG_0003.DCR"), kKPDCNoErr);
    // Sixteen rows by sixteen columns around row 24, column 32, the pixel looked at further down.
    const KPDCRect around{16, 24, 32, 40};
    std::uint16_t triple[3] = {};
    ASSERT_EQ(fProcs.KPDCSampleBalance(fImage, 0, &around, triple, nullptr), kKPDCNoErr);
    std::uint32_t type = 0, count = 0;
    ASSERT_EQ(fProcs.KPDCGetAttributeInfo(fImage, 300, &type, &count), kKPDCNoErr);
    // The sample is of the picture as the camera took it, whatever the picture's settings.
    const float brighter = 0.5f;
    const std::uint16_t cooler[3] = {260, 200, 170};
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 1800, kKPDCTypeFloat, 1, &brighter), kKPDCNoErr);
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 300, type, count, cooler), kKPDCNoErr);
    (void)pixels(0, 64, 48);
    // The picture has just been rendered brighter and with another balance, so a sample taken from
    // that rendering would not match the first triple.
    std::uint16_t again[3] = {};
    ASSERT_EQ(fProcs.KPDCSampleBalance(fImage, 0, &around, again, nullptr), kKPDCNoErr);
    EXPECT_EQ(std::vector<std::uint16_t>(again, again + 3), std::vector<std::uint16_t>(triple, triple + 3));
    // The exposure goes back to 0, so the triple alone acts on the next rendering. Red and blue
    // must then come within 3 of green, though the scene has them at 0.30 and 0.10 against 0.20.
    const float asTaken = 0.0f;
    ASSERT_EQ(fProcs.KPDCSetAttributeValue(fImage, 1800, kKPDCTypeFloat, 1, &asTaken), kKPDCNoErr);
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
    // Black has no proportion between its channels to balance, so an error code is expected here
    // instead of a triple.
    EXPECT_EQ(fProcs.KPDCSampleBalance(fImage, 0, &around, triple, nullptr), kKPDCSampleTooDark);
}

} // namespace

// Camera raw files read through the codec layer: the development's size, colours and layout,
// half-size reduced reads, embedded previews, the orientation, and truncated files.

#include "CameraRawTestFiles.h"
#include "CodecTestImages.h"
#include "support/FuzzReplay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace vorn;
using namespace rawtest;

namespace {

constexpr int kColourTolerance = 4;

// The pixel's red, green and blue against what the scene develops to.
::testing::AssertionResult developsTo(const tTestImage& image, int x, int y, const tLinearColour& scene,
                                      int tolerance = kColourTolerance) {
    const UInt8* p = image.pixel(x, y);
    const auto want = developed(scene);
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[1 + c]) - want[std::size_t(c)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel " << x << "," << y << " is " << int(p[1]) << "," << int(p[2]) << "," << int(p[3])
                   << "; expected about " << want[0] << "," << want[1] << "," << want[2];
    return ::testing::AssertionSuccess();
}

class CameraRaw : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const tCameraRawOptions& options = {}) {
        const auto file = dir / name;
        writeCameraRaw(file, options);
        return file;
    }
    TempDir dir;
};

// Every camera's file name is read as a raw file, whatever the case of its extension.
TEST_F(CameraRaw, EveryCameraFileNameDevelopsToTheSceneColour) {
    const tLinearColour scene{0.5, 0.25, 0.1};
    tCameraRawOptions options;
    options.scene = flatScene(scene);
    struct {
        const char* name;
        bool bigEndian;
    } const files[] = {{"a.NEF", true},  {"b.nef", true}, {"c.CR2", false},
                       {"d.CRW", false}, {"e.DCR", true}, {"f.dng", false}};
    for (const auto& [name, bigEndian] : files) {
        options.bigEndian = bigEndian;
        const auto file = write(name, options);
        tImageInfo info;
        ASSERT_TRUE(readImageInfo(file, info)) << name;
        EXPECT_EQ(info.format, tImageFormat::cameraRaw) << name;
        tTestImage read;
        const tCodecResult result = decodeFile(file, read, info);
        ASSERT_TRUE(result) << name << ": " << result.detail;
        EXPECT_EQ(read.width, 64) << name;
        EXPECT_EQ(read.height, 48) << name;
        EXPECT_EQ(read.pixel(0, 0)[0], 0xFF) << name;
        EXPECT_TRUE(developsTo(read, 31, 23, scene)) << name;
        EXPECT_TRUE(developsTo(read, 0, 47, scene)) << name;
    }
}

struct tFlatCase {
    const char* name;
    tLinearColour scene;
};

class CameraRawFlatColours : public CameraRaw, public ::testing::WithParamInterface<tFlatCase> {};

// A frame of one colour keeps its exposure: a dark or mid-grey frame is not brightened to
// fill the range, so frames of one sitting develop alike.
TEST_P(CameraRawFlatColours, DevelopAsExposed) {
    tCameraRawOptions options;
    options.scene = flatScene(GetParam().scene);
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(write("flat.nef", options), read, info));
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 47}, {20, 30}})
        EXPECT_TRUE(developsTo(read, x, y, GetParam().scene));
}

INSTANTIATE_TEST_SUITE_P(Codecs, CameraRawFlatColours,
                         ::testing::Values(tFlatCase{"mid_grey", {0.18, 0.18, 0.18}},
                                           tFlatCase{"dark", {0.02, 0.03, 0.04}}, tFlatCase{"warm", {0.5, 0.25, 0.1}},
                                           tFlatCase{"clipped_white", {1, 1, 1}}, tFlatCase{"black", {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

const tLinearColour kRed{0.6, 0.05, 0.05}, kGreen{0.05, 0.5, 0.05}, kBlue{0.05, 0.05, 0.6}, kGrey{0.3, 0.3, 0.3};

// The colour a half-size development must show at each quadrant's centre.
void expectQuadrants(const tTestImage& image) {
    const int w = image.width, h = image.height;
    EXPECT_TRUE(developsTo(image, w / 4, h / 4, kRed, 8));
    EXPECT_TRUE(developsTo(image, 3 * w / 4, h / 4, kGreen, 8));
    EXPECT_TRUE(developsTo(image, w / 4, 3 * h / 4, kBlue, 8));
    EXPECT_TRUE(developsTo(image, 3 * w / 4, 3 * h / 4, kGrey, 8));
}

TEST_F(CameraRaw, SplitsStayInPlace) {
    tCameraRawOptions options;
    options.scene = splitScene(20, kRed, kBlue);
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(write("split.cr2", options), read, info));
    for (int y : {0, 24, 47}) {
        EXPECT_TRUE(developsTo(read, 2, y, kRed));
        EXPECT_TRUE(developsTo(read, 17, y, kRed));
        EXPECT_TRUE(developsTo(read, 23, y, kBlue));
        EXPECT_TRUE(developsTo(read, 63, y, kBlue));
    }
    options.scene = quadrantScene(64, 48, {kRed, kGreen, kBlue, kGrey});
    ASSERT_TRUE(decodeFile(write("quadrants.cr2", options), read, info));
    expectQuadrants(read);
}

struct tReducedCase {
    int minWidth, minHeight;
    int width, height;
};

// A reduced read develops at half size when half size still meets the request; the natural
// size is reported either way.
TEST_F(CameraRaw, ReducedReadsDevelopAtHalfSize) {
    tCameraRawOptions options;
    options.scene = quadrantScene(64, 48, {kRed, kGreen, kBlue, kGrey});
    const auto file = write("reduced.NEF", options);
    const tReducedCase cases[] = {{0, 0, 64, 48},   {32, 24, 32, 24}, {10, 10, 32, 24},
                                  {33, 24, 64, 48}, {32, 25, 64, 48}, {100, 100, 64, 48}};
    for (const auto& c : cases) {
        tTestImage read;
        tImageInfo info;
        ASSERT_TRUE(decodeFile(file, read, info, tImagePart::image, c.minWidth, c.minHeight));
        EXPECT_EQ(read.width, c.width) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(read.height, c.height) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.height, 48);
        expectQuadrants(read);
    }
}

// The camera's orientation is reported, mirrored ones included; the rows stay as stored.
TEST_F(CameraRaw, OrientationIsReportedAndRowsStayUnrotated) {
    tCameraRawOptions options;
    options.scene = quadrantScene(64, 48, {kRed, kGreen, kBlue, kGrey});
    for (int orientation = 0; orientation <= 8; ++orientation) {
        options.orientation = orientation;
        const auto file = write("o.dcr", options);
        tTestImage read;
        tImageInfo info;
        ASSERT_TRUE(decodeFile(file, read, info)) << orientation;
        EXPECT_EQ(info.orientation, orientation == 0 ? 1 : orientation);
        EXPECT_EQ(read.width, 64) << orientation;
        EXPECT_EQ(read.height, 48) << orientation;
        expectQuadrants(read);
    }
}

struct tPreviewCase {
    const char* name;
    tRawPreview preview;
    int tolerance;
};

class CameraRawPreviews : public CameraRaw, public ::testing::WithParamInterface<tPreviewCase> {};

// A thumbnail read gives the camera's preview; the image read still develops the mosaic.
TEST_P(CameraRawPreviews, ThumbnailIsTheEmbeddedPreview) {
    tCameraRawOptions options;
    options.scene = quadrantScene(64, 48, {kRed, kGreen, kBlue, kGrey});
    options.preview = GetParam().preview;
    options.previewWidth = 40;
    options.previewHeight = 30;
    const auto file = write("preview.nef", options);
    tTestImage read;
    tImageInfo info;
    const tCodecResult result = decodeFile(file, read, info, tImagePart::thumbnail);
    ASSERT_TRUE(result) << result.detail;
    EXPECT_TRUE(info.hasThumbnail);
    EXPECT_EQ(read.width, 40);
    EXPECT_EQ(read.height, 30);
    EXPECT_TRUE(developsTo(read, 10, 7, kRed, GetParam().tolerance));
    EXPECT_TRUE(developsTo(read, 30, 22, kGrey, GetParam().tolerance));
    ASSERT_TRUE(decodeFile(file, read, info));
    EXPECT_EQ(read.width, 64);
    EXPECT_EQ(read.height, 48);
    expectQuadrants(read);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CameraRawPreviews,
                         ::testing::Values(tPreviewCase{"jpeg", tRawPreview::jpeg, 6},
                                           tPreviewCase{"rgb", tRawPreview::rgb, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRaw, NoPreviewMeansNoThumbnail) {
    const auto file = write("bare.cr2");
    tTestImage read;
    tImageInfo info;
    EXPECT_EQ(decodeFile(file, read, info, tImagePart::thumbnail).status, tCodecStatus::noThumbnail);
    EXPECT_FALSE(info.hasThumbnail);
    EXPECT_EQ(read.width, 0);
}

// A file found by fuzzing: a 16 x 12 preview of three planes, one after another, whose declared
// length (at byte 0xA4) the raw library would read once for each plane. Read as declared it
// overran the library's buffer; a length within the planes reads.
TEST_F(CameraRaw, PreviewLengthIsCheckedBeforeTheLibraryReadsIt) {
    const std::vector<UInt8> found = readBytes(fuzzCorpusFolder("cameraRawReader") / "crash-thumbnail-overflow.nef");
    ASSERT_EQ(found.size(), 2876u);
    struct {
        unsigned length;
        bool reads;
    } const cases[] = {{750, false}, {577, false}, {576, true}, {192, true}, {0xFFFF, false}};
    for (const auto& c : cases) {
        std::vector<UInt8> bytes = found;
        bytes[0xA4] = UInt8(c.length >> 8);
        bytes[0xA5] = UInt8(c.length);
        writeBytes(dir / "layered.nef", bytes);
        tTestImage read;
        tImageInfo info;
        const tCodecResult result = decodeFile(dir / "layered.nef", read, info, tImagePart::thumbnail);
        EXPECT_EQ(bool(result), c.reads) << c.length << ": " << result.detail;
        EXPECT_EQ(read.width, c.reads ? 16 : 0) << c.length;
        if (!c.reads) {
            EXPECT_EQ(result.status, tCodecStatus::corrupt) << c.length;
        }
    }
}

// Where a copy was cut short (a card pulled while the file was copied), counted from the start
// of the file, from the start of the mosaic (the last thing in the file) or from the end.
struct tCut {
    const char* name;
    enum tFrom { start, mosaic, end } from;
    long offset;
    bool previewLost;
};

class TruncatedCameraRaw : public CameraRaw, public ::testing::WithParamInterface<tCut> {};

// The image of a cut file fails and delivers nothing; its preview reads only while it is whole.
TEST_P(TruncatedCameraRaw, FailsCleanly) {
    const tCut& cut = GetParam();
    tCameraRawOptions options;
    options.preview = tRawPreview::jpeg;
    options.previewWidth = 40;
    options.previewHeight = 30;
    std::vector<UInt8> bytes = cameraRawBytes(options, dir / "scratch.jpg");
    const long mosaicStart = long(bytes.size()) - 64 * 48 * 2;
    const long base = cut.from == tCut::start ? 0 : cut.from == tCut::mosaic ? mosaicStart : long(bytes.size());
    bytes.resize(std::size_t(base + cut.offset));
    writeBytes(dir / "cut.NEF", bytes);

    tTestImage read;
    tImageInfo info;
    const tCodecResult image = decodeFile(dir / "cut.NEF", read, info);
    EXPECT_FALSE(image) << "image of a file cut " << cut.name;
    EXPECT_FALSE(image.detail.empty());
    const tCodecResult preview = decodeFile(dir / "cut.NEF", read, info, tImagePart::thumbnail);
    EXPECT_EQ(bool(preview), !cut.previewLost) << "preview of a file cut " << cut.name << ": " << preview.detail;
    if (preview) {
        EXPECT_EQ(read.width, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, TruncatedCameraRaw,
                         ::testing::Values(tCut{"after_the_header", tCut::start, 8, true},
                                           tCut{"in_the_directories", tCut::start, 100, true},
                                           tCut{"in_the_preview", tCut::mosaic, -200, true},
                                           tCut{"at_the_mosaic", tCut::mosaic, 0, false},
                                           tCut{"in_the_mosaic", tCut::mosaic, 64 * 48, false},
                                           tCut{"in_the_last_row", tCut::end, -100, false},
                                           tCut{"by_one_sample", tCut::end, -2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

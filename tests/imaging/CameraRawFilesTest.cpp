// Camera raw files (NEF, CR2, CRW, DCR) through the camera-file object and the offscreen
// readers: sizes, colours, reduced reads, orientation, previews and files cut short.

#include "TestWorlds.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "support/TempDir.h"

#include "imaging/CameraImageFiles.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Pictures.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
using namespace rawtest;
namespace fs = std::filesystem;

namespace {

// Linear scene values, not screen bytes; developed() turns them into the bytes expected in the
// result.
const tLinearColour kRed{0.6, 0.05, 0.05}, kGreen{0.05, 0.5, 0.05}, kBlue{0.05, 0.05, 0.6}, kGrey{0.3, 0.3, 0.3};

tCameraRawOptions quadrants(int width, int height) {
    tCameraRawOptions options;
    options.width = width;
    options.height = height;
    // The colours go top left, top right, bottom left, bottom right. As the four differ, a turned
    // or mirrored image puts a wrong colour in at least one quadrant.
    options.scene = quadrantScene(width, height, {kRed, kGreen, kBlue, kGrey});
    return options;
}

::testing::AssertionResult showsColour(GWorldPtr world, int x, int y, const tLinearColour& scene) {
    // argbAt takes the row first, while this function takes x first.
    const UInt32 argb = argbAt(world, y, x);
    const int got[3] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
    const auto want = developed(scene);
    // Up to 8 levels of difference per channel are accepted, since developing, averaging and a
    // JPEG preview do not give back exact bytes.
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[std::size_t(c)]) > 8)
            return ::testing::AssertionFailure()
                   << "pixel " << x << "," << y << " is " << got[0] << "," << got[1] << "," << got[2]
                   << "; expected about " << want[0] << "," << want[1] << "," << want[2];
    return ::testing::AssertionSuccess();
}

// Each quadrant's centre shows its colour: nothing was turned or mirrored.
void expectQuadrants(GWorldPtr world) {
    // A failed ASSERT leaves this helper but not the calling test, so callers check the image
    // themselves before they use it further.
    ASSERT_TRUE(world);
    // For 64 x 48 the samples lie at x = 16 and 48 and y = 12 and 36, well away from the borders
    // where colours mix.
    const int w = worldWidth(world), h = worldHeight(world);
    EXPECT_TRUE(showsColour(world, w / 4, h / 4, kRed));
    EXPECT_TRUE(showsColour(world, 3 * w / 4, h / 4, kGreen));
    EXPECT_TRUE(showsColour(world, w / 4, 3 * h / 4, kBlue));
    EXPECT_TRUE(showsColour(world, 3 * w / 4, 3 * h / 4, kGrey));
}

// Puts the settings and the panel's image back as they were when the test ends.
struct tSettingsScope {
    // install returns the source it replaces, so these initialisers clear both settings and
    // remember the old ones in one step.
    EmbeddedProfileSwitchSource profile = gEmbeddedProfileSwitchSource.install(nullptr);
    ThumbnailSizeSource thumbnail = gThumbnailSizeSource.install(nullptr);
    ~tSettingsScope() {
        gEmbeddedProfileSwitchSource.install(profile);
        gThumbnailSizeSource.install(thumbnail);
        // The panel's image is a global that would otherwise carry over into the next test, where
        // some checks expect it to be unset.
        mImage.reset();
    }
};

class CameraRawFiles : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const tCameraRawOptions& options) {
        writeCameraRaw(dir / name, options);
        return dir / name;
    }
    static FSSpec specOf(const fs::path& file) {
        FSSpec spec;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
        return spec;
    }

    TempDir dir;
    // Declared after dir and therefore undone first: the global image is released before the
    // directory object goes.
    tSettingsScope settings;
};

TEST_F(CameraRawFiles, WholeImageWithOrientationAndTransform) {
    tCameraRawOptions options = quadrants(64, 48);
    options.orientation = 6;
    FSRef ref{write("capture.NEF", options)};
    CImageFile image(&ref);
    ASSERT_TRUE(image.GetCurrentCGImage());
    // The sides are those of the stored pixels. Orientation 6 is reported together with a
    // transform but not applied, so width and height are not swapped.
    EXPECT_EQ(image.GetImageRect().width, 64);
    EXPECT_EQ(image.GetImageRect().height, 48);
    EXPECT_EQ(image.GetOrientation(), 6);
    // The transform maps (x, y) to (y, 64 - x): corner (64, 0) goes to (0, 0) and (0, 48) to (48,
    // 64), which gives an upright image 48 wide and 64 high.
    EXPECT_EQ(image.GetImageTransform(), (CGAffineTransform{0, -1, 1, 0, 0, 64}));
    EXPECT_EQ(image.GetDpiWidth(), 72); // raw files carry no resolution
    expectQuadrants(image.GetCurrentCGImage().get());
    EXPECT_EQ(argbAt(image.GetCurrentCGImage().get(), 0, 0) >> 24, 0u); // no alpha in the file
    EXPECT_EQ(mImage, image.GetCurrentCGImage());
}

// The reduced copy develops at half size and averages down to longer side / (longer side / 400).
TEST_F(CameraRawFiles, ReducedCopyOfALargeRawFile) {
    const struct {
        int width, height;
        // 1200 / 400 is 3, and 800 / 3 is cut to 266. For the small file 64 / 400 is 0, and it
        // keeps its size.
        CGRect expected;
    } cases[] = {{1200, 800, {0, 0, 400, 266}}, {64, 48, {0, 0, 64, 48}}};
    for (const auto& c : cases) {
        FSRef ref{write("large.CR2", quadrants(c.width, c.height))};
        // The argument types choose the kind of read: two shorts after the reference mean reduced,
        // a short before it means thumbnail, and a bool after it means properties.
        CImageFile reduced(&ref, short(0), short(0));
        ASSERT_TRUE(reduced.GetCurrentCGImage()) << c.width;
        EXPECT_EQ(reduced.GetImageRect().width, c.expected.width);
        EXPECT_EQ(reduced.GetImageRect().height, c.expected.height);
        expectQuadrants(reduced.GetCurrentCGImage().get());
        EXPECT_EQ(mImage, reduced.GetCurrentCGImage());
    }
}

TEST_F(CameraRawFiles, ThumbnailIsTheCameraPreview) {
    tCameraRawOptions options = quadrants(64, 48);
    options.preview = tRawPreview::jpeg;
    // The preview is smaller than the raw image, so a result of 40 x 30 proves that the pixels
    // came from the preview and not from the sensor data.
    options.previewWidth = 40;
    options.previewHeight = 30;
    FSRef withPreview{write("preview.DCR", options)};
    FSRef without{write("bare.DCR", quadrants(64, 48))};

    CImageFile thumbnail(short(0), &withPreview);
    ASSERT_TRUE(thumbnail.GetCurrentCGImage());
    EXPECT_EQ(thumbnail.GetImageRect().width, 40);
    EXPECT_EQ(thumbnail.GetImageRect().height, 30);
    expectQuadrants(thumbnail.GetCurrentCGImage().get());
    EXPECT_FALSE(mImage); // a thumbnail is not the panel's image
    // Without a preview the thumbnail read stays empty; it does not fall back to developing the
    // raw data.
    EXPECT_FALSE(CImageFile(short(0), &without).GetCurrentCGImage());

    PicHandle picture = getTNGWorldFromFileSpec(specOf(withPreview.path));
    ASSERT_TRUE(picture);
    Rect frame;
    GetPictureFrame(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 40);
    // The picture belongs to the caller and is released here. The file without a preview gives
    // none, so nothing is left to release there.
    KillPicture(picture);
    EXPECT_FALSE(getTNGWorldFromFileSpec(specOf(without.path)));
}

TEST_F(CameraRawFiles, PropertiesOnlyReportTheOrientation) {
    for (int orientation : {3, 5, 8}) {
        tCameraRawOptions options = quadrants(64, 48);
        options.orientation = orientation;
        FSRef ref{write("p.crw", options)};
        CImageFile properties(&ref, true);
        EXPECT_FALSE(properties.GetCurrentCGImage());
        EXPECT_EQ(properties.GetOrientation(), orientation);
    }
}

// The readers of the offscreen layer: reduced by a factor or fitted to the thumbnails, with
// the natural size reported.
TEST_F(CameraRawFiles, ReducedOffscreenReads) {
    const FSSpec file = specOf(write("reduced.NEF", quadrants(1200, 800)));
    // Point holds the height first. With the profile switch on, a factor above the fit factor is
    // lowered to it: 8 becomes 5, and 800 x 1200 shrinks to 160 x 240. With the switch off, 8 is
    // used as given and leaves 100 x 150. Factors 1, 2 and 3 lie below the limit and are kept.
    const struct {
        bool profileSwitch;
        short factor;
        Point expected;
    } cases[] = {{true, 2, {400, 600}},  {false, 2, {400, 600}}, {true, 3, {266, 400}},
                 {false, 8, {100, 150}}, {true, 8, {160, 240}},  {true, 1, {800, 1200}}};
    // The box is 120 high and 160 wide, so the two ratios are 1200 / 160 and 800 / 120.
    gThumbnailSizeSource.install([] { return Point{120, 160}; }); // fit factor: min(7.5, 6.67) - 1 -> 5
    for (const auto& c : cases) {
        // The lambda below captures nothing, so the value of the current case has to reach it
        // through a static.
        static bool on;
        on = c.profileSwitch;
        gEmbeddedProfileSwitchSource.install([] { return on; });
        Point size;
        tOwnedOffscreen read(getGWorldFromFileSpec(file, c.factor, size));
        ASSERT_TRUE(read) << c.factor;
        EXPECT_EQ(worldHeight(read.get()), c.expected.v) << c.factor << " " << c.profileSwitch;
        EXPECT_EQ(worldWidth(read.get()), c.expected.h) << c.factor << " " << c.profileSwitch;
        // The size reported is that of the unreduced image, whatever the factor.
        EXPECT_EQ(size, (Point{800, 1200}));
        expectQuadrants(read.get());
    }
}

// A copy cut short inside its image data gives no image to any reader and is not taken for
// an image file.
TEST_F(CameraRawFiles, FileCutShortGivesNoImage) {
    const std::vector<UInt8> whole = cameraRawBytes(quadrants(64, 48), dir / "scratch.jpg");
    const fs::path file = dir / "cut.NEF";
    // The stream is a temporary that closes at the end of this statement, so the half file is on
    // disk before it is opened for reading.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size() / 2));
    FSRef ref{file};
    CImageFile image(&ref);
    EXPECT_FALSE(image.GetCurrentCGImage());
    // -1 means that no orientation could be read, as distinct from the values a file can hold.
    EXPECT_EQ(image.GetOrientation(), -1);
    EXPECT_FALSE(mImage);
    const FSSpec spec = specOf(file);
    EXPECT_EQ(getGWorldFromFileSpec(spec), nullptr);
    Point size;
    EXPECT_EQ(getGWorldFromFileSpec(spec, 2, size), nullptr);
    EXPECT_TRUE(isValidQTFile(specOf(write("whole.NEF", quadrants(64, 48)))));
}

} // namespace

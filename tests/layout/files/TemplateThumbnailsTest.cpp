// The pictures a layout carries: the 80 x 80 template thumbnail, the 160 x 160 chroma-key preview,
// drawn from the layout's objects and kept in the file's resource fork.
#include "layout/files/TemplateThumbnails.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/HalvesLayout.h"
#include "layout/files/TemplatePictures.h"
#include "layout/objects/PageObjects.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceManager.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

// rgbAt gives a pixel as one number with red in the highest byte and blue in the lowest, so these
// can be compared with it directly.
constexpr tRGB kRedRGB = 0xFF0000;
constexpr tRGB kBlueRGB = 0x0000FF;
constexpr tRGB kWhiteRGB = 0xFFFFFF;

// Owns the drawn pixels. world is empty when there was no picture, so tests assert on it before
// reading any pixel.
struct tPictureImage {
    vorn::tOwnedOffscreen world;
    int width = 0;
    int height = 0;
};

// Takes over the picture and releases it, so callers can pass a fresh result straight in and must
// not use it again. The size and the pixels are therefore taken before KillPicture.
tPictureImage imageOf(PicHandle picture) {
    tPictureImage image;
    Rect frame;
    GetPictureFrame(picture, &frame);
    image.width = frame.right - frame.left;
    image.height = frame.bottom - frame.top;
    image.world.reset(picture ? PicHandleToOffscreen(picture) : nullptr);
    KillPicture(picture);
    return image;
}

struct FitCase {
    const char* name;
    int pageWidth;
    int pageHeight;
    // In the order top, left, bottom, right: {20, 0, 60, 80} is a band 80 wide and 40 high.
    Rect fitted; // where the page lies in the 80 x 80 frame
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ThumbnailFit : public testing::TestWithParam<FitCase> {};

// The test page is red on its left half and blue on its right, so one sample in each half shows
// both that the page is there and that it is not mirrored.
TEST_P(ThumbnailFit, ThePageFillsTheLargestCentredRectangleOfItsProportions) {
    const FitCase& c = GetParam();
    tTemplateLayout layout = halvesLayout(c.pageWidth, c.pageHeight);
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(layout));
    ASSERT_TRUE(page);
    Rect bounds;
    GetPortBounds(page.get(), &bounds);
    // The page is drawn at one pixel to the point; the scaling to 80 happens only in
    // makeFramedThumbnail.
    EXPECT_EQ(bounds.right, c.pageWidth);
    EXPECT_EQ(bounds.bottom, c.pageHeight);

    const tPictureImage thumbnail = imageOf(makeFramedThumbnail(page.get(), kTemplateThumbnailSide));
    ASSERT_TRUE(thumbnail.world);
    EXPECT_EQ(thumbnail.width, 80);
    EXPECT_EQ(thumbnail.height, 80);
    const int midV = (c.fitted.top + c.fitted.bottom) / 2;
    // A quarter in from either side is the middle of each half, well away from the blurred seam.
    // For {20, 0, 60, 80} the samples are 20, 40 in red and 60, 40 in blue.
    const int quarter = (c.fitted.right - c.fitted.left) / 4;
    EXPECT_EQ(rgbAt(thumbnail.world.get(), c.fitted.left + quarter, midV), kRedRGB);
    EXPECT_EQ(rgbAt(thumbnail.world.get(), c.fitted.right - quarter, midV), kBlueRGB);
    // Outside the fitted rectangle the frame stays white.
    if (c.fitted.top > 0) {
        // bottom and right are the first row and column outside the rectangle, so they are already
        // white, while top itself belongs to the page.
        EXPECT_EQ(rgbAt(thumbnail.world.get(), 40, c.fitted.top - 1), kWhiteRGB);
        EXPECT_EQ(rgbAt(thumbnail.world.get(), 40, c.fitted.bottom), kWhiteRGB);
        EXPECT_NE(rgbAt(thumbnail.world.get(), 10, c.fitted.top), kWhiteRGB);
    }
    if (c.fitted.left > 0) {
        EXPECT_EQ(rgbAt(thumbnail.world.get(), c.fitted.left - 1, 40), kWhiteRGB);
        EXPECT_EQ(rgbAt(thumbnail.world.get(), c.fitted.right, 40), kWhiteRGB);
    }
}

// Letter paper shows the rounding: 80 x 612 / 792 is 61.8, so 62 columns, and (80 - 62) / 2 leaves
// 9 on each side, from 9 to 71. The 40 x 40 page shows that small pages are enlarged to fill the
// frame.
INSTANTIATE_TEST_SUITE_P(Pages, ThumbnailFit,
                         testing::Values(FitCase{"twiceAsWide", 576, 288, Rect{20, 0, 60, 80}},
                                         FitCase{"twiceAsHigh", 288, 576, Rect{0, 20, 80, 60}},
                                         FitCase{"letterPortrait", 612, 792, Rect{0, 9, 80, 71}},
                                         FitCase{"smallerThanTheFrame", 40, 40, Rect{0, 0, 80, 80}}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(ThumbnailDrawing, ObjectsAreDrawnInListOrderAtTheirPlaces) {
    tTemplateLayout layout = halvesLayout(720, 720);
    // Drawn last, a small blue square on the red half covers it.
    layout.objects.push_back(colourBlock(72, 72, 216, 216, kBlue));
    // The square covers 72 to 216 both ways, so 144, 144 lies inside it. 144, 500 is below it on
    // the red half, and 600, 500 is past the middle at 360.
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(layout));
    ASSERT_TRUE(page);
    EXPECT_EQ(rgbAt(page.get(), 144, 144), kBlueRGB);
    EXPECT_EQ(rgbAt(page.get(), 144, 500), kRedRGB);
    EXPECT_EQ(rgbAt(page.get(), 600, 500), kBlueRGB);
}

TEST(ThumbnailDrawing, PagesWithoutAUsableSizeGiveNothing) {
    for (const auto& [width, height] : {std::pair{0, 100}, std::pair{100, -5}, std::pair{20000, 100}}) {
        tTemplateLayout layout = halvesLayout(100, 100);
        // The layout is built with a good size first and then changed in inches, which is the size
        // the drawing goes by. Zero, negative and very large pages all give no offscreen, and no
        // page in turn gives no picture.
        layout.inchWidth = float(width / 72.0);
        layout.inchHeight = float(height / 72.0);
        EXPECT_EQ(drawLayoutForThumbnail(layout), nullptr) << width << " x " << height;
    }
    EXPECT_EQ(makeFramedThumbnail(nullptr, 80), nullptr);
    EXPECT_EQ(makeFittedPreview(nullptr, 160), nullptr);
}

// Unlike the thumbnail, the preview has no white frame around it: 576 x 288 is scaled by 160 / 576
// to 160 x 80, and the picture is exactly that size.
TEST(ThumbnailDrawing, TheChromaKeyPreviewIsThePageAtItsFittedSize) {
    tTemplateLayout layout = halvesLayout(576, 288);
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(layout));
    const tPictureImage preview = imageOf(makeFittedPreview(page.get(), kChromaKeyPreviewSide));
    ASSERT_TRUE(preview.world);
    EXPECT_EQ(preview.width, 160);
    EXPECT_EQ(preview.height, 80);
    EXPECT_EQ(rgbAt(preview.world.get(), 20, 40), kRedRGB);
    EXPECT_EQ(rgbAt(preview.world.get(), 140, 40), kBlueRGB);
}

TEST(PictureResources, APictureSurvivesItsStoredForm) {
    tTemplateLayout layout = halvesLayout(160, 160);
    vorn::tOwnedOffscreen page(drawLayoutForThumbnail(layout));
    PicHandle thumbnail = makeFramedThumbnail(page.get(), 80);
    // The bytes are a copy of their own, so the picture can be released before it is rebuilt from
    // them.
    const std::vector<unsigned char> bytes = pictureResourceBytes(thumbnail);
    KillPicture(thumbnail);
    ASSERT_FALSE(bytes.empty());
    const tPictureImage back = imageOf(pictureFromResourceBytes(bytes));
    ASSERT_TRUE(back.world);
    EXPECT_EQ(back.width, 80);
    EXPECT_EQ(rgbAt(back.world.get(), 10, 40), kRedRGB);
    EXPECT_EQ(rgbAt(back.world.get(), 70, 40), kBlueRGB);

    EXPECT_EQ(pictureFromResourceBytes({}), nullptr);
    // Data that is empty, cut short or no picture at all must give null and not a partly read
    // picture.
    EXPECT_EQ(pictureFromResourceBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40)), nullptr);
    EXPECT_EQ(pictureFromResourceBytes(std::vector<unsigned char>(64, 0xA5)), nullptr);
}

class TemplateFilePictures : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gTemplateFSSpec = folderForm("Templates");
    }
    // Open resource files are closed and the global layout version is put back before the base
    // class finishes with the tree.
    void TearDown() override {
        vorn::closeAllResourceFiles();
        setCurrentLayoutVersion(fVersion);
        FolderTreeTest::TearDown();
    }
    // A template file written by hand, without any picture; its path.
    std::filesystem::path writeTemplateFile(const std::string& folder, const std::string& name, tTemplateLayout& layout,
                                            OSType type) {
        const tBytes bytes = writtenTemplate(layout);
        writeFile(std::filesystem::path(folder) / name, std::string(bytes.begin(), bytes.end()));
        const auto path = disk() / folder / name;
        tFinderInfo info;
        info.type = type;
        info.creator = kPhotoStationCreator;
        // The type has to be set, because the thumbnail functions go by it and pass over files of
        // another type.
        EXPECT_EQ(writeFinderInfo(path, info), noErr);
        return path;
    }
    // The number of resources of a type in the file's fork.
    static SInt16 countOf(const std::filesystem::path& file, ResType type) {
        const SInt16 refNum = FSpOpenResFile(file, fsRdPerm);
        // A file without a resource fork cannot be opened this way and counts as having no
        // resources.
        if (refNum == -1)
            return 0;
        // Count1Resources looks only in the current resource file, which is the one just opened,
        // so resources of other open files are not counted.
        const SInt16 count = Count1Resources(type);
        CloseResFile(refNum);
        return count;
    }

    UInt32 fVersion = getCurrentLayoutVersion();
};

TEST_F(TemplateFilePictures, ATemplateFileGetsItsThumbnailWhichTheChooserReadsBack) {
    tTemplateLayout layout = halvesLayout(576, 288);
    const auto path = writeTemplateFile("Templates", "Wide", layout, kTemplateFileType);
    // Nothing has been stored yet, so the lookup finds the file but no picture.
    EXPECT_EQ(getThumbnailFromTemplateFile(specIn("Other", "Wide")), nullptr);

    ASSERT_EQ(createThumbnail4TemplateFile(specIn("Templates", "Wide")), noErr);
    ASSERT_EQ(createThumbnail4TemplateFile(specIn("Templates", "Wide")), noErr);
    EXPECT_EQ(countOf(path, kPictureResType), 1) << "a renewed thumbnail replaces the one before";
    // Looked up by name in the templates folder, wherever the file specification pointed.
    const tPictureImage thumbnail = imageOf(getThumbnailFromTemplateFile(specIn("Other", "Wide")));
    ASSERT_TRUE(thumbnail.world);
    EXPECT_EQ(thumbnail.width, 80);
    EXPECT_EQ(rgbAt(thumbnail.world.get(), 20, 40), kRedRGB);
    EXPECT_EQ(rgbAt(thumbnail.world.get(), 60, 40), kBlueRGB);
    // The 576 x 288 page takes up rows 20 to 60 of the frame, so row 10 lies in the white band
    // above it.
    EXPECT_EQ(rgbAt(thumbnail.world.get(), 40, 10), kWhiteRGB);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(TemplateFilePictures, TheChromaKeyPreviewIsReplacedAndSetsOnlyTheCustomIconFlag) {
    tTemplateLayout layout = halvesLayout(288, 576, kChromaKeyTemplateFileType);
    const auto path = writeTemplateFile("Keyed", "Tall", layout, kChromaKeyTemplateFileType);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(path, &info), noErr);
    // Another flag is set first, so the test can tell adding the custom icon flag from overwriting
    // all flags.
    info.flags = kIsStationery;
    ASSERT_EQ(writeFinderInfo(path, info), noErr);

    ASSERT_EQ(createThumbnail4CKTemplateFile(specIn("Keyed", "Tall")), noErr);
    // The second run must replace both the picture and the preview resource, so each is still
    // there just once.
    ASSERT_EQ(createThumbnail4CKTemplateFile(specIn("Keyed", "Tall")), noErr);
    EXPECT_EQ(countOf(path, kPictureResType), 1);
    EXPECT_EQ(countOf(path, kFilePreviewResType), 1);
    ASSERT_EQ(readFinderInfo(path, &info), noErr);
    EXPECT_EQ(info.flags, kIsStationery | kHasCustomIcon);
    const tPictureImage preview = imageOf(readFilePreview(path));
    ASSERT_TRUE(preview.world);
    // 288 x 576 fitted to a side of 160 gives 80 x 160, so column 20 is the middle of the red
    // half.
    EXPECT_EQ(preview.width, 80);
    EXPECT_EQ(preview.height, 160);
    EXPECT_EQ(rgbAt(preview.world.get(), 20, 80), kRedRGB);
}

TEST_F(TemplateFilePictures, FilesOfOtherTypesAndMissingFilesGetNoPicture) {
    tTemplateLayout layout = halvesLayout(100, 100, kNodeFileType);
    const auto node = writeTemplateFile("Nodes", "Node", layout, kNodeFileType);
    // A file of another type is no error: the call returns noErr, stores nothing and shows no
    // message, as the single message checked below confirms.
    EXPECT_EQ(createThumbnail4CKTemplateFile(specIn("Nodes", "Node")), noErr);
    EXPECT_TRUE(readResourceFork(node).empty());
    EXPECT_EQ(readFilePreview(node), nullptr);

    // A missing file also returns noErr; the operator learns of it only through the message.
    // Nothing may be created in its place.
    EXPECT_EQ(createThumbnail4TemplateFile(specIn("Templates", "Missing")), noErr);
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4600, {3}));
    EXPECT_FALSE(exists("Templates/Missing"));
}

} // namespace

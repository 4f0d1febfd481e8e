// The review window's image view on the offscreen display: crop frames per kind, the framing and
// colour an image's record keeps, fill and fit from one preview, an unreadable file, the pixel
// size of the path label, and the full screen that only a picked image opens.

#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/InputSettings.h"
#include "review/PreviewFraming.h"
#include "windows/review/CameraPreviewView.h"
#include "windows/review/PreviewColourWindow.h"
#include "windows/review/PreviewImageView.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"

#include <QImage>
#include <QSlider>
#include <QTimer>

namespace {

constexpr OSType kShownPicture = fourCC("cpic");

class PreviewImageViewTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        fSavedKeepProperties = getMyInputPrefs()->keepImageProperties;
    }
    void TearDown() override {
        getMyInputPrefs()->keepImageProperties = fSavedKeepProperties;
        ReviewWindowFixture::TearDown();
    }

    static TPreviewImageView& shownView(TPreviewImageWindow& review, SInt16 mode = kSingleImageReviewMode) {
        TView* main = review.GetPreviewMainView(mode);
        auto* view = main ? findSubViewAs<TPreviewImageView>(*main, kShownPicture) : nullptr;
        if (!view)
            throw std::runtime_error("no image view");
        return *view;
    }
    // The view as the screen shows it.
    static QImage drawn(TPreviewImageView& view) { return widgetOf(view)->grab().toImage(); }

    FSSpec specOf(const std::string& name) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(fFolder / name, &spec), noErr);
        return spec;
    }

    SInt16 fSavedKeepProperties = 0;
};

TEST_F(PreviewImageViewTest, EachCropMarkKindFramesItsProportionOverTheFittedPicture) {
    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    ASSERT_NE(view.GetOffscreen(), nullptr);
    view.SetCropMarkColor(QColor(255, 255, 0));
    struct tCase {
        const char* name;
        tCropMarkSettings marks;
        double proportion; // width / height of the frame on the 300 by 200 picture; 0 for none
    };
    const tCase cases[] = {
        {"off", {kCropMarkOff, 1, 1, 1}, 0},          {"8x10", {kCropMark8x10, 1, 1, 1}, 10.0 / 8},
        {"10x8", {kCropMark10x8, 1, 1, 1}, 10.0 / 8}, {"5x7", {kCropMark5x7, 1, 1, 1}, 7.0 / 5},
        {"7x5", {kCropMark7x5, 1, 1, 1}, 7.0 / 5},    {"own ratio, placed left", {kCropMarkRatio, 1, 1, 2}, 1.0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetCropping(c.marks, false);
        const QImage screen = drawn(view);
        const QRectF frame = view.GetDrawnCropFrame();
        EXPECT_EQ(review.GetTitle(), cropMarkTitle(c.marks).value_or("?"));
        if (c.proportion == 0) {
            EXPECT_TRUE(frame.isEmpty());
            continue;
        }
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_NEAR(frame.width() / frame.height(), c.proportion, 0.02);
        // Drawn inside the picture, in the crop-mark colour, over the red picture.
        const qreal ratio = screen.devicePixelRatio();
        const QPoint edge = (QPointF(frame.left(), frame.center().y()) * ratio).toPoint();
        EXPECT_EQ(screen.pixelColor(edge), QColor(255, 255, 0));
        const QPoint inside = (frame.center() * ratio).toPoint();
        EXPECT_GT(screen.pixelColor(inside).red(), 200);
        if (c.marks.placement == 2) { // at the left edge of the 3 : 2 picture
            EXPECT_NEAR(frame.left(), view.GetSize().width() / 2.0 - frame.height() * 1.5 / 2, 2.0);
        }
        if (c.marks.kind == kCropMark8x10)
            screenshot(review, "review-crop-mark-8x10");
    }
    // The settings keep a mark set to be kept.
    view.SetCropping({kCropMarkRatio, 2.5, 3.5, 1}, true);
    EXPECT_EQ(getMyPreviewPrefs()->cropMarkMode, kCropMarkRatio);
    EXPECT_EQ(getMyPreviewPrefs()->cropRatioWidth, 2.5);
    EXPECT_EQ(review.GetTitle(), "Image Preview Window - 2.5 X 3.5 Cropping Mark");
}

TEST_F(PreviewImageViewTest, AnImagesRecordGivesItsFramingAndColourAndOthersTakeTheSettings) {
    getMyInputPrefs()->keepImageProperties = 1;
    getMyPreviewPrefs()->cropMarkMode = kCropMarkOff;
    tImageProperties record;
    record.cropMode = kCropMark5x7;
    record.cropPosition = 3;
    record.colorAdjust.red = -20;
    ASSERT_EQ(savePropertiesToFile(specOf("A_0001.jpg"), &record), noErr);
    const auto written = std::filesystem::last_write_time(fFolder / "A_0001.jpg");

    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    ASSERT_EQ(review.GetShownPosition(), 1);
    EXPECT_EQ(view.GetCropMarks().kind, kCropMark5x7);
    EXPECT_EQ(view.GetCropMarks().placement, 3);
    EXPECT_EQ(view.GetColorAdjust().red, -20);
    // The red picture loses red; the file itself is never rewritten.
    const QImage picture = offscreenToImage(view.GetOffscreen());
    const int red = picture.pixelColor(picture.width() / 2, picture.height() / 2).red();
    EXPECT_LT(red, 240);
    EXPECT_GT(red, 100);
    EXPECT_EQ(std::filesystem::last_write_time(fFolder / "A_0001.jpg"), written);
    screenshot(review, "review-record-framing");

    press(review, Qt::Key_End);
    EXPECT_EQ(view.GetCropMarks().kind, kCropMarkOff) << "no record: the settings' framing";
    EXPECT_EQ(view.GetColorAdjust().red, 0);
}

// A filled draw keeps its cut picture beside the preview: the fitted draw, the crop frame and a
// zoom still work from the whole preview.
TEST_F(PreviewImageViewTest, FillingTheViewLeavesTheWholePreviewForTheFittedDraw) {
    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    GWorldPtr preview = view.GetOffscreen();
    ASSERT_NE(preview, nullptr);
    const QSize whole = offscreenSize(preview);
    view.SetCropping({kCropMark8x10, 1, 1, 1}, false);

    view.SetResizeMode(kPreviewFill);
    QImage screen = drawn(view);
    (void)drawn(view);
    EXPECT_EQ(view.CountFillPicturesMade(), 1) << "made once per preview and size";
    EXPECT_EQ(view.GetOffscreen(), preview);
    EXPECT_EQ(offscreenSize(view.GetOffscreen()), whole);
    // Edge to edge: the corners are the red picture.
    EXPECT_GT(screen.pixelColor(1, 1).red(), 200);
    EXPECT_GT(screen.pixelColor(screen.width() - 2, screen.height() - 2).red(), 200);
    EXPECT_TRUE(view.GetDrawnCropFrame().isEmpty());

    view.SetResizeMode(kPreviewFit);
    screen = drawn(view);
    EXPECT_FALSE(view.GetDrawnCropFrame().isEmpty());
    EXPECT_EQ(offscreenSize(view.GetOffscreen()), whole);
}

TEST_F(PreviewImageViewTest, AnUnreadableImageShowsAPlaceholderWithItsNameAndTheSittingGoesOn) {
    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    // The head of a JPEG and nothing after it, as a card pulled out too early leaves it.
    std::filesystem::resize_file(fFolder / "A_0002.jpg", 300);
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    EXPECT_EQ(view.GetOffscreen(), nullptr);
    EXPECT_EQ(view.GetUnreadableName(), "A_0002.jpg");
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "A_0002.jpg  [W:200 H:300]   (2 of 3)");
    const QImage screen = drawn(view);
    EXPECT_EQ(screen.pixelColor(2, 2), QColor(64, 64, 64)) << "the placeholder";
    screenshot(review, "review-unreadable-image");

    press(review, Qt::Key_Right);
    EXPECT_EQ(review.GetShownPosition(), 3);
    EXPECT_NE(view.GetOffscreen(), nullptr);
    EXPECT_TRUE(view.GetUnreadableName().empty());
}

// The path label gives the pixel size as the picture stands: a stored quarter turn exchanges
// width and height. An image that does not know its size gets the handler's reading of the file.
TEST_F(PreviewImageViewTest, ThePathLabelGivesThePixelSizeAsThePictureStands) {
    TPreviewImageWindow& review = openOnTheSitting();
    TView& main = *review.GetPreviewMainView(kSingleImageReviewMode);
    TImageFileList& list = *getCurrentInputHandler()->GetFileList();
    press(review, Qt::Key_Right);
    TImageFileObject& image = *list.At(2); // its file is 200 wide, 300 high
    struct tCase {
        Point known; // what the image knows of its size (v height, h width)
        float rotation;
        const char* size;
    };
    const tCase cases[] = {
        {{2000, 3000}, 0, "[W:3000 H:2000]"},   {{2000, 3000}, 90, "[W:2000 H:3000]"},
        {{2000, 3000}, 180, "[W:3000 H:2000]"}, {{2000, 3000}, 270, "[W:2000 H:3000]"},
        {{0, 0}, 0, "[W:200 H:300]"},           {{0, 0}, 270, "[W:300 H:200]"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.known.h << " by " << c.known.v << " turned " << c.rotation);
        image.SetFileSize(c.known);
        image.SetRotation(c.rotation);
        list.Changed(cImageRotationChanged, &image);
        vorn::test::processEvents();
        EXPECT_EQ(label(main), std::string("A_0002.jpg  ") + c.size + "   (2 of 3)");
    }
    // The operator's turn relabels the picture.
    image.SetRotation(0);
    shownView(review).Rotate(cRotate90);
    vorn::test::processEvents();
    EXPECT_EQ(label(main), "A_0002.jpg  [W:300 H:200]   (2 of 3)");
    // The label points at the file itself.
    QObject* labelWidget = findSubViewAs<TStaticText>(main, fourCC("file"))->GetWidgetObject();
    const QString path = labelWidget->property("toolTip").toString();
    EXPECT_TRUE(path.startsWith('/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/A_0002.jpg")) << path.toStdString();
    screenshot(review, "review-path-label-turned");
}

TEST_F(PreviewImageViewTest, TheCameraViewSaysWhatTheInputDoesWhileNoPictureIsShown) {
    const SInt16 savedShowNew = getMyInputPrefs()->showNewImages;
    getMyInputPrefs()->showNewImages = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    auto* camera = dynamic_cast<TCameraPreviewView*>(&shownView(review));
    ASSERT_NE(camera, nullptr);
    TImageFileList& list = *getCurrentInputHandler()->GetFileList();
    EXPECT_FALSE(camera->IsShowingMessage()) << "a picture is shown";

    list.Changed(cAcquiringImage, nullptr);
    EXPECT_EQ(camera->GetOffscreen(), nullptr) << "the last capture gives way";
    EXPECT_TRUE(camera->IsShowingMessage());
    EXPECT_EQ(camera->GetMessage(), "Acquiring Image\xE2\x80\xA6");
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "---") << "no file while acquiring";
    screenshot(review, "review-camera-acquiring");
    list.Changed(cReadyForNextSubject, nullptr);
    EXPECT_EQ(camera->GetMessage(), "Ready\xE2\x80\xA6");

    list.Changed(cImageSelectedForDisplay, list.At(2));
    vorn::test::processEvents();
    EXPECT_FALSE(camera->IsShowingMessage());
    EXPECT_NE(camera->GetOffscreen(), nullptr);
    EXPECT_EQ(label(*review.GetPreviewMainView(kSingleImageReviewMode)), "A_0002.jpg  [W:200 H:300]   (2 of 3)");
    getMyInputPrefs()->showNewImages = savedShowNew;
}

TEST_F(PreviewImageViewTest, TheColourWindowAdjustsTheShownPictureFromThePictureAsRead) {
    TPreviewImageWindow& review = openOnTheSitting();
    TPreviewImageView& view = shownView(review);
    vorn::test::CWindowKit reviewKit(review);
    reviewKit.click(fourCC("cadj"));
    auto* colour = dynamic_cast<TPreviewColourWindow*>(findWindowByIdentifier(kPreviewColourWindowID));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetPreviewView(), &view) << "bound when made";
    vorn::test::CWindowKit colourKit(*colour);
    const auto middleRed = [&] {
        const QImage picture = offscreenToImage(view.GetOffscreen());
        return picture.pixelColor(picture.width() / 2, picture.height() / 2).red();
    };
    const int asRead = middleRed();
    ASSERT_GT(asRead, 240);

    auto& red = static_cast<QSlider&>(colourKit.widget(fourCC("red ")));
    // Moved twice: the second adjusts the picture as read, not the first result.
    red.setValue(-10);
    red.setValue(-20);
    EXPECT_EQ(view.GetColorAdjust().red, -20);
    const int adjusted = middleRed();
    EXPECT_LT(adjusted, 240);
    red.setValue(-10);
    red.setValue(-20);
    EXPECT_EQ(middleRed(), adjusted) << "adjustments do not add up";
    colourKit.screenshot("review-colour-window");

    colourKit.click(fourCC("rscs"));
    EXPECT_EQ(view.GetColorAdjust().red, 0);
    EXPECT_EQ(red.value(), 0);
    EXPECT_EQ(middleRed(), asRead);

    red.setValue(12);
    press(review, Qt::Key_Right);
    EXPECT_EQ(red.value(), 0) << "a new image without a record: neutral";
}

// Closes every full-screen preview that poses while it lives, counting them.
class CFullScreenWatch {
public:
    CFullScreenWatch() {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            TWindow* preview = findWindowByIdentifier(fourCC("ppvw"));
            if (preview && isPosingModally(*preview)) {
                ++fShown;
                if (QWidget* top = widgetOf(*preview))
                    top->close();
            }
        });
        fTimer.start(10);
    }
    int shown() const { return fShown; }

private:
    QTimer fTimer;
    int fShown = 0;
};

void settle() {
    for (int i = 0; i < 20; ++i) {
        vorn::test::runPostedCommands();
        QTest::qWait(10);
    }
}

// Picking an image by hand (1343 before the show) opens it full screen when the settings say
// so; a later show that nobody picked (a jump, a capture) does not.
TEST_F(PreviewImageViewTest, OnlyTheShowThatFollowsAPickOpensTheFullScreen) {
    getMyPreviewPrefs()->zoomAfterSelecting = 1;
    getMyPreviewPrefs()->zoomToFullResolution = 0;
    // The window's opening picks its first image too.
    CFullScreenWatch watch;
    TPreviewImageWindow& review = openOnTheSitting();
    settle();
    TImageFileList& list = *getCurrentInputHandler()->GetFileList();
    const int before = watch.shown();

    list.Changed(cImageChosenByHand, nullptr);
    list.Changed(cImageSelectedForDisplay, list.At(2));
    settle();
    EXPECT_EQ(review.GetShownPosition(), 2);
    EXPECT_EQ(watch.shown(), before + 1);

    list.Changed(cJumpToImage, list.At(3));
    settle();
    EXPECT_EQ(review.GetShownPosition(), 3);
    EXPECT_EQ(watch.shown(), before + 1) << "no pick came before this show";
}

} // namespace

// The slide show from the review window over a sitting of three pictures: the control window of
// its command, stepping the review window's image, grid pages in the page window filled by the
// settings, and the keys and clicks that stop it.

#include "ReviewWindowFixture.h"

#include "platform/framework/EventThread.h"
#include "preferences/general/SlideShowSettings.h"
#include "printing/views/SlideShowMainView.h"
#include "review/ReviewCommands.h"
#include "review/views/SlideShow.h"
#include "sittings/VORNFileHandler.h"

namespace {

using vorn::test::CWindowKit;

// Plays slide shows over a sitting of three pictures, with the tests calling DoIdle themselves
// where a page falls due. A test sets the shared slide-show settings, opens the controls through
// the review window's command and presses the start button. With the default settings the images
// step through the review window; with a grid they fill the cells of a page window. The settings
// outlast a test, so each one starts from the factory defaults and the saved values return at the
// end.
class SlideShowWindows : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        fSavedSlideShow = *getMySlideShowPrefs();
        setMySlideShowPrefToFactoryDefaults(getMySlideShowPrefs());
    }
    void TearDown() override {
        *getMySlideShowPrefs() = fSavedSlideShow;
        ReviewWindowFixture::TearDown();
    }

    // The review window open and its slide-show command chosen.
    TSlideShow& OpenControls() {
        TPreviewImageWindow& review = openOnTheSitting();
        review.DoMenuCommand(cSlideShowControls);
        vorn::test::processEvents();
        TSlideShow* show = fWindows.SlideShow();
        // Throws instead of asserting, because the method returns a reference and the callers use
        // the control window without checking it.
        if (!show || !show->ControlWindow())
            throw std::runtime_error("no slide-show controls");
        return *show;
    }

    // The image numbers of the page window's cells.
    std::vector<short> PageImages(TSlideShow& show) {
        std::vector<short> images;
        // Without a page view the list stays empty, so a comparison with the expected numbers
        // fails instead of reading through null.
        if (TSlideShowMainView* page = show.PageView())
            for (const tSlideCell& cell : page->SlideCells())
                images.push_back(cell.image);
        return images;
    }

    tSlideShowPrefStruct fSavedSlideShow;
};

TEST_F(SlideShowWindows, TheControlsStartTheShowWhichStepsTheReviewWindowThroughTheSittingAndRoundAgain) {
    TSlideShow& show = OpenControls();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    CWindowKit controls(*show.ControlWindow());
    EXPECT_EQ(controls.textOf(fourCC("star")), "&Start");
    controls.click(fourCC("star"));
    EXPECT_TRUE(show.IsActive());
    EXPECT_TRUE(fWindows.IsSlideShowActive());
    EXPECT_EQ(controls.textOf(fourCC("star")), "&Stop");
    EXPECT_EQ(controls.textOf(fourCC("stat")), "Press the [Stop] Button to Stop the Slide Show\xE2\x80\xA6");
    controls.screenshot("slide-show-controls");

    // The first page is due at once, the next only after the delay.
    std::vector<long> shown;
    show.DoIdle(idleContinue);
    vorn::test::processEvents();
    shown.push_back(review.GetShownPosition());
    // A second idle call straight after the first must leave the image alone, since the delay has
    // not run out.
    show.DoIdle(idleContinue);
    EXPECT_EQ(review.GetShownPosition(), shown.back()) << "not due yet";
    for (int step = 0; step < 3; ++step) {
        controls.click(fourCC("next"));
        shown.push_back(review.GetShownPosition());
    }
    // The idle call showed 1, and the three presses gave 2, 3 and then 1 again, so stepping
    // forward goes round at the end.
    EXPECT_EQ(shown, (std::vector<long>{1, 2, 3, 1}));
    controls.click(fourCC("next"));
    controls.click(fourCC("prev"));
    EXPECT_EQ(review.GetShownPosition(), 1) << "back from the second";
    // Stepping back does not go round: from image 1 it stays at 1 and does not jump to 3.
    controls.click(fourCC("prev"));
    EXPECT_EQ(review.GetShownPosition(), 1) << "the first has none before it";

    controls.click(fourCC("star"));
    EXPECT_FALSE(show.IsActive());
    EXPECT_EQ(controls.textOf(fourCC("star")), "&Start");
}

TEST_F(SlideShowWindows, MarkedOnlyStepsThroughTheMarkedImages) {
    getMySlideShowPrefs()->markedImagesOnly = 1;
    TSlideShow& show = OpenControls();
    // The marks are set on the handler of the open sitting, so they follow OpenControls, while the
    // setting that asks for them comes before it.
    getCurrentInputHandler()->MarkRange(true, 1, 1, false);
    getCurrentInputHandler()->MarkRange(true, 3, 3, false);
    CWindowKit controls(*show.ControlWindow());
    controls.click(fourCC("star"));
    std::vector<long> shown;
    for (int step = 0; step < 3; ++step) {
        controls.click(fourCC("next"));
        shown.push_back(fWindows.ReviewWindow()->GetShownPosition());
    }
    // No idle call came first here, so the first press shows image 1. The second skips the
    // unmarked 2 and shows 3, and the third goes round to 1.
    EXPECT_EQ(shown, (std::vector<long>{1, 3, 1}));
}

TEST_F(SlideShowWindows, GridPagesFillTheirCellsWithPicturesReducedUnlessTheSettingsAskForTheFullSize) {
    struct tCase {
        const char* name;
        SInt16 imageSize;
        bool reduced;
    };
    for (const tCase& c : {tCase{"the preview", 1, true}, tCase{"the full size", 0, false}}) {
        SCOPED_TRACE(c.name);
        tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
        settings.expertMode = 1;
        settings.gridRows = 2;
        settings.gridColumns = 2;
        settings.slideImageSize = c.imageSize;
        settings.slideStamps[1].useFlag = 1;
        settings.slideStamps[1].kind = kStampFileName;
        TSlideShow& show = OpenControls();
        CWindowKit(*show.ControlWindow()).click(fourCC("star"));
        ASSERT_NE(show.PageWindow(), nullptr);
        EXPECT_TRUE(show.PageWindow()->IsShown());
        show.DoIdle(idleContinue);
        // Two rows of two columns make four cells for three images, so the last cell starts over
        // with image 1.
        EXPECT_EQ(PageImages(show), (std::vector<short>{1, 2, 3, 1}));
        const tSlideCell& first = show.PageView()->SlideCells().front();
        ASSERT_FALSE(first.picture.isNull());
        // The stamp was set in slot 1 of the settings, but its caption is looked up by its kind.
        EXPECT_EQ(first.captions[kStampFileName], "A_0001.jpg");
        // Only a cell narrower than 300 can tell the two settings apart, so the widths are not
        // compared when the window gives a wider one.
        const QSize cell = show.PageView()->Cells().front().size();
        // The red 300 by 200 picture, read for a cell smaller than it.
        if (cell.width() < 300) {
            if (c.reduced)
                EXPECT_LT(first.picture.width(), 300);
            else
                EXPECT_EQ(first.picture.size(), QSize(300, 200));
        }
        if (c.reduced)
            CWindowKit(*show.PageWindow()).screenshot("slide-show-page");

        CWindowKit(*show.PageWindow()).key(Qt::Key_Right);
        // The page before ended on image 1, so the next one goes on with 2 and 3 and starts over.
        // Moving on by a single image would give the same four numbers, because four cells are one
        // more than the three images.
        EXPECT_EQ(PageImages(show), (std::vector<short>{2, 3, 1, 2}));
        CWindowKit(*show.PageWindow()).key(Qt::Key_Escape);
        EXPECT_FALSE(show.IsActive());
        // The next case calls OpenControls again, so the windows of this one are closed first and
        // their events handled.
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

TEST_F(SlideShowWindows, AClickOnACellStopsTheShowAndShowsThatImageWhenTheSettingsSaySo) {
    tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
    settings.expertMode = 1;
    settings.gridRows = 1;
    settings.gridColumns = 3;
    settings.announceImageOnClose = 1;
    TSlideShow& show = OpenControls();
    CWindowKit(*show.ControlWindow()).click(fourCC("star"));
    show.DoIdle(idleContinue);
    ASSERT_EQ(PageImages(show), (std::vector<short>{1, 2, 3}));
    TSlideShowMainView& page = *show.PageView();
    // Cells count from 0, so index 1 is the middle of the three and holds image 2, the position
    // expected in the review window. The click closes the page window, so page must not be used
    // after this line.
    CWindowKit(*show.PageWindow()).press(fourCC("ssvw"), page.Cells()[1].center());
    vorn::test::processEvents();
    EXPECT_FALSE(show.IsActive());
    EXPECT_EQ(show.PageWindow(), nullptr);
    EXPECT_EQ(fWindows.ReviewWindow()->GetShownPosition(), 2);
}

} // namespace

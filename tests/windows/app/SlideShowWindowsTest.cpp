// The slide show from the review window over a sitting of three pictures: the control window of
// its command, stepping the review window's image (one or a pair side by side), grid pages in
// the page window filled by the settings or moving along the extra displays, the settings it
// opens, the keys and clicks that stop it and Enter that shows and hides its controls.

#include "ReviewWindowFixture.h"

#include "windows/app/ExternalDisplaysOnScreen.h"
#include "platform/framework/Application.h"
#include "platform/framework/Displays.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/FloatWindows.h"
#include "platform/framework/KeyEvents.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/Installed.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/preferences/PreferencesWindow.h"
#include "windows/printing/SlideShowMainView.h"
#include "review/ReviewCommands.h"
#include "windows/review/SlideShow.h"
#include "sittings/VORNFileHandler.h"
#include "support/FakeDisplays.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using vorn::test::CWindowKit;

// Drives the slide show through the buttons, keys and clicks an operator would use, and reads the
// result from the review window, the page window's cells or the pages on the extra displays. The
// settings are one shared record, so the fixture saves it and starts each test from the factory
// defaults; a test changes it before the sitting is opened. The show then advances by DoIdle, when
// a page is due, or at once by the next and previous buttons. A test with several cases closes the
// sitting's windows at the end of each.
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
        // A function that returns a reference cannot use gtest's ASSERT macros, which return
        // without a value; the exception ends the test as a failure instead of handing out a null
        // show.
        if (!show || !show->ControlWindow())
            throw std::runtime_error("no slide-show controls");
        return *show;
    }

    // The image numbers of the page window's cells.
    std::vector<short> PageImages(TSlideShow& show) {
        std::vector<short> images;
        if (TSlideShowMainView* page = show.PageView())
            for (const tSlideCell& cell : page->SlideCells())
                images.push_back(cell.image);
        return images;
    }

    // The pictures side by side in mode 2: the file names the left and right halves show.
    std::pair<std::string, std::string> ShownPair(TPreviewImageWindow& review) {
        const auto name = [&review](const char* half) {
            TView* within = review.FindSubView(fourCCFromString(half));
            const std::string shown = within ? label(*within) : "(none)";
            // The label holds the file name, then two spaces and a bracket; cut there, it gives
            // "A_0001.jpg". Without a bracket find returns npos and the whole label stays, as it
            // does for "(none)".
            return shown.substr(0, shown.find("  [")); // without the size and the mark
        };
        return {name("ctr1"), name("ctr2")};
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
    show.DoIdle(idleContinue);
    EXPECT_EQ(review.GetShownPosition(), shown.back()) << "not due yet";
    // Image 1 is already shown by DoIdle, so three clicks give 2, 3 and, past the last of the
    // three pictures, 1 again.
    for (int step = 0; step < 3; ++step) {
        controls.click(fourCC("next"));
        shown.push_back(review.GetShownPosition());
    }
    EXPECT_EQ(shown, (std::vector<long>{1, 2, 3, 1}));
    controls.click(fourCC("next"));
    controls.click(fourCC("prev"));
    EXPECT_EQ(review.GetShownPosition(), 1) << "back from the second";
    // Backwards there is no wrap: at image 1 the button leaves the position as it is, though
    // forwards 3 is followed by 1.
    controls.click(fourCC("prev"));
    EXPECT_EQ(review.GetShownPosition(), 1) << "the first has none before it";

    controls.click(fourCC("star"));
    EXPECT_FALSE(show.IsActive());
    EXPECT_EQ(controls.textOf(fourCC("star")), "&Start");
}

TEST_F(SlideShowWindows, MarkedOnlyStepsThroughTheMarkedImages) {
    getMySlideShowPrefs()->markedImagesOnly = 1;
    TSlideShow& show = OpenControls();
    // The input handler is that of the open sitting, so the marks are set only after OpenControls.
    getCurrentInputHandler()->MarkRange(true, 1, 1, false);
    getCurrentInputHandler()->MarkRange(true, 3, 3, false);
    CWindowKit controls(*show.ControlWindow());
    controls.click(fourCC("star"));
    std::vector<long> shown;
    // No DoIdle has run here, so the first click shows the show's first image instead of its
    // second; image 2 is unmarked and is stepped over, and after 3 comes 1 again.
    for (int step = 0; step < 3; ++step) {
        controls.click(fourCC("next"));
        shown.push_back(fWindows.ReviewWindow()->GetShownPosition());
    }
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
        // Four cells and three pictures: the last cell begins the sitting again with image 1.
        EXPECT_EQ(PageImages(show), (std::vector<short>{1, 2, 3, 1}));
        const tSlideCell& first = show.PageView()->SlideCells().front();
        ASSERT_FALSE(first.picture.isNull());
        EXPECT_EQ(first.captions[kStampFileName], "A_0001.jpg");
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
        // One step moves the page on by one image, not by its four cells: it starts at 2 and runs
        // 2, 3, 1, 2.
        EXPECT_EQ(PageImages(show), (std::vector<short>{2, 3, 1, 2}));
        CWindowKit(*show.PageWindow()).key(Qt::Key_Escape);
        EXPECT_FALSE(show.IsActive());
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
    // Index 1 is the second cell, which holds image 2, and the press is aimed at its middle.
    CWindowKit(*show.PageWindow()).press(fourCC("ssvw"), page.Cells()[1].center());
    vorn::test::processEvents();
    EXPECT_FALSE(show.IsActive());
    // The page window is gone from here on, so the `page` reference must not be used again; the
    // review window takes over the image of the cell clicked.
    EXPECT_EQ(show.PageWindow(), nullptr);
    EXPECT_EQ(fWindows.ReviewWindow()->GetShownPosition(), 2);
}

TEST_F(SlideShowWindows, SideBySideTheShowStepsThePairOneImageAtATime) {
    struct tCase {
        const char* name;
        std::vector<short> marked;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    // Each step moves the pair by one, so the right image becomes the left one: 1 and 2, then 2
    // and 3, then 3 and 1. Marked only needs two marks to make a pair; with one mark or none the
    // show goes through all three images although the setting is on. With 1 and 3 marked the two
    // swap sides: 1 and 3, then 3 and 1.
    const tCase cases[] = {
        {"every image", {}, {{"A_0001.jpg", "A_0002.jpg"}, {"A_0002.jpg", "A_0003.jpg"}, {"A_0003.jpg", "A_0001.jpg"}}},
        {"one marked image is not enough for marked only",
         {2},
         {{"A_0001.jpg", "A_0002.jpg"}, {"A_0002.jpg", "A_0003.jpg"}}},
        {"two marked", {1, 3}, {{"A_0001.jpg", "A_0003.jpg"}, {"A_0003.jpg", "A_0001.jpg"}}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the review window reads the settings again.
        getMyPreviewPrefs()->previewMode = kTwoImagesReviewMode;
        getMySlideShowPrefs()->markedImagesOnly = 1;
        TSlideShow& show = OpenControls();
        TPreviewImageWindow& review = *fWindows.ReviewWindow();
        // Marks are taken off all three images first, so that a pass has only the marks of its own
        // case.
        getCurrentInputHandler()->MarkRange(false, 1, 3, false);
        for (short image : c.marked)
            getCurrentInputHandler()->MarkRange(true, image, image, false);
        CWindowKit controls(*show.ControlWindow());
        controls.click(fourCC("star"));
        std::vector<std::pair<std::string, std::string>> shown;
        for (std::size_t step = 0; step < c.pairs.size(); ++step) {
            controls.click(fourCC("next"));
            vorn::test::processEvents();
            shown.push_back(ShownPair(review));
        }
        EXPECT_EQ(shown, c.pairs);
        if (c.marked.empty())
            screenshot(review, "slide-show-side-by-side");
        controls.click(fourCC("star"));
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

TEST_F(SlideShowWindows, TheSettingsButtonOpensThePreferencesOnTheSlideShowPanel) {
    TSlideShow& show = OpenControls();
    const SInt16 rowBefore = gLastSelectedPreference;
    // A fixed row to start from, so the panel found does not depend on the one an earlier test
    // left selected; the row is global and is put back at the end.
    gLastSelectedPreference = 1;
    short shownPanel = 0;
    // The act is armed before the click and has to end the window itself, by Cancel; it reads the
    // panel number first, while the window is still there.
    vorn::test::whilePosed(fourCC("pref"), [&shownPanel](TWindow& window) {
        if (auto* preferences = dynamic_cast<TPreferencesWindow*>(&window))
            shownPanel = preferences->CurrentPanelIndex();
        if (auto* cancel = findSubViewAs<TButton>(window, fourCC("canc")))
            cancel->Press();
    });
    CWindowKit(*show.ControlWindow()).click(fourCC("sett"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(shownPanel, kSlideShowPanel);
    gLastSelectedPreference = rowBefore;
}

TEST_F(SlideShowWindows, TheReviewWindowOpensTheControlsWhenTheSettingsSaySo) {
    for (SInt16 startWith : {0, 1}) {
        SCOPED_TRACE(startWith ? "start with the review window" : "not with the review window");
        getMySlideShowPrefs()->startWithReviewWindow = startWith;
        (void)openOnTheSitting();
        TSlideShow* show = fWindows.SlideShow();
        ASSERT_NE(show, nullptr);
        // A control window never made and one made but hidden both count as not shown.
        const bool shown = show->ControlWindow() && show->ControlWindow()->IsShown();
        EXPECT_EQ(shown, startWith != 0);
        EXPECT_FALSE(show->IsActive()) << "the controls open; the show waits for Start";
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

TEST_F(SlideShowWindows, EnterShowsAndHidesTheControlsOfAShowMeantForTheExtraDisplays) {
    struct tCase {
        const char* name;
        SInt16 useExternalDisplays;
        bool toggles;
    };
    for (const tCase& c :
         {tCase{"meant for the extra displays, none in use", 1, true}, tCase{"meant for the main screen", 0, false}}) {
        SCOPED_TRACE(c.name);
        tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
        settings.expertMode = 1;
        settings.useExternalDisplays = c.useExternalDisplays;
        TSlideShow& show = OpenControls();
        TWindow& controls = *show.ControlWindow();
        // The key goes in at the application and not through a window's kit, so it takes the route
        // on which the show can claim it; HandleKeyEvent runs inside HandleEvent.
        const auto enter = [] { gApplication->HandleEvent([] { gApplication->HandleKeyEvent(tKeyEvent{3, 0}); }); };
        enter();
        EXPECT_TRUE(controls.IsShown()) << "before a show is started Enter is not the show's";
        CWindowKit(controls).click(fourCC("star"));
        ASSERT_TRUE(show.IsActive());
        EXPECT_FALSE(show.IsOnExtraDisplays());
        controls.Select();
        enter();
        // With the setting on, the first Enter hides the controls and the second brings them back;
        // with it off, neither changes anything. The setting decides this and not the displays, as
        // the show is on no extra display in either case.
        EXPECT_EQ(controls.IsShown(), !c.toggles);
        enter();
        EXPECT_TRUE(controls.IsShown());
        show.StartSlideShow(false);
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

// Two extra displays, the newest image on the first: each page goes on display 1 and pushes the
// page there on to display 2; the third page leaves the first one behind. The main screen keeps
// its menus and gets no page window.
TEST_F(SlideShowWindows, GridPagesOnTheExtraDisplaysMoveOnOneDisplayAPage) {
    CFakeDisplays displays;
    // The rectangles run top, left, bottom, right: the customer display is 1664 − 1024 = 640 wide
    // and 480 high, the counter display 480 by 360. With the main screen left out, two extra
    // displays remain.
    displays.list = {
        {{0, 0, 768, 1024}, "main"}, {{0, 1024, 480, 1664}, "customer"}, {{0, 1664, 360, 2144}, "counter"}};
    TFloatWindowHandler floatWindows;
    vorn::CInstallations installed;
    installed.Install(gDisplaySource, static_cast<const MDisplaySource*>(&displays));
    installed.Install(gFloatWindowHandler, &floatWindows);
    const tExternalVideoPrefStruct savedDisplays = *getMyExternalVideoPref();
    setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
    getMyExternalVideoPref()->use = 1;
    getMyExternalVideoPref()->shiftDirection = kNewestOnFirstDisplay;
    // Made only once the display source, the float window handler and the settings are in place,
    // so that the extra displays it counts are the fake ones.
    auto onScreen = std::make_unique<TExternalDisplaysOnScreen>();
    onScreen->FollowSettings(*getMyExternalVideoPref());
    TExternalVideoWindowServer& server = *onScreen->Server();
    ASSERT_EQ(server.GetNumberOfExternalDevices(), 2);

    tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
    settings.expertMode = 1;
    settings.useExternalDisplays = 1;
    settings.gridRows = 2;
    settings.gridColumns = 2;
    TSlideShow& show = OpenControls();
    CWindowKit controls(*show.ControlWindow());
    controls.click(fourCC("star"));
    ASSERT_TRUE(show.IsOnExtraDisplays());
    EXPECT_EQ(show.PageWindow(), nullptr);

    // The colour at the middle of a page's first cell: the page's first image.
    const auto firstCell = [](GWorldPtr page) {
        const QImage image = offscreenToImage(page);
        // The middle of the first of 2 by 2 cells is a quarter of the way across and down, at 160,
        // 120 on the 640 by 480 page. An empty page gives a default QColor, whose red, green and
        // blue are 0, so the colour checks fail on it.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 4, image.height() / 4);
    };
    show.DoIdle(idleContinue);
    GWorldPtr first = server.Pane(1)->GetDrawOffscreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(offscreenSize(first), QSize(640, 480)) << "a page is made for its display";
    EXPECT_EQ(server.Pane(2)->GetDrawOffscreen(), nullptr);
    EXPECT_GT(firstCell(first).red(), 200) << "image 1, red";

    controls.click(fourCC("next"));
    EXPECT_EQ(server.Pane(2)->GetDrawOffscreen(), first) << "the page moved on, not copied";
    GWorldPtr second = server.Pane(1)->GetDrawOffscreen();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(firstCell(second).green(), 200) << "the second page starts at image 2, green";
    vorn::test::processEvents();
    EXPECT_TRUE(
        widgetOf(*onScreen->Windows().Window(1))
            ->grab()
            .save(QString::fromStdString((vorn::test::screenshotFolder() / "slide-show-extra-display.png").string())));

    controls.click(fourCC("next"));
    // Display 2 now holds the second page and the first is on neither display, so its pointer is
    // not used from here on.
    EXPECT_EQ(server.Pane(2)->GetDrawOffscreen(), second);
    EXPECT_GT(firstCell(server.Pane(1)->GetDrawOffscreen()).blue(), 200) << "the third page starts at image 3, blue";

    controls.click(fourCC("star"));
    EXPECT_FALSE(show.IsActive());
    EXPECT_NE(server.Pane(1)->GetDrawOffscreen(), nullptr) << "the displays keep their pages";
    // Taken down in the order opposite to the set-up: the sitting's windows, then the extra
    // displays' windows, then the installed display source and float window handler, and last the
    // settings.
    fWindows.CloseSittingWindows();
    vorn::test::processEvents();
    onScreen.reset();
    installed.Restore();
    *getMyExternalVideoPref() = savedDisplays;
}

// The show's windows go with the show: a window it closed while a handler ran is never left to
// the event queue, where Qt would free it after the event loop ended, under the lock a widget's
// destructor waits on (the program hung for good on its quit).
TEST_F(SlideShowWindows, WindowsClosedByTheShowGoWithItWhetherOrNotTheEventsRanSince) {
    struct tCase {
        const char* name;
        std::function<void(TSlideShow&)> before;
    };
    const std::vector<tCase> cases = {
        {"controls up", [](TSlideShow&) {}},
        {"controls closed", [](TSlideShow& show) { CWindowKit(*show.ControlWindow()).click(fourCC("clos")); }},
        {"show running", [](TSlideShow& show) { CWindowKit(*show.ControlWindow()).click(fourCC("star")); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The show is the test's own and takes the place of the current one, so that the test can
        // choose the moment it is destroyed; the earlier pointer goes back right afterwards.
        auto show = std::make_unique<TSlideShow>();
        TSlideShow* before = getSlideShow();
        setSlideShow(show.get());
        openOnTheSitting();
        show->OpenControlWindow();
        ASSERT_NE(show->ControlWindow(), nullptr);
        // QPointer turns null when its widget is deleted. It is taken before the case's act runs,
        // because that act may close the control window.
        const QPointer<QWidget> controls = widgetOf(*show->ControlWindow());
        c.before(*show);
        // As the review window's end does on a quit: the windows closed, then the show gone
        // before any event ran.
        show->CloseWindows();
        show.reset();
        setSlideShow(before);
        // Checked before processEvents, which could run a deletion still waiting in the event
        // queue and so hide a widget left behind.
        EXPECT_TRUE(controls.isNull()) << "the control window outlived the show";
        vorn::test::processEvents();
        fWindows.CloseSittingWindows();
    }
}

} // namespace

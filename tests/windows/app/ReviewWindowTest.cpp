// The review window on the offscreen display, opened by the station on a sitting of a few images:
// its keys step through them without passing the ends, the mode popup switches the main view,
// and the return to the main window tears it down.

#include "support/SinglePackage.h"
#include "windows/app/ReviewWindowFixture.h"

#include "windows/droppage/DropView.h"

#include "app/CurrentInputHandler.h"
#include "app/ReviewEntries.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/droppage/DropView.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/graphics/GraphicsPort.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/queue/PrintQueue.h"
#include "printing/request/GeneralPrintHandler.h"
#include "windows/printing/PrintQueueWindow.h"
#include "windows/printing/PrintRequestWindows.h"
#include "review/ReviewModes.h"
#include "review/ReviewPrinting.h"
#include "windows/review/PreviewImageWindow.h"
#include "review/PrintToolbar.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/ReviewPrintRequestWindows.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <fstream>

namespace {

class ReviewWindowTest : public ReviewWindowFixture {};

TEST_F(ReviewWindowTest, OpensInPlaceOfTheMainWindowOnTheSittingAndTheKeysStepThroughIt) {
    TPreviewImageWindow& review = openOnTheSitting();
    EXPECT_TRUE(fWindows.ReviewWindowExists());
    EXPECT_FALSE(fWindows.MainWindowShown());
    EXPECT_EQ(fWindows.ReviewWindowMode(), kSingleImageReviewMode);
    EXPECT_EQ(FindWindowWithIdentifier(fourCC("prev")), &review);
    // GetPreviewMainView answers null for a mode whose main view is not in use, so the pointer is
    // asserted before it is dereferenced; a failed ASSERT ends the test where an EXPECT would go
    // on into a crash.
    TView* main = review.GetPreviewMainView(kSingleImageReviewMode);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(review.GetShownPosition(), 1);
    EXPECT_EQ(label(*main), "A_0001.jpg  [W:300 H:200]   (1 of 3)");
    EXPECT_FALSE(portrait(shownSize(*main, fourCC("cpic"))));
    screenshot(review, "review-window-opened");

    // One key and the position expected after it. Positions carry over from row to row, so the
    // order of the rows matters.
    struct tStep {
        Qt::Key key;
        long expected;
    };
    // From position 1 two Rights reach 3; the third Right and the Down stay there, being at the
    // end. Left gives 2 and Up gives 1, where another Left stays. End and Home jump to 3 and back
    // to 1, so the loop leaves the window on the first image.
    const tStep steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3},
                           {Qt::Key_Down, 3},  {Qt::Key_Left, 2},  {Qt::Key_Up, 1},
                           {Qt::Key_Left, 1},  {Qt::Key_End, 3},   {Qt::Key_Home, 1}};
    for (const tStep& step : steps) {
        press(review, step.key);
        EXPECT_EQ(review.GetShownPosition(), step.expected) << step.key;
    }
    // Home left the window at 1, so one Right reaches the 200 by 300 image. Its upright shape
    // shows that the picture changed together with the label, not the label alone.
    press(review, Qt::Key_Right);
    EXPECT_EQ(label(*main), "A_0002.jpg  [W:200 H:300]   (2 of 3)");
    EXPECT_TRUE(portrait(shownSize(*main, fourCC("cpic")))) << "the picture follows the step";
    EXPECT_EQ(getCurrentInputHandler()->GetCurrentFile(), 2) << "the handler's current image follows";
    // The File menu's way back to the main window is tested as the operator takes it (VornXAsOperatorTest).
}

TEST_F(ReviewWindowTest, EveryOneOfTheSittingsListenersSeesTheImageTheKeysShow) {
    TPreviewImageWindow& review = openOnTheSitting();
    // The changes are sent through the sitting's own list, with no key pressed, so the window can
    // learn of them only as a listener. At counts from 1: At(3) is the last of the three images.
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    // An image shown from elsewhere (the thumbnail strip, a capture) is shown here too.
    list->Changed(1324, list->At(3));
    EXPECT_EQ(review.GetShownPosition(), 3);
    // The shown image leaves the list: the one now in its place is shown.
    list->Changed(1327, list->At(3));
    // The change is announced while the image is still in the list, and the removal follows. The
    // window stood at 3, a place that two remaining images no longer have, so it falls back to the
    // new last one, 2.
    getCurrentInputHandler()->RemoveImageFromList(list->At(3));
    EXPECT_EQ(review.GetShownPosition(), 2);
}

TEST_F(ReviewWindowTest, PAndLTurnTheShownImageAndTheOtherKeysGoOn) {
    TPreviewImageWindow& review = openOnTheSitting();
    TView* main = review.GetPreviewMainView(kSingleImageReviewMode);
    ASSERT_NE(main, nullptr);
    press(review, Qt::Key_P);
    EXPECT_TRUE(portrait(shownSize(*main, fourCC("cpic"))));
    // The turn is kept on the image object and not just in the view. The first image is 300 by
    // 200, so P has to turn it, and the check leaves open which way it is turned.
    EXPECT_NE(getCurrentInputHandler()->GetImage(1)->GetRotation(), 0);
    press(review, Qt::Key_L);
    EXPECT_FALSE(portrait(shownSize(*main, fourCC("cpic"))));
    // A package key with no packages defined says so and prints nothing.
    press(review, Qt::Key_F5);
    // The operator's messages are collected as text, so a refusal can be checked by looking for
    // its wording.
    EXPECT_NE(toldTheOperator().find("Package does not exist!"), std::string::npos);
}

TEST_F(ReviewWindowTest, TheModePopupSwitchesTheMainView) {
    TPreviewImageWindow& review = openOnTheSitting();
    TVORNFileHandler* handler = getCurrentInputHandler();
    // The marks are set on the image objects before two-up is opened, so the label checked at the
    // end of the test has a mark to show.
    handler->GetImage(1)->MarkImage(true);
    handler->GetImage(2)->MarkImage(true);
    auto* modes = findSubViewAs<TPopup>(review, fourCC("pmod"));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->GetChosenItem(), kSingleImageReviewMode);
    // Indexed by mode number. Modes run from 1 to 6, so the entry at 0 is a filler.
    const char* const names[] = {"", "single", "two-up", "page", "one-up", "new-one-up", "chroma-key-page"};
    // The window opens in mode 1, so the round starts at 2 and comes to 1 last: each choice is
    // then a real change, and the return to the single view is tested too.
    for (SInt16 mode : {2, 3, 4, 5, 6, 1}) {
        SCOPED_TRACE(mode);
        modes->Choose(mode);
        vorn::test::processEvents();
        EXPECT_EQ(review.GetMode(), mode);
        EXPECT_EQ(fWindows.ReviewWindowMode(), mode);
        ASSERT_NE(review.GetPreviewMainView(mode), nullptr);
        // Modes can share a main view, known by an equal identifier. Such a mode is skipped, as
        // asking for it would rightly find the view in use; the skip also covers the mode itself.
        // For the remaining modes the view must be gone, which shows that the previous one was
        // removed on the switch.
        for (SInt16 other = 1; other <= 6; ++other) {
            if (reviewMainViewOf(other)->identifier == reviewMainViewOf(mode)->identifier)
                continue;
            EXPECT_EQ(review.GetPreviewMainView(other), nullptr) << "one main view at a time: " << other;
        }
        // The reset control belongs to the drop page: it stays in the window in all modes, so
        // FindSubView finds it, and just its visibility changes.
        EXPECT_EQ(widgetOf(*review.FindSubView(fourCC("rset")))->isVisible(), mode == kDropPageReviewMode);
        screenshot(review, std::string("review-window-") + names[mode]);
    }
    modes->Choose(kTwoImagesReviewMode);
    TView* pair = review.GetPreviewMainView(kTwoImagesReviewMode);
    ASSERT_NE(pair, nullptr);
    // The first pane holds image 1, whose label ends with the UTF-8 bytes of a check mark because
    // it was marked above. The second pane holds image 2, recognised by its upright shape.
    EXPECT_EQ(label(*pair->FindSubView(fourCC("ctr1"))), "A_0001.jpg  [W:300 H:200]   \xE2\x9C\x93 marked");
    EXPECT_TRUE(portrait(shownSize(*pair->FindSubView(fourCC("ctr2")), fourCC("pvim"))));
    // In two-up the arrows are not the window's: the shown image stays.
    press(review, Qt::Key_Right);
    EXPECT_EQ(review.GetShownPosition(), 1);
}

TEST_F(ReviewWindowTest, EscapeReturnsToTheMainWindowAndTheReviewWindowGoes) {
    TPreviewImageWindow& review = openOnTheSitting();
    // The way back is completed by work that runs after the key press, so both the application's
    // idle run and the posted commands have to go through before the state is read. The window is
    // gone by then, and the reference to it must not be used again.
    press(review, Qt::Key_Escape);
    fApplication->RunUntilIdle();
    vorn::test::runPostedCommands();
    EXPECT_FALSE(fWindows.ReviewWindowExists());
    EXPECT_EQ(FindWindowWithIdentifier(fourCC("prev")), nullptr);
    EXPECT_TRUE(fWindows.MainWindowShown());
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 0) << "the list is emptied with the sitting";
    // The close box goes the same way.
    TPreviewImageWindow& again = openOnTheSitting();
    // A second opening after the first teardown also shows that the station can start afresh.
    // Closing the widget sends the same close event as a click on the close box, and the same two
    // runs are needed before the checks.
    QWidget* widget = widgetOf(again);
    ASSERT_NE(widget, nullptr);
    widget->close();
    fApplication->RunUntilIdle();
    vorn::test::runPostedCommands();
    EXPECT_FALSE(fWindows.ReviewWindowExists());
    EXPECT_TRUE(fWindows.MainWindowShown());
}

TEST_F(ReviewWindowTest, AnEmptySittingIsAnEmptyWindow) {
    // The window is opened directly, with no images added, so the main view has to cope with an
    // empty list.
    sittingStation().OpenReviewWindow(0);
    TPreviewImageWindow* review = fWindows.ReviewWindow();
    ASSERT_NE(review, nullptr);
    TView* main = review->GetPreviewMainView(kSingleImageReviewMode);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(label(*main), "No images in this sitting");
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_P, Qt::Key_Backspace})
        press(*review, key);
    // Positions count from 1, so 0 stands for no image. Stepping, jumping, turning and deleting
    // all have to leave it there, and the picture's size stays at zero in both directions.
    EXPECT_EQ(review->GetShownPosition(), 0);
    EXPECT_EQ(shownSize(*main, fourCC("cpic")), Point{});
    screenshot(*review, "review-window-empty");
}

TEST_F(ReviewWindowTest, ThePrintPathAsksTheReviewWindowsStateOfTheStation) {
    // The host is made before the window exists and kept throughout. Its answers change from
    // closed to open and from one mode to the next, so it has to ask at the time of each call and
    // keep no copy.
    TPrintRequestWindows host;
    EXPECT_FALSE(host.IsReviewWindowOpen());
    TPreviewImageWindow& review = openOnTheSitting();
    EXPECT_TRUE(host.IsReviewWindowOpen());
    EXPECT_EQ(host.ReviewWindowMode(), kSingleImageReviewMode);
    review.DoModeChange(kOneUpReviewMode, false);
    EXPECT_EQ(host.ReviewWindowMode(), kOneUpReviewMode);
}

// A host that keeps the previews the print request shows.
class TPreviewCountingHost : public MPrintRequestHost {
public:
    // The page handed over is the host's to free: its size is noted first, then the page is
    // disposed of, and must not be touched afterwards. The size is stored height first, the order
    // of Point's v and h, which the tests read by name.
    short ShowPreview(GWorldPtr page) override {
        Rect bounds;
        GetPortBounds(page, &bounds);
        fPages.push_back(Point{SInt16(bounds.height()), SInt16(bounds.width())});
        myDisposeGWorld(page);
        return 0;
    }
    // A package takes the image the review window shows, as the station's host answers.
    bool IsReviewWindowOpen() override { return findPreviewImageWindow() != nullptr; }
    // With no review window open, -1 stands for no image to print; otherwise the window chooses.
    short ImageToPrintForPackage() override {
        TPreviewImageWindow* review = findPreviewImageWindow();
        return review ? review->GetImageToPrint(true) : short(-1);
    }
    std::vector<Point> fPages;
};

TEST_F(ReviewWindowTest, ThePreviewOptionsShowThePageOfTheShownImageAtTheirResolutionOnly) {
    TPreviewCountingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    TPreviewImageWindow& review = openOnTheSitting();
    // The setting starts at print resolution, the opposite of what the first command wants. The
    // command has to override it for its own page and then restore it, which the check after it
    // proves.
    getMyPreviewPrefs()->useSetPrintResolution = 1;
    EXPECT_TRUE(fWindows.PerformWindowCommand(cPreviewAtScreenResolution));
    EXPECT_EQ(getMyPreviewPrefs()->useSetPrintResolution, 1) << "the setting is put back";
    EXPECT_TRUE(fWindows.PerformWindowCommand(cPreviewAtPrintResolution));
    ASSERT_EQ(host.fPages.size(), 2u) << toldTheOperator();
    // The same page at a lower resolution has fewer pixels across, so the width alone tells which
    // resolution was used.
    EXPECT_LT(host.fPages[0].h, host.fPages[1].h) << "the screen's resolution, then the print's";
    // The drop page previews its own page, the image chosen for showing in its one slot: the
    // letter page at the screen's resolution.
    review.DoModeChange(kDropPageReviewMode, false);
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    // The selection is announced through the list, as another window would do it, and the drop
    // page puts image 2 in its slot. The slot remembers the image by its position in the list.
    list->Changed(cImageSelectedForDisplay, list->At(2));
    ASSERT_NE(review.GetDropPage(), nullptr);
    EXPECT_EQ(review.GetDropPage()->GetPage().GetFirstImageFile(), 2);
    EXPECT_TRUE(fWindows.PerformWindowCommand(cPreviewAtScreenResolution));
    ASSERT_EQ(host.fPages.size(), 3u) << toldTheOperator();
    // A letter page is 8.5 by 11 inches. At 72 pixels to the inch that is 8.5 x 72 = 612 across
    // and 11 x 72 = 792 down.
    EXPECT_EQ(host.fPages[2].v, 792);
    EXPECT_EQ(host.fPages[2].h, 612);
}

TEST_F(ReviewWindowTest, HiddenFloatingWindowsComeBackByIdentifierLessThoseFreedMeanwhile) {
    TPreviewImageWindow& review = openOnTheSitting();
    // Builds a bare window whose identifier is the widget's name. Qt hides a widget when its
    // window flags are changed, so Show has to come after the Tool flag is set. The caller owns
    // the window, which lets the test free one while it is hidden.
    const auto floating = [](const char* identifier) {
        std::unique_ptr<TWindow> window = NewWindowFromDesigner(
            std::string("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"") + identifier +
            "\"><property name=\"windowTitle\"><string>Palette</string></property></widget></ui>");
        widgetOf(*window)->setWindowFlag(Qt::Tool, true);
        window->Show(true);
        return window;
    };
    std::unique_ptr<TWindow> kept = floating("flo1");
    std::unique_ptr<TWindow> freed = floating("flo2");
    std::unique_ptr<TWindow> strip = floating("tnwd");
    // The first argument hides or shows, the second keeps the thumbnail strip out of it.
    review.ShowFloatWindows(false, true);
    EXPECT_TRUE(review.HoldsHiddenFloatWindows());
    EXPECT_FALSE(kept->IsShown());
    EXPECT_FALSE(freed->IsShown());
    EXPECT_TRUE(strip->IsShown()) << "the thumbnail strip stays with keepThumbnails";
    // Freed while it is on the list of hidden windows. Bringing the windows back has to look them
    // up by identifier and pass over this one; a kept pointer would lead to freed memory.
    freed.reset();
    // Hidden again before they came back (a top bar opened meanwhile): the earlier ones still
    // come back with the later.
    std::unique_ptr<TWindow> later = floating("flo3");
    // The second hiding finds just the newer window on screen. It has to add that one to those
    // already held: if it replaced them, the first window would stay hidden for good.
    review.ShowFloatWindows(false, true);
    EXPECT_FALSE(later->IsShown());
    review.ShowFloatWindows(true, true);
    EXPECT_TRUE(kept->IsShown());
    EXPECT_TRUE(later->IsShown());
    // Once shown, the windows are no longer held, so a later showing does not bring them up a
    // second time.
    EXPECT_FALSE(review.HoldsHiddenFloatWindows());
    // Hiding the review window takes the strip along.
    review.ShowReview(false);
    EXPECT_FALSE(strip->IsShown());
    review.ShowReview(true);
    EXPECT_TRUE(strip->IsShown());
}

TEST_F(ReviewWindowTest, EachPrintToolbarKindBuildsItsToolbarLinkedToTheReviewWindow) {
    // What a toolbar kind from the preferences should build: its view resource, or 0 for none, and
    // whether it has tabs for canvases and packages.
    struct tCase {
        SInt16 kind;
        short viewResource; // 0: no toolbar
        bool packageTab;
    };
    // Kinds 1, 3 and 4 build a toolbar, of which 4 has no tabs. Kinds 0 and 2 build none, and the
    // review window must then do without one.
    const tCase cases[] = {{1, 1210, true}, {3, 1206, true}, {4, 1233, false}, {0, 0, false}, {2, 0, false}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is set before the window opens because the toolbar is built with it. Each round
        // closes the windows at its end, so the next kind starts from nothing.
        getMyPreviewPrefs()->printToolbarKind = c.kind;
        TPreviewImageWindow& review = openOnTheSitting();
        auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(findWindowByIdentifier(kPrintToolbarWindowID));
        if (c.viewResource == 0) {
            EXPECT_EQ(toolbar, nullptr);
            EXPECT_EQ(review.GetPrintToolbar(), nullptr);
        } else {
            ASSERT_NE(toolbar, nullptr);
            // The link is checked from both sides: the review window knows its toolbar, and the
            // toolbar knows the window that its buttons act on.
            EXPECT_EQ(review.GetPrintToolbar(), toolbar);
            EXPECT_EQ(toolbar->GetPreviewImagesWindow(), &review);
            EXPECT_TRUE(toolbar->IsShown());
            EXPECT_EQ(findSubViewAs<TTabbedView>(*toolbar, fourCC("tab1")) != nullptr, c.packageTab);
            // As tall as its controls, within the room the windows aligned below leave it.
            const QWidget& bar = *widgetOf(*toolbar);
            // Two upper limits: the bar is no taller than its layout needs, and no taller than the
            // height reckoned for its kind, on which the placing of the windows below depends. A
            // bar beyond the second would lie over them.
            EXPECT_LE(bar.height(), bar.minimumSizeHint().height());
            EXPECT_LE(bar.height(), printToolbarHeight(c.kind));
            Str255 back;
            // Reads the first text of string list 4010; the items of such a list count from 1. The
            // title is compared with the resource and not with a fixed wording, so the text can be
            // changed without touching the test.
            GetIndString(back, 4010, 1);
            const auto* returnButton = findSubViewAs<TButton>(*toolbar, fourCC("rtrn"));
            ASSERT_NE(returnButton, nullptr);
            EXPECT_EQ(returnButton->GetTitle(), back.toUtf8()) << "the way back is titled from the school texts";
            screenshot(*toolbar, "print-toolbar-" + std::to_string(c.viewResource));
            // Hidden and shown with the review window, freed with it.
            review.ShowReview(false);
            EXPECT_FALSE(toolbar->IsShown());
            review.ShowReview(true);
            EXPECT_TRUE(toolbar->IsShown());
        }
        // Closing may leave work for the event loop, so the events are run before the toolbar is
        // looked for.
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
        EXPECT_EQ(findWindowByIdentifier(kPrintToolbarWindowID), nullptr) << "freed with the review window";
    }
}

TEST_F(ReviewWindowTest, TheToolbarsButtonsPrintTheCanvasOrThePackageAndSwitchTheMode) {
    TPreviewCountingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    getMyPreviewPrefs()->printToolbarKind = 1;
    // Print mode 1 opens the toolbar on the canvas tab, which the tab checks further down rely on.
    getMyPreviewPrefs()->printMode = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(review.GetPrintToolbar());
    ASSERT_NE(toolbar, nullptr);
    // Finds a button by its identifier and clicks the widget, so the click takes the operator's
    // path. An ASSERT inside a lambda leaves just the lambda: a button not found is reported, and
    // the test goes on to its next checks.
    const auto click = [&](OSType identifier) {
        TView* view = toolbar->FindSubView(identifier);
        auto* button = view ? widgetOf<QPushButton>(*view) : nullptr;
        ASSERT_NE(button, nullptr);
        button->click();
        vorn::test::processEvents();
    };
    // The preview button previews the shown image on the canvas at the resolution set.
    getMyPreviewPrefs()->useSetPrintResolution = 0;
    // The setting is read at the time of the click: the same button gives a narrow page with 0 and
    // a wider one with 1, with no new toolbar in between.
    click(fourCC("prvw"));
    getMyPreviewPrefs()->useSetPrintResolution = 1;
    click(fourCC("prvw"));
    ASSERT_EQ(host.fPages.size(), 2u) << toldTheOperator();
    EXPECT_LT(host.fPages[0].h, host.fPages[1].h) << "the screen's resolution, then the print's";
    // The preview menu's print resolution whatever is set, and the setting kept.
    getMyPreviewPrefs()->useSetPrintResolution = 0;
    findSubViewAs<TPopup>(*toolbar, fourCC("pop5"))->Choose(4);
    ASSERT_EQ(host.fPages.size(), 3u) << toldTheOperator();
    // The setting is 0, the screen's resolution, yet the page is as wide as the second one, made
    // at the print resolution. The menu item therefore overrides the setting for one page and
    // leaves it at 0.
    EXPECT_EQ(host.fPages[2].h, host.fPages[1].h);
    EXPECT_EQ(getMyPreviewPrefs()->useSetPrintResolution, 0);
    // The package tab prints packages; the canvas tab canvases again.
    auto& tabs = *findSubViewAs<TTabbedView>(*toolbar, fourCC("tab1"));
    EXPECT_EQ(tabs.GetCurrentTab(), 1) << "the settings print canvases";
    EXPECT_FALSE(review.GetPackageMode());
    // Qt counts tabs from 0 and GetCurrentTab from 1, so index 1 here is the package tab, number 2
    // to the view.
    widgetOf<QTabWidget>(tabs)->setCurrentIndex(1);
    vorn::test::processEvents();
    EXPECT_TRUE(review.GetPackageMode());
    widgetOf<QTabWidget>(tabs)->setCurrentIndex(0);
    vorn::test::processEvents();
    EXPECT_FALSE(review.GetPackageMode());
    // The mode popup switches the review window and follows the bar's popup.
    auto& mode = *findSubViewAs<TPopup>(*toolbar, fourCC("mode"));
    EXPECT_EQ(mode.GetChosenItem(), kSingleImageReviewMode);
    // First the toolbar's popup drives the review window, then a mode change made on the window
    // has to come back to the popup. The combo box counts from 0 and the modes from 1, hence the 1
    // added.
    mode.Choose(kOneUpReviewMode);
    EXPECT_EQ(review.GetMode(), kOneUpReviewMode);
    review.DoModeChange(kTwoImagesReviewMode, false);
    EXPECT_EQ(widgetOf<QComboBox>(mode)->currentIndex() + 1, kTwoImagesReviewMode);
}

TEST_F(ReviewWindowTest, TheToolbarOpensOnThePackageTabWhenTheSettingsPrintPackages) {
    getMyPreviewPrefs()->printToolbarKind = 3;
    // Print mode 2 stands for packages. The tab and the window's package mode both have to follow
    // it at opening, with no click on a tab.
    getMyPreviewPrefs()->printMode = 2;
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_NE(review.GetPrintToolbar(), nullptr);
    EXPECT_EQ(findSubViewAs<TTabbedView>(*review.GetPrintToolbar(), fourCC("tab1"))->GetCurrentTab(), 2);
    EXPECT_TRUE(review.GetPackageMode());
    screenshot(*review.GetPrintToolbar(), "print-toolbar-1206-packages");
}

TEST_F(ReviewWindowTest, TheToolbarsQueueButtonQueuesTheShownImageButNotFromTheComposedPages) {
    getMyPreviewPrefs()->printToolbarKind = 4;
    TPreviewImageWindow& review = openOnTheSitting();
    TWindow* toolbar = review.GetPrintToolbar();
    ASSERT_NE(toolbar, nullptr);
    // Stepping to the second image first gives the toolbar a shown image that is not simply the
    // first of the list.
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("addq")))->click();
    fApplication->RunUntilIdle();
    auto* queue = dynamic_cast<TPrintQueueWindow*>(findWindowByIdentifier(fourCC("pque")));
    ASSERT_NE(queue, nullptr) << "the queue window opens";
    EXPECT_EQ(queue->Queue().CountEntries(), 1);
    // The composed page is not something the queue can take. The same button now has to tell the
    // operator so and add nothing: the count stays at the 1 entry from the click before.
    review.DoModeChange(kNewOneUpReviewMode, false);
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("addq")))->click();
    fApplication->RunUntilIdle();
    EXPECT_EQ(queue->Queue().CountEntries(), 1);
    EXPECT_NE(toldTheOperator().find("Queue Printing not supported"), std::string::npos);
}

// With nothing to print, a canvas of the image chosen by hand has nothing to queue: a beep, and
// no queue window; a canvas of all images queues without one.
TEST_F(ReviewWindowTest, QueueingWithoutAnImageNeedsACanvasThatTakesNone) {
    sittingStation().OpenReviewWindow(0);
    ASSERT_NE(fWindows.ReviewWindow(), nullptr);
    // This points at the canvas in the settings themselves, so a change to it outlasts the window.
    // The image source is saved here and put back at the end; the checks in between are all
    // EXPECTs, so a failure does not skip that last step.
    tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    ASSERT_NE(canvas, nullptr);
    const SInt16 savedSource = canvas->imageSource;
    canvas->imageSource = kFillChosenImage;
    resetSysBeepCount();
    // The command counts as handled, and so answers true, even when it ends in a beep.
    EXPECT_TRUE(fWindows.PerformWindowCommand(cAddToPrintQueue));
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_EQ(findWindowByIdentifier(fourCC("pque")), nullptr);
    canvas->imageSource = kFillAllImages;
    EXPECT_TRUE(fWindows.PerformWindowCommand(cAddToPrintQueue));
    EXPECT_NE(findWindowByIdentifier(fourCC("pque")), nullptr);
    canvas->imageSource = savedSource;
}

TEST_F(ReviewWindowTest, OnThePackageTabTheToolbarPrintsTheCurrentPackage) {
    TPreviewCountingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    ASSERT_TRUE(vorn::test::writeSinglePackage());
    getMyPreviewPrefs()->printToolbarKind = 1;
    getMyPreviewPrefs()->printMode = 2;
    // Packages count from 1, so this is the one just written.
    getMyPreviewPrefs()->currentPackage = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    TWindow* toolbar = review.GetPrintToolbar();
    ASSERT_NE(toolbar, nullptr);
    auto& packages = *findSubViewAs<TPopup>(*toolbar, fourCC("pack"));
    EXPECT_EQ(packages.GetItemTexts(), std::vector<std::string>{"Single"});
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("prvp")))->click();
    vorn::test::processEvents();
    EXPECT_EQ(host.fPages.size(), 1u) << "the package's page. " << toldTheOperator();
    // A package that is not there prints nothing: the print went the package's way.
    getMyPreviewPrefs()->currentPackage = 2;
    // The popup lists a single package, so 2 names none. The page count staying at 1 shows that
    // the button did not fall back to the canvas or to the first package.
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("prvp")))->click();
    vorn::test::processEvents();
    EXPECT_EQ(host.fPages.size(), 1u);
    // The canvas tab prints the canvas whatever the package.
    widgetOf<QTabWidget>(*findSubViewAs<TTabbedView>(*toolbar, fourCC("tab1")))->setCurrentIndex(0);
    // The current package still names none, but on the canvas tab that has no bearing: a second
    // page arrives.
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("prvw")))->click();
    vorn::test::processEvents();
    EXPECT_EQ(host.fPages.size(), 2u);
}

// With no spooler on a display to come to the front, the Spooler button asks whether to start
// one (alert 1062): Start starts it, Cancel starts nothing. (A running spooler's window comes
// forward: ProgramsFindEachOtherTest, on a real display.)
TEST_F(ReviewWindowTest, TheToolbarsSpoolerButtonOffersToStartTheSpoolerWhenNoneComesForward) {
    // A small executable script under the spooler's name stands in for the program, in a folder
    // named by the environment variable set below.
    const std::filesystem::path programs = fRoot / "Programs";
    std::filesystem::create_directories(programs);
    std::ofstream(programs / kSpoolerProgramName) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(programs / kSpoolerProgramName, std::filesystem::perms(0755));
    // The string that getenv returns may be overwritten by the later setenv, so it is copied
    // first. An empty optional means the variable was not set at all, which differs from being set
    // to an empty text.
    const char* oldProgramDir = std::getenv("VORN_PROGRAM_DIR");
    const std::optional<std::string> savedProgramDir =
        oldProgramDir ? std::optional<std::string>(oldProgramDir) : std::nullopt;
    setenv("VORN_PROGRAM_DIR", programs.c_str(), 1);
    int starts = 0;
    // Takes the place of the real starter: it counts the calls and reports success, and no process
    // is run.
    fInstallations.Install(gSpoolerStarter, [&](const std::vector<std::string>&) {
        ++starts;
        return true;
    });
    getMyPreviewPrefs()->printToolbarKind = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    THeadlessAlerts& alerts = THeadlessAlerts::shared();
    alerts.reset();
    // The starts are a running total over both rounds: still 0 after Cancel, 1 after Start. The
    // order of the rows therefore matters.
    const struct {
        const char* name;
        short answer;
        int starts;
    } cases[] = {{"Cancel", 2, 0}, {"Start", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer has to be waiting before the click, as the alert is put up and answered while
        // the click is being handled.
        alerts.queueAnswer(1062, c.answer);
        widgetOf<QPushButton>(*review.GetPrintToolbar()->FindSubView(fourCC("splr")))->click();
        vorn::test::processEvents();
        ASSERT_TRUE(alerts.lastShown().has_value()) << "the operator was not asked";
        EXPECT_EQ(alerts.lastShown()->alertID, 1062);
        EXPECT_EQ(starts, c.starts) << toldTheOperator();
    }
    alerts.reset();
    // A variable that was not there before is removed, not set to an empty text, so that later
    // tests find the environment as it was.
    if (savedProgramDir)
        setenv("VORN_PROGRAM_DIR", savedProgramDir->c_str(), 1);
    else
        unsetenv("VORN_PROGRAM_DIR");
}

// A host whose session printing queues the package prints (image, package) instead of printing.
class TSessionQueueHost : public MPrintRequestHost {
public:
    // Answering true sends a package print to AddToSessionQueue, where the test can read which
    // image and which package were asked for.
    bool IsSessionPrinting() override { return true; }
    void AddToSessionQueue(short image, short package) override { fQueued.emplace_back(image, package); }
    std::vector<std::pair<short, short>> fQueued;
};

// The toolbar's package choice lists the packages and the prints of the one selected; Print
// prints the package chosen for the image shown, Cancel prints nothing.
TEST_F(ReviewWindowTest, ThePackageChoicePrintsThePackageChosenForTheShownImage) {
    TSessionQueueHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    const SInt16 printer = getMyPrinterType();
    // The printer's canvases lie one after another in memory, so the distance from the first gives
    // the place, and 1 is added because slots count from 1. A current canvas two places past the
    // first is slot 3.
    const SInt16 slot = SInt16(getCurrentCanvas() - getThePrinterCanvas(printer) + 1);
    // Remembered so that the packages added here can be taken away again at the end.
    const short packagesBefore = GetNumberOfPackages();
    // Both packages hold one item on the same canvas and differ in the number of prints: 1 for
    // Single, 2 for Pair. That number is what the choice window's second list is checked for.
    for (short number : {1, 2}) {
        tPrintPackage package;
        package.name = Str31(number == 1 ? "Single" : "Pair");
        package.itemCount = 1;
        package.items[0] = {printer, slot, number, {}};
        ASSERT_TRUE(writePackage(&package, number, true));
    }
    getMyPreviewPrefs()->printToolbarKind = 1;
    getMyPreviewPrefs()->currentPackage = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    TWindow* toolbar = review.GetPrintToolbar();
    ASSERT_NE(toolbar, nullptr);
    struct tCase {
        const char* name;
        OSType answer;
        std::vector<std::pair<short, short>> queued;
    };
    // The pair is image 2, the one shown, and package 2, the row chosen. The current package in
    // the settings is 1, so the 2 has to come from the choice itself.
    const tCase cases[] = {{"cancelled", kCancelIdentifier, {}}, {"printed", fourCC("prnt"), {{2, 2}}}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.fQueued.clear();
        std::vector<std::string> listed, items;
        // Queued before the click because the click may not return until the choice is answered:
        // the timer then fires in the choice's own event loop, reads the lists and presses the
        // button. The texts are copied out, as the window's views may be gone when the checks run.
        QTimer::singleShot(0, [&] {
            TWindow* choice = frontWindow();
            ASSERT_NE(choice, nullptr);
            auto* list = findSubViewAs<TListView>(*choice, fourCC("pcsl"));
            ASSERT_NE(list, nullptr);
            listed = list->GetItems();
            // Rows count from 1, so this is Pair. The second list is read after the selection
            // because it shows the prints of the selected package.
            list->SelectRow(2);
            items = findSubViewAs<TListView>(*choice, fourCC("pack"))->GetItems();
            screenshot(*choice, "package-choice-1385");
            widgetOf<QPushButton>(*choice->FindSubView(c.answer))->click();
        });
        widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("shpk")))->click();
        vorn::test::processEvents();
        EXPECT_EQ(listed, (std::vector<std::string>{"Single", "Pair"}));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(items[0].starts_with("2 ")) << items[0];
        EXPECT_EQ(host.fQueued, c.queued) << toldTheOperator();
    }
    // Deletes from the end, so the numbers of the packages that remain do not shift, and stops at
    // the count found at the start.
    while (GetNumberOfPackages() > packagesBefore)
        DeletePackage(GetNumberOfPackages());
}

// The marked-images package print of the print menu stops at its message when none is marked.
TEST_F(ReviewWindowTest, ThePackageForTheMarkedImagesWantsAMarkedImage) {
    getMyPreviewPrefs()->printToolbarKind = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    // Clears any marks first, so the message can come from nothing else than the lack of a marked
    // image.
    getCurrentInputHandler()->MarkAllImages(false, false);
    findSubViewAs<TPopup>(*review.GetPrintToolbar(), fourCC("pop4"))->Choose(15);
    vorn::test::processEvents();
    EXPECT_NE(toldTheOperator().find("Please mark at least one image!"), std::string::npos);
}

// The host on screen, keeping the strongest channel at the middle of each previewed page (the
// sitting's images are red, green and blue).
class TPageColourHost : public TReviewPrintRequestWindows {
public:
    // The pixel is read before the page is disposed of, which ends the use of its pixel map as
    // well.
    short ShowPreview(GWorldPtr page) override {
        const PixMap& map = **GetGWorldPixMap(page);
        const UInt32 pixel = vorn::gfx::readPixel(map, (map.bounds.left + map.bounds.right) / 2,
                                                  (map.bounds.top + map.bounds.bottom) / 2);
        // The pixel holds red, green and blue in its three low bytes, from high to low: 0x00FF00
        // splits into 0, 255 and 0 and counts as green. Red has to beat both others, then green
        // has to beat blue; ties end up as blue, so a white or grey middle would read as blue too.
        const UInt32 red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
        fColours.push_back(red > green && red > blue ? "red" : green > blue ? "green" : "blue");
        myDisposeGWorld(page);
        return 0;
    }
    std::vector<std::string> fColours;
};

// A print that names no image (a package's canvas, a print started outside the window) asks the
// host on screen, which answers with the image the review window would print.
TEST_F(ReviewWindowTest, APrintThatNamesNoImageTakesTheImageTheReviewWindowWouldPrint) {
    TPageColourHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    // Asked before any window is open, the host has to answer -1 for no image.
    EXPECT_EQ(host.ImageToPrintForPackage(), -1) << "no review window";
    TPreviewImageWindow& review = openOnTheSitting();
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    // A copy, so that the fill mode can be changed from case to case without touching the canvas
    // in the settings, which the print at the end uses.
    tNewCanvasSizesVersion14 canvas = *getCurrentCanvas();
    struct tCase {
        const char* name;
        SInt16 mode;
        SInt16 fillMode;
        short forCanvas;
        short forPackage;
    };
    // The window shows image 2 throughout, so a 2 means the shown image and a 1 means the start of
    // the list. The fill mode matters for the canvas alone: for the marked images the canvas
    // answers 1 while a package still takes 2. On the drop page and the composed page the mode
    // decides, and both columns agree.
    const tCase cases[] = {
        {"single image: the one shown", kSingleImageReviewMode, kFillChosenImage, 2, 2},
        {"one-up: the one shown", kOneUpReviewMode, kFillChosenImage, 2, 2},
        {"a canvas of the marked images starts at the first", kSingleImageReviewMode, kFillMarkedImages, 1, 2},
        {"the drop page gives none", kDropPageReviewMode, kFillChosenImage, -1, -1},
        {"the composed page starts at the first", kNewOneUpReviewMode, kFillChosenImage, 1, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        review.DoModeChange(c.mode, false);
        canvas.imageSource = c.fillMode;
        EXPECT_EQ(host.ImageToPrintForCanvas(canvas), c.forCanvas);
        EXPECT_EQ(host.ImageToPrintForPackage(), c.forPackage);
    }
    // The page of a canvas printed without an image shows the green image the window shows.
    review.DoModeChange(kSingleImageReviewMode, false);
    // The request is given a canvas and a printer type but no image, so it has to ask the host for
    // one. As a preview, its page goes to the host's ShowPreview. The images are red, green and
    // blue in that order, so green proves that the second was taken.
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Canvas, false, false);
    request.SetCanvasToPrint(getCurrentCanvas(), getMyPrinterType());
    request.SetPrintPreview(true);
    EXPECT_EQ(request.Print(), kPrintDone) << toldTheOperator();
    EXPECT_EQ(host.fColours, std::vector<std::string>{"green"});
}

// A host on screen that keeps the previewed pages' widths and chooses the file a page is saved
// to.
class TOutputKeepingHost : public TReviewPrintRequestWindows {
public:
    short ShowPreview(GWorldPtr page) override {
        Rect bounds;
        GetPortBounds(page, &bounds);
        fPreviewWidths.push_back(bounds.width());
        myDisposeGWorld(page);
        return 0;
    }
    // Success here is fnfErr: the folder exists and holds no file of that name, and the file spec
    // is filled in for a new one. If a file called Page is already there, FSMakeFSSpec gives noErr
    // and this answers false, as if no file had been chosen. The test therefore empties the folder
    // before each case.
    bool ChooseOutputFile(FSSpec& file) override {
        SInt16 volume = 0;
        SInt32 folder = 0;
        return directoryIdForPath(fOutputFolder, &volume, &folder) == noErr &&
               FSMakeFSSpec(volume, folder, Str255("Page"), &file) == fnfErr;
    }
    std::vector<short> fPreviewWidths;
    std::filesystem::path fOutputFolder;
};

// Each print option prints the current canvas for the image shown, its own way: jobs for the
// spooler (the first ones dated back to go ahead), previews at the screen's or the print
// resolution, or a file; the preview setting stays as it was, whatever its value.
TEST_F(ReviewWindowTest, EachPrintOptionPrintsTheCanvasOfTheShownImageItsOwnWay) {
    TOutputKeepingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    const std::filesystem::path jobs = *spool / kSpoolJobsFolderName;
    const std::filesystem::path saved = fRoot / "Saved";
    std::filesystem::create_directories(saved);
    host.fOutputFolder = saved;
    TPreviewImageWindow& review = openOnTheSitting();
    press(review, Qt::Key_Right);
    ASSERT_EQ(review.GetShownPosition(), 2);
    // Lists a folder's files, leaving out names that begin with a dot. With the error code passed,
    // a folder that does not exist gives an empty list instead of an exception, so no jobs folder
    // yet counts as no jobs. The paths are gathered first, so callers can delete the files without
    // disturbing a running iteration.
    const auto filesIn = [](const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (!entry.path().filename().string().starts_with("."))
                files.push_back(entry.path());
        return files;
    };
    // A print command, the resolution setting it starts from, and how many jobs, previews and
    // saved files it should leave.
    struct tCase {
        long command;
        SInt16 resolutionSetting;
        size_t jobs;
        bool datedBack;
        size_t previews;
        size_t files;
    };
    // The two preview rows start from the setting opposite to their command: low byte 1 for the
    // screen's resolution, 0 for the print's. The high byte is set as well, so a command that puts
    // back a plain 0 or 1 instead of the whole value is caught: 0x0101 must not come back as 1.
    const tCase cases[] = {
        {cPrintThroughSpooler, 0, 1, false, 0, 0},
        {cPrintThroughSpoolerFirst, 0, 1, true, 0, 0},
        {cPreviewAtScreenResolution, 0x0101, 0, false, 1, 0},
        {cPreviewAtPrintResolution, 0x0100, 0, false, 1, 0},
        {cPrintToFile, 0, 0, false, 0, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Both folders and the width list are emptied in each round, so the counts below belong to
        // one command alone.
        for (const auto& job : filesIn(jobs))
            std::filesystem::remove(job);
        host.fPreviewWidths.clear();
        for (const auto& file : filesIn(saved))
            std::filesystem::remove(file);
        getMyPreviewPrefs()->useSetPrintResolution = c.resolutionSetting;
        EXPECT_TRUE(fWindows.PerformWindowCommand(c.command));
        const std::vector<std::filesystem::path> written = filesIn(jobs);
        ASSERT_EQ(written.size(), c.jobs) << toldTheOperator();
        for (const auto& job : written) {
            EXPECT_NE(job.filename().string().find("A_0002"), std::string::npos) << job;
            // The age is taken with the file system's own clock, the one that the write times use.
            // A job just written is far younger than three hours, while one dated back to go ahead
            // is older. Comparing the result with the flag tests both directions.
            const auto age = std::filesystem::file_time_type::clock::now() - std::filesystem::last_write_time(job);
            EXPECT_EQ(age > std::chrono::hours(3), c.datedBack) << job;
        }
        EXPECT_EQ(host.fPreviewWidths.size(), c.previews);
        EXPECT_EQ(filesIn(saved).size(), c.files);
        EXPECT_EQ(getMyPreviewPrefs()->useSetPrintResolution, c.resolutionSetting) << "put back whole";
    }
}

// A current package left from a longer list of packages goes back to the first when the package
// tab is chosen, so that the package tab prints a package that is there.
TEST_F(ReviewWindowTest, ThePackageTabBringsACurrentPackageBeyondThePackagesBackToTheFirst) {
    TPreviewCountingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    useOneSlotPage();
    ASSERT_TRUE(vorn::test::writeSinglePackage());
    // Brings the list down to one package, so that the 4 set below lies beyond its end.
    while (GetNumberOfPackages() > 1)
        DeletePackage(GetNumberOfPackages());
    getMyPreviewPrefs()->printToolbarKind = 1;
    // Opens on the canvas tab, so that choosing the package tab below is a real change; Qt signals
    // nothing when the tab already current is set again.
    getMyPreviewPrefs()->printMode = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    TWindow* toolbar = review.GetPrintToolbar();
    ASSERT_NE(toolbar, nullptr);
    // Set after the window has opened, so the correction has to come from choosing the tab and not
    // from building the toolbar. With one package, 4 is out of range and goes back to 1.
    getMyPreviewPrefs()->currentPackage = 4;
    widgetOf<QTabWidget>(*findSubViewAs<TTabbedView>(*toolbar, fourCC("tab1")))->setCurrentIndex(1);
    vorn::test::processEvents();
    ASSERT_TRUE(review.GetPackageMode());
    EXPECT_EQ(getMyPreviewPrefs()->currentPackage, 1);
    EXPECT_EQ(findSubViewAs<TPopup>(*toolbar, fourCC("pack"))->GetChosenItem(), 1);
    // The setting and the popup both say 1; the page that arrives shows that the print uses the
    // corrected number as well.
    widgetOf<QPushButton>(*toolbar->FindSubView(fourCC("prvp")))->click();
    vorn::test::processEvents();
    EXPECT_EQ(host.fPages.size(), 1u) << toldTheOperator();
}

} // namespace

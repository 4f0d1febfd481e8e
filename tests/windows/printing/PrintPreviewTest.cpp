// The print previews on the offscreen display: the one-page window's answers, placement and
// title, what it hides while it is up, the refusals around it, and the two-page window.

#include "windows/printing/PrintPreview.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "windows/printing/PreviewFixtures.h"
#include "windows/printing/PreviewWindows.h"
#include "windows/printing/PrintRequestWindows.h"
#include "windows/printing/PrintingViewClasses.h"
#include "windows/printing/SlideShowMainView.h"
#include "support/RecordingAlerts.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <string>
#include "support/FakeDisplays.h"

namespace {

constexpr OSType kOnePageWindow = fourCC("ppvw");
constexpr OSType kTwoPageWindow = fourCC("spvw");
// Identifiers have four characters, so the two trailing spaces are part of the value.
constexpr OSType kOK = fourCC("ok  ");
// The rectangle is given as top, left, bottom, right: a display 1280 wide and 800 high. The sizes
// expected in the placement test depend on it.
const tDisplayDevice kScreen{{0, 0, 800, 1280}, "main"};


// Stands in for the rest of the program: the tests set the two answers directly and read back what
// was sent to the extra displays.
class CFakeSurroundings final : public MPreviewSurroundings {
public:
    bool IsSlideShowActive() override { return slideShow; }
    bool ExternalDisplaysInUse() override { return external; }
    void ShowOnExternalDisplays(GWorldPtr page, GWorldPtr second, TImageFileObject*, TImageFileObject*) override {
        // Each call adds two entries, one per page, so a single page without a second reads true,
        // false. Only presence is recorded; the pointers are not kept.
        shownPages.push_back(page != nullptr);
        shownPages.push_back(second != nullptr);
    }
    bool slideShow = false;
    bool external = false;
    std::vector<bool> shownPages;
};

void saveScreenshot(QWidget& widget, const std::string& name) {
    widget.grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
}

// Acts on the preview window once its pose has begun; a pose the action left open is closed, so
// a wrong answer fails the test rather than hanging it. `shown` tells whether a window was up.
void whilePreviewShows(OSType identifier, std::function<void(TWindow&)> act, bool* shown = nullptr) {
    // Must be called before the preview is opened: the zero timer waits in the event queue and
    // fires once the preview's modal loop runs. The action is moved into the callback because this
    // function has returned by then; whatever the action refers to, and `shown`, must live until
    // it fires.
    QTimer::singleShot(0, [identifier, act = std::move(act), shown] {
        vorn::test::processEvents();
        TWindow* window = findWindowByIdentifier(identifier);
        if (shown)
            *shown = window != nullptr;
        // Without a window there is nothing to act on. Tests that expect this start `shown` at
        // true, so false also proves that the callback ran.
        if (!window)
            return;
        act(*window);
        // An action that pressed a working button has already ended the pose, and then the window
        // is left alone.
        if (isPosingModally(*window))
            widgetOf(*window)->close();
    });
}

void press(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    // A failed ASSERT leaves only this function, so a missing button is reported without a null
    // pointer being used, and the caller goes on to close the window.
    ASSERT_NE(found, nullptr) << fourCCToString(button);
    found->Press();
}

// Gives each test one fake display and fake surroundings, and puts back the external display
// settings, which are shared by the whole process.
class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        readyPreviewWindows();
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        fInstallations.Install(gPreviewSurroundings, static_cast<MPreviewSurroundings*>(&fSurroundings));
        fExternalBefore = *getMyExternalVideoPref();
        // Starts with the menu bar visible, so that the tests can tell hiding it and bringing it
        // back apart from its never having been there.
        ShowMenuBar();
    }
    void TearDown() override { *getMyExternalVideoPref() = fExternalBefore; }

    CFakeDisplays fDisplays{{kScreen}};
    CFakeSurroundings fSurroundings;
    tExternalVideoPrefStruct fExternalBefore;
    // Declared last and so destroyed first, while the fakes whose addresses were installed still
    // exist.
    vorn::CInstallations fInstallations;
};

// Only the kill button gives kPreviewCancelled. OK and the close box both give 0, so closing the
// window is not a way to stop the print.
TEST_F(PrintPreviewTest, KillCancelsThePrintAndEveryOtherWayOutLetsItGoOn) {
    const struct {
        const char* name;
        std::function<void(TWindow&)> dismiss;
        short expected;
    } cases[] = {
        {"kill", [](TWindow& window) { press(window, kCancelPrintButton); }, kPreviewCancelled},
        {"OK", [](TWindow& window) { press(window, kOK); }, 0},
        {"close box", [](TWindow& window) { widgetOf(window)->close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        whilePreviewShows(kOnePageWindow, c.dismiss);
        EXPECT_EQ(DoPrintPreview2(makePage(300, 200), kPrintPreviewViewID, false, ""), c.expected);
        // The call has returned, so the window must be gone by now; one left behind would also be
        // found by the next case, which looks it up by the same identifier.
        EXPECT_EQ(findWindowByIdentifier(kOnePageWindow), nullptr) << "the window is freed";
    }
    // The print path's host shows the page the same way.
    TPrintRequestWindows host;
    whilePreviewShows(kOnePageWindow, [](TWindow& window) { press(window, kCancelPrintButton); });
    // The host takes a plain pointer, so release() gives up the test's ownership of the page.
    EXPECT_EQ(host.ShowPreview(makePage(300, 200).release()), kPreviewCancelled);
}

// Checks the arithmetic on plain sizes first, then the same rules in a real window.
TEST_F(PrintPreviewTest, ThePageFillsTheScreenAboveTheCentredStripUnlessSmallPagesKeepTheirSize) {
    const QSize window(1280, 800), strip(340, 56);
    // The strip takes the lowest 56 of 800 rows, which leaves 744 for the picture. Its left edge
    // is (1280 - 340) / 2 = 470.
    const QRect area(0, 0, 1280, 744);
    const struct {
        const char* name;
        QSize page;
        bool fitSmall;
        QRect picture;
    } cases[] = {
        {"large page", {3000, 2000}, false, area},
        {"large page, fit small", {3000, 2000}, true, area},
        {"small page", {400, 300}, false, area},
        {"small page, fit small: own size, centred", {400, 300}, true, {440, 222, 400, 300}},
        {"as wide as the area, fit small", {1280, 300}, true, area},
    };
    // For the 400 by 300 page kept at its size, the offsets are (1280 - 400) / 2 = 440 and (744 -
    // 300) / 2 = 222. A page exactly as wide as the area no longer counts as small and gets the
    // whole area.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tPreviewPlacement placement = placePreview(window, strip, c.page, c.fitSmall);
        EXPECT_EQ(placement.strip, QRect(470, 744, 340, 56));
        EXPECT_EQ(placement.picture, c.picture);
    }

    // On screen: the window covers the display, and a small page is shown at its size, centred.
    QRect shownWindow, shownPicture, shownStrip;
    // The geometry is copied out during the pose, because the window is freed before
    // DoPrintPreview2 returns.
    whilePreviewShows(kOnePageWindow, [&](TWindow& preview) {
        shownWindow = widgetOf(preview)->geometry();
        shownPicture = widgetOf(*preview.FindSubView(fourCC("view")))->geometry();
        shownStrip = widgetOf(*preview.FindSubView(fourCC("buts")))->geometry();
        press(preview, kOK);
    });
    EXPECT_EQ(DoPrintPreview2(makePage(400, 300), kPrintPreviewViewID, true, ""), 0);
    EXPECT_EQ(shownWindow, QRect(0, 0, 1280, 800));
    // Equal gaps either side (the views' own coordinates are the window's).
    const auto gapsOf = [](const QRect& inner, const QRect& outer) {
        // QRect's right() is left + width - 1 for both rectangles, so the difference is the true
        // gap: 1279 - 839 = 440, the same as on the left.
        return std::pair(inner.left() - outer.left(), outer.right() - inner.right());
    };
    EXPECT_EQ(shownStrip.bottom(), 799);
    const auto [stripLeft, stripRight] = gapsOf(shownStrip, QRect(0, 0, 1280, 800));
    // One pixel of difference is allowed, since a strip of odd width cannot be centred exactly in
    // 1280. The strip's real width comes from its layout, not from the 340 used above.
    EXPECT_LE(std::abs(stripLeft - stripRight), 1);
    EXPECT_EQ(shownPicture.size(), QSize(400, 300));
    EXPECT_EQ(gapsOf(shownPicture, QRect(0, 0, 1280, 800)), std::pair(440, 440));
    // The height above the strip is measured from the strip as shown, so the check holds whatever
    // height its layout gives it.
    EXPECT_EQ(shownPicture.top(), (shownStrip.top() - 300) / 2);
}

TEST_F(PrintPreviewTest, TheTitleNamesWhatIsPreviewedAndTheScreenShowsThePage) {
    std::string titled, untitled;
    // The title is read while the window is up and checked after the call, when only the copied
    // string is left.
    whilePreviewShows(kOnePageWindow, [&](TWindow& preview) {
        titled = preview.GetTitle();
        saveScreenshot(*widgetOf(preview), "print-preview-one-page");
        press(preview, kOK);
    });
    DoPrintPreview2(makePage(1200, 1800), kPrintPreviewViewID, false, "IMG_0042.JPG");
    EXPECT_EQ(titled, "Preview of IMG_0042.JPG");
    whilePreviewShows(kOnePageWindow, [&](TWindow& preview) {
        untitled = preview.GetTitle();
        press(preview, kOK);
    });
    DoPrintPreview2(makePage(300, 200), kPrintPreviewViewID, false, "");
    EXPECT_EQ(untitled, "Print Preview") << "an empty title leaves the window's own";
}

TEST_F(PrintPreviewTest, FloatingWindowsAndTheMenuBarAreHiddenWhileItIsUpAndComeBack) {
    std::unique_ptr<TWindow> tools = openFloatingWindow("wind");
    std::unique_ptr<TWindow> display = openFloatingWindow("vdeo");
    std::unique_ptr<TWindow> freedMeanwhile = openFloatingWindow("rgbw");
    // Each flag starts at the opposite of what is expected, so the test fails if the action does
    // not run.
    bool toolsShown = true, displayShown = false, menuBarShown = true;
    whilePreviewShows(kOnePageWindow, [&](TWindow& preview) {
        toolsShown = tools->IsShown();
        displayShown = display->IsShown();
        menuBarShown = IsMenuBarShown();
        // A window hidden for the preview is destroyed before the preview ends. Bringing the
        // others back must cope with one that no longer exists.
        freedMeanwhile.reset();
        press(preview, kOK);
    });
    DoPrintPreview2(makePage(300, 200), kPrintPreviewViewID, false, "");
    EXPECT_FALSE(toolsShown);
    EXPECT_TRUE(displayShown) << "the extra displays' windows stay";
    EXPECT_FALSE(menuBarShown);
    // Checked after the call: the hidden palette and the menu bar must be back.
    EXPECT_TRUE(tools->IsShown());
    EXPECT_TRUE(display->IsShown());
    EXPECT_TRUE(IsMenuBarShown());
}

// Three situations in turn: a running slide show, previews sent to the extra displays only, and
// previews shown in both places.
TEST_F(PrintPreviewTest, NothingIsShownWhileASlideShowRunsOrWhenPreviewsGoToTheExtraDisplaysOnly) {
    CRecordingAlerts alerts;
    fSurroundings.slideShow = true;
    bool shown = true;
    whilePreviewShows(
        kOnePageWindow, [](TWindow&) {}, &shown);
    EXPECT_EQ(DoPrintPreviewWithSlideWindow(makePage(300, 200), nullptr, 1, 1, nullptr, nullptr), 0);
    // No modal loop ran, so the queued callback is still waiting. It is let run here, while
    // `shown` exists and before it could act on a later preview.
    vorn::test::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(alerts.fMessages.size(), 1u);
    EXPECT_EQ(alerts.fMessages[0],
              "Please stop the slide show by clicking the stop-button on the slide show control window!");
    // The slide show is checked first: a refused preview does not reach the extra displays either.
    EXPECT_TRUE(fSurroundings.shownPages.empty());

    fSurroundings.slideShow = false;
    fSurroundings.external = true;
    // The switch that keeps the preview off the main screen; the extra displays must also be in
    // use for this step.
    getMyExternalVideoPref()->previewOnDisplays = 1;
    shown = true;
    whilePreviewShows(
        kOnePageWindow, [](TWindow&) {}, &shown);
    EXPECT_EQ(DoPrintPreviewWithSlideWindow(makePage(300, 200), nullptr, 1, 1, nullptr, nullptr), 0);
    vorn::test::processEvents();
    EXPECT_FALSE(shown) << "no window on the main screen";
    EXPECT_EQ(fSurroundings.shownPages, (std::vector<bool>{true, false}));

    // Extra displays in use without that switch: the page goes there and on screen.
    getMyExternalVideoPref()->previewOnDisplays = 0;
    // The record accumulates over calls, so it is emptied before the last step.
    fSurroundings.shownPages.clear();
    whilePreviewShows(
        kOnePageWindow, [](TWindow& preview) { press(preview, kCancelPrintButton); }, &shown);
    // With the window on screen again its answer counts, so kill cancels the print; in the two
    // earlier steps the result was 0 without any question.
    EXPECT_EQ(DoPrintPreviewWithSlideWindow(makePage(300, 200), nullptr, 1, 1, nullptr, nullptr), kPreviewCancelled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(fSurroundings.shownPages, (std::vector<bool>{true, false}));
    // Still the one message from the slide show step; the extra displays cause none.
    EXPECT_TRUE(alerts.fMessages.size() == 1u);
}

TEST_F(PrintPreviewTest, AMissingWindowIsToldAndThePrintGoesOn) {
    CRecordingAlerts alerts;
    // No window can be built for this identifier, so no dismissal is queued. The failure gives 0
    // and not kPreviewCancelled, which lets the print go on.
    EXPECT_EQ(DoPrintPreview2(makePage(30, 20), 9999, false, "x"), 0);
    EXPECT_EQ(alerts.fMessages, std::vector<std::string>{"Missing resource inside DoPrintPreviewNew"});
}

TEST_F(PrintPreviewTest, TwoPagesShowSideBySideAboveTheStrip) {
    std::vector<QRect> cells;
    GWorldPtr first = nullptr, second = nullptr;
    bool pageViewAboveStrip = false;
    // Passing a second page opens a different window from the one-page preview, so the callback
    // looks for the other identifier.
    whilePreviewShows(kTwoPageWindow, [&](TWindow& preview) {
        auto* pages = findSubViewAs<TSlideShowMainView>(preview, fourCC("ssvw"));
        // Leaves only the callback when it fails; the pose is then closed by whilePreviewShows,
        // and the size check on the cells stops the test.
        ASSERT_NE(pages, nullptr);
        cells = pages->Cells();
        // Kept only to be compared with null after the pose, when the pages themselves may be
        // gone.
        first = pages->GetPage(0);
        second = pages->GetPage(1);
        pageViewAboveStrip =
            widgetOf(*pages)->geometry().bottom() < widgetOf(*preview.FindSubView(fourCC("buts")))->geometry().top();
        saveScreenshot(*widgetOf(preview), "print-preview-two-pages");
        press(preview, kOK);
    });
    EXPECT_EQ(DoPrintPreviewWithSlideWindow(makePage(1200, 1800), makePage(1200, 1800, QColor(150, 60, 40)), 1, 2,
                                            nullptr, nullptr),
              0);
    // Stops here if the count is wrong, as the lines below index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].top(), cells[1].top());
    // The same top and no overlap: the first page is wholly to the left of the second.
    EXPECT_LT(cells[0].right(), cells[1].left());
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(pageViewAboveStrip);
    EXPECT_TRUE(IsMenuBarShown());
}

// The save dialog opens in the print-to-file folder, not in the folder the last dialog used; with
// that folder gone, where dialogs open by default.
TEST(PrintToFileDialog, OpensInThePrintToFileFolder) {
    TempDir disk;
    const std::filesystem::path printToFile = disk.path() / "PRINT TO FILE FOLDER", elsewhere = disk.path() / "Graphics";
    std::filesystem::create_directories(printToFile);
    std::filesystem::create_directories(elsewhere);
    FSSpec spec{};
    ASSERT_EQ(myMakeFSSpecFromPath(printToFile, &spec), noErr);
    // A reference into the shared settings, so the assignments below change what the host reads;
    // the copy on the next line is for putting them back.
    tFolderFSSpec& folder = getMyPrintToFilePrefs()->folder;
    const tFolderFSSpec folderBefore = folder;
    const std::filesystem::path defaultBefore = defaultFolder();
    // Deliberately a different folder from the print-to-file one, so the start folder reveals
    // which of the two the dialog used.
    setDefaultFolder(elsewhere);
    folder.volume = spec.vRefNum;
    folder.parent = spec.parID;
    folder.name = spec.name;
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    TPrintRequestWindows host;
    FSSpec file{};
    // The order matters: the folder is removed in the second pass and is not made again.
    for (const bool folderThere : {true, false}) {
        SCOPED_TRACE(folderThere ? "folder there" : "folder gone");
        if (!folderThere)
            std::filesystem::remove(printToFile);
        // Clears the requests of the previous pass, so that exactly one is expected in each.
        dialogs.reset();
        // A cancelled dialog is enough, since the start folder is recorded with the request; the
        // host must then answer false.
        dialogs.queueCancel();
        EXPECT_FALSE(host.ChooseOutputFile(file));
        ASSERT_EQ(dialogs.saveRequests().size(), 1u);
        EXPECT_EQ(dialogs.saveRequests().front().startFolder, folderThere ? printToFile : elsewhere);
    }
    folder = folderBefore;
    setDefaultFolder(defaultBefore);
    dialogs.reset();
}

TEST(PrintToFileDialog, NamesTheChosenFileAndRefusesANameAFileSpecificationCannotCarry) {
    TempDir folder;
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    dialogs.reset();
    const SInt16 typeBefore = getMyOutputPrefs()->printToFileType;
    // The chosen file type decides the extension the dialog is told to require, here jpg.
    getMyOutputPrefs()->printToFileType = kSaveAsJPEG;
    TPrintRequestWindows host;
    FSSpec file{};

    dialogs.queueChoice(folder.path() / "Ann Smith.JPG");
    EXPECT_TRUE(host.ChooseOutputFile(file));
    std::filesystem::path named;
    // The file does not exist yet, so fnfErr is the expected answer, and the path is filled in all
    // the same.
    EXPECT_EQ(pathFromFSSpec(&file, &named), fnfErr) << "a new file";
    EXPECT_EQ(named, folder.path() / "Ann Smith.JPG");
    ASSERT_FALSE(dialogs.saveRequests().empty());
    EXPECT_EQ(dialogs.saveRequests().back().requiredExtension, "jpg") << "the usual lower-case form is asked for; a name typed in another case keeps it";

    dialogs.queueCancel();
    EXPECT_FALSE(host.ChooseOutputFile(file));

    // Recording starts only now, so the count below belongs to the refused name alone.
    CRecordingAlerts alerts;
    // Two Chinese characters, which the name in a file specification cannot carry. The choice is
    // refused with an alert instead of being altered to fit.
    dialogs.queueChoice(folder.path() / "\u5199\u771F.JPG");
    EXPECT_FALSE(host.ChooseOutputFile(file)) << "its Mac name would be another file's";
    EXPECT_EQ(alerts.fMessages.size(), 1u);
    getMyOutputPrefs()->printToFileType = typeBefore;
    dialogs.reset();
}

TEST(SlideShowCells, AGridOfCellsFiveApartWithRowsAndColumnsAtLeastOne) {
    // Gaps of 5 surround and separate the cells: (215 - 3 * 5) / 2 = 100 wide and 110 - 2 * 5 =
    // 100 high. The second cell starts at 5 + 100 + 5 = 110.
    EXPECT_EQ(slideShowCells({215, 110}, 1, 2), (std::vector<QRect>{{5, 5, 100, 100}, {110, 5, 100, 100}}));
    // Zero rows and -3 columns both count as 1, which leaves a single cell of 110 - 10 = 100 each
    // way.
    EXPECT_EQ(slideShowCells({110, 110}, 0, -3), (std::vector<QRect>{{5, 5, 100, 100}}));
    // The two gaps need 10 and only 8 are there, so no cell fits and the list is empty.
    EXPECT_TRUE(slideShowCells({8, 8}, 1, 1).empty());
}

} // namespace

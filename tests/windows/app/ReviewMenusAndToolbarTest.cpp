// The review window's commands as the operator reaches them: the Review menu of its menu bar
// offers each where it can act, the print toolbar chooses the printer and canvas and carries the
// texts menu and the image editor button, the canvas panel of the preferences stays locked while
// review runs and the review keeps its printer and canvas, and the slide show's control window
// never comes back telling of a show that is over.

#include "windows/app/MenuBarChoices.h"
#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "droppage/DropPage.h"
#include "windows/droppage/DropView.h"
#include "platform/framework/Application.h"
#include "windows/framework/Grids.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "windows/preferences/PreferencesWindow.h"
#include "review/ImagePopupCommands.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/SlideShow.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableView>

#include <array>
#include <chrono>
#include <thread>

namespace {

using vorn::test::chooseFromBar;
using vorn::test::CWindowKit;
using vorn::test::menuItemEnabled;
using vorn::test::whilePosed;

constexpr const char* kReview = "Review";
constexpr SInt16 kCanvasPrinter = 7;

class ReviewMenusAndToolbar : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedOneUp = *getMyNewOneUpPrefs();
        std::copy_n(canvasTableOf(kCanvasPrinter), kCanvasSlotCount, fSavedTable.begin());
        fSavedUse = getUsePrinter(kCanvasPrinter);
        fSavedPrinter = getMyPrinterType();
        fSavedCanvasNumber = getCurrentCanvasNumber();
        fSavedCanvasSize = gCanvasSize;
        fSavedCanvas = getCurrentCanvas();
    }
    void TearDown() override {
        vorn::test::forgetPosedActs();
        ReviewWindowFixture::TearDown();
        *getMyInputPrefs() = fSavedInput;
        *getMyNewOneUpPrefs() = fSavedOneUp;
        std::copy(fSavedTable.begin(), fSavedTable.end(), canvasTableOf(kCanvasPrinter));
        setUsePrinter(kCanvasPrinter, fSavedUse);
        setMyPrinterType(fSavedPrinter);
        setCurrentCanvasNumber(fSavedCanvasNumber);
        gCanvasSize = fSavedCanvasSize;
        SetCurrentCanvas(fSavedCanvas);
    }

    // The printer offers two used canvases, each on a template of its own, the first current; the
    // store holds the same, so settings read again from it bring back exactly this.
    void twoCanvases() {
        tNewCanvasSizesVersion14* table = canvasTableOf(kCanvasPrinter);
        for (int slot = 0; slot < kCanvasSlotCount; ++slot)
            table[slot] = tNewCanvasSizesVersion14{};
        const char* names[] = {"Portrait Page", "Two Up Page"};
        for (int slot = 0; slot < 2; ++slot) {
            writeOneSlotTemplate(names[slot]);
            InitializeCanvasStructVersion14(&table[slot], 100);
            table[slot].inUse = 1;
            table[slot].name = Str31(names[slot]);
            table[slot].templateFileName = Str63(names[slot]);
            table[slot].imageSource = 1;
        }
        setUsePrinter(kCanvasPrinter, 1);
        setMyPrinterType(kCanvasPrinter);
        setCurrentCanvasNumber(1);
        gCanvasSize = 1;
        SetCurrentCanvas(&table[0]);
        setCanvasChanged(kCanvasPrinter, 1); // only a table marked changed is written
        myWriteOutputCanvases(false);
        myWriteUsePrinterDefaultsPref(false);
        myWriteGeneralDefaultsPref(true);
    }

    TPrintToolbarWindow& toolbarOf(TPreviewImageWindow& review) {
        auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(review.GetPrintToolbar());
        if (!toolbar)
            throw std::runtime_error("no print toolbar");
        return *toolbar;
    }

    // The bar's mode popup, as the operator switches the view.
    static void switchMode(TPreviewImageWindow& review, SInt16 mode) {
        CWindowKit kit(review);
        kit.choose(fourCC("pmod"), mode);
    }

    // Runs the program's turns (posted commands, delayed ones included) until `done`, at most 5 s.
    bool runUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            fApplication->RunUntilIdle();
            vorn::test::runPostedCommands();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    tInputPrefs fSavedInput;
    tNewOneUpPrefStruct fSavedOneUp;
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fSavedTable;
    UInt8 fSavedUse = 0;
    SInt16 fSavedPrinter = 0;
    SInt16 fSavedCanvasNumber = 0;
    SInt16 fSavedCanvasSize = 0;
    tNewCanvasSizesVersion14* fSavedCanvas = nullptr;
};

// What the Review menu shows enabled, by the window's mode and the settings: each command is on
// the menu and offered exactly where it can act.
TEST_F(ReviewMenusAndToolbar, TheReviewMenuOffersEachCommandWhereItCanAct) {
    getMyInputPrefs()->keepImageProperties = 1;
    getMyNewOneUpPrefs()->useCoreImageColorAdjust = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    getCurrentInputHandler()->MarkRange(true, 1, 2, true);
    struct tCase {
        const char* item;
        SInt16 mode;
        bool school;
        bool enabled;
    };
    const tCase cases[] = {
        {"Colour Values", kTwoImagesReviewMode, false, true},
        {"Slide Show…", kTwoImagesReviewMode, false, true},
        {"File Information", kSingleImageReviewMode, false, true},
        {"Colour Adjustment…", kSingleImageReviewMode, false, true},
        {"Colour Adjustment…", kTwoImagesReviewMode, false, false},
        {"Apply This Image's Colour to All", kSingleImageReviewMode, false, true},
        {"Apply This Image's Settings to All", kOneUpReviewMode, false, true},
        {"Reset This Image", kOneUpReviewMode, false, true},
        {"Reset All Images", kOneUpReviewMode, false, true},
        {"Reset the Marked Images", kOneUpReviewMode, false, true},
        {"Reset the Marked Images", kSingleImageReviewMode, false, false},
        {"Save the Marked Images as Chroma-Key Composites…", kNewOneUpReviewMode, false, true},
        {"Save the Marked Images as Chroma-Key Composites…", kSingleImageReviewMode, false, false},
        // No image on the page is keyed yet: no mask to save.
        {"Save the Mask…", kNewOneUpReviewMode, false, false},
        {"Save the Image with Its Mask…", kNewOneUpReviewMode, false, false},
        {"Save the Composite with Its Mask…", kSingleImageReviewMode, false, false},
        {"Find Customer…", kSingleImageReviewMode, true, true},
        {"Edit Customer…", kSingleImageReviewMode, true, true},
        {"Find Customer…", kSingleImageReviewMode, false, false},
        {"Edit Customer…", kSingleImageReviewMode, false, false},
        // A new student needs a running school sitting (ReviewSchoolSittingTest).
        {"New Student…", kSingleImageReviewMode, true, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " in mode " + std::to_string(c.mode) + (c.school ? ", school" : ""));
        getMyInputPrefs()->schoolPhotographyMode = c.school ? 1 : 0;
        if (review.GetMode() != c.mode)
            switchMode(review, c.mode);
        ASSERT_EQ(review.GetMode(), c.mode) << toldTheOperator();
        EXPECT_EQ(menuItemEnabled(review, kReview, c.item), c.enabled);
    }
    switchMode(review, kSingleImageReviewMode);
    CWindowKit(review).screenshot("review-menu-window");
}

// Chosen from the menu, each palette opens beside the review window.
TEST_F(ReviewMenusAndToolbar, TheReviewMenusPalettesOpenWhenChosen) {
    TPreviewImageWindow& review = openOnTheSitting();
    struct tCase {
        const char* item;
        OSType window;
    };
    for (const tCase c : {tCase{"Colour Values", fourCC("rgbw")}, tCase{"File Information", fourCC("fiin")},
                          tCase{"Slide Show…", kSlideControlWindowID}}) {
        SCOPED_TRACE(c.item);
        CWindowKit backOnReview(review); // the operator clicks back on the review window
        ASSERT_TRUE(chooseFromBar(review, kReview, c.item));
        TWindow* window = findWindowByIdentifier(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());
    }
}

// The customer commands are on the menu for school photography: without the student database
// open they say so rather than doing nothing.
TEST_F(ReviewMenusAndToolbar, TheCustomerCommandsAskForTheStudentDatabase) {
    getMyInputPrefs()->schoolPhotographyMode = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    for (const char* item : {"Find Customer…", "Edit Customer…"}) {
        SCOPED_TRACE(item);
        const size_t toldBefore = fMessages->texts().size();
        ASSERT_TRUE(chooseFromBar(review, kReview, item));
        ASSERT_GT(fMessages->texts().size(), toldBefore);
        EXPECT_NE(fMessages->texts().back().find("student database"), std::string::npos) << toldTheOperator();
    }
}

// Every toolbar kind carries the canvas chooser, the texts menu and the image editor button.
TEST_F(ReviewMenusAndToolbar, EveryToolbarCarriesTheCanvasChooserTheTextsMenuAndTheImageEditor) {
    for (SInt16 kind : {1, 3, 4}) {
        SCOPED_TRACE(kind);
        twoCanvases();
        getMyPreviewPrefs()->printToolbarKind = kind;
        TPreviewImageWindow& review = openOnTheSitting();
        CWindowKit kit(toolbarOf(review));
        for (OSType control : {fourCC("layo"), fourCC("prtr"), fourCC("size"), fourCC("pop7"), fourCC("test")})
            EXPECT_TRUE(kit.isShown(control)) << fourCCToString(control);
        EXPECT_EQ(kit.textOf(fourCC("size")), "Portrait Page");
        kit.screenshot("print-toolbar-chooser-" + std::to_string(kind));
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

// The canvas chosen on the toolbar is the one the review prints; on the drop page the page is built
// again on its template.
TEST_F(ReviewMenusAndToolbar, TheToolbarsCanvasChoiceIsPrintedAndBuildsTheDropPageAgain) {
    twoCanvases();
    getMyPreviewPrefs()->printToolbarKind = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    CWindowKit kit(toolbarOf(review));
    kit.choose(fourCC("size"), 2);
    EXPECT_EQ(getCurrentCanvasNumber(), 2);
    EXPECT_EQ(getCurrentCanvas(), &canvasTableOf(kCanvasPrinter)[1]);

    kit.choose(fourCC("mode"), kDropPageReviewMode);
    ASSERT_EQ(review.GetMode(), kDropPageReviewMode);
    const auto pageTemplate = [&review] {
        TDropView* page = review.GetDropPage();
        return page ? page->GetPage().TemplateFile().name.toUtf8() : std::string("(no page)");
    };
    EXPECT_EQ(pageTemplate(), "Two Up Page");
    kit.choose(fourCC("size"), 1);
    EXPECT_EQ(getCurrentCanvasNumber(), 1);
    EXPECT_TRUE(runUntil([&] { return pageTemplate() == "Portrait Page"; })) << pageTemplate();
    CWindowKit(review).screenshot("review-drop-page-after-canvas-choice");
}

// Settings read again while review runs (the preferences window's Cancel) keep the printer and
// canvas the review prints on.
TEST_F(ReviewMenusAndToolbar, ReviewKeepsItsCanvasWhenThePreferencesAreCancelled) {
    twoCanvases();
    getMyPreviewPrefs()->printToolbarKind = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    CWindowKit(toolbarOf(review)).choose(fourCC("size"), 2);
    ASSERT_EQ(getCurrentCanvasNumber(), 2);
    bool shown = false;
    whilePosed(fourCC("pref"), [&](TWindow& preferences) {
        shown = true;
        CWindowKit(preferences).click(kCancelIdentifier);
    });
    ASSERT_TRUE(chooseFromBar(review, "Edit", "Preferences…"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(getCurrentCanvasNumber(), 2) << "the canvas chosen for the review";
    EXPECT_EQ(getMyPrinterType(), kCanvasPrinter);
}

// While review runs, the Output Canvases panel shows the canvases with every control that would
// change what the review prints dimmed, both tonings and the media settings included.
TEST_F(ReviewMenusAndToolbar, TheCanvasPanelIsLockedWhileReviewRuns) {
    twoCanvases();
    TPreviewImageWindow& review = openOnTheSitting();
    const SInt16 savedRow = gLastSelectedPreference;
    gLastSelectedPreference = 1;
    std::vector<std::string> enabled;
    whilePosed(fourCC("pref"), [&](TWindow& preferences) {
        CWindowKit kit(preferences);
        auto& list = kit.viewAs<TPreferencesListView>(fourCC("cate"));
        QTableView* table = list.GetTable();
        const QModelIndex row = table->model()->index(getItemNumberFromConstant(kOutputCanvasesPanel) - 1, 0);
        table->scrollTo(row);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(row).center());
        vorn::test::processEvents();
        EXPECT_EQ(kit.textOf(fourCC("text")), "Output Canvases");
        for (OSType control : {fourCC("name"), fourCC("use "), fourCC("usep"), fourCC("prtr"), fourCC("size"),
                               fourCC("mirr"), fourCC("colr"), fourCC("page"), fourCC("prnt"), fourCC("rpea"),
                               fourCC("link"), fourCC("dpi "), fourCC("minm"), fourCC("cpia"), fourCC("otph"),
                               fourCC("spec")})
            if (kit.has(control) && kit.isEnabled(control))
                enabled.push_back(fourCCToString(control));
        kit.screenshot("preferences-canvases-during-review");
        kit.click(kCancelIdentifier);
    });
    ASSERT_TRUE(chooseFromBar(review, "Edit", "Preferences…"));
    EXPECT_EQ(enabled, std::vector<std::string>{}) << "nothing of the canvas can change while review runs";
    gLastSelectedPreference = savedRow;
}

// The texts menu edits the predefined texts; its customer item is there for school photography.
// The image editor button opens the images' folder in the image editor.
TEST_F(ReviewMenusAndToolbar, TheTextsMenuAndTheImageEditorButtonReachTheirWork) {
    std::vector<std::filesystem::path> opened;
    fInstallations.Install(gImageEditorStart, tImageEditorStart([&](const FSSpec& file) {
                               std::filesystem::path path;
                               EXPECT_EQ(pathFromFSSpec(&file, &path), noErr);
                               opened.push_back(path);
                               return noErr;
                           }));
    getMyPreviewPrefs()->printToolbarKind = 3;
    for (SInt16 school : {0, 1}) {
        SCOPED_TRACE(school ? "school" : "not school");
        getMyInputPrefs()->schoolPhotographyMode = school;
        TPreviewImageWindow& review = openOnTheSitting();
        CWindowKit kit(toolbarOf(review));
        auto* texts = qobject_cast<QPushButton*>(&kit.widget(fourCC("pop7")));
        ASSERT_TRUE(texts && texts->menu());
        EXPECT_EQ(texts->menu()->actions().at(3)->isEnabled(), school == 1) << "Edit Customer…";
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
    TPreviewImageWindow& review = openOnTheSitting();
    CWindowKit kit(toolbarOf(review));
    bool edited = false;
    whilePosed(fourCC("edts"), [&](TWindow& window) {
        edited = true;
        CWindowKit(window).screenshot("review-toolbar-texts");
        CWindowKit(window).click(kCancelIdentifier);
    });
    kit.choose(fourCC("pop7"), 3);
    EXPECT_TRUE(edited) << "Edit Texts… opens the predefined texts";

    kit.click(fourCC("test"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(opened[0]), std::filesystem::canonical(fFolder));
}

// The adjustment button on the window opens the panel for the image shown.
TEST_F(ReviewMenusAndToolbar, TheAdjustmentButtonOpensThePanelForTheShownImage) {
    getMyNewOneUpPrefs()->useCoreImageColorAdjust = 1;
    TPreviewImageWindow& review = openOnTheSitting();
    CWindowKit kit(review);
    EXPECT_TRUE(kit.isShown(fourCC("colr")));
    bool opened = false;
    whilePosed(fourCC("adjp"), [&](TWindow& panel) {
        opened = true;
        CWindowKit(panel).click(kCancelIdentifier);
    });
    kit.click(fourCC("colr"));
    EXPECT_TRUE(opened);
    kit.screenshot("review-window-adjust-button");
}

// The control window hidden with the floating windows while the show runs, and the show stopped
// meanwhile, comes back saying how to start it, not how to stop it.
TEST_F(ReviewMenusAndToolbar, TheSlideShowControlsNeverComeBackWithAStaleStatus) {
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_TRUE(chooseFromBar(review, kReview, "Slide Show…"));
    TWindow* control = findWindowByIdentifier(kSlideControlWindowID);
    ASSERT_NE(control, nullptr);
    CWindowKit kit(*control);
    kit.click(fourCC("star"));
    ASSERT_TRUE(isSlideShowActive());
    EXPECT_NE(kit.textOf(fourCC("stat")).find("[Stop]"), std::string::npos);
    review.ShowReview(false); // as while the designer or a full-screen preview is up
    startSlideShow(false);
    review.ShowReview(true);
    vorn::test::processEvents();
    EXPECT_NE(kit.textOf(fourCC("stat")).find("[Start]"), std::string::npos) << kit.textOf(fourCC("stat"));
}

} // namespace

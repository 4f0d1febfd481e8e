// The review window's chroma-key template pages (modes 5 and 6) and their template window: the
// template window opened from the window's button, a template double-clicked in it becoming the
// page's, with the images on the page kept.
#include "windows/app/ReviewWindowFixture.h"

#include "windows/app/DesignerEdits.h"

#include "windows/chromakey/CKFolderWindow.h"
#include "windows/chromakey/CKTemplateLists.h"
#include "droppage/DropImageKeying.h"
#include "droppage/DropPage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "layout/files/TemplateSaving.h"
#include "windows/layout/DesignWindow.h"
#include "platform/files/SideFiles.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/ShiftZoomPalette.h"
#include "sittings/ChromaKeySideFile.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <QTableView>

namespace {

constexpr OSType kTemplateWindow = fourCC("cktw");
constexpr OSType kTemplateButton = fourCC("chtm");

class CKTemplateReviewTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        resetSysBeepCount();
        fSavedChromaKey = *getMyNewOneUpPrefs();
        // "CK Page" holds one slot, "CK Pair" two side by side.
        writeTemplate("CK Page", 288, 432, {pointsRect(0, 0, 432, 288)});
        writeTemplate("CK Pair", 648, 432, {pointsRect(36, 36, 396, 306), pointsRect(36, 342, 396, 612)});
    }
    // The review window reads the settings as it opens: these come after.
    static void useStudioTemplates() {
        getMyNewOneUpPrefs()->ckFolderName.assign("Studio");
        getMyNewOneUpPrefs()->defaultCKTemplateName.assign("CK Page");
        getMyNewOneUpPrefs()->useOrientationTemplates = 0;
        getMyNewOneUpPrefs()->closeCKFolderWindowOnPick = 0;
    }
    void TearDown() override {
        fKit.reset();
        ReviewWindowFixture::TearDown();
        *getMyNewOneUpPrefs() = fSavedChromaKey;
    }

    void writeTemplate(const std::string& name, short width, short height, const std::vector<CLongRect_AC>& places) {
        std::filesystem::path folder;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &folder), noErr);
        folder /= "Studio";
        std::filesystem::create_directories(folder);
        tTemplateLayout layout;
        layout.layoutType = kChromaKeyTemplateFileType;
        layout.pageWidth = width;
        layout.pageHeight = height;
        layout.inchWidth = float(width / 72.0);
        layout.inchHeight = float(height / 72.0);
        for (const CLongRect_AC& place : places)
            layout.objects.push_back(TImageObject::New(place));
        const tBytes bytes = writtenTemplate(layout);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        tFinderInfo info;
        info.type = kChromaKeyTemplateFileType;
        ASSERT_EQ(writeFinderInfo(folder / name, info), noErr);
    }

    // The review window on the sitting, in `mode`, driven through the kit.
    TPreviewImageWindow& openInMode(SInt16 mode) {
        TPreviewImageWindow& review = openOnTheSitting();
        fKit = std::make_unique<vorn::test::CWindowKit>(review);
        useStudioTemplates();
        review.DoModeChange(mode, false);
        vorn::test::processEvents();
        return review;
    }
    static std::vector<long> imagesOn(TPreviewImageWindow& review) {
        TDropView* page = review.GetDropPage();
        return page ? page->GetPage().GetCurrentImagesUsed() : std::vector<long>{};
    }
    static size_t slotsOn(TPreviewImageWindow& review) {
        TDropView* page = review.GetDropPage();
        return page ? size_t(page->GetPage().GetNumberOfCertainObject(fourCC("imag"))) : 0;
    }
    static std::vector<TCKFolderWindow*> templateWindows() {
        std::vector<TCKFolderWindow*> found;
        for (TWindow* window : windowsFrontToBack())
            if (window->GetIdentifier() == kTemplateWindow && window->IsShown())
                found.push_back(dynamic_cast<TCKFolderWindow*>(window));
        return found;
    }
    // The template window's list with every column (or row) built.
    TCKFolderList& builtList(TCKFolderWindow& window) {
        TCKFolderList* list = window.GetStrip();
        EXPECT_NE(list, nullptr);
        for (int turn = 0; turn < 20 && list->IsBuildingColumns(); ++turn)
            fApplication->GetIdleScheduler().RunIdlePass();
        vorn::test::processEvents();
        return *list;
    }
    // The strip's column of the template of that (listed) name.
    static tGridCell stripCellOf(TCKFolderList& strip, const std::string& name) {
        for (short column = 1; column <= strip.GetNumberOfColumns(); ++column)
            if (strip.GetCellText(QPoint(column, 1)) == name)
                return tGridCell{1, column};
        ADD_FAILURE() << name << " is not in the strip";
        return {};
    }
    static void doubleClickCell(TCKFolderList& list, tGridCell cell) {
        QTableView* table = list.GetTable();
        const QPoint at = table->visualRect(table->model()->index(cell.row - 1, cell.column - 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        vorn::test::runPostedCommands();
    }

    std::unique_ptr<vorn::test::CWindowKit> fKit;
    tNewOneUpPrefStruct fSavedChromaKey;
};

// The button opens the template window of the mode: the strip along the top in mode 5, the
// narrow list in mode 6 (which opens it with the mode). Pressed again it only brings that window
// forward.
TEST_F(CKTemplateReviewTest, TheButtonOpensTheModesTemplateWindowOnceAndThenBringsItForward) {
    struct Case {
        SInt16 mode;
        bool narrow;
    };
    for (const Case c : {Case{kNewOneUpReviewMode, false}, Case{kChromaKeyTemplateReviewMode, true}}) {
        SCOPED_TRACE(c.mode);
        TPreviewImageWindow& review = openInMode(c.mode);
        if (c.mode == kNewOneUpReviewMode) {
            EXPECT_TRUE(templateWindows().empty());
            fKit->click(kTemplateButton);
        }
        ASSERT_EQ(templateWindows().size(), 1u);
        TCKFolderWindow* opened = templateWindows().front();
        EXPECT_EQ(dynamic_cast<TVerticalCKFolderList*>(opened->GetStrip()) != nullptr, c.narrow);
        EXPECT_EQ(gLastCategory, Str31("Studio")) << "the settings' category";

        review.Select();
        fKit->click(kTemplateButton);
        ASSERT_EQ(templateWindows().size(), 1u);
        EXPECT_EQ(templateWindows().front(), opened);
        EXPECT_EQ(frontWindow(), opened);
        EXPECT_EQ(sysBeepCount(), 0);
        fKit.reset();
        fWindows.CloseSittingWindows();
        EXPECT_TRUE(templateWindows().empty()) << "the window goes with the review window";
    }
}

// A template double-clicked in the strip becomes the page's: the page is drawn again from it,
// the title names it, and the image the page showed is still on it.
TEST_F(CKTemplateReviewTest, ADoubleClickedTemplateBecomesThePagesAndKeepsItsImages) {
    TPreviewImageWindow& review = openInMode(kNewOneUpReviewMode);
    ASSERT_EQ(slotsOn(review), 1u);
    TDropView* page = review.GetDropPage();
    page->GetPage().SetCurrentImagesUsed({2});
    ASSERT_EQ(imagesOn(review), (std::vector<long>{2}));

    fKit->click(kTemplateButton);
    ASSERT_EQ(templateWindows().size(), 1u);
    TCKFolderList& strip = builtList(*templateWindows().front());
    doubleClickCell(strip, stripCellOf(strip, "CK PAIR"));

    EXPECT_EQ(slotsOn(review), 2u);
    EXPECT_EQ(imagesOn(review), (std::vector<long>{2}));
    ASSERT_TRUE(review.GetTemplateSpec());
    EXPECT_EQ(review.GetTemplateSpec()->name.toUtf8(), "CK Pair");
    EXPECT_EQ(widgetOf(review)->windowTitle().toStdString(), "Image Preview Window - CK Pair");
    EXPECT_EQ(templateWindows().size(), 1u) << "the window stays without the close-after-choice flag";
    screenshot(review, "ck-template-review-pair");

    // Built again (the mode left and taken again), the page keeps the template handed over.
    review.DoModeChange(kSingleImageReviewMode, false);
    review.DoModeChange(kNewOneUpReviewMode, false);
    vorn::test::processEvents();
    EXPECT_EQ(slotsOn(review), 2u);
}

// The keying kept with a template (its side file) comes with the template on the chroma-key
// template page (mode 6) only; the new one-up page (mode 5) keeps the settings' default.
TEST_F(CKTemplateReviewTest, OnlyTheChromaKeyTemplatePageTakesTheKeyingKeptWithTheTemplate) {
    std::filesystem::path templates;
    ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &templates), noErr);
    FSSpec page;
    ASSERT_EQ(myMakeFSSpecFromPath(templates / "Studio" / "CK Page", &page), noErr);
    tCKImageProperties kept;
    kept.imageProperties.zoom = 150;
    ASSERT_EQ(saveCKPropertiesToTemplateFile(vorn::ckSideFileOf(page), &kept), noErr);
    struct Case {
        SInt16 mode;
        bool keptZoom;
    };
    for (const Case c : {Case{kNewOneUpReviewMode, false}, Case{kChromaKeyTemplateReviewMode, true}}) {
        SCOPED_TRACE(c.mode);
        TPreviewImageWindow& review = openInMode(c.mode);
        getMyNewOneUpPrefs()->defaultCKZoom = 100;
        if (templateWindows().empty())
            fKit->click(kTemplateButton);
        ASSERT_EQ(templateWindows().size(), 1u);
        doubleClickCell(builtList(*templateWindows().front()), tGridCell{1, 1});
        ASSERT_TRUE(review.GetTemplateSpec());
        ASSERT_EQ(review.GetTemplateSpec()->name.toUtf8(), "CK Page");
        ASSERT_EQ(slotsOn(review), 1u);
        auto* node = dynamic_cast<TDropPreviewImage*>(review.GetDropPage()->GetFirstViewOfType(fourCC("pict")));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetPicture().Zoom() == 150, c.keptZoom) << node->GetPicture().Zoom();
        fKit.reset();
        fWindows.CloseSittingWindows();
    }
}

// An image of the other orientation switches the page to the template of its orientation; the
// page built again later is built from that one.
TEST_F(CKTemplateReviewTest, ThePageBuiltAgainKeepsTheTemplateItsImagesOrientationChose) {
    writeTemplate("CK PAGE_PORTRAIT", 432, 648, {pointsRect(0, 0, 324, 432), pointsRect(324, 0, 648, 432)});
    TPreviewImageWindow& review = openInMode(kNewOneUpReviewMode);
    fKit->click(kTemplateButton);
    ASSERT_EQ(templateWindows().size(), 1u);
    TCKFolderList& strip = builtList(*templateWindows().front());
    doubleClickCell(strip, stripCellOf(strip, "CK PAGE"));
    ASSERT_EQ(review.GetTemplateSpec().value_or(FSSpec()).name.toUtf8(), "CK Page");
    ASSERT_EQ(slotsOn(review), 1u);

    getMyNewOneUpPrefs()->useOrientationTemplates = 1;
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    list->Changed(cImageSelectedForDisplay, list->At(2));
    vorn::test::processEvents();
    ASSERT_EQ(slotsOn(review), 2u) << "the green picture is upright";
    ASSERT_TRUE(review.GetTemplateSpec());
    EXPECT_EQ(review.GetTemplateSpec()->name.toUtf8(), "CK PAGE_PORTRAIT");
    EXPECT_EQ(widgetOf(review)->windowTitle().toStdString(), "Image Preview Window - CK PAGE_PORTRAIT");

    review.DoModeChange(kSingleImageReviewMode, false);
    review.DoModeChange(kNewOneUpReviewMode, false);
    vorn::test::processEvents();
    EXPECT_EQ(slotsOn(review), 2u);
}

// The chroma-key tool window goes before the template window comes: the page is built anew
// under it.
TEST_F(CKTemplateReviewTest, TheButtonClosesTheChromaKeyToolWindow) {
    TPreviewImageWindow& review = openInMode(kChromaKeyTemplateReviewMode);
    TWindow* tools = review.KeyingToolWindow();
    ASSERT_NE(tools, nullptr);
    tools->Show(true);
    review.Select();
    fKit->click(kTemplateButton);
    const TWindow* left = findWindowByIdentifier(kChromaKeyToolWindowId);
    EXPECT_TRUE(!left || !left->IsShown());
    EXPECT_EQ(templateWindows().size(), 1u);
}

// While an editing window that ends with its Done is shown, the button beeps and says so, and
// no template window opens.
TEST_F(CKTemplateReviewTest, TheButtonWantsTheShiftAndZoomPaletteDoneFirst) {
    TPreviewImageWindow& review = openInMode(kNewOneUpReviewMode);
    std::unique_ptr<TWindow> palette = NewTemplateWindowOrNull(kShiftZoomPaletteViewID);
    ASSERT_NE(palette, nullptr);
    palette->Show(true);
    review.Select();
    fKit->click(kTemplateButton);
    EXPECT_TRUE(templateWindows().empty());
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_NE(toldTheOperator().find("Please Click 'DONE' First."), std::string::npos) << toldTheOperator();

    palette->Close();
    fKit->click(kTemplateButton);
    EXPECT_EQ(templateWindows().size(), 1u);
}

// The print toolbar's edit menu opens the page's chroma-key template in the designer; saved there,
// the page comes back built from it with its images.
TEST_F(CKTemplateReviewTest, TheChromaKeyTemplateSavedInTheDesignerIsThePageAgainWithItsImages) {
    getMyPreviewPrefs()->printToolbarKind = 1;
    TPreviewImageWindow& review = openInMode(kNewOneUpReviewMode);
    FSSpec pageTemplate;
    std::filesystem::path folder;
    ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &folder), noErr);
    ASSERT_EQ(myMakeFSSpecFromPath(folder / "Studio" / "CK Page", &pageTemplate), noErr);
    review.SetNewCKTemplate(pageTemplate);
    ASSERT_EQ(slotsOn(review), 1u);
    review.GetDropPage()->GetPage().SetCurrentImagesUsed({2});
    auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(review.GetPrintToolbar());
    ASSERT_NE(toolbar, nullptr);

    findSubViewAs<TPopup>(*toolbar, fourCC("pop6"))->Choose(5);
    vorn::test::processEvents();
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kTemplateDesignerWindowID));
    ASSERT_NE(designer, nullptr) << toldTheOperator();
    EXPECT_FALSE(review.IsShown());
    ASSERT_EQ(duplicateFirstObject(*designer), 2u);
    THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, kSaveChangesSave);
    designer->Close();
    vorn::test::runPostedCommands();

    EXPECT_TRUE(review.IsShown());
    EXPECT_EQ(slotsOn(review), 2u);
    EXPECT_EQ(imagesOn(review), (std::vector<long>{2}));
}

} // namespace

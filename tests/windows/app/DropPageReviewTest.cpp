// The review window's drag-and-drop page (mode 3): the current canvas's template shown as a
// page, thumbnails dragged from the strip onto its slots, an image chosen for showing put into
// the selected slot, the page keys and popup paging through the sitting, and the image popup of
// the page's slots.

#include "windows/app/ReviewWindowFixture.h"

#include "windows/app/DesignerEdits.h"

#include "road/InProcessSpooler.h"
#include "support/PrintedOffscreen.h"
#include "support/PrintedPage.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileReader.h"
#include "windows/printing/PrintRequestWindows.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "review/ReviewPrinting.h"
#include "windows/review/ReviewPrintRequestWindows.h"
#include "school/StudentOrderFiles.h"
#include "sittings/ImageHandlerQuestions.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"
#include "settings/PrinterTypes.h"
#include "spooler/loop/PrintToFileFolderSetting.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "utilities/operator/ProgressIndicator.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/StampObject.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Tracker.h"
#include "platform/graphics/GraphicsPort.h"
#include "platform/graphics/OffscreenImage.h"
#include "review/ImagePopupCommands.h"
#include "review/ReviewCommands.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/PerImageRecords.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"

#include <QApplication>
#include <QContextMenuEvent>

#include <QImage>

namespace {

class DropPageReviewTest : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        resetSysBeepCount();
        // A landscape page of two slots side by side over a caption.
        tTemplateLayout layout;
        layout.pageHeight = 432;
        layout.pageWidth = 648;
        layout.inchWidth = 9;
        layout.inchHeight = 6;
        layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 360, 306)));
        layout.objects.push_back(TImageObject::New(pointsRect(36, 342, 360, 612)));
        layout.objects.push_back(TStampObject::New(pointsRect(378, 36, 408, 612)));
        writeTemplateFile("Two Up", layout);
        tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
        ASSERT_NE(canvas, nullptr);
        fSavedCanvas = *canvas;
        canvas->templateFileName.assign("Two Up");
        canvas->imageSource = kFillChosenImage;
    }

    static void writeTemplateFile(const std::string& name, tTemplateLayout& layout) {
        const tBytes bytes = writtenTemplate(layout);
        std::filesystem::path templates;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &templates), noErr);
        std::ofstream(templates / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    TDropView& openOnThePage() {
        TPreviewImageWindow& review = openOnTheSitting();
        review.DoModeChange(kDropPageReviewMode, false);
        vorn::test::processEvents();
        TDropView* page = review.GetDropPage();
        if (!page)
            throw std::runtime_error("no drop page");
        return *page;
    }
    static std::vector<short> shownImages(TDropView& page) {
        std::vector<short> positions;
        for (vorn::TDropNode* node : page.GetPage().Nodes())
            positions.push_back(node->ImagePosition());
        return positions;
    }
    static QPoint middleOfSlot(TDropView& page, int index) {
        const TDropSubview* slot = page.ViewOfNode(page.GetPage().Node(short(index)));
        if (!slot)
            throw std::runtime_error("the page has no slot " + std::to_string(index + 1));
        const Rect& frame = slot->GetFrame();
        return page.GetPageFrame().topLeft() + QPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }
    static QColor shownAt(TDropView& page, QPoint where) {
        vorn::test::processEvents();
        return widgetOf(page)->grab().toImage().pixelColor(where);
    }
    // The operator drags the strip's thumbnail of `image` onto the page at `at`.
    void dragThumbnail(TPreviewImageWindow& review, long image, QPoint at) {
        TThumbnailStripWindow* strip = findThumbnailStrip();
        ASSERT_NE(strip, nullptr);
        for (int i = 0; i < 200 && strip->IsLoadingPictures(); ++i)
            vorn::test::processEvents();
        TThumbnailView* source = strip->FindThumbnail(image);
        ASSERT_NE(source, nullptr);
        QWidget* from = widgetOf(*source);
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, from->rect().center());
        vorn::test::runPostedCommands();
        ASSERT_NE(dynamic_cast<TDataDragger*>(currentTracker()), nullptr) << "the thumbnail is not dragged";
        vorn::test::CWindowKit kit(review);
        kit.moveMouse(kDropViewId, at - QPoint(20, 0));
        kit.moveMouse(kDropViewId, at);
        kit.release(kDropViewId, at);
        vorn::test::processEvents();
    }
};

TEST_F(DropPageReviewTest, ThumbnailsDraggedOntoTheSlotsFillThePage) {
    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    ASSERT_EQ(page.GetPage().GetNumberNodes(), 2);
    EXPECT_EQ(shownImages(page), (std::vector<short>{0, 0}));
    // The green portrait onto the right slot: the first drag goes to the alike left slot too.
    dragThumbnail(review, 2, middleOfSlot(page, 1));
    EXPECT_EQ(shownImages(page), (std::vector<short>{2, 2}));
    // Then the blue one onto the left slot, which alone changes.
    dragThumbnail(review, 3, middleOfSlot(page, 0));
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 2}));
    const QColor left = shownAt(page, middleOfSlot(page, 0));
    const QColor right = shownAt(page, middleOfSlot(page, 1));
    EXPECT_GT(left.blue(), 200);
    EXPECT_LT(left.red(), 60);
    EXPECT_GT(right.green(), 200);
    EXPECT_LT(right.red(), 60);
    EXPECT_EQ(review.GetShownPosition(), 1) << "a thumbnail dropped on the page is not the image shown";
    screenshot(review, "review-drop-page-filled");
}

TEST_F(DropPageReviewTest, ThePageKeysAndThePagePopupPageThroughTheSitting) {
    getCurrentCanvas()->imageSource = kFillAllImages;
    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    press(review, Qt::Key_Home);
    EXPECT_EQ(shownImages(page), (std::vector<short>{1, 2}));
    press(review, Qt::Key_PageDown);
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 0}));
    press(review, Qt::Key_PageDown);
    EXPECT_EQ(sysBeepCount(), 1) << "past the last page";
    auto* pages = findSubViewAs<TPopup>(review, fourCC("rset"));
    ASSERT_NE(pages, nullptr);
    pages->Choose(5);
    vorn::test::processEvents();
    EXPECT_EQ(shownImages(page), (std::vector<short>{1, 2}));
    EXPECT_EQ(pages->GetChosenItem(), 1) << "the popup shows its title again";
    pages->Choose(6);
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 0}));
    EXPECT_GT(shownAt(page, middleOfSlot(page, 0)).blue(), 200);
}

TEST_F(DropPageReviewTest, ACategoryChosenInTheCategoryWindowReachesThePagesOverlaysWhileTheReviewWindowLives) {
    // FRAME.PNG in two categories, red and blue; the page's overlay follows the current one.
    std::filesystem::path graphics;
    ASSERT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
    for (const auto& [category, colour] : {std::pair("RED", Qt::red), std::pair("BLUE", Qt::blue)}) {
        std::filesystem::create_directories(graphics / category);
        QImage frame(40, 40, QImage::Format_RGB32);
        frame.fill(colour);
        ASSERT_TRUE(frame.save(QString::fromStdString((graphics / category / "FRAME.PNG").string()), "PNG"));
    }
    const Str31 savedCategory = getCurrentCategory();
    setCurrentCategory(Str31("RED"));
    tTemplateLayout layout;
    layout.pageHeight = 432;
    layout.pageWidth = 648;
    layout.inchWidth = 9;
    layout.inchHeight = 6;
    layout.objects.push_back(TImageObject::New(pointsRect(36, 36, 360, 306)));
    auto overlay = TFileOverlayObject::New(pointsRect(36, 342, 360, 612));
    overlay->SetNewFile(FSSpec{0, 0, Str63("FRAME.PNG")}, Str31("RED"));
    overlay->fKind = 2;
    overlay->fUseCurrentCategory = true;
    layout.objects.push_back(std::move(overlay));
    writeTemplateFile("Framed", layout);
    getCurrentCanvas()->templateFileName.assign("Framed");

    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    EXPECT_TRUE(gCategoryChanged.isInstalled());
    vorn::TOverlayView* shown = nullptr;
    for (TDropSubview* view : page.GetDropSubviews())
        if (auto* found = dynamic_cast<vorn::TOverlayView*>(view))
            shown = found;
    ASSERT_NE(shown, nullptr);
    const auto colourShown = [&] {
        vorn::test::processEvents();
        GWorldPtr graphic = shown->GetOffscreen();
        if (!graphic)
            return QColor();
        Rect bounds;
        GetPortBounds(graphic, &bounds);
        return offscreenToImage(graphic).pixelColor(bounds.width() / 2, bounds.height() / 2);
    };
    EXPECT_GT(colourShown().red(), 200);

    review.DoMenuCommand(cGraphicsCategoryWindow);
    TWindow* categories = selectCategoryWindow();
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(categories->IsShown());
    auto* popup = findSubViewAs<TPopup>(*categories, fourCC("fold"));
    ASSERT_NE(popup, nullptr);
    const auto choose = [&](const std::string& category) {
        const std::vector<std::string> items = popup->GetItemTexts();
        const auto found = std::find(items.begin(), items.end(), category);
        ASSERT_NE(found, items.end()) << category;
        popup->Choose(short(found - items.begin() + 1));
    };
    choose("BLUE");
    EXPECT_EQ(getCurrentCategory().text(), "BLUE");
    const QColor blue = colourShown();
    EXPECT_GT(blue.blue(), 200);
    EXPECT_LT(blue.red(), 60);

    // Outside the page modes the category changes and the page is left alone.
    review.DoModeChange(kSingleImageReviewMode, false);
    vorn::test::processEvents();
    choose("RED");
    EXPECT_EQ(getCurrentCategory().text(), "RED");

    // The window's hook goes with it.
    fWindows.CloseSittingWindows();
    vorn::test::runPostedCommands();
    EXPECT_FALSE(gCategoryChanged.isInstalled());
    closeSelectCategoryWindow();
    setCurrentCategory(savedCategory);
}

TEST_F(DropPageReviewTest, AnImageChosenForShowingGoesIntoTheSelectedSlotOnly) {
    TDropView& page = openOnThePage();
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    ASSERT_NE(list, nullptr);
    list->Changed(cImageSelectedForDisplay, list->At(2));
    EXPECT_EQ(shownImages(page), (std::vector<short>{0, 0})) << "no slot selected: the page stays";
    // The first image of the page goes to the alike slot too, as the first drag does.
    page.SelectNode(page.GetPage().Node(1));
    list->Changed(cImageSelectedForDisplay, list->At(3));
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 3}));
    page.SelectNode(page.GetPage().Node(0));
    list->Changed(cImageSelectedForDisplay, list->At(1));
    EXPECT_EQ(shownImages(page), (std::vector<short>{1, 3}));
    EXPECT_GT(shownAt(page, middleOfSlot(page, 0)).red(), 200);
    EXPECT_GT(shownAt(page, middleOfSlot(page, 1)).blue(), 200);
}

TEST_F(DropPageReviewTest, APageOfOneSlotTakesTheImageChosenForShowing) {
    const tNewCanvasSizesVersion14 original = *fSavedCanvas;
    useOneSlotPage();
    fSavedCanvas = original;
    TDropView& page = openOnThePage();
    ASSERT_EQ(page.GetPage().GetNumberNodes(), 1);
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    list->Changed(cImageSelectedForDisplay, list->At(2));
    EXPECT_EQ(shownImages(page), std::vector<short>{2});
    list->Changed(cImageSelectedForDisplay, list->At(1));
    EXPECT_EQ(shownImages(page), std::vector<short>{1});
}

TEST_F(DropPageReviewTest, TheSlotsImagePopupActsOnTheImageOfTheSlot) {
    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    dragThumbnail(review, 2, middleOfSlot(page, 1));
    dragThumbnail(review, 3, middleOfSlot(page, 0));
    ASSERT_EQ(shownImages(page), (std::vector<short>{3, 2}));
    TImageFileList* list = getCurrentInputHandler()->GetFileList();
    const auto openPopupAt = [&](QPoint where) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, widgetOf(page)->mapToGlobal(where));
        QApplication::sendEvent(widgetOf(page), &event);
        vorn::test::processEvents();
        return vorn::test::openMenuTexts();
    };
    // Beside the slots there is no image to act on.
    EXPECT_TRUE(openPopupAt(page.GetPageFrame().topLeft() + QPoint(2, 2)).empty());

    const std::vector<std::string> items = openPopupAt(middleOfSlot(page, 1));
    ASSERT_GE(items.size(), size_t(kImageItemYearbook));
    EXPECT_EQ(items[kImageItemPageZoom1 - 1], "Keyed Page Preview");
    EXPECT_EQ(items[kImageItemPageZoom2 - 1], "Print Preview of the Page");
    EXPECT_TRUE(vorn::test::chooseInOpenMenu(kImageItemMark));
    vorn::test::processEvents();
    EXPECT_TRUE(list->At(2)->IsImageMarked()) << "the right slot's image";
    EXPECT_FALSE(list->At(3)->IsImageMarked());

    (void)openPopupAt(middleOfSlot(page, 0));
    EXPECT_TRUE(vorn::test::chooseInOpenMenu(kImageItemMark));
    vorn::test::processEvents();
    EXPECT_TRUE(list->At(3)->IsImageMarked()) << "the left slot's image";
    EXPECT_TRUE(list->At(2)->IsImageMarked());
}

// The page's prints through the spooler, which serves the spool folder in this process and
// prints to files: the print-to-file printer, the current canvas at a low resolution.
class DropPagePrintingReviewTest : public DropPageReviewTest {
protected:
    static constexpr short kPrintResolution = 40;

    void SetUp() override {
        DropPageReviewTest::SetUp();
        if (HasFatalFailure())
            return;
        fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&fPrintHost));
        fSavedPrinterType = getMyPrinterType();
        fPage = *getCurrentCanvas();
        usePrinter(kPrintToFilePrinterType);
        fSavedBarcode = *getMyBarcodeAppPrefs();
        fSavedChromaKey = *getMyNewOneUpPrefs();
        fSavedInput = *getMyInputPrefs();
        fPrints = fRoot / "Prints";
        std::filesystem::create_directories(fPrints);
        fPrintToFile.emplace(fPrints);
        const std::optional<std::filesystem::path> spool = spoolFolderPath();
        ASSERT_TRUE(spool);
        fSpool = *spool;
        ASSERT_TRUE(fSpooler.Open(fSpool)) << fSpooler.Problem();
    }
    void TearDown() override {
        fWindows.CloseSittingWindows();
        fPrintToFile.reset();
        *getMyInputPrefs() = fSavedInput;
        *getMyNewOneUpPrefs() = fSavedChromaKey;
        *getMyBarcodeAppPrefs() = fSavedBarcode;
        for (auto saved = fPrinterCanvases.rbegin(); saved != fPrinterCanvases.rend(); ++saved)
            if (GetCurrentCanvas(saved->first, getCurrentCanvasNumber()))
                *getCurrentCanvas() = saved->second;
        setMyPrinterType(fSavedPrinterType);
        (void)GetCurrentCanvas(fSavedPrinterType, getCurrentCanvasNumber());
        DropPageReviewTest::TearDown();
    }

    // The printer the page goes to: its current canvas takes the page the review shows, at the
    // test's resolution.
    void usePrinter(SInt16 printerType) {
        setMyPrinterType(printerType);
        ASSERT_TRUE(GetCurrentCanvas(printerType, getCurrentCanvasNumber()));
        tNewCanvasSizesVersion14& canvas = *getCurrentCanvas();
        fPrinterCanvases.emplace_back(printerType, canvas);
        canvas.templateFileName = fPage.templateFileName;
        canvas.imageSource = fPage.imageSource;
        canvas.resolution = kPrintResolution;
    }

    // The spooler prints the one job waiting; its page read back.
    void printTheJob(TPrintedPage& page) {
        const tSpoolerPass pass = fSpooler.PrintWaitingJobs();
        EXPECT_EQ(pass.printed, 1);
        EXPECT_EQ(pass.bad, 0);
        const std::vector<std::filesystem::path> printed = printedPagesIn(fPrints);
        ASSERT_EQ(printed.size(), 1u);
        ASSERT_TRUE(page.Read(printed[0]));
        std::filesystem::remove(printed[0]);
    }

    std::vector<std::filesystem::path> jobs() const {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(fSpool / std::string(kSpoolJobsFolderName), ignored))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
                found.push_back(entry.path());
        return found;
    }
    // Which of the sitting's pictures (1 red, 2 green, 3 blue) fills the middle of each
    // rectangle (points) of the printed page: 0 for none.
    static std::vector<int> picturesIn(const TPrintedPage& page, const std::vector<Rect>& places,
                                       int resolution = kPrintResolution) {
        static constexpr UInt32 kColours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        std::vector<int> found;
        for (const Rect& r : places) {
            const auto at = [resolution](int points) { return points * resolution / 72; };
            const int h = r.bottom - r.top, w = r.right - r.left;
            const int top = at(r.top + h / 3), left = at(r.left + w / 3), bottom = at(r.bottom - h / 3),
                      right = at(r.right - w / 3);
            const long area = long(bottom - top) * long(right - left);
            int picture = 0;
            for (int candidate = 1; candidate <= 3; ++candidate)
                if (page.CountNear(kColours[candidate - 1], top, left, bottom, right, 40) > area * 9 / 10)
                    picture = candidate;
            found.push_back(picture);
        }
        return found;
    }

    // The default chroma-key template, one slot filling a page of 4 by 6 inches, in the
    // subfolder the chroma-key settings name.
    void useKeyedTemplate(bool composite = false) {
        std::filesystem::path chromaKeyTemplates;
        ASSERT_EQ(pathForFolder(gTemplateFSSpec2.vRefNum, gTemplateFSSpec2.parID, &chromaKeyTemplates), noErr);
        std::filesystem::create_directories(chromaKeyTemplates / "Studio");
        tTemplateLayout keyed;
        keyed.pageHeight = 432;
        keyed.pageWidth = 288;
        keyed.inchWidth = 4;
        keyed.inchHeight = 6;
        keyed.objects.push_back(TImageObject::New(pointsRect(0, 0, 432, 288)));
        static_cast<TImageObject&>(*keyed.objects.back()).fComposite = composite;
        const tBytes keyedBytes = writtenTemplate(keyed);
        std::ofstream(chromaKeyTemplates / "Studio" / "CK Page", std::ios::binary)
            .write(reinterpret_cast<const char*>(keyedBytes.data()), std::streamsize(keyedBytes.size()));
        getMyNewOneUpPrefs()->ckFolderName.assign("Studio");
        getMyNewOneUpPrefs()->defaultCKTemplateName.assign("CK Page");
        getMyNewOneUpPrefs()->useOrientationTemplates = 0;
    }

    // Mode 5 in the review window: its page of the one keyed slot; null when it did not come.
    static TDropView* openKeyedPage(TPreviewImageWindow& review) {
        review.DoModeChange(kNewOneUpReviewMode, false);
        vorn::test::processEvents();
        TDropView* page = review.GetDropPage();
        return page && page->GetPage().GetNumberNodes() == 1 ? page : nullptr;
    }

    TPrintRequestWindows fPrintHost;
    CInProcessSpooler fSpooler;
    SInt16 fSavedPrinterType = 0;
    tNewCanvasSizesVersion14 fPage{};
    std::vector<std::pair<SInt16, tNewCanvasSizesVersion14>> fPrinterCanvases;
    tBarcodeAppPrefs fSavedBarcode;
    tNewOneUpPrefStruct fSavedChromaKey;
    tInputPrefs fSavedInput;
    std::filesystem::path fPrints;
    std::filesystem::path fSpool;
    std::optional<CPrintToFileFolderSetting> fPrintToFile;
};

// Printed in mode 3, the page writes its own job: the spooler prints each picture in the slot
// the operator dragged it into. With the setting to clear the page after a print, the page is
// emptied once the operator confirms.
TEST_F(DropPagePrintingReviewTest, ThePagePrintedInMode3IsPrintedByTheSpoolerAsTheOperatorFilledIt) {
    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    dragThumbnail(review, 2, middleOfSlot(page, 1));
    dragThumbnail(review, 3, middleOfSlot(page, 0));
    ASSERT_EQ(shownImages(page), (std::vector<short>{3, 2}));

    review.ChoosePrintOption(cPrintThroughSpooler);
    vorn::test::processEvents();
    ASSERT_EQ(jobs().size(), 1u) << toldTheOperator();
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 2})) << "without the setting the page stays";
    TPrintedPage printed;
    printTheJob(printed);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(printed.fWidth, 9 * kPrintResolution);
    EXPECT_EQ(printed.fHeight, 6 * kPrintResolution);
    EXPECT_EQ(picturesIn(printed, std::vector<Rect>{{36, 36, 360, 306}, {36, 342, 360, 612}}),
              (std::vector<int>{3, 2}));

    getMyPreviewPrefs()->dropPageClearAfterPrint = 1;
    THeadlessAlerts::shared().queueAnswer(vorn::kResetTemplateAlert, 1);
    review.ChoosePrintOption(cPrintThroughSpooler);
    vorn::test::processEvents();
    EXPECT_EQ(jobs().size(), 1u) << toldTheOperator();
    EXPECT_EQ(shownImages(page), (std::vector<short>{0, 0}));
}

// The pages the system printer printed, read back.
std::vector<TPrintedPage> gSystemPrinted;

// The host on screen keeping each previewed page.
class TPreviewKeepingHost : public TReviewPrintRequestWindows {
public:
    short ShowPreview(GWorldPtr page) override {
        fPages.push_back(printedPageOf(page));
        myDisposeGWorld(page);
        return 0;
    }
    std::vector<TPrintedPage> fPages;
};

// On the system printer the page of mode 3 is printed as the operator filled it, rendered by
// itself at the canvas's resolution; previewed the same way at the screen's. The system
// printer's page is still on its way, so the setting to clear the page after a print leaves it.
TEST_F(DropPagePrintingReviewTest, OnTheSystemPrinterThePageOfMode3IsPrintedAsTheOperatorFilledIt) {
    TPreviewKeepingHost host;
    fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    gSystemPrinted.clear();
    fInstallations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr page, SystemPrintKind) {
        gSystemPrinted.push_back(printedPageOf(page));
        return true;
    }));
    const tChooserPreferences savedChooser = *getMyChooserPrefs();
    fInstallations.Keep([savedChooser] { *getMyChooserPrefs() = savedChooser; });
    getMyChooserPrefs()->alwaysPrintThroughProcessor = 0;
    usePrinter(kSystemPrintingPrinterType);
    getMyPreviewPrefs()->dropPageClearAfterPrint = 1;
    TDropView& page = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    dragThumbnail(review, 2, middleOfSlot(page, 1));
    dragThumbnail(review, 3, middleOfSlot(page, 0));
    ASSERT_EQ(shownImages(page), (std::vector<short>{3, 2}));
    const std::vector<Rect> places{{36, 36, 360, 306}, {36, 342, 360, 612}};

    review.ChoosePrintOption(cPrintNow);
    vorn::test::processEvents();
    ASSERT_EQ(gSystemPrinted.size(), 1u) << toldTheOperator();
    EXPECT_EQ(gSystemPrinted[0].fWidth, 9 * kPrintResolution);
    EXPECT_EQ(gSystemPrinted[0].fHeight, 6 * kPrintResolution);
    EXPECT_EQ(picturesIn(gSystemPrinted[0], places), (std::vector<int>{3, 2}));
    EXPECT_TRUE(jobs().empty()) << "printed without a job";
    EXPECT_EQ(shownImages(page), (std::vector<short>{3, 2}));

    getMyPreviewPrefs()->useSetPrintResolution = 0;
    EXPECT_TRUE(review.DoChooserPrint(true, false)) << toldTheOperator();
    ASSERT_EQ(host.fPages.size(), 1u);
    EXPECT_EQ(host.fPages[0].fWidth, 9 * 72);
    EXPECT_EQ(picturesIn(host.fPages[0], places, 72), (std::vector<int>{3, 2}));
}

// In mode 5 the page is the default chroma-key template, found in the subfolder the chroma-key
// settings name. A thumbnail dropped on its slot is printed at once when the barcode settings
// ask for it: the canvas's job carries the page as its sub-job, and the spooler prints the
// picture in the canvas's slot. The school order follows the image the slot took.
TEST_F(DropPagePrintingReviewTest, AnImageDroppedOnTheKeyedPageIsPrintedOnLoadAndTheSchoolOrderFollowsIt) {
    useKeyedTemplate();
    // The canvas: one slot of the page's proportions.
    tTemplateLayout canvas;
    canvas.pageHeight = 432;
    canvas.pageWidth = 648;
    canvas.inchWidth = 9;
    canvas.inchHeight = 6;
    canvas.objects.push_back(TImageObject::New(pointsRect(36, 36, 396, 276)));
    writeTemplateFile("Canvas", canvas);
    getCurrentCanvas()->templateFileName.assign("Canvas");
    getMyBarcodeAppPrefs()->autoPrintCanvas = 1;
    getMyBarcodeAppPrefs()->autoPrintPackage = 0;

    TPreviewImageWindow& review = openOnTheSitting();
    review.DoModeChange(kNewOneUpReviewMode, false);
    vorn::test::processEvents();
    TDropView* page = review.GetDropPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetPage().GetNumberNodes(), 1) << "the template in the settings' subfolder. " << toldTheOperator();
    getMyInputPrefs()->schoolPhotographyMode = 1;
    review.OpenSchoolWindow();
    EXPECT_TRUE(jobs().empty());

    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    EXPECT_EQ(shownImages(*page), std::vector<short>{2});
    EXPECT_EQ(review.SchoolSession().CurrentImage().filename(), "A_0002.jpg");
    const std::vector<std::filesystem::path> written = jobs();
    ASSERT_EQ(written.size(), 1u) << toldTheOperator();
    tJobFile read;
    ASSERT_EQ(readJobFile(written[0], read), kJobReadOK);
    EXPECT_TRUE(read.hasSubJob);
    screenshot(review, "review-keyed-page-printed-on-load");

    TPrintedPage printed;
    printTheJob(printed);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(picturesIn(printed, std::vector<Rect>{{36, 36, 396, 276}}), std::vector<int>{2});
}

// Command 1244 in mode 5: every marked image, composed on the page, goes into the folder the
// operator chooses as a JPEG of the page named after the image and the template, its student
// order beside it. The page on screen keeps its own image. With the page's slot empty the
// operator is asked to load an image first, and nothing is asked or written.
TEST_F(DropPagePrintingReviewTest, TheMarkedImagesComposedOnTheKeyedPageGoIntoTheFolderChosen) {
    useKeyedTemplate();
    TImageHandlerQuestionsOnScreen questions;
    fInstallations.Install(gImageHandlerQuestions, static_cast<MImageHandlerQuestions*>(&questions));
    TPreviewImageWindow& review = openOnTheSitting();
    review.DoModeChange(kNewOneUpReviewMode, false);
    vorn::test::processEvents();
    TDropView* page = review.GetDropPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetPage().GetNumberNodes(), 1) << toldTheOperator();
    TVORNFileHandler* sitting = getCurrentInputHandler();
    ASSERT_NE(sitting, nullptr);
    sitting->GetImage(1)->MarkImage(true);
    sitting->GetImage(3)->MarkImage(true);
    tStudentOrder order;
    order.setQuantity(2, 3);
    ASSERT_EQ(writeStudentOrderFile(fFolder / "A_0003.jpg", order), noErr);
    const std::filesystem::path chosen = fRoot / "Composites";
    std::filesystem::create_directories(chosen);

    EXPECT_EQ(review.SaveMarkedAsChromaKey(), 0);
    EXPECT_NE(toldTheOperator().find("Please load an image first!"), std::string::npos);
    EXPECT_TRUE(printedPagesIn(chosen).empty());

    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    ASSERT_EQ(shownImages(*page), std::vector<short>{2});
    THeadlessFileDialogs::shared().queueChoice(chosen);
    gApplication->SetupTheMenus();
    EXPECT_TRUE(IsCommandEnabled(cSaveMarkedAsChromaKey)) << "mode 5 with marked images";
    review.DoMenuCommand(cSaveMarkedAsChromaKey);
    std::vector<std::string> names;
    std::vector<std::filesystem::path> composites;
    for (const std::filesystem::path& file : printedPagesIn(chosen)) {
        names.push_back(file.filename().string());
        if (file.extension() == ".jpg")
            composites.push_back(file);
    }
    ASSERT_EQ(composites.size(), 2u) << ::testing::PrintToString(names) << toldTheOperator();
    EXPECT_EQ(composites[0].filename().string().substr(0, 7), "A_0001_");
    EXPECT_EQ(composites[1].filename().string().substr(0, 7), "A_0003_");
    static constexpr UInt32 kRed = 0xFF0000, kBlue = 0x0000FF;
    for (size_t i = 0; i < composites.size(); ++i) {
        SCOPED_TRACE(composites[i].filename().string());
        TPrintedPage written;
        ASSERT_TRUE(written.Read(composites[i]));
        EXPECT_EQ(written.fWidth, 4 * 300);
        EXPECT_EQ(written.fHeight, 6 * 300);
        const int h = written.fWidth / 2, v = written.fHeight / 2;
        EXPECT_GT(written.CountNear(i == 0 ? kRed : kBlue, v - 20, h - 20, v + 20, h + 20, 40), 1500);
    }
    tStudentOrder beside;
    EXPECT_EQ(readStudentOrderFile(composites[1], &beside), OrderRead::read);
    EXPECT_EQ(beside, order);
    EXPECT_EQ(readStudentOrderFile(composites[0], &beside), OrderRead::noFile) << "image 1 has no order";
    EXPECT_EQ(shownImages(*page), std::vector<short>{2}) << "the page keeps the image the operator put there";
}

// The one image the window shows on a page is that of the page's only slot: none while it is
// empty or when the page has two slots, the slot's image once one is dropped on it.
TEST_F(DropPagePrintingReviewTest, TheImageShownOnAPageIsThatOfItsOnlySlot) {
    useKeyedTemplate();
    TDropView& twoSlots = openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    dragThumbnail(review, 3, middleOfSlot(twoSlots, 0));
    ASSERT_EQ(shownImages(twoSlots), (std::vector<short>{3, 3}));
    EXPECT_EQ(review.GetCurrentImageObject(), nullptr) << "two slots";

    review.DoModeChange(kNewOneUpReviewMode, false);
    vorn::test::processEvents();
    TDropView* page = review.GetDropPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetPage().GetNumberNodes(), 1) << toldTheOperator();
    EXPECT_EQ(review.GetCurrentImageObject(), nullptr) << "an empty slot";
    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    ASSERT_EQ(shownImages(*page), std::vector<short>{2});
    EXPECT_EQ(review.GetCurrentImageObject(), getCurrentInputHandler()->GetImage(2));
    EXPECT_EQ(review.GetCurrentImage(), 1) << "the slot's image counts only while session printing";
}

FSSpec specOf(const std::filesystem::path& path) {
    FSSpec spec;
    EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
    return spec;
}

// Asked which groups of the chroma-key record go to which images: the keying to all of them.
class CKeyingToAll : public MApplyToManyQuestions {
public:
    std::optional<std::pair<bool, tChromaKeyGroups>> AskChromaKeyGroups(bool) override {
        ++fAsked;
        tChromaKeyGroups groups;
        groups.keying = true;
        return std::make_pair(false, groups);
    }
    int fAsked = 0;
};

// Command 1241 on the keyed page: the page's image keeps its chroma-key record in its file and
// its keying and masks reach the sitting's other images. With no image on the page the operator
// is asked to select one and nothing is asked or written.
TEST_F(DropPagePrintingReviewTest, ApplyToAllOnTheKeyedPageGivesThePageImagesKeyingToTheOthers) {
    useKeyedTemplate();
    getMyNewOneUpPrefs()->keepCKPropertiesInImage = 1;
    CKeyingToAll questions;
    fInstallations.Install(gApplyToManyQuestions, static_cast<MApplyToManyQuestions*>(&questions));
    auto record = std::make_unique<tCKImageProperties>();
    record->keyParameters.center_g = 0.75f;
    record->keyParameters.flag = 3;
    record->masks.defocusValue = 7;
    record->masks.shrinkValue = 2.5f;
    const FSSpec second = specOf(fFolder / "A_0002.jpg");
    ASSERT_EQ(saveCKPropertiesToFile(second, record.get()), noErr);

    TPreviewImageWindow& review = openOnTheSitting();
    TDropView* page = openKeyedPage(review);
    ASSERT_NE(page, nullptr) << toldTheOperator();
    gApplication->SetupTheMenus();
    EXPECT_TRUE(IsCommandEnabled(cApplyToAll)) << "mode 5 with chroma-key records";
    review.DoMenuCommand(cApplyToAll);
    EXPECT_NE(toldTheOperator().find("Please select an image first"), std::string::npos);
    EXPECT_EQ(questions.fAsked, 0);

    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    ASSERT_EQ(shownImages(*page), std::vector<short>{2});
    review.DoMenuCommand(cApplyToAll);
    EXPECT_EQ(questions.fAsked, 1);
    auto given = std::make_unique<tCKImageProperties>();
    for (const char* other : {"A_0001.jpg", "A_0003.jpg"}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(loadCKPropertiesFromFile(specOf(fFolder / other), given.get()));
        EXPECT_FLOAT_EQ(given->keyParameters.center_g, 0.75f);
        EXPECT_EQ(given->keyParameters.flag, 3);
        EXPECT_EQ(given->masks.defocusValue, 7);
        EXPECT_FLOAT_EQ(given->masks.shrinkValue, 2.5f);
    }

    getMyNewOneUpPrefs()->keepCKPropertiesInImage = 0;
    gApplication->SetupTheMenus();
    EXPECT_FALSE(IsCommandEnabled(cApplyToAll)) << "no chroma-key records kept";
}

// Commands 1247 to 1249 in mode 5 act on the page's keyed image when it is not selected (after
// the keying tools are done with it): enabled while the page's image is keyed, and 1247 writes
// its matte where the save dialog says.
TEST_F(DropPagePrintingReviewTest, TheKeyedPageImagesMaskIsSavedWhenTheImageIsNotSelected) {
    useKeyedTemplate(true);
    TPreviewImageWindow& review = openOnTheSitting();
    TDropView* page = openKeyedPage(review);
    ASSERT_NE(page, nullptr) << toldTheOperator();
    gApplication->SetupTheMenus();
    for (long command = cSaveMaskFirst; command <= cSaveMaskLast; ++command)
        EXPECT_FALSE(IsCommandEnabled(command)) << command << ": an empty slot has no mask";

    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    ASSERT_EQ(shownImages(*page), std::vector<short>{2});
    auto& node = dynamic_cast<TDropPreviewImage&>(*page->GetFirstViewOfType(vorn::kDropNodeId));
    node.Deselect();
    vorn::test::processEvents();
    ASSERT_TRUE(node.IsKeyed());
    ASSERT_FALSE(node.IsSelected());
    gApplication->SetupTheMenus();
    for (long command = cSaveMaskFirst; command <= cSaveMaskLast; ++command)
        EXPECT_TRUE(IsCommandEnabled(command)) << command;

    const std::filesystem::path mask = fRoot / "Mask.psd";
    THeadlessFileDialogs::shared().queueChoice(mask);
    review.DoMenuCommand(cSaveMaskFirst);
    EXPECT_TRUE(std::filesystem::exists(mask)) << toldTheOperator();
}

// Full-size keying of the keyed page's image, by Enter (the node let go) and by the keying tool
// window's button (the keying tool windows hidden): "Loading Image" with the file's name, an open colour tuning window closed, the image
// made the sitting's current one, and the editor opened on it in the keying tools' operation mode.
TEST_F(DropPagePrintingReviewTest, FullSizeKeyingOpensTheEditorOnThePageImage) {
    useKeyedTemplate(true);
    TPreviewImageWindow& review = openOnTheSitting();
    TDropView* page = openKeyedPage(review);
    ASSERT_NE(page, nullptr) << toldTheOperator();
    dragThumbnail(review, 2, middleOfSlot(*page, 0));
    ASSERT_EQ(shownImages(*page), std::vector<short>{2});
    auto& node = dynamic_cast<TDropPreviewImage&>(*page->GetFirstViewOfType(vorn::kDropNodeId));
    const SInt16 savedTab = gLastTab;
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    CHeadlessProgressSink sink;
    MProgressSink* previousSink = progress.SetSink(&sink);

    struct Case {
        const char* name;
        bool fromKeyingWindow;
        short operationMode;
    };
    // Enter reads the page's own tool window, which the keyed page does not open: mode 0.
    for (const Case& c : {Case{"the keying tool window's button", true, kKeyFineTune}, Case{"Enter", false, 0}}) {
        SCOPED_TRACE(c.name);
        getCurrentInputHandler()->SetCurrentFile(1);
        gLastTab = kKeyingTab;
        node.Select();
        node.StartEdit();
        vorn::test::processEvents();
        TWindow* keyingTools = findWindowByIdentifier(kChromaKeyToolWindowId);
        ASSERT_NE(keyingTools, nullptr);
        findSubViewAs<TTabbedView>(*keyingTools, fourCC("stab"))->SetCurrentTab(kKeyingTab);
        ASSERT_EQ(page->GetCurrentTool(), kKeyingTool);
        keyingToolsOf(*keyingTools)->GetManager()->SetOperationMode(kKeyFineTune);
        TWindow tuning(kColorTuningWindowID);
        tuning.Show(true);
        sink.Clear();

        ASSERT_TRUE(c.fromKeyingWindow ? node.GoToZoomChromaKeyMode2() : node.GoToZoomChromaKeyMode());
        auto* editor = dynamic_cast<TChromaKeyWindow*>(findWindowByIdentifier(fourCC("cked")));
        ASSERT_NE(editor, nullptr) << "no keying window";
        EXPECT_TRUE(editor->IsShown());
        ASSERT_EQ(sink.Runs().size(), 1u);
        EXPECT_EQ(sink.Runs()[0].windowId, 9003);
        EXPECT_EQ(sink.Runs()[0].title, "Loading Image");
        EXPECT_EQ(sink.Runs()[0].texts[0], "A_0002.jpg");
        EXPECT_TRUE(sink.Runs()[0].finished);
        EXPECT_EQ(getCurrentInputHandler()->GetCurrentFile(), 2);
        EXPECT_FALSE(tuning.IsShown()) << "colour tuning closed";
        if (c.fromKeyingWindow)
            EXPECT_FALSE(keyingTools->IsShown());
        else
            EXPECT_FALSE(node.IsSelected()) << "Enter lets the node go";
        TChromaKeyView& view = *editor->GetKeyView();
        EXPECT_EQ(view.GetManager()->GetOperationMode(), c.operationMode);
        Rect working;
        GetPortBounds(view.GetForeground(), &working);
        const QColor middle = offscreenToImage(view.GetForeground()).pixelColor(working.right / 2, working.bottom / 2);
        EXPECT_GT(middle.green(), 200) << "the page image, green";
        EXPECT_LT(middle.red(), 60);
        if (c.fromKeyingWindow)
            screenshot(*editor, "review-full-size-keying");
        editor->Close();
        vorn::test::runPostedCommands();
    }
    progress.SetSink(previousSink);
    gLastTab = savedTab;
}


// The edit menu of the print toolbar opens the page's template in the designer over the hidden
// review window; back from it, a saved template is the page again with the images it held.
class TemplateEditingReviewTest : public DropPageReviewTest {
protected:
    TPrintToolbarWindow& toolbarOf(TPreviewImageWindow& review) {
        auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(review.GetPrintToolbar());
        if (!toolbar)
            throw std::runtime_error("no print toolbar");
        return *toolbar;
    }
    static TDesignWindow* openDesigner() {
        return dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kTemplateDesignerWindowID));
    }
};

TEST_F(TemplateEditingReviewTest, ThePageComesBackFromTheDesignerRebuiltOnlyWhenTheTemplateWasSaved) {
    // Each case duplicates the template's first slot; only the save makes it the page's.
    struct Case {
        const char* name;
        short answer;
        int nodesAfter;
    } const cases[] = {
        {"not saved", kSaveChangesDontSave, 2},
        {"saved", kSaveChangesSave, 3},
    };
    getMyPreviewPrefs()->printToolbarKind = 1;
    openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    TPrintToolbarWindow& toolbar = toolbarOf(review);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDropView* page = review.GetDropPage();
        ASSERT_NE(page, nullptr);
        page->GetPage().SetCurrentImagesUsed({3, 2});
        const std::vector<long> before = page->GetPage().GetCurrentImagesUsed();
        findSubViewAs<TPopup>(toolbar, fourCC("pop6"))->Choose(4);
        vorn::test::processEvents();
        TDesignWindow* designer = openDesigner();
        ASSERT_NE(designer, nullptr) << toldTheOperator();
        EXPECT_TRUE(designer->IsShown());
        EXPECT_FALSE(review.IsShown());
        EXPECT_FALSE(toolbar.IsShown()) << "the floating windows go with the review window";
        if (c.answer == kSaveChangesSave)
            screenshot(*designer, "review-template-in-designer");
        // A third image slot, saved or not.
        ASSERT_EQ(duplicateFirstObject(*designer), 4u);
        THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, c.answer);
        designer->Close();
        vorn::test::runPostedCommands();
        EXPECT_EQ(openDesigner(), nullptr);
        EXPECT_TRUE(review.IsShown());
        EXPECT_TRUE(toolbar.IsShown());
        page = review.GetDropPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPage().GetNumberNodes(), c.nodesAfter);
        EXPECT_EQ(page->GetPage().GetCurrentImagesUsed(), before) << "the images on the page stay on it";
    }
    screenshot(review, "review-page-after-template-saved");
}

TEST_F(TemplateEditingReviewTest, AMissingTemplateIsToldAndTheReviewStays) {
    getMyPreviewPrefs()->printToolbarKind = 1;
    openOnThePage();
    TPreviewImageWindow& review = *fWindows.ReviewWindow();
    getCurrentCanvas()->templateFileName.assign("No Such Template");
    const size_t alerts = THeadlessAlerts::shared().shownCount();
    findSubViewAs<TPopup>(toolbarOf(review), fourCC("pop6"))->Choose(4);
    vorn::test::processEvents();
    EXPECT_EQ(openDesigner(), nullptr);
    EXPECT_TRUE(review.IsShown());
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), alerts + 1) << "the operator is told";
}

} // namespace

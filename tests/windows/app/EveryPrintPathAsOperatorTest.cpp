// Every way the operator prints, in every way a sitting is open where that print is offered: the
// operator chooses images on screen, prints, and the spooler is handed exactly those images
// (support/OperatorSession.h). Each of the prints that went astray was one step beside a print
// that worked; the table keeps the next one out.

#include "support/OperatorSession.h"

#include "windows/app/ChromaKeyPageSession.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "demo/DemoDataFolder.h"
#include "platform/framework/Views.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "platform/files/FileSpecs.h"
#include "printing/queue/PrintQueue.h"
#include "school/StudentOrderFiles.h"
#include "settings/CanvasModel.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace every_print_path {

using vorn::test::COperatorSession;
using namespace vorn::test;
using namespace vorn::test::print_paths;
using namespace vorn::test::station;

constexpr OSType kQueueWindow = fourCC("pque");
constexpr OSType kOrderWindow = fourCC("nupc");
constexpr OSType kPackageButtons = fourCC("pabu");
constexpr short kConfirmOrdersAlert = 2200;

// What the operator chose on screen for the print: the sitting's images, by name, sorted.
using tChosen = std::vector<std::string>;

tChosen marksTwoAndThree(COperatorSession& vornX) {
    markRange(vornX, 2, 3);
    return sittingImagesAt({2, 3});
}

tChosen toolbarPrint(COperatorSession& vornX) {
    const tChosen chosen = marksTwoAndThree(vornX);
    vornX.click(kToolbar, fourCC("prnt"));
    return chosen;
}

tChosen printMenu(COperatorSession& vornX) {
    const tChosen chosen = marksTwoAndThree(vornX);
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Print");
    return chosen;
}

tChosen printPackage(COperatorSession& vornX) {
    markRange(vornX, 1, 1);
    showImage(vornX, 2);
    vornX.choose(kToolbar, fourCC("chse"), "Print Packages");
    vornX.click(kToolbar, fourCC("prnp"));
    vornX.choose(kToolbar, fourCC("chse"), "Print Canvas");
    return sittingImagesAt({2});
}

tChosen packageButtons(COperatorSession& vornX) {
    markRange(vornX, 1, 1);
    showImage(vornX, 3);
    if (!vornX.isShown(kPackageButtons)) {
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Package Buttons");
    }
    // Printed at once, not asked again first.
    SInt16& warn = getMyPreviewPrefs()->warnPackageButtons;
    const SInt16 warned = warn;
    warn = 0;
    vornX.click(kPackageButtons, fourCC("pck1"));
    warn = warned;
    return sittingImagesAt({3});
}

// Images 2 and 3 marked and queued: Print > Add to Print Queue.
tChosen queueTwoAndThree(COperatorSession& vornX) {
    const tChosen chosen = marksTwoAndThree(vornX);
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Add to Print Queue");
    EXPECT_TRUE(vornX.waitForWindow(kQueueWindow));
    return chosen;
}

tChosen queueResume(COperatorSession& vornX) {
    const tChosen chosen = queueTwoAndThree(vornX);
    vornX.click(kQueueWindow, fourCC("strt"));
    EXPECT_TRUE(vornX.runUntil([] { return getPrintQueue().CountEntries() == 0; }, std::chrono::seconds(60)))
        << "the queue printed its entry";
    emptyPrintQueue();
    return chosen;
}

tChosen queueSendAll(COperatorSession& vornX) {
    const tChosen chosen = queueTwoAndThree(vornX);
    vornX.click(kQueueWindow, fourCC("aj2s"));
    EXPECT_EQ(getPrintQueue().CountEntries(), 0) << "handed to the spooler";
    emptyPrintQueue();
    return chosen;
}

// A capture confirmed with Keep and Print: the current canvas, taking the image chosen by hand,
// prints the capture kept.
tChosen keepAndPrint(COperatorSession& vornX) {
    CKeptRecord input(getMyInputPrefs());
    CKeptRecord start(getMyStartSittingPrefs());
    CKeptRecord canvas(getCurrentCanvas());
    input->confirmEachImage = 1;
    input->sourceKind = kCameraSourceKind;
    start->copyImages.copyToSittingFolder = 1;
    canvas->imageSource = kFillChosenImage;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting)
        return {"(no sitting)"};
    const long before = sitting->GetNumberOfFiles();
    const OSType confirm = fourCC("cnfs");
    bool asked = false;
    vornX.whenPosed(confirm, [&] {
        asked = true;
        vornX.click(confirm, fourCC("prnt"));
    });
    // The review window asks for the print once it is in front again.
    vornX.activate(kReview);
    const TempDir one;
    const std::filesystem::path sample = demoSamples(vornX).front();
    std::filesystem::copy_file(sample, one.path() / ("IMG_0099" + sample.extension().string()));
    EXPECT_EQ(feedHotFolder(one.path(), vornX.demo().hotFolder), noErr);
    EXPECT_TRUE(vornX.runUntil([&] { return asked; }, std::chrono::seconds(30)));
    EXPECT_TRUE(vornX.runUntil([&] { return sitting->GetNumberOfFiles() == before + 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(vornX.runUntil([&] { return !spooledJobFiles().empty() && !sitting->NeedsToPrint(); },
                               std::chrono::seconds(30)))
        << "the print was made";
    return sittingImagesAt({before + 1});
}

// One package ordered for image 3 in the Chroma-Key Orders window, Print All Orders confirmed.
tChosen printAllOrders(COperatorSession& vornX) {
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    EXPECT_TRUE(vornX.waitForWindow(kOrderWindow));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    if (!orders || orders->Cells().size() < 3)
        return {"(no cell of image 3)"};
    // The raise button of the first package in image 3's cell, clicked where it shows.
    TView* raise = orders->Cells()[2]->FindSubView(fourCC("qup0"));
    QWidget* button = raise ? widgetOf(*raise) : nullptr;
    if (!button)
        return {"(no raise button)"};
    vornX.clickInWindow(kOrderWindow, button->mapTo(button->window(), button->rect().center()));
    vornX.answerAlert(kConfirmOrdersAlert, "OK");
    vornX.click(kOrderWindow, fourCC("pral"));
    vornX.click(kOrderWindow, fourCC("clse"));
    return sittingImagesAt({3});
}

// The drag-and-drop page, images 2 and 3 put on its two nodes as the operator puts them, printed
// with Print > Print: the page's images.
tChosen dropPagePrint(COperatorSession& vornX) {
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    if (!page || page->GetPage().GetNumberNodes() < 2)
        return {"(no page of two nodes)"};
    chroma_page::putOnPageNode(vornX, *page, 0, 2);
    chroma_page::putOnPageNode(vornX, *page, 1, 3);
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Print");
    vornX.choose(kToolbar, fourCC("mode"), "Single Image");
    return sittingImagesAt({2, 3});
}

// In school photography, image 2 shown is the student's: their order of package 1 for it, as the
// school window stores it, is listed in the order summary, and its row selected, Print prints it.
tChosen orderSummaryPrint(COperatorSession& vornX) {
    CKeptRecord input(getMyInputPrefs());
    input->schoolPhotographyMode = 1;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    const TImageFileObject* image = sitting ? sitting->GetImage(2) : nullptr;
    std::filesystem::path file;
    FSSpec spec = image ? image->GetFileSpec() : FSSpec{};
    if (!image || pathFromFSSpec(&spec, &file) != noErr)
        return {"(no image 2)"};
    tStudentOrder order;
    order.setQuantity(1, 1);
    EXPECT_EQ(writeStudentOrderFile(file, order), noErr);
    const OSType school = fourCC("spho");
    const OSType summary = fourCC("osum");
    if (!vornX.isShown(school)) {
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "School Photography Window");
    }
    EXPECT_TRUE(vornX.waitForWindow(school));
    // The student whose order is summed up: the image shown.
    showImage(vornX, 3);
    showImage(vornX, 2);
    vornX.answerEveryAlert(1001, "Printed Images will not be removed", "OK");
    bool printed = false;
    vornX.whenPosed(summary, [&] {
        TWindow* window = findWindowByIdentifier(summary);
        auto* grid = window ? findSubViewAs<TGridView>(*window, fourCC("grid")) : nullptr;
        QWidget* top = window ? widgetOf(*window) : nullptr;
        if (grid && top && grid->GetNumberOfRows() > 0) {
            QWidget* viewport = grid->GetTable()->viewport();
            const QRect cell = grid->GetCellRect({1, 2});
            vornX.clickInWindow(summary, viewport->mapTo(top, cell.center()));
            vornX.screenshot(summary, "operator-order-summary-of-image-2");
            vornX.click(summary, fourCC("prnt"));
            printed = true;
        }
        vornX.click(summary, fourCC("ok  "));
    });
    vornX.click(school, fourCC("summ"));
    EXPECT_TRUE(vornX.runUntil([&] { return !vornX.isShown(summary) && printed; }))
        << "the summary listed the order and printed it";
    std::filesystem::remove(studentOrderFileOf(file));
    return sittingImagesAt({2});
}

struct tPrintWay {
    const char* name;
    std::set<ESitting> offeredIn;
    std::function<tChosen(COperatorSession&)> print;
};

const std::set<ESitting> kEverySitting{ESitting::startSitting, ESitting::reviewImages, ESitting::barcode};

TEST(EveryPrintPathAsOperator, EachWayToPrintHandsTheSpoolerTheImagesChosenOnScreen) {
    const std::vector<tPrintWay> ways{
        {"the toolbar's Print", kEverySitting, toolbarPrint},
        {"Print > Print", kEverySitting, printMenu},
        {"Print Package", kEverySitting, printPackage},
        {"the Package Buttons", kEverySitting, packageButtons},
        {"the queue's Resume", kEverySitting, queueResume},
        {"the queue's Send All", kEverySitting, queueSendAll},
        {"the orders window's Print All Orders", kEverySitting, printAllOrders},
        {"the drop page's Print", kEverySitting, dropPagePrint},
        {"the order summary's Print", kEverySitting, orderSummaryPrint},
        // A capture is confirmed only where the camera delivers it.
        {"Keep and Print", {ESitting::startSitting}, keepAndPrint},
    };
    for (const ESitting sitting : {ESitting::startSitting, ESitting::reviewImages, ESitting::barcode}) {
        SCOPED_TRACE(sittingName(sitting));
        COperatorSession vornX;
        tBarcodeReviewSettings barcode;
        openSitting(vornX, sitting, barcode);
        if (HasFatalFailure())
            return;
        const CSingleImagePackage package;
        ASSERT_TRUE(package.Ready());
        for (const tPrintWay& way : ways) {
            if (!way.offeredIn.contains(sitting))
                continue;
            SCOPED_TRACE(way.name);
            removeSpooledJobs();
            const tChosen chosen = way.print(vornX);
            EXPECT_FALSE(spooledJobFiles().empty()) << "a job for the spooler";
            EXPECT_EQ(spooledImages(), chosen);
        }
        emptyPrintQueue();
    }
}

} // namespace every_print_path

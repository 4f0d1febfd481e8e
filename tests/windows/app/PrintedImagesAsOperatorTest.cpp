// The images a print takes, read back from the jobs the spooler is handed (support/OperatorSession.h):
// a print with the Chroma-Key Orders window open holds the marked images, or on a chroma-key page
// the page's image, a package takes the image shown whatever the Canvas tab's canvas takes, and a
// print queue started in a review of a folder prints.

#include "support/OperatorSession.h"

#include "windows/app/ChromaKeyPageSession.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "platform/framework/Views.h"
#include "printing/queue/PrintQueue.h"
#include "settings/CanvasModel.h"
#include "support/KeptRecord.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace printed_images {

using vorn::test::COperatorSession;
using namespace vorn::test;
using namespace vorn::test::print_paths;
using namespace vorn::test::station;

constexpr OSType kOrderWindow = fourCC("nupc");
constexpr OSType kQueueWindow = fourCC("pque");
constexpr OSType kSessionWindow = fourCC("sssn");

struct tEmptiedQueue {
    ~tEmptiedQueue() { emptyPrintQueue(); }
};

// Review > Chroma-Key Orders (when the window is not open yet), then Print > Print from the review
// window: a job for the spooler.
void printWithTheOrdersWindowOpen(COperatorSession& vornX) {
    if (!vornX.isShown(kOrderWindow)) {
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Chroma-Key Orders");
    }
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    removeSpooledJobs();
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Print");
    ASSERT_FALSE(spooledJobFiles().empty()) << "the print went to the spooler";
}

// Images 2 and 3 marked and the orders window opened on them; in each review mode Print > Print
// hands the spooler the two marked images, as the Preview shows them, not image 1 in every
// slot.
TEST(PrintedImagesAsOperator, WithTheChromaKeyOrdersWindowOpenThePrintHoldsTheMarkedImages) {
    COperatorSession vornX;
    tBarcodeReviewSettings barcode;
    openSitting(vornX, ESitting::startSitting, barcode);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(getCurrentCanvas()->imageSource, kFillMarkedImages) << "the demo's two-up of the marked images";
    for (const char* mode : {"Single Image", "Two Side by Side"}) {
        SCOPED_TRACE(mode);
        // A print unmarks the images it printed (the demo's settings): marked again each time.
        vornX.activate(kReview);
        vornX.choose(kReview, fourCC("pmod"), mode);
        markRange(vornX, 2, 3);
        printWithTheOrdersWindowOpen(vornX);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(spooledImages(), sittingImagesAt({2, 3}));
    }
    vornX.screenshotOfDisplay("operator-print-with-chroma-key-orders-open");
}

// On the chroma-key pages (modes 5 and 6), a canvas of the one image chosen and the orders window
// open: image 3 shown on the page's node, Print > Print hands the spooler image 3 in the orders
// window's template, not image 1, the list's first.
TEST(PrintedImagesAsOperator, OnAChromaKeyPageWithTheOrdersWindowOpenThePrintTakesThePagesImage) {
    COperatorSession vornX;
    tBarcodeReviewSettings barcode;
    openSitting(vornX, ESitting::startSitting, barcode);
    if (HasFatalFailure())
        return;
    CKeptRecord canvas(getCurrentCanvas());
    canvas->imageSource = kFillChosenImage;
    for (const char* mode : {"New One-Up", "Chroma-Key Page"}) {
        SCOPED_TRACE(mode);
        vornX.choose(kToolbar, fourCC("mode"), mode);
        chroma_page::showSampleOnPage(vornX, 3);
        TDropPreviewImage* node = chroma_page::chromaPageNode();
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->GetNode().ImagePosition(), 3) << "the page shows image 3";
        printWithTheOrdersWindowOpen(vornX);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(spooledImages(), sittingImagesAt({3}));
    }
    vornX.screenshotOfDisplay("operator-chroma-key-page-print-with-orders-open");
}

// Image 2 shown, the Canvas tab on the demo's two-up of the marked images: Print Package on the
// toolbar's package tab queues image 2 with session printing on, and prints it with it off.
TEST(PrintedImagesAsOperator, PrintPackageTakesTheImageShownWithSessionPrintingOnAndOff) {
    COperatorSession vornX;
    tBarcodeReviewSettings barcode;
    openSitting(vornX, ESitting::startSitting, barcode);
    if (HasFatalFailure())
        return;
    const CSingleImagePackage package;
    ASSERT_TRUE(package.Ready());
    vornX.activate(kReview);
    vornX.chooseMenu("Images", "Mark All");
    showImage(vornX, 2);
    vornX.choose(kToolbar, fourCC("chse"), "Print Packages");

    {
        SCOPED_TRACE("session printing off");
        removeSpooledJobs();
        vornX.click(kToolbar, fourCC("prnp"));
        EXPECT_EQ(spooledImages(), sittingImagesAt({2}));
    }
    {
        SCOPED_TRACE("session printing on");
        vornX.chooseMenu("Print", "Session Print Queue");
        ASSERT_TRUE(vornX.waitForWindow(kSessionWindow));
        vornX.click(kSessionWindow, fourCC("nwod"));
        removeSpooledJobs();
        vornX.click(kToolbar, fourCC("prnp"));
        TWindow* session = findWindowByIdentifier(kSessionWindow);
        auto* grid = session ? findSubViewAs<TGridView>(*session, fourCC("queu")) : nullptr;
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetNumberOfRows(), 1) << "the package is queued";
        EXPECT_EQ(grid->GetText(1, 3), sittingImageName(2));
        EXPECT_TRUE(spooledJobFiles().empty()) << "nothing printed while the session queues";
        vornX.screenshot(kSessionWindow, "operator-session-queue-package-of-image-2");
        vornX.click(kSessionWindow, fourCC("rmal"));
        vornX.click(kSessionWindow, fourCC("nwod"));
    }
}

// Main window > Review Images on a folder, every image marked, added to the print queue twice:
// Resume prints both entries through the spooler, as it does in a sitting started from the main
// window.
TEST(PrintedImagesAsOperator, AQueueStartedInAReviewOfAFolderPrints) {
    const tEmptiedQueue emptied;
    COperatorSession vornX;
    tBarcodeReviewSettings barcode;
    openSitting(vornX, ESitting::reviewImages, barcode);
    if (HasFatalFailure())
        return;
    markRange(vornX, 2, 3);
    removeSpooledJobs();
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Add to Print Queue");
    ASSERT_TRUE(vornX.waitForWindow(kQueueWindow));
    vornX.activate(kReview);
    vornX.chooseMenu("Print", "Add to Print Queue");
    ASSERT_EQ(getPrintQueue().CountEntries(), 2);

    vornX.click(kQueueWindow, fourCC("strt"));
    EXPECT_TRUE(vornX.runUntil([] { return getPrintQueue().CountEntries() == 0; }, std::chrono::seconds(60)))
        << "the queue printed its entries";
    EXPECT_EQ(spooledJobFiles().size(), 2u) << testing::PrintToString(spooledJobFiles());
    EXPECT_EQ(spooledImages(), sittingImagesAt({2, 3}));
    vornX.screenshot(kQueueWindow, "operator-print-queue-printed-in-folder-review");
}

} // namespace printed_images

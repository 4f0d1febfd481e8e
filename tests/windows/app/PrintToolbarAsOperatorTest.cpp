// The print toolbar of the running station as an operator uses it (support/OperatorSession.h):
// its canvas-or-package choice, and the printer and canvas chooser of its canvas tab.

#include "support/OperatorSession.h"

#include "support/KeptPrinterChoice.h"

#include "WaitingJobs.h"

#include "demo/DemoCanvases.h"
#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/jobs/JobFileReader.h"
#include "printing/view/TemplateInfo.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <Qt>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;
const OSType kChoice = fourCC("chse");
const OSType kModePopup = fourCC("mode");

bool printsPackages() {
    auto* review = dynamic_cast<TPreviewImageWindow*>(findWindowByIdentifier(kReview));
    return review && review->GetPackageMode();
}

TEST(PrintToolbarAsOperator, ThePrintChoiceSwitchesBetweenCanvasAndPackagesButTheDropPagePrintsItsPage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar)) << "the demo sitting shows the print toolbar";
    ASSERT_EQ(vornX.textOf(kToolbar, kChoice), "Print Canvas");
    ASSERT_FALSE(printsPackages());

    vornX.choose(kToolbar, kChoice, "Print Packages");
    EXPECT_TRUE(printsPackages());
    EXPECT_EQ(vornX.textOf(kToolbar, kChoice), "Print Packages");
    EXPECT_FALSE(vornX.isShown(kToolbar, fourCC("prnt"))) << "the package tab is in front";
    EXPECT_TRUE(vornX.isShown(kToolbar, fourCC("prnp")));
    vornX.screenshot(kToolbar, "operator-print-toolbar-packages");

    vornX.choose(kToolbar, kChoice, "Print Canvas");
    EXPECT_FALSE(printsPackages());
    EXPECT_TRUE(vornX.isShown(kToolbar, fourCC("prnt"))) << "the canvas tab is in front again";

    // The drag and drop page prints the page it shows: packages are refused there.
    vornX.choose(kToolbar, kModePopup, "Drag & Drop Page");
    ASSERT_EQ(vornX.textOf(kToolbar, kModePopup), "Drag & Drop Page");
    vornX.choose(kToolbar, kChoice, "Print Packages");
    EXPECT_FALSE(printsPackages());
    EXPECT_EQ(vornX.textOf(kToolbar, kChoice), "Print Canvas");
    vornX.screenshot(kToolbar, "operator-print-toolbar-drop-page");
}

// The demo offers only what it can print: each canvas of each printer the canvas tab offers has
// its template in the templates folder.
TEST(PrintToolbarAsOperator, EveryCanvasTheDemoOffersHasItsTemplate) {
    const vorn::test::CKeptPrinterChoice printerChoice(kPrintToFilePrinterType);
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    TWindow* toolbar = findWindowByIdentifier(kToolbar);
    ASSERT_NE(toolbar, nullptr);
    const OSType printerPopup = fourCC("prtr");
    const OSType canvasPopup = fourCC("size");
    auto* printers = findSubViewAs<TPopup>(*toolbar, printerPopup);
    auto* canvases = findSubViewAs<TPopup>(*toolbar, canvasPopup);
    ASSERT_TRUE(printers && canvases);
    const std::vector<std::string> offered = printers->GetItemTexts();
    EXPECT_EQ(offered, std::vector<std::string>{"Print To File"});
    int checked = 0;
    for (const std::string& printer : offered) {
        if (printer == "-")
            continue;
        vornX.choose(kToolbar, printerPopup, printer);
        for (const std::string& name : canvases->GetItemTexts()) {
            if (name == "-")
                continue;
            SCOPED_TRACE(printer + ": " + name);
            vornX.choose(kToolbar, canvasPopup, name);
            const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->name.toUtf8(), name);
            FSSpec file;
            EXPECT_TRUE(templateFileOfCanvas(templateInfoOf(*canvas), &file))
                << "its template \"" << canvas->templateFileName.toUtf8() << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// The spooler's job files waiting in the spool folder.
// The review window under the print toolbar, the canvas tab and the package tab in front: the
// toolbar keeps to its controls so that the picture gets the display's height.
TEST(PrintToolbarAsOperator, TheToolbarLeavesTheReviewWindowTheRestOfTheDisplay) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    vornX.feedCaptures();
    EXPECT_TRUE(vornX.isShown(kToolbar, fourCC("tnpv"))) << "the canvas's template stays in sight";
    const QWidget* toolbar = widgetOf(*findWindowByIdentifier(kToolbar));
    const QWidget* review = widgetOf(*findWindowByIdentifier(kReview));
    ASSERT_TRUE(toolbar && review);
    EXPECT_LE(toolbar->height(), toolbar->minimumSizeHint().height()) << "no taller than its controls";
    EXPECT_LE(toolbar->height(), 150);
    EXPECT_GE(review->geometry().top(), toolbar->geometry().bottom()) << "the review window below it";
    vornX.screenshotOfDisplay("operator-display-review-canvas");
    vornX.chooseTab(kToolbar, fourCC("tab1"), "Packages");
    EXPECT_LE(toolbar->height(), 150);
    vornX.screenshotOfDisplay("operator-display-review-packages");
}

using vorn::test::waitingJobs;

// While reviewing, the operator chooses on the canvas tab the printer and one of its canvases;
// the next print is made for them.
TEST(PrintToolbarAsOperator, ThePrinterAndCanvasChosenOnTheToolbarAreThoseTheNextPrintUses) {
    // A second printer in use, as its preferences panel switches it on; the sitting started next
    // offers it.
    const SInt16 second = kFirstPrintToFileSetPrinterType;
    const vorn::test::CKeptPrinterChoice printerChoice(second);
    COperatorSession vornX;
    struct tPrinterInUse {
        // Stored, as the panel stores it: the settings are read again when a review ends.
        explicit tPrinterInUse(SInt16 type) : fType(type), fWas(getUsePrinter(type)) {
            setUsePrinter(type, 1);
            myWriteUsePrinterDefaultsPref(true);
        }
        ~tPrinterInUse() { setUsePrinter(fType, fWas); }
        SInt16 fType;
        UInt8 fWas;
    } inUse(second);
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    const long captured = vornX.feedCaptures();
    ASSERT_GE(captured, 1);
    // Its canvases: the demo's, on the demo's templates, named for it.
    auto canvases = demoCanvasTable();
    canvases[0].name.assign("Lab Two-Up 6x4");
    canvases[1].name.assign("Lab One-Up 4x6");
    std::copy(canvases.begin(), canvases.end(), getThePrinterCanvas(second));

    const OSType printers = fourCC("prtr");
    const OSType canvasPopup = fourCC("size");
    Str255 secondName;
    GetStringFromPrinterType(second, secondName);
    vornX.choose(kToolbar, printers, secondName.toUtf8());
    EXPECT_EQ(getMyPrinterType(), second);
    EXPECT_EQ(vornX.textOf(kToolbar, canvasPopup), "Lab Two-Up 6x4") << "the printer's own canvases, the first chosen";
    vornX.choose(kToolbar, canvasPopup, "Lab One-Up 4x6");
    ASSERT_NE(getCurrentCanvas(), nullptr);
    EXPECT_EQ(getCurrentCanvas()->name.toUtf8(), "Lab One-Up 4x6");
    vornX.screenshot(kToolbar, "operator-print-toolbar-canvas-chosen");

    // The canvas prints the marked images.
    vornX.activate(kReview);
    vornX.chooseMenu("Images", "Mark All");
    for (const std::filesystem::path& job : waitingJobs())
        std::filesystem::remove(job);
    vornX.click(kToolbar, fourCC("prnt"));
    const std::vector<std::filesystem::path> jobs = waitingJobs();
    ASSERT_EQ(jobs.size(), size_t(captured)) << "a page a marked image, for the spooler";
    for (const std::filesystem::path& file : jobs) {
        SCOPED_TRACE(file.filename().string());
        tJobFile job;
        ASSERT_EQ(readJobFile(file, job), kJobReadOK);
        EXPECT_EQ(job.header.printerType, second);
        EXPECT_EQ(job.header.canvasName.toUtf8(), "Lab One-Up 4x6");
        EXPECT_EQ(job.header.canvasNumber, 2);
    }
}

} // namespace

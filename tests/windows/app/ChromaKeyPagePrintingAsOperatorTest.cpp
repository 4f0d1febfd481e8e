// The chroma-key pages (review modes 5 and 6) printed as an operator prints them in vorn-x
// (support/OperatorSession.h): the print toolbar's Preview, cancelled again and again while the
// node is being keyed in the tool windows, and its Preview and Print to File set against the page
// the spooler prints from the same page's job.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"
#include "demo/DemoCanvases.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "road/InProcessSpooler.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"
#include "support/KeptRecord.h"
#include "support/PrintedOffscreen.h"
#include "support/PrintedPage.h"
#include "utilities/naming/FileTypeExtension.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kAllTools = fourCC("natw");
constexpr OSType kPrintPreview = fourCC("ppvw");
constexpr OSType kPreviewPicture = fourCC("view");
constexpr OSType kCancelPrint = fourCC("kill");
constexpr OSType kPreviewButton = fourCC("prvw");
constexpr OSType kPrintOptions = fourCC("pop4");

// The page, keyed in the all-tools window, previewed from the print toolbar and the print
// cancelled, five times over: each time the window takes the editing up again, keying the
// whole image on a worker while the page fits itself back into the review window. The checked
// build reports no memory fault, and the node stays keyed on the page.
TEST(ChromaKeyPagePrintingAsOperator, PreviewAndCancelPrintWhileTheNodeIsKeyedLeaveThePageWhole) {
    COperatorSession vornX;
    TDropPreviewImage& node = greenScreenOnPage(vornX, "Chroma-Key Page");
    ASSERT_EQ(findPreviewImageWindow()->GetMode(), kChromaKeyTemplateReviewMode);
    keyTheNode(vornX, node, kAllTools);
    if (HasFatalFailure())
        return;
    markOnlyTheGreenScreen(vornX);

    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        bool shown = false;
        vornX.whenPosed(kPrintPreview, [&] {
            shown = true;
            if (round == 1)
                vornX.screenshot(kPrintPreview, "operator-chroma-key-page-preview");
            vornX.click(kPrintPreview, kCancelPrint);
        });
        vornX.click(kToolbar, kPreviewButton);
        EXPECT_TRUE(shown) << "the preview came";
        EXPECT_TRUE(vornX.waitForWindow(kAllTools)) << "the editing goes on after the cancelled print";
        vornX.settle();
    }
    TDropPreviewImage* after = chromaPageNode();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetNode().ImagePosition(), kDemoGreenScreenSample);
    EXPECT_LT(backdropGreenShare(after->GetPicture().CompositeWorld()), 0.02) << "still keyed";
    vornX.screenshotOfDisplay("operator-chroma-key-page-after-previews");
}

// --- Preview and Print to File against the spooled page ---

constexpr short kResolution = 40;

// The slots of the canvas printed, in pixels at the test's resolution, two pixels in from their
// edges where resamplings differ most.
std::vector<Rect> slotsPrinted() {
    std::vector<Rect> slots;
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    for (const tDemoCanvas& demo : demoCanvases())
        if (canvas && std::string(canvas->templateFileName.text()) == demo.templateName)
            for (const tDemoSlot& slot : demo.imageSlots) {
                const auto at = [](SInt32 points) { return SInt16(points * kResolution / 72); };
                slots.push_back(Rect{SInt16(at(slot.top) + 2), SInt16(at(slot.left) + 2), SInt16(at(slot.bottom) - 2),
                                     SInt16(at(slot.right) - 2)});
            }
    return slots;
}

// The mean difference of two renderings over the rectangle, per channel (0 to 255).
double meanDifference(const TPrintedPage& a, const TPrintedPage& b, const Rect& r) {
    return ::meanDifference(a, b, r.top, r.left, r.bottom, r.right);
}

double greenShareIn(const TPrintedPage& page, const Rect& r) {
    long green = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const UInt32 p = page.fPixels[size_t(y) * size_t(page.fWidth) + size_t(x)];
            green += isBackdropGreen(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
        }
    const long area = long(r.bottom - r.top) * long(r.right - r.left);
    return area > 0 ? double(green) / double(area) : 1.0;
}

// In both chroma-key page modes the node keyed by the operator shows in the canvas's slots of
// the print toolbar's Preview and of its Print to File as it does in the page the spooler
// prints from the same page's job: keyed over the template, at the same place and colour.
TEST(ChromaKeyPagePrintingAsOperator, PreviewAndPrintToFileShowTheSlotsAsTheSpooledPage) {
    struct tCase {
        const char* mode;
        OSType tools;
    };
    for (const tCase& c : {tCase{"New One-Up", fourCC("ckto")}, tCase{"Chroma-Key Page", kAllTools}}) {
        SCOPED_TRACE(c.mode);
        CKeptRecord preview(getMyPreviewPrefs());
        COperatorSession vornX;
        const std::optional<std::filesystem::path> spool = spoolFolderPath();
        ASSERT_TRUE(spool);
        CInProcessSpooler spooler;
        ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();

        TDropPreviewImage& node = greenScreenOnPage(vornX, c.mode);
        keyTheNode(vornX, node, c.tools);
        if (HasFatalFailure())
            return;
        markOnlyTheGreenScreen(vornX);
        // Pages small enough to compare quickly, the preview at the print's resolution.
        getCurrentCanvas()->resolution = kResolution;
        getMyPreviewPrefs()->useSetPrintResolution = 1;
        getMyPreviewPrefs()->systemPrintResolution = kResolution;
        const std::vector<Rect> slots = slotsPrinted();
        ASSERT_FALSE(slots.empty()) << "the demo's canvas";

        TPrintedPage previewed;
        vornX.whenPosed(kPrintPreview, [&] {
            TWindow* window = findWindowByIdentifier(kPrintPreview);
            auto* picture = window ? findSubViewAs<TOffscreenPicture>(*window, kPreviewPicture) : nullptr;
            if (picture && picture->GetOffscreen())
                previewed = printedPageOf(picture->GetOffscreen());
            vornX.click(kPrintPreview, kCancelPrint);
        });
        vornX.click(kToolbar, kPreviewButton);
        ASSERT_GT(previewed.fWidth, 0) << "the preview showed a page";

        const std::string extension(fileTypeExtension(getMyOutputPrefs()->printToFileType));
        const std::filesystem::path saved = vornX.demo().folder / ("saved by the operator" + extension);
        vornX.answerFileDialog(saved);
        vornX.choose(kToolbar, kPrintOptions, "Print to File");
        TPrintedPage filed;
        ASSERT_TRUE(filed.Read(saved)) << saved;

        for (const std::filesystem::path& old : printedPagesIn(vornX.demo().printedPages))
            std::filesystem::remove(old);
        vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
        const tSpoolerPass pass = spooler.PrintWaitingJobs();
        EXPECT_EQ(pass.printed, 1);
        const std::vector<std::filesystem::path> printed = printedPagesIn(vornX.demo().printedPages);
        ASSERT_EQ(printed.size(), 1u);
        TPrintedPage spooled;
        ASSERT_TRUE(spooled.Read(printed[0]));
        ASSERT_EQ(previewed.fWidth, spooled.fWidth);
        ASSERT_EQ(previewed.fHeight, spooled.fHeight);
        ASSERT_EQ(filed.fWidth, spooled.fWidth);
        ASSERT_EQ(filed.fHeight, spooled.fHeight);

        for (size_t index = 0; index < slots.size(); ++index) {
            SCOPED_TRACE(index);
            const Rect& slot = slots[index];
            EXPECT_LT(greenShareIn(spooled, slot), 0.05) << "the spooled slot is keyed";
            for (const auto& [name, page] : {std::pair{"preview", &previewed}, {"file", &filed}}) {
                SCOPED_TRACE(name);
                EXPECT_LT(greenShareIn(*page, slot), 0.05) << "keyed, not the raw green photograph";
                EXPECT_LT(meanDifference(*page, spooled, slot), 16.0) << "as the spooled page";
            }
        }
        vornX.screenshot(kReview, std::string("operator-composed-page-printed-") + (c.tools == kAllTools ? "6" : "5"));
    }
}

} // namespace

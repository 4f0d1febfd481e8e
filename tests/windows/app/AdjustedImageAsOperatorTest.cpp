// The fine adjustment of an image, made in the adjustment panel from the review window, reaches
// every picture of the image: the review view, its thumbnail, the print preview and the page the
// spooler prints. The demo's samples are colourful; the one adjusted to no saturation shows grey
// everywhere, the others keep their colour.

#include "support/KeptRecord.h"
#include "support/OperatorSession.h"
#include "support/PrintedOffscreen.h"
#include "support/PrintedPage.h"

#include "road/InProcessSpooler.h"
#include "demo/DemoCanvases.h"
#include "windows/framework/ViewResources.h"
#include "platform/graphics/GraphicsPort.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSlider>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPanel = fourCC("adjp");

// The share of the pixels that carry colour (two channels more than 40 apart), in the middle
// half of the rectangle, away from borders and the crop.
double colourfulShare(const TPrintedPage& page, int top, int left, int bottom, int right) {
    const int height = bottom - top, width = right - left;
    long colourful = 0, all = 0;
    for (int y = top + height / 4; y < bottom - height / 4; ++y)
        for (int x = left + width / 4; x < right - width / 4; ++x) {
            if (y < 0 || x < 0 || y >= page.fHeight || x >= page.fWidth)
                continue;
            const UInt32 pixel = page.fPixels[size_t(y) * size_t(page.fWidth) + size_t(x)];
            const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            colourful += std::max({r, g, b}) - std::min({r, g, b}) > 40;
            ++all;
        }
    return all > 0 ? double(colourful) / double(all) : 0;
}

double colourfulShare(const TPrintedPage& page) { return colourfulShare(page, 0, 0, page.fHeight, page.fWidth); }

// The slot of the demo canvas on a page of any resolution.
double colourfulShareInSlot(const TPrintedPage& page, const tDemoCanvas& canvas, const tDemoSlot& slot) {
    const double sx = double(page.fWidth) / canvas.pageWidth, sy = double(page.fHeight) / canvas.pageHeight;
    return colourfulShare(page, int(slot.top * sy), int(slot.left * sx), int(slot.bottom * sy), int(slot.right * sx));
}

TPrintedPage printedPageOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    TPrintedPage page;
    page.beginImage(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            page.fPixels[size_t(y) * size_t(page.fWidth) + size_t(x)] = row[x] & 0xFFFFFF;
    }
    return page;
}

double thumbnailColourfulShare(long image) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* view = strip ? strip->FindThumbnail(image) : nullptr;
    if (!view || !view->HasPicture())
        return -1;
    return colourfulShare(printedPageOf(view->Picture()));
}

double shownColourfulShare() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    auto* view = review ? findSubViewAs<TPreviewImageView>(*review, fourCC("cpic")) : nullptr;
    return view && view->GetOffscreen() ? colourfulShare(printedPageOf(view->GetOffscreen())) : -1;
}

TEST(AdjustedImageAsOperator, NoSaturationShowsAndPrintsTheImageGreyAndLeavesTheOthersInColour) {
    CKeptRecord oneUp(getMyNewOneUpPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 2);
    oneUp->useCoreImageColorAdjust = 1;
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();

    vornX.activate(kReview);
    vornX.key(Qt::Key_Home);
    ASSERT_TRUE(vornX.runUntil([] { return !findPreviewImageWindow()->IsLoadingPictures(); }));
    ASSERT_EQ(findPreviewImageWindow()->GetShownPosition(), 1);
    EXPECT_GT(shownColourfulShare(), 0.3) << "the sample shows in colour before";
    EXPECT_GT(thumbnailColourfulShare(1), 0.3);

    // The saturation slider taken to its lowest by the keyboard, and OK.
    bool posed = false;
    vornX.whenPosed(kPanel, [&] {
        posed = true;
        vornX.click(kPanel, fourCC("satu"));
        vornX.key(Qt::Key_Home);
        vornX.screenshot(kPanel, "operator-adjustment-no-saturation");
        vornX.click(kPanel, fourCC("ok  "));
    });
    vornX.click(kReview, fourCC("colr"));
    ASSERT_TRUE(posed);
    ASSERT_TRUE(vornX.runUntil([] {
        TThumbnailStripWindow* strip = findThumbnailStrip();
        return !findPreviewImageWindow()->IsLoadingPictures() && strip && !strip->IsLoadingPictures() &&
               thumbnailColourfulShare(1) >= 0;
    }));
    vornX.screenshotOfDisplay("operator-adjusted-review");
    EXPECT_LT(shownColourfulShare(), 0.02) << "the review view shows it grey";
    EXPECT_LT(thumbnailColourfulShare(1), 0.02) << "its thumbnail is grey";
    EXPECT_GT(thumbnailColourfulShare(2), 0.3) << "the next sample's thumbnail keeps its colour";

    // The marked images fill the demo's two-up: the adjusted sample and the next one.
    vornX.key(Qt::Key_A, Qt::ControlModifier);
    const tDemoCanvas& canvas = demoCanvases().front();
    ASSERT_GE(canvas.imageSlots.size(), 2u);
    // The toolbar's Preview poses the page; what it shows is read before OK closes it.
    const OSType previewWindow = fourCC("ppvw");
    std::optional<TPrintedPage> previewed;
    vornX.whenPosed(previewWindow, [&] {
        TWindow* window = findWindowByIdentifier(previewWindow);
        auto* picture = window ? findSubViewAs<TOffscreenPicture>(*window, fourCC("view")) : nullptr;
        if (picture && picture->GetOffscreen())
            previewed = printedPageOf(picture->GetOffscreen());
        vornX.screenshot(previewWindow, "operator-adjusted-print-preview");
        vornX.click(previewWindow, fourCC("ok  "));
    });
    // The marked images' other pages follow, one pose each.
    for (long page = 2; page <= (captures + 1) / 2; ++page)
        vornX.whenPosed(previewWindow, [&] { vornX.click(previewWindow, fourCC("ok  ")); });
    vornX.click(kToolbar, fourCC("prvw"));
    ASSERT_TRUE(previewed.has_value()) << "the preview showed no page";
    EXPECT_LT(colourfulShareInSlot(*previewed, canvas, canvas.imageSlots[0]), 0.02) << "the preview's first slot";
    EXPECT_GT(colourfulShareInSlot(*previewed, canvas, canvas.imageSlots[1]), 0.3) << "the preview's second slot";

    vornX.click(kToolbar, fourCC("prnt"));
    vornX.settle();
    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    ASSERT_GE(pass.printed, 1);
    EXPECT_EQ(pass.bad, 0);
    const std::vector<std::filesystem::path> pages = printedPagesIn(vornX.demo().printedPages);
    ASSERT_FALSE(pages.empty());
    TPrintedPage printed;
    ASSERT_TRUE(printed.Read(pages.front()));
    EXPECT_LT(colourfulShareInSlot(printed, canvas, canvas.imageSlots[0]), 0.02) << "the printed first slot";
    EXPECT_GT(colourfulShareInSlot(printed, canvas, canvas.imageSlots[1]), 0.3) << "the printed second slot";
}

} // namespace

// The summary printed: the summary's picture across the top, the heading, each image's order as a
// block with its picture, and the totals; blocks that would run over a page start the next one,
// and each page goes to the system printer.

#include "school/SummaryPage.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "platform/graphics/QuickDraw.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/SystemPrintCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds orders whose figures agree line by line: 2 at 999 make 1998. In the totals, 660 is 165
// and 495 together, so one image totals 1998 + 660 = 2658. Images count from 1 in their file names
// but from 0 in the layout's blocks.
tOrderSummary summaryOf(int images, int packagesEach = 1) {
    tOrderSummary summary;
    for (int i = 1; i <= images; ++i) {
        tImageSummary image;
        // These paths name no file the tests create, which is enough for laying out and counting
        // pages. A test that looks for the image's pixels has to put the path of a real file here
        // first.
        image.image = "/sitting/SMITH_000" + std::to_string(i) + ".jpg";
        for (int p = 1; p <= packagesEach; ++p)
            image.lines.push_back({short(p), "Single 8x10", 2, 999, 1998});
        image.subtotal = 1998 * packagesEach;
        summary.images.push_back(image);
    }
    summary.totals = {1998 * images, 165, 495, 1998 * images + 660};
    summary.taxLabel = "Sales Tax 8.25%:";
    return summary;
}

using tPart = tSummaryPlacement;

// Each block must start where the one above it ends, so every expected top is the margin plus the
// heights before it. Leaving out the picture moves the heading up to the margin and the rest with
// it.
TEST(SummaryPage, ThePictureHeadsTheFirstPageAndTheOrdersFollow) {
    const short top = kSummaryMargin;
    const auto withPicture = summaryPageLayout(summaryOf(1), true);
    ASSERT_EQ(withPicture.size(), 1u);
    // The second member is the image's index: 0 for the only order, and also 0 in the blocks that
    // belong to no image.
    EXPECT_EQ(withPicture[0],
              (std::vector<tPart>{
                  {SummaryPart::picture, 0, top, kSummaryPictureHeight},
                  {SummaryPart::heading, 0, short(top + kSummaryPictureHeight), kSummaryHeadingHeight},
                  {SummaryPart::order, 0, short(top + kSummaryPictureHeight + kSummaryHeadingHeight), kSummaryOrderHeight},
                  {SummaryPart::totals, 0, short(top + kSummaryPictureHeight + kSummaryHeadingHeight + kSummaryOrderHeight),
                   kSummaryTotalsHeight}}));
    const auto without = summaryPageLayout(summaryOf(1), false);
    // A fatal check, because the next line indexes the blocks and must not run on an empty page.
    ASSERT_EQ(without[0].size(), 3u);
    EXPECT_EQ(without[0][0], (tPart{SummaryPart::heading, 0, top, kSummaryHeadingHeight}))
        << "without a picture the heading starts at the top";

    // Eight packages fit an order's block; each one more makes it a row taller.
    for (const auto& [packages, height] : {std::pair{8, kSummaryOrderHeight}, std::pair{9, short(kSummaryOrderHeight + kSummaryRowHeight)},
                                           std::pair{12, short(kSummaryOrderHeight + 4 * kSummaryRowHeight)}}) {
        // Without a picture the heading is block 0, so block 1 is the order. Twelve packages are
        // four above the eight that fit, hence four rows more.
        EXPECT_EQ(summaryPageLayout(summaryOf(1, packages), false)[0][1].height, height) << packages;
    }
}

TEST(SummaryPage, NoBlockRunsOverAPageAndTheTotalsComeLastInOnePiece) {
    for (const int images : {3, 4, 7, 12}) {
        SCOPED_TRACE(images);
        // The remainder varies the packages with the images: 3 images get 4 each, 4 get 5, 7 and
        // 12 get 3. All stay within eight, so every order here has the plain block height.
        const auto pages = summaryPageLayout(summaryOf(images, images % 5 + 1), true);
        // Gathers the image index of each order block through all pages. Comparing it with 0, 1, 2
        // and so on catches a lost, a repeated and a misplaced order in one check.
        std::vector<size_t> orders;
        for (size_t p = 0; p < pages.size(); ++p) {
            // Must be fatal, since front() on an empty page is undefined.
            ASSERT_FALSE(pages[p].empty());
            EXPECT_EQ(pages[p].front().top, kSummaryMargin) << "each page starts at its top margin";
            for (const tPart& part : pages[p]) {
                // A block may end exactly on the bottom margin but not below it.
                EXPECT_LE(part.top + part.height, kSummaryPageHeight - kSummaryMargin) << "page " << p;
                if (part.part == SummaryPart::order)
                    orders.push_back(part.image);
            }
        }
        std::vector<size_t> expected(static_cast<size_t>(images), 0);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        EXPECT_EQ(orders, expected) << "every order once, in the summary's order";
        EXPECT_EQ(pages.back().back().part, SummaryPart::totals);
    }
}

// A solid image file of the colour.
void writeSolidImage(const std::filesystem::path& file, RGBColor colour, short width, short height) {
    // Rect takes top, left, bottom, right, so the height comes before the width.
    const Rect bounds{0, 0, height, width};
    const vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, colour));
    // A fatal assertion in a helper leaves only the helper; the calling test still goes on and
    // then fails on the file that was not written.
    ASSERT_TRUE(world);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), file, kFileTypePNG, 72), noErr);
}

struct tPixel {
    int red, green, blue;
};

// Reads four bytes a pixel and skips the first, as red, green and blue follow it. Rows are stepped
// by the pixmap's row bytes rather than by width times four, since a row may be padded. The point
// must lie within the page.
tPixel pixelAt(GWorldPtr page, int x, int y) {
    const PixMapHandle pixels = GetGWorldPixMap(page);
    const auto* base = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels));
    const unsigned char* p = base + y * GetPixRowBytes(pixels) + x * 4;
    return {p[1], p[2], p[3]};
}

// Takes a pixel as inked when its green is under half. Black text counts, and so do pure red and
// pure blue, whose green is 0. The right and bottom edges are exclusive, and the search ends at
// the first hit.
bool inkedIn(GWorldPtr page, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixelAt(page, x, y).green < 0x80)
                return true;
    return false;
}

TEST(SummaryPage, PagesShowThePictureTheImagesAndTheTexts) {
    TempDir folder;
    const std::filesystem::path picture = folder.path() / "Studio Logo.png";
    writeSolidImage(picture, RGBColor{0xFFFF, 0, 0}, 400, 100);
    tOrderSummary summary = summaryOf(1, 2);
    // Replaces the made-up path, so that the page has an image to draw beside the order.
    summary.images[0].image = folder.path() / "SMITH_0001.png";
    writeSolidImage(summary.images[0].image, RGBColor{0, 0, 0xFFFF}, 300, 300);

    const std::vector<vorn::tOwnedOffscreen> pages = summaryPages(summary, picture);
    ASSERT_EQ(pages.size(), 1u);
    GWorldPtr page = pages[0].get();
    // The same layout the page is drawn from gives the places to probe: block 0 is the picture, 1
    // the heading, 2 the order and 3 the totals.
    const auto parts = summaryPageLayout(summary, true)[0];
    const int pictureMiddle = parts[0].top + (kSummaryPictureHeight - 20) / 2;
    const tPixel logo = pixelAt(page, kSummaryPageWidth / 2, pictureMiddle);
    // The limits are wide, so that scaling the picture may shift the colour slightly without
    // failing the test.
    EXPECT_GT(logo.red, 0xC0);
    EXPECT_LT(logo.blue, 0x40) << "the summary's picture heads the page";
    const int orderTop = parts[2].top;
    const tPixel thumbnail = pixelAt(page, kSummaryMargin + 130, orderTop + 10 + 130);
    EXPECT_GT(thumbnail.blue, 0xC0);
    EXPECT_LT(thumbnail.red, 0x40) << "the image's picture stands beside its order";
    EXPECT_TRUE(inkedIn(page, kSummaryMargin, parts[1].top, 700, parts[1].top + 40)) << "the heading";
    EXPECT_TRUE(inkedIn(page, 400, orderTop + 40, 700, orderTop + 100)) << "the packages' rows";
    EXPECT_TRUE(inkedIn(page, 950, parts[3].top + 20, kSummaryPageWidth - kSummaryMargin, parts[3].top + 180))
        << "the totals' amounts";
    EXPECT_FALSE(inkedIn(page, 20, 20, 80, 80)) << "the margin stays white";

    // A missing picture file leaves its space white rather than failing the page.
    const std::vector<vorn::tOwnedOffscreen> bare = summaryPages(summary, folder.path() / "gone.png");
    ASSERT_EQ(bare.size(), 1u);
    // The picture used above is pure red and would count as ink, so an unmarked area shows that
    // nothing was drawn in its place.
    EXPECT_FALSE(inkedIn(bare[0].get(), kSummaryMargin + 10, parts[0].top + 10, kSummaryPageWidth - kSummaryMargin - 10, parts[0].top + 300));
}

TEST(SummaryPage, EachPageGoesToTheSystemPrinter) {
    // Static because the printer is a plain function pointer, made by the + before a lambda that
    // therefore cannot capture. It is zeroed on the next line since a static keeps its count when
    // the test is repeated.
    static int printed;
    printed = 0;
    vorn::CInstallations installations;
    installations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr, SystemPrintKind kind) {
        EXPECT_EQ(kind, SystemPrintKind::other);
        ++printed;
        return true;
    }));
    // Laid out without a picture because the print call below is given none. More than one page is
    // required, or the count could not tell a call for each page from a single call.
    const size_t expected = summaryPageLayout(summaryOf(9, 3), false).size();
    ASSERT_GT(expected, 1u);
    EXPECT_TRUE(printSummaryPages(summaryOf(9, 3)));
    EXPECT_EQ(size_t(printed), expected);

    // Puts a printer that refuses in place of the counting one; its false must come back as the
    // result of the whole print.
    installations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr, SystemPrintKind) { return false; }));
    EXPECT_FALSE(printSummaryPages(summaryOf(1)));
}

} // namespace

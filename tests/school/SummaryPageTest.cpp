// The summary printed: its lines, pages that hold what they can with the totals kept together,
// and each page handed to the system printer.

#include "school/SummaryPage.h"

#include "platform/graphics/QuickDraw.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/SystemPrintCommand.h"

#include <gtest/gtest.h>

namespace {

using tLine = std::vector<std::string>;

tOrderSummary summaryOf(int images) {
    tOrderSummary summary;
    for (int i = 1; i <= images; ++i) {
        tImageSummary image;
        image.image = "/sitting/SMITH_000" + std::to_string(i) + ".jpg";
        image.lines.push_back({1, "Single 8x10", 2, 999, 1998});
        image.subtotal = 1998;
        summary.images.push_back(image);
    }
    summary.totals = {1998 * images, 165, 495, 1998 * images + 660};
    summary.taxLabel = "Sales Tax 8.25%:";
    return summary;
}

TEST(SummaryPage, LinesShowEachImagesPackagesAndTheTotalsTogether) {
    const auto pages = summaryPageLines(summaryOf(1), 50);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (std::vector<tLine>{{"Order Summary", "Quantity", "Price", "Amount"},
                                            {},
                                            {"SMITH_0001.jpg", "", "", "19.98"},
                                            {"    Single 8x10", "2", "9.99", "19.98"},
                                            {},
                                            {"Subtotal:", "", "", "19.98"},
                                            {"Sales Tax 8.25%:", "", "", "1.65"},
                                            {"Shipping and Handling:", "", "", "4.95"},
                                            {"Total:", "", "", "26.58"}}));

    // Eleven lines before the totals: with six a page, the totals start a page of their own rather
    // than split.
    const auto split = summaryPageLines(summaryOf(3), 6);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0].size(), 6u);
    EXPECT_EQ(split[1].size(), 5u);
    EXPECT_EQ(split[2].front(), (tLine{"Subtotal:", "", "", "59.94"}));
    EXPECT_EQ(split[2].size(), 4u);
}

TEST(SummaryPage, EachPageIsDrawnAndGoesToTheSystemPrinter) {
    static int printed;
    static bool inked;
    printed = 0;
    inked = false;
    vorn::CInstallations installations;
    installations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr page, SystemPrintKind kind) {
        EXPECT_EQ(kind, SystemPrintKind::other);
        ++printed;
        const PixMapHandle pixels = GetGWorldPixMap(page);
        const auto* base = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels));
        const SInt32 rowBytes = GetPixRowBytes(pixels);
        // Something darker than the white paper was drawn on the page's first text line.
        for (int y = 80; y < 110 && !inked; ++y)
            for (int x = 100; x < 400 && !inked; ++x)
                inked = base[y * rowBytes + x * 4 + 1] < 0x80;
        return true;
    }));
    EXPECT_TRUE(printSummaryPages(summaryOf(2)));
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(inked);

    installations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr, SystemPrintKind) { return false; }));
    EXPECT_FALSE(printSummaryPages(summaryOf(1)));
}

} // namespace

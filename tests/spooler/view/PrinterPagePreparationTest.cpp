/*
 * Checks how a page is turned, fitted, centred, stretched or mirrored to suit a printer's output
 * rectangle. Test pages are small offscreens whose colours encode their own coordinates, so a
 * single pixel of the result shows where it came from. Each page is handed over to
 * preparePageForPrinter, and the offscreen it returns is locked and probed. Alpha 0 marks blank
 * area around the page.
 */
#include "spooler/view/PrinterPagePreparation.h"

#include "imaging/LockedPixels.h"

#include <gtest/gtest.h>

namespace {

vorn::tOwnedOffscreen pageOf(SInt16 width, SInt16 height) {
    Rect bounds;
    SetRect(bounds, 0, 0, width, height);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    vorn::CLockedPixels pixels(page.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt8* p = pixels.view().pixel(y, x);
            // Red is ten times the column and green ten times the row. The widest page here is 12
            // columns, so the largest value is 110 and fits a byte.
            p[vorn::kAlphaByte] = 255, p[vorn::kRedByte] = UInt8(x * 10), p[vorn::kGreenByte] = UInt8(y * 10);
            p[vorn::kBlueByte] = 0;
        }
    return page;
}

TEST(PrinterPagePreparation, SizeAndOrientationByOutputRectangle) {
    struct tCase {
        const char* name;
        SInt16 pageWidth, pageHeight, outWidth, outHeight;
        short printerType;
        SInt16 printMode;
        int width, height;
    };
    // A 4 by 6 page turned for 6 by 4 output gives 6 by 4. With printer type 44 and print mode 2
    // the four rows become eight while the width stays 6.
    const tCase cases[] = {
        {"same size untouched", 6, 4, 6, 4, 12, 0, 6, 4},
        {"portrait page turned for landscape output", 4, 6, 6, 4, 12, 0, 6, 4},
        {"smaller page fitted to output", 3, 2, 6, 4, 12, 0, 6, 4},
        {"double print mode doubles the height", 6, 4, 6, 4, 44, 2, 6, 8},
    };
    for (const tCase& c : cases) {
        Rect output;
        SetRect(output, 0, 0, c.outWidth, c.outHeight);
        const auto prepared =
            preparePageForPrinter(pageOf(c.pageWidth, c.pageHeight), output, c.printerType, c.printMode);
        ASSERT_TRUE(prepared) << c.name;
        vorn::CLockedPixels pixels(prepared.get());
        EXPECT_EQ(pixels.view().width, c.width) << c.name;
        EXPECT_EQ(pixels.view().height, c.height) << c.name;
    }
}

// The print view's rule: a smaller page is centred at its own size, never enlarged; a larger one
// is fitted whole with its proportions kept, never cropped.
TEST(PrinterPagePreparation, SmallerPageIsCentredAndLargerPageFittedWhole) {
    Rect output;
    SetRect(output, 0, 0, 6, 4);
    const auto alphaAt = [](GWorldPtr world, int x, int y) {
        vorn::CLockedPixels pixels(world);
        return int(pixels.view().pixel(y, x)[vorn::kAlphaByte]);
    };

    const auto centred = preparePageForPrinter(pageOf(3, 2), output, 12, 0);
    ASSERT_TRUE(centred);
    EXPECT_EQ(alphaAt(centred.get(), 0, 0), 0) << "around the page: blank";
    EXPECT_EQ(alphaAt(centred.get(), 1, 1), 255) << "the page's corner lands at (1, 1)";
    {
        vorn::CLockedPixels pixels(centred.get());
        // A 3 by 2 page in 6 by 4 leaves margins of 1 on the left (half of 3, rounded down) and 1
        // on top. Output column 3, row 2 is therefore page column 2, row 1: red 20, green 10. The
        // pixel call takes the row first.
        EXPECT_EQ(pixels.view().pixel(2, 3)[vorn::kRedByte], 20) << "page pixel (2, 1) at its own size";
        EXPECT_EQ(pixels.view().pixel(2, 3)[vorn::kGreenByte], 10);
    }

    // Fitting 12 columns into 6 halves the page to 6 by 2, which leaves one blank row above and
    // one below, so the page fills rows 1 and 2.
    const auto fitted = preparePageForPrinter(pageOf(12, 4), output, 12, 0);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(alphaAt(fitted.get(), 3, 0), 0) << "above the fitted page: blank";
    EXPECT_EQ(alphaAt(fitted.get(), 3, 3), 0) << "below it";
    EXPECT_EQ(alphaAt(fitted.get(), 0, 1), 255) << "the whole width is kept";
    EXPECT_EQ(alphaAt(fitted.get(), 5, 2), 255);
}

TEST(PrinterPagePreparation, SameSizePageKeepsItsPixelsAndType44IsMirrored) {
    Rect output;
    SetRect(output, 0, 0, 6, 4);
    const auto kept = preparePageForPrinter(pageOf(6, 4), output, 12, 0);
    // The same page at the same size, with only the printer type changed: the red of column 5,
    // which is 50, must turn up in column 0 and the other way round.
    const auto mirrored = preparePageForPrinter(pageOf(6, 4), output, 44, 0);
    vorn::CLockedPixels keptPixels(kept.get()), mirroredPixels(mirrored.get());
    EXPECT_EQ(keptPixels.view().pixel(1, 0)[vorn::kRedByte], 0);
    EXPECT_EQ(keptPixels.view().pixel(1, 5)[vorn::kRedByte], 50);
    EXPECT_EQ(mirroredPixels.view().pixel(1, 0)[vorn::kRedByte], 50);
    EXPECT_EQ(mirroredPixels.view().pixel(1, 5)[vorn::kRedByte], 0);
}

} // namespace
